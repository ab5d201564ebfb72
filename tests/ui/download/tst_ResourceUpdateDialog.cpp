/*
 * Runs ResourceUpdateDialog from the first question to the finished download, with fakes of both
 * platforms answering and a ModalScript pressing the buttons of the dialogs it opens. A test
 * writes small jars into the mods folder, serves replies keyed by the hashes of those bytes,
 * reloads the folder model and hands the chosen resources to the dialog. checkCandidates() then
 * asks for platforms, reports failures and fills the rows; exec() shows them for review and
 * getTasks() returns the downloads of the ticked ones. The script has to exist before
 * checkCandidates() or exec() is called, because the modal dialogs run inside those calls.
 */
#include <QCheckBox>
#include <QDialogButtonBox>
#include <QDir>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <QTextDocumentFragment>
#include <QTextBrowser>
#include <QTreeWidget>

#include "modplatform/PlatformFakes.h"
#include "content/Mod.h"
#include "content/ModFolderModel.h"
#include "core/ConcurrentTask.h"
#include "core/Digest.h"
#include "core/INISettingsObject.h"
#include "game/InstanceTestSupport.h"
#include "game/MinecraftInstance.h"
#include "game/PackProfile.h"
#include "modindex/Hashing.h"
#include "modindex/Packwiz.h"
#include "support/TestFiles.h"
#include "support/ZipFixture.h"
#include "support/ui/LinkRecorder.h"
#include "support/ui/RussianTexts.h"
#include "support/ui/UiShots.h"
#include "ui/InterfaceSeams.h"
#include "ui/download/ResourceUpdateDialog.h"
#include "ui/pages/instance/ResourceDownloadSeams.h"

#include "ButtonClicks.h"
#include "LinkClicks.h"
#include "ModalScript.h"

using namespace PlatformFakes;
using Provider = ModPlatform::ResourceProvider;
using Step = ModalScript::Step;

namespace {

// Just enough of a Fabric description for the folder model to name the mod. Since id, version and
// name go into the bytes, two jars made with different values also have different hashes, and the
// fakes tell files apart by hash.
QByteArray fabricJarEntry(const QString &id, const QString &version, const QString &name)
{
    return QJsonDocument(QJsonObject{{"schemaVersion", 1}, {"id", id}, {"version", version}, {"name", name}}).toJson();
}

// Lower-case hex, the form in which the fakes' tables are keyed and the index records are
// compared.
QString hex(const QByteArray &data, Digest::Algorithm algorithm)
{
    return QString::fromLatin1(Digest::hash(data, algorithm).toHex());
}

// Hashes arrive as JSON strings, whereas fingerprints may arrive as numbers; both come out as
// decimal or hex text that can be compared with what Hashing returns. A value that is neither
// would become "0".
QStringList strings(const QJsonValue &array)
{
    QStringList result;
    for (const QJsonValue &value : array.toArray())
        result.append(value.isString() ? value.toString() : QString::number(value.toInteger()));
    return result;
}

// Works on a copy. Used where the set of requested hashes matters but not the order in which the
// dialog sent them.
QStringList sorted(QStringList list)
{
    list.sort();
    return list;
}

QStringList childTexts(const QTreeWidgetItem *item)
{
    QStringList texts;
    for (int i = 0; i < item->childCount(); ++i)
        texts << item->child(i)->text(0);
    return texts;
}

// Matches the whole text of the first column among top-level rows only. With two rows of one name
// it gives the first, and without a match null.
QTreeWidgetItem *row(QTreeWidget *tree, const QString &name)
{
    const auto found = tree->findItems(name, Qt::MatchExactly);
    return found.isEmpty() ? nullptr : found.first();
}

// The shown button whose text is `text` as the dialog's class or one it derives from
// translates it.
QPushButton *pushButton(QDialog *dialog, const char *text)
{
    // The texts of a dialog may be translated under its own class or under a base class, so the
    // whole chain is collected. A context without a translation yields the source text, which lets
    // the untranslated button match as well.
    QStringList shown;
    for (const QMetaObject *meta = dialog->metaObject(); meta; meta = meta->superClass())
        shown << QCoreApplication::translate(meta->className(), text);
    for (QPushButton *button : dialog->findChildren<QPushButton *>()) {
        // Hidden buttons are passed over, so a click cannot go to one the player would not see.
        if (shown.contains(button->text()) && button->isVisible())
            return button;
    }
    return nullptr;
}

QString browserText(QDialog *dialog)
{
    return dialog->findChild<QTextBrowser *>("textBrowser")->toPlainText();
}

// Chooses a platform for one resource and presses a button, as the player does.
Step choose(QString *described, const QString &platform, bool tryOthers, const char *buttonName)
{
    // The step pairs the dialog's class name with what to do once it appears. It captures by
    // value, so `described` is a copied pointer and the string behind it must outlive the script.
    // The question is appended, which lets a test count how often it was put.
    return {"ChooseProviderDialog", [=](QDialog *dialog) {
                *described += dialog->findChild<QLabel *>("explanationLabel")->text() + "\n";
                for (QRadioButton *radio : dialog->findChildren<QRadioButton *>()) {
                    if (radio->text() == platform)
                        clickIndicator(radio);
                }
                auto *box = dialog->findChild<QCheckBox *>("tryOthersCheckbox");
                // A click flips the box, so it is clicked only when its present state differs from
                // the wanted one; the result does not depend on the default.
                if (box->isChecked() != tryOthers)
                    clickIndicator(box);
                QTest::mouseClick(dialog->findChild<QPushButton *>(buttonName), Qt::LeftButton);
            }};
}

// Reads a report box, ticks its option when asked, and presses OK or Cancel.
Step report(QString *body, bool tick, bool ok, const QString &shot = {})
{
    // The body is overwritten here, not appended as in choose(), so a test with two reports passes
    // a string for each. The picture is taken after the tick and before the button closes the box.
    return {"ScrollMessageBox", [=](QDialog *dialog) {
                *body = browserText(dialog);
                if (tick)
                    clickIndicator(dialog->findChild<QCheckBox *>("optionCheckBox"));
                if (!shot.isEmpty())
                    UiShots::save(dialog, "download", shot);
                QTest::mouseClick(pushButton(dialog, ok ? "OK" : "Cancel"), Qt::LeftButton);
            }};
}

// The detail rows of a row, which the dialog keeps in descending order of their texts in the
// interface language.
QStringList descending(QStringList rows)
{
    // Sorted after translation, since the order of the translated texts can differ from that of
    // the English ones.
    std::sort(rows.begin(), rows.end(), std::greater<QString>());
    return rows;
}

// A text of the dialog as the interface language words it.
QString shown(const char *text, const QString &value = {})
{
    // A null value leaves the text as it is, but an empty one is still put in: shown("Reason: %1",
    // "") gives the line's beginning without the reason, which the check of gamma's report uses as
    // a prefix.
    const QString translated = QCoreApplication::translate("ResourceUpdateDialog", text);
    return value.isNull() ? translated : translated.arg(value);
}

}  // namespace

// The update dialog against fakes of both platforms: metadata made for files without it (the
// platform chosen in the real chooser, a second try on the other platform), both reports,
// the rows of the updates and of the dependencies they need, and the ticked rows downloaded
// and checked by their published hashes.
class ResourceUpdateDialogTest : public QObject {
    Q_OBJECT

    std::unique_ptr<QTemporaryDir> m_tmp;
    std::unique_ptr<Services> m_services;
    std::unique_ptr<FabricInstance> m_fabric;
    // This and m_mods are plain pointers to objects that m_fabric owns. They are valid from the
    // end of init() until cleanup().
    MinecraftInstance *m_instance = nullptr;
    ModFolderModel *m_mods = nullptr;

    // Has to run after files or index records are written and before candidates(), which sees only
    // what the model has loaded.
    bool reload() { return m_fabric->reload(); }

    // The mods of the folder in the order of `fileNames`.
    QList<Resource *> candidates(const QStringList &fileNames) const
    {
        // The order is kept because the dialog puts its questions in the order of this list. A
        // name that is not in the model is left out without notice, so callers compare the size
        // with what they asked for.
        QList<Resource *> out;
        for (const QString &fileName : fileNames) {
            for (Mod *mod : m_mods->allMods()) {
                if (mod->fileInfo().fileName() == fileName)
                    out << mod;
            }
        }
        return out;
    }

    QString modsPath(const QString &name) const { return m_mods->dir().filePath(name); }

    // Returns the bytes as they lie on disk, since the hashes the fakes know must be those of the
    // real file. An empty result means the jar could not be written.
    QByteArray jar(const QString &path, const QString &id, const QString &version, const QString &name)
    {
        if (!ZipFixture::write(path, {{"fabric.mod.json", fabricJarEntry(id, version, name)}}))
            return {};
        return TestFiles::read(path);
    }

    // Modrinth's lookup by hash and its update pass, from tables the test fills.
    void serveModrinth(const QHash<QString, QJsonObject> &known, const QHash<QString, QJsonObject> &newest)
    {
        // Both tables are keyed by the hash of the installed file. `known` says which version that
        // file is; `newest` says which version should replace it, so its key is the old file's
        // hash, not the new one's.
        FakeWebService &modrinth = m_services->modrinth;
        // Hashes outside the table are simply missing from the reply, which is how a file unknown
        // to Modrinth looks. The table is copied into the handler because the caller's map is a
        // temporary.
        modrinth.route("POST", "/v2/version_files", [known](const RecordedRequest &request) {
            QJsonObject reply;
            for (const QString &hash : strings(bodyOf(request).object().value("hashes"))) {
                if (known.contains(hash))
                    reply.insert(hash, known.value(hash));
            }
            return FakeReply::json(QJsonDocument(reply));
        });
        // A file that is in `known` but not here is one Modrinth recognises without having a
        // version for this game; gamma plays that part in both larger tests.
        modrinth.route("POST", "/v2/version_files/update", [newest](const RecordedRequest &request) {
            QJsonObject reply;
            for (const QString &hash : strings(bodyOf(request).object().value("hashes"))) {
                if (newest.contains(hash))
                    reply.insert(hash, newest.value(hash));
            }
            return FakeReply::json(QJsonDocument(reply));
        });
    }

private slots:
    void initTestCase()
    {
        QStandardPaths::setTestModeEnabled(true);
        // The failed check's option stays as it is in every language.
        RussianTexts::allowNames({"Disable unavailable mods"});
    }
    void init()
    {
        m_tmp = std::make_unique<QTemporaryDir>();
        m_services = std::make_unique<Services>();
        QVERIFY(m_services->listening());
        // Registered before any test sets it or a dialog reads it; updatesEndToEnd gives it a
        // value for each of its rows.
        m_services->app.settings()->registerSetting(GlobalSettingKeys::ModDependenciesDisabled);
        m_fabric = std::make_unique<FabricInstance>(m_tmp->filePath("instance"), m_tmp->filePath("global.cfg"));
        QVERIFY(m_fabric->load());
        m_instance = m_fabric->instance.get();
        m_mods = m_fabric->mods.get();
    }
    void cleanup()
    {
        // The reverse of init(): the instance with its models first, then the fakes, and last the
        // directory in which its files lie.
        m_fabric.reset();
        m_services.reset();
        m_tmp.reset();
    }

    // "asked": the mods page's choice; "not asked": its choice off; "switched off": the global
    // setting that turns dependency checks off.
    void updatesEndToEnd_data()
    {
        QTest::addColumn<QString>("dependencies");
        QTest::newRow("dependencies asked") << "asked";
        QTest::newRow("dependencies not asked") << "not asked";
        QTest::newRow("dependencies switched off") << "switched off";
    }
    void updatesEndToEnd()
    {
        QFETCH(QString, dependencies);
        const bool withDependencies = dependencies == "asked";
        // This row still passes true to the dialog's constructor further down, so only the global
        // setting keeps the libraries out. "not asked" is the other way round: the setting is off
        // and the argument is false.
        m_services->app.settings()->set(GlobalSettingKeys::ModDependenciesDisabled, dependencies == "switched off");
        // The new jars are built outside the mods folder, so the model does not list them and they
        // can reach it only through a download.
        const QString stage = m_tmp->filePath("stage");
        const QByteArray alphaOld = jar(modsPath("alpha-1.0.jar"), "alpha", "1.0", "ALPHA");
        const QByteArray betaOld = jar(modsPath("beta-1.0.jar"), "beta", "1.0", "BETA");
        const QByteArray gammaOld = jar(modsPath("gamma-1.0.jar"), "gamma", "1.0", "<i>Gamma</i>");
        const QByteArray deltaOld = jar(modsPath("delta-1.0.jar"), "delta", "1.0", "DELTA");
        const QByteArray alphaNew = jar(stage + "/alpha-2.0.jar", "alpha", "2.0", "ALPHA");
        const QByteArray betaNew = jar(stage + "/beta-2.0.jar", "beta", "2.0", "BETA");
        const QByteArray libOne = jar(stage + "/libone.jar", "libone", "1.0", "Library LIBONE");
        // A jar that failed to be written would otherwise surface much later, as a hash that
        // matches nothing.
        QVERIFY(!alphaOld.isEmpty() && !betaOld.isEmpty() && !gammaOld.isEmpty() && !deltaOld.isEmpty());
        const auto sha512 = [](const QByteArray &data) { return hex(data, Digest::Algorithm::Sha512); };
        const auto sha1 = [](const QByteArray &data) { return hex(data, Digest::Algorithm::Sha1); };

        // Modrinth knows alpha and gamma; alpha 2.0 needs a library that needs another one,
        // gamma has no version for this game.
        FakeWebService &modrinth = m_services->modrinth;
        const QString cdn = modrinth.baseUrl() + "/cdn/";
        const QJsonObject alpha1 = modrinthVersion("ALPHA", "a1", "1.0", {{"alpha-1.0.jar", cdn + "alpha-1.0.jar", sha512(alphaOld)}},
                                                   {"fabric"}, {"1.20.1"});
        QJsonObject alpha2 = modrinthVersion("ALPHA", "a2", "2.0", {{"alpha-2.0.jar", cdn + "alpha-2.0.jar", sha512(alphaNew)}},
                                             {"fabric"}, {"1.20.1"}, {"LIBONE"});
        // A web link for the changelog row; beta's changelog below adds one with a file address,
        // and that pair is what the click test uses.
        alpha2.insert("changelog", "Faster. [notes](https://example.org/alpha-notes)");
        const QJsonObject gamma1 = modrinthVersion("GAMMA", "g1", "1.0", {{"gamma-1.0.jar", cdn + "gamma-1.0.jar", sha512(gammaOld)}},
                                                   {"fabric"}, {"1.20.1"});
        serveModrinth({{sha512(alphaOld), alpha1}, {sha512(gammaOld), gamma1}}, {{sha512(alphaOld), alpha2}});
        modrinth.route("GET", "/v2/projects",
                       FakeReply::json(QJsonDocument(QJsonArray{modrinthProject("ALPHA", "ALPHA", "alpha"),
                                                                modrinthProject("GAMMA", "<i>Gamma</i>", "gamma")})));
        // The second library's bytes are no jar, which is enough: the player unticks it, and the
        // test checks that it was not fetched.
        const QHash<QString, QByteArray> libBytes{{"LIBONE", libOne}, {"LIBTWO", "library two bytes"}};
        // For LIBONE this gives the file libone.jar and a need for LIBTWO, which itself needs
        // nothing. Alpha names only LIBONE, so LIBTWO can appear among the rows only if
        // dependencies of dependencies are followed.
        for (const auto &[id, needs] : QList<std::pair<QString, QStringList>>{{"LIBONE", {"LIBTWO"}}, {"LIBTWO", {}}}) {
            modrinth.route("GET", "/v2/project/" + id, FakeReply::json(QJsonDocument(modrinthProject(id, "Library " + id, id.toLower()))));
            const QJsonObject version = modrinthVersion(id, "v-" + id, "1.0", {{id.toLower() + ".jar", cdn + id.toLower() + ".jar",
                                                                                sha512(libBytes.value(id))}},
                                                        {"fabric"}, {"1.20.1"}, needs);
            modrinth.route("GET", "/v2/project/" + id + "/version", FakeReply::json(QJsonDocument(QJsonArray{version})));
            modrinth.route("GET", "/cdn/" + id.toLower() + ".jar", FakeReply::text(libBytes.value(id), 200, "application/java-archive"));
        }
        modrinth.route("GET", "/cdn/alpha-2.0.jar", FakeReply::text(alphaNew, 200, "application/java-archive"));

        // CurseForge knows beta by its fingerprint, and lists beta 2.0 as its newest file.
        FakeWebService &curseForge = m_services->curseForge;
        // The fingerprint is text here, becomes a number in the served file entry, and is compared
        // as text again in the handler, where strings() has converted the request's values.
        const QString betaPrint = Hashing::hash(QByteArray(betaOld), Hashing::Algorithm::Murmur2);
        QJsonObject beta1 = flameFile(2001, 20010, "beta-1.0.jar", "2024-01-01T00:00:00Z", {"1.20.1", "Fabric"}, sha1(betaOld),
                                      curseForge.baseUrl() + "/files/beta-1.0.jar");
        beta1.insert("fileFingerprint", betaPrint.toLongLong());
        // Later date and higher file id than beta 1.0, with the same game version and loader, so
        // it is the newer of the two files that both suit the instance.
        const QJsonObject beta2 = flameFile(2001, 20011, "beta-2.0.jar", "2024-03-01T00:00:00Z", {"1.20.1", "Fabric"}, sha1(betaNew),
                                            curseForge.baseUrl() + "/files/beta-2.0.jar");
        // Replies with an empty match list when beta's fingerprint is not asked for, so delta
        // stays unknown on this platform as well.
        curseForge.route("POST", "/v1/fingerprints", [betaPrint, beta1](const RecordedRequest &request) {
            QJsonArray matches;
            if (strings(bodyOf(request).object().value("fingerprints")).contains(betaPrint))
                matches.append(QJsonObject{{"id", 2001}, {"file", beta1}});
            return FakeReply::json(QJsonDocument(QJsonObject{{"data", QJsonObject{{"exactMatches", matches}}}}));
        });
        curseForge.route("GET", "/v1/mods/2001", FakeReply::json(QJsonDocument(QJsonObject{{"data", flameProject(2001, "BETA", "beta")}})));
        curseForge.route("GET", "/v1/mods/2001/files", FakeReply::json(QJsonDocument(QJsonObject{{"data", QJsonArray{beta1, beta2}}})));
        curseForge.route("GET", "/v1/mods/2001/files/20011/changelog",
                         FakeReply::json(QJsonDocument(QJsonObject{
                             {"data", "<p>Beta 2: <a href=\"file:///etc/passwd\">local notes</a> and "
                                      "<a href=\"https://example.org/beta-notes\">web notes</a></p>"}})));
        curseForge.route("GET", "/files/beta-2.0.jar", FakeReply::text(betaNew, 200, "application/java-archive"));

        // The jars are on disk but have no index records, so after this the model reports all four
        // as lacking metadata, the state in which the dialog has to ask for a platform.
        QVERIFY(reload());
        QList<Resource *> toCheck = candidates({"alpha-1.0.jar", "beta-1.0.jar", "gamma-1.0.jar", "delta-1.0.jar"});
        QCOMPARE(toCheck.size(), 4);
        for (Resource *resource : std::as_const(toCheck))
            QCOMPARE(resource->status(), ResourceStatus::NO_METADATA);

        QString described;
        QString metadataBody;
        QString checkBody;
        ResourceUpdateDialog dialog(nullptr, m_instance, m_mods, toCheck, dependencies != "not asked", {ModPlatform::Fabric});
        QCOMPARE(dialog.windowTitle(), QCoreApplication::translate("ResourceUpdateDialog", "Confirm resources to update"));
        {
            // One question each for alpha, beta and gamma; the third answer also covers delta.
            // Then come two reports: the first about delta, found on no platform, the second about
            // gamma, which has no update for this game and whose option to disable is ticked.
            ModalScript script({choose(&described, "Modrinth", true, "confirmOneButton"),
                                choose(&described, "Modrinth", true, "confirmOneButton"),
                                // Delta goes the same way without being asked.
                                choose(&described, "Modrinth", true, "confirmAllButton"),
                                report(&metadataBody, false, true, "ScrollMessageBox-metadata"),
                                report(&checkBody, true, true, "ScrollMessageBox-check")});
            // Returns only after the whole series of modal dialogs is over. finished() then tells
            // whether all steps were used, and `unexpected` whether a dialog came up that no step
            // was meant for.
            dialog.checkCandidates();
            QVERIFY2(script.finished(), qPrintable(script.seen.join("; ")));
            QCOMPARE(script.unexpected, QStringList());
        }
        QVERIFY(!dialog.wasAborted());
        QVERIFY(!dialog.hasNoUpdates());

        // Asked once per resource until "Confirm for all".
        const QString noMetadata = QCoreApplication::translate(
            "ResourceUpdateDialog", "The resource '%1' does not have a metadata yet. We need to generate it in order to track relevant "
                                    "information on how to update this mod. To do this, please select a mod provider which we can use "
                                    "to check for updates for this mod.");
        // Counts the part of the sentence after the name, which is the same in each question: 3
        // for alpha, beta and gamma.
        QCOMPARE(described.count(noMetadata.section(QStringLiteral("%1"), 1)), 3);
        QVERIFY(described.contains(noMetadata.arg("ALPHA")) && described.contains(noMetadata.arg("BETA"))
                && described.contains(noMetadata.arg("<i>Gamma</i>")));
        QVERIFY(!described.contains("DELTA"));
        // Delta is on neither platform; beta was found on the other one.
        QCOMPARE(metadataBody, QTextDocumentFragment::fromHtml(shown("Mod name: %1<br>File name: %2<br>Reason: %3<br><br>")
                                                                .arg("DELTA", "delta-1.0.jar", shown("Couldn't find a valid version on the selected mod provider(s)")))
                                     .toPlainText());
        // Gamma's name is text, not markup.
        QVERIFY2(checkBody.startsWith(shown("Mod name: %1", "<i>Gamma</i>") + "\n" + shown("Reason: %1", "")), qPrintable(checkBody));
        // Ticking the option in the second report renames the jar; the old name must be gone too,
        // or the mod would be there twice.
        QVERIFY(QFileInfo::exists(modsPath("gamma-1.0.jar.disabled")));
        QVERIFY(!QFileInfo::exists(modsPath("gamma-1.0.jar")));

        // Every hash was asked for on Modrinth, and what it missed on CurseForge.
        QCOMPARE(sorted(strings(bodyOf(modrinth.requests("POST", "/v2/version_files").value(0)).object().value("hashes"))),
                 sorted({sha512(alphaOld), sha512(betaOld), sha512(gammaOld), sha512(deltaOld)}));
        // Collected over all requests, so it does not matter whether the fingerprints were sent
        // together or one by one. Alpha and gamma must be missing, since Modrinth had already
        // recognised them.
        QStringList prints;
        for (const RecordedRequest &request : curseForge.requests("POST", "/v1/fingerprints"))
            prints += strings(bodyOf(request).object().value("fingerprints"));
        QCOMPARE(sorted(prints), sorted({betaPrint, Hashing::hash(QByteArray(deltaOld), Hashing::Algorithm::Murmur2)}));

        // Rows ascending; the detail rows of each descending.
        auto *tree = dialog.findChild<QTreeWidget *>("modTreeWidget");
        QStringList names;
        for (int i = 0; i < tree->topLevelItemCount(); ++i)
            names << tree->topLevelItem(i)->text(0);
        // The libraries are no candidates and have no files in the folder; they get rows only
        // because of alpha 2.0.
        const QStringList expectedNames = withDependencies ? QStringList{"ALPHA", "BETA", "Library LIBONE", "Library LIBTWO"}
                                                           : QStringList{"ALPHA", "BETA"};
        QCOMPARE(names, expectedNames);
        QCOMPARE(childTexts(row(tree, "ALPHA")), descending(QStringList{shown("Provider: %1", "Modrinth"), shown("Old version: %1", "1.0"), shown("New version: %1", "2.0"),
                                                              shown("New Version Type: %1", "release"), shown("Changelog of the latest version")}));
        if (withDependencies)
            QCOMPARE(childTexts(row(tree, "Library LIBONE")),
                     descending(QStringList{shown("Required by: %1", "ALPHA"), shown("Provider: %1", "Modrinth"), shown("Old version: %1", shown("Not installed")), shown("New version: %1", "Version 1.0"),
                                  shown("New Version Type: %1", "release"), shown("Changelog of the latest version")}));
        QVERIFY(childTexts(row(tree, "BETA")).contains(shown("Provider: %1", "CurseForge")));
        // The dialog has not been shown yet, so isVisible() would be false in either case.
        // isVisibleTo() tells whether the button would appear along with the dialog.
        QCOMPARE(dialog.findChild<QPushButton *>("toggleDepsButton")->isVisibleTo(&dialog), withDependencies);
        for (const QString &name : names)
            QCOMPARE(row(tree, name)->checkState(0), Qt::Checked);

        // The changelogs are shown in place and follow web links only.
        QTreeWidgetItem *betaHeading = row(tree, "BETA")->child(row(tree, "BETA")->childCount() - 1);
        // The changelog heading is the last detail row, and the browser is the widget set on that
        // row's own child. The cast gives null if something else sits there.
        auto *betaChangelog = qobject_cast<QTextBrowser *>(tree->itemWidget(betaHeading->child(0), 0));
        QVERIFY(betaChangelog);
        QVERIFY(betaChangelog->toPlainText().contains("Beta 2"));
        // Runs inside exec() below. The parameter named `shown` hides the helper function of that
        // name within the lambda, so translated texts have to be fetched outside it.
        ModalScript review({{"ResourceUpdateDialog", [&](QDialog *shown) {
                                 LinkRecorder links;
                                 tree->scrollToItem(betaHeading->child(0));
                                 // Both links are clicked but only the web address is recorded.
                                 // The text must still contain "Beta 2" afterwards, which shows
                                 // that the browser has not left the changelog for a link's
                                 // target.
                                 QVERIFY(clickText(betaChangelog, "local notes"));
                                 QVERIFY(clickText(betaChangelog, "web notes"));
                                 QCOMPARE(links.opened, QList<QUrl>{QUrl("https://example.org/beta-notes")});
                                 QVERIFY(betaChangelog->toPlainText().contains("Beta 2"));
                                 tree->scrollToTop();
                                 if (withDependencies) {
                                     UiShots::save(shown, "download", "ResourceUpdateDialog");
                                     // The player leaves out the second library.
                                     tree->setFocus();
                                     // Space toggles the check box of the current row, so the row
                                     // is made current before the key is sent to the viewport.
                                     tree->setCurrentItem(row(tree, "Library LIBTWO"));
                                     QTest::keyClick(tree->viewport(), Qt::Key_Space);
                                     QCOMPARE(row(tree, "Library LIBTWO")->checkState(0), Qt::Unchecked);
                                 }
                                 // The dialog is found through the script's argument; pressing OK
                                 // makes exec() return Accepted and so ends the review.
                                 QTest::mouseClick(pushButton(shown, "OK"), Qt::LeftButton);
                             }}});
        QCOMPARE(dialog.exec(), int(QDialog::Accepted));
        QVERIFY(review.finished());

        // The ticked rows' tasks, downloaded and checked against the published hashes.
        const auto tasks = dialog.getTasks();
        // With dependencies these are alpha, beta and the first library, as the second was
        // unticked: 4 rows, 3 tasks. Without them there are just the two updates.
        QCOMPARE(tasks.size(), withDependencies ? 3 : 2);
        ConcurrentTask downloads("Update", 2);
        for (const auto &task : tasks)
            downloads.addTask(task);
        QVERIFY(run(downloads, 60000));
        QVERIFY2(downloads.wasSuccessful(), qPrintable(downloads.failReason()));
        QCOMPARE(TestFiles::read(modsPath("alpha-2.0.jar")), alphaNew);
        QCOMPARE(TestFiles::read(modsPath("beta-2.0.jar")), betaNew);
        QCOMPARE(QFileInfo::exists(modsPath("libone.jar")), withDependencies);
        // The new versions have other file names, so they do not overwrite the old jars; those
        // have to be removed, or both versions would be loaded.
        QVERIFY(!QFileInfo::exists(modsPath("alpha-1.0.jar")));
        QVERIFY(!QFileInfo::exists(modsPath("beta-1.0.jar")));
        QVERIFY(!QFileInfo::exists(modsPath("libtwo.jar")));
        // A look at the folder alone would not show whether the unticked library had been fetched
        // and thrown away, so the request itself is counted.
        QCOMPARE(modrinth.requests("GET", "/cdn/libtwo.jar").size(), 0);
        const Packwiz::V1::Mod alphaRecord = Packwiz::V1::getIndexForMod(m_mods->indexDir(), QStringLiteral("alpha"));
        QCOMPARE(alphaRecord.filename, QStringLiteral("alpha-2.0.jar"));
        // The index keeps the hash the platform published: SHA-512 for Modrinth here, SHA-1 for
        // the CurseForge file below. Both are compared with the hash of the staged bytes, which
        // ties the record to the file now in the folder.
        QCOMPARE(alphaRecord.hash, sha512(alphaNew));
        const Packwiz::V1::Mod betaRecord = Packwiz::V1::getIndexForMod(m_mods->indexDir(), QStringLiteral("beta"));
        QCOMPARE(betaRecord.filename, QStringLiteral("beta-2.0.jar"));
        QCOMPARE(betaRecord.file_id.toInt(), 20011);
        QCOMPARE(betaRecord.hash, sha1(betaNew));
        if (withDependencies) {
            QCOMPARE(TestFiles::read(modsPath("libone.jar")), libOne);
            const Packwiz::V1::Mod libRecord = Packwiz::V1::getIndexForMod(m_mods->indexDir(), QStringLiteral("libone"));
            QCOMPARE(libRecord.hash, sha512(libOne));
        } else {
            // With dependencies off, the library's versions are not even asked for, so the rows
            // are not merely hidden.
            QCOMPARE(modrinth.requests("GET", "/v2/project/LIBONE/version").size(), 0);
        }
    }
    // How the process ends when there is nothing to show or the player stops it: the flags the
    // content pages read, and a modal run started anyway that ends at once.
    void outcomes_data()
    {
        // Names the jars to check, by mod id; a trailing "+" means an index record is written
        // first. The answers are turned into script steps in their order, so they must list the
        // dialogs exactly as they will appear.
        QTest::addColumn<QStringList>("files");
        QTest::addColumn<QStringList>("answers");
        QTest::addColumn<bool>("aborted");
        QTest::addColumn<bool>("noUpdates");
        QTest::addColumn<bool>("gammaDisabled");

        QTest::newRow("up to date") << QStringList{"alpha"} << QStringList{"confirm"} << false << true << false;
        // "alpha+": with its metadata already; never offered to the chooser.
        QTest::newRow("with metadata, up to date") << QStringList{"alpha+"} << QStringList{} << false << true << false;
        QTest::newRow("with metadata, beside one without")
            << QStringList{"alpha+", "gamma"} << QStringList{"confirm", "ok"} << false << true << false;
        QTest::newRow("no candidates") << QStringList{} << QStringList{} << false << true << false;
        // One answer for two resources: the rest is skipped without a question, and skipped
        // resources bring up no report.
        QTest::newRow("skip all") << QStringList{"alpha", "delta"} << QStringList{"skip all"} << false << true << false;
        // Delta is asked about first because candidates() keeps this order. Skipping it alone
        // still leaves the question for alpha.
        QTest::newRow("skip one") << QStringList{"delta", "alpha"} << QStringList{"skip", "confirm"} << false << true << false;
        // The same report decides between two outcomes: Cancel sets the aborted flag and leaves
        // "no updates" false, while OK in the next row carries on and ends with no updates.
        QTest::newRow("metadata report cancelled") << QStringList{"delta"} << QStringList{"confirm", "cancel"} << true << false << false;
        QTest::newRow("metadata report accepted") << QStringList{"delta"} << QStringList{"confirm", "ok"} << false << true << false;
        QTest::newRow("check report cancelled") << QStringList{"gamma"} << QStringList{"confirm", "cancel"} << true << false << false;
        QTest::newRow("check report accepted, disabling") << QStringList{"gamma"} << QStringList{"confirm", "ok disabling"} << false << true
                                                          << true;
        // The same through the handler the program installs for the mods page.
        QTest::newRow("up to date, as shipped") << QStringList{"alpha"} << QStringList{"confirm"} << false << true << false;
        QTest::newRow("check report cancelled, as shipped") << QStringList{"gamma"} << QStringList{"confirm", "cancel"} << true << false
                                                            << false;
    }
    void outcomes()
    {
        QFETCH(QStringList, files);
        QFETCH(QStringList, answers);
        QFETCH(bool, aborted);
        QFETCH(bool, noUpdates);
        QFETCH(bool, gammaDisabled);

        const auto sha512 = [](const QByteArray &data) { return hex(data, Digest::Algorithm::Sha512); };
        const QByteArray alpha = jar(modsPath("alpha-1.0.jar"), "alpha", "1.0", "ALPHA");
        const QByteArray gamma = jar(modsPath("gamma-1.0.jar"), "gamma", "1.0", "GAMMA");
        // All three jars are written whatever the row; only those named in `files` are handed to
        // the dialog.
        QVERIFY(!jar(modsPath("delta-1.0.jar"), "delta", "1.0", "DELTA").isEmpty());
        const QString cdn = m_services->modrinth.baseUrl() + "/cdn/";
        const QJsonObject alpha1 = modrinthVersion("ALPHA", "a1", "1.0", {{"alpha-1.0.jar", cdn + "alpha-1.0.jar", sha512(alpha)}},
                                                   {"fabric"}, {"1.20.1"});
        const QJsonObject gamma1 = modrinthVersion("GAMMA", "g1", "1.0", {{"gamma-1.0.jar", cdn + "gamma-1.0.jar", sha512(gamma)}},
                                                   {"fabric"}, {"1.20.1"});
        // Alpha's newest version is the one installed; gamma has none for this game.
        serveModrinth({{sha512(alpha), alpha1}, {sha512(gamma), gamma1}}, {{sha512(alpha), alpha1}});
        // One project is asked for alone, more at once.
        m_services->modrinth.route("GET", "/v2/projects",
                                   FakeReply::json(QJsonDocument(QJsonArray{modrinthProject("ALPHA", "ALPHA", "alpha"),
                                                                            modrinthProject("GAMMA", "GAMMA", "gamma")})));
        for (const QString &id : {QStringLiteral("ALPHA"), QStringLiteral("GAMMA")})
            m_services->modrinth.route("GET", "/v2/project/" + id, FakeReply::json(QJsonDocument(modrinthProject(id, id, id.toLower()))));
        if (files.contains("alpha+")) {
            // The record carries the hash of the jar just written, so the update check finds alpha
            // under that hash in the served table.
            Packwiz::V1::Mod record = installedRecord(Provider::MODRINTH, "alpha", "ALPHA", "a1", "sha512", sha512(alpha),
                                                      ModPlatform::Fabric, "1.0");
            record.filename = "alpha-1.0.jar";
            QVERIFY(Packwiz::V1::updateModIndex(m_mods->indexDir(), record));
        }
        // Comes after the optional index record, so that the model connects it with its jar;
        // loaded earlier, "alpha+" would still count as lacking metadata.
        QVERIFY(reload());
        QStringList fileNames;
        // Drops the marker: "alpha+" and "alpha" both become "alpha-1.0.jar".
        for (const QString &file : std::as_const(files))
            fileNames << QString(file).remove('+') + "-1.0.jar";
        QList<Resource *> toCheck = candidates(fileNames);
        QCOMPARE(toCheck.size(), files.size());

        QString ignored;
        QList<Step> steps;
        for (const QString &answer : std::as_const(answers)) {
            // Answers not named in the chain belong to a report box: "ok" presses OK, "ok
            // disabling" ticks the option first, and "cancel" presses Cancel without a tick.
            // "confirm" turns the second platform off, so delta is looked up on Modrinth alone and
            // no CurseForge replies are needed.
            if (answer == "confirm")
                steps << choose(&ignored, "Modrinth", false, "confirmOneButton");
            else if (answer == "skip")
                steps << choose(&ignored, "Modrinth", true, "skipOneButton");
            else if (answer == "skip all")
                steps << choose(&ignored, "Modrinth", true, "skipAllButton");
            else
                steps << report(&ignored, answer == "ok disabling", answer != "cancel");
        }
        // The row's name chooses the way in: these rows call the installed update checker and read
        // its result in place of the dialog's flags.
        if (QString(QTest::currentDataTag()).endsWith("as shipped")) {
            // The installed interface is needed only for the call and is removed before the
            // checks, because a failing check returns from the function at once and would leave it
            // in place for the next row.
            InterfaceSeams::install({.restoreMainWindow = [] {}});
            ModalScript script(steps);
            const ResourceDownloadSeams::UpdateResult result =
                ResourceDownloadSeams::updateChecker()(nullptr, m_instance, m_mods, toCheck, true, {ModPlatform::Fabric});
            InterfaceSeams::remove();
            QVERIFY2(script.finished(), qPrintable(script.seen.join("; ")));
            QCOMPARE(script.unexpected, QStringList());
            QCOMPARE(result.aborted, aborted);
            QCOMPARE(result.noUpdateFound, noUpdates);
            // Nothing to review: no review ran, and there is nothing to download.
            QVERIFY(!result.tasks);
            // The rest looks at a dialog the test owns; here the checker made its own, and only
            // the result is left to examine.
            return;
        }
        ResourceUpdateDialog dialog(nullptr, m_instance, m_mods, toCheck, true, {ModPlatform::Fabric});
        {
            ModalScript script(steps);
            dialog.checkCandidates();
            QVERIFY2(script.finished(), qPrintable(script.seen.join("; ")));
            QCOMPARE(script.unexpected, QStringList());
        }
        QCOMPARE(dialog.wasAborted(), aborted);
        QCOMPARE(dialog.hasNoUpdates(), noUpdates);
        // No row of the table yields an update, not even the accepted ones, so the tree stays
        // empty throughout.
        QCOMPARE(dialog.findChild<QTreeWidget *>("modTreeWidget")->topLevelItemCount(), 0);
        QCOMPARE(QFileInfo::exists(modsPath("gamma-1.0.jar.disabled")), gammaDisabled);
        // Stopped or empty: a modal run that the caller starts anyway ends at once, rejected.
        QCOMPARE(dialog.exec(), int(QDialog::Rejected));
        QVERIFY(dialog.getTasks().isEmpty());
    }

    // Two rows of one name (two files of one project name, a dependency named like an update)
    // each hand out their own task.
    void rowsOfOneNameKeepTheirTasks()
    {
        // No candidates and no call to checkCandidates(): the rows are appended directly, so the
        // test is about how rows and tasks are paired and needs no replies from the fakes.
        QList<Resource *> none;
        ResourceUpdateDialog dialog(nullptr, m_instance, m_mods, none, false);
        auto pack = std::make_shared<ModPlatform::IndexedPack>();
        pack->name = "Same";
        QList<shared_qobject_ptr<ResourceDownloadTask>> made;
        // The two updates agree in name and versions and differ only in the file and the task, so
        // nothing a row displays could serve to tell the tasks apart.
        for (const QString &file : {QStringLiteral("same-a.jar"), QStringLiteral("same-b.jar")}) {
            ModPlatform::IndexedVersion version;
            version.fileName = file;
            made << makeShared<ResourceDownloadTask>(pack, version, m_mods);
            // The platform is left at its default, which the detail rows show as Modrinth. No
            // version type and no requirers are set either, so their detail rows must be missing
            // below.
            CheckUpdateTask::Update update;
            update.name = "Same";
            update.old_version = "1.0";
            update.new_version = "2.0";
            update.download = made.last();
            dialog.appendResource(update);
        }
        // The lists are equal only if the same task objects come back, in the order in which the
        // rows were appended.
        QCOMPARE(dialog.getTasks(), made);

        dialog.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dialog));
        auto *tree = dialog.findChild<QTreeWidget *>("modTreeWidget");
        tree->setFocus();
        tree->setCurrentItem(tree->topLevelItem(0));
        QTest::keyClick(tree->viewport(), Qt::Key_Space);
        // The first row was unticked, and exactly the second row's task remains. A pairing by the
        // name "Same" would have dropped both or returned the wrong one.
        QCOMPARE(dialog.getTasks(), QList<shared_qobject_ptr<ResourceDownloadTask>>{made.last()});
        // Without a type or requirers, the rows hold only what every update has.
        QCOMPARE(childTexts(tree->topLevelItem(1)),
                 (QStringList{shown("Provider: %1", "Modrinth"), shown("Old version: %1", "1.0"), shown("New version: %1", "2.0"), shown("Changelog of the latest version")}));
        // Neither row was added because another mod needs it, so there are no dependencies for the
        // button to switch. The dialog is on screen by now, so isVisible() is meaningful here.
        QVERIFY(!dialog.findChild<QPushButton *>("toggleDepsButton")->isVisible());
    }
};

QTEST_MAIN(ResourceUpdateDialogTest)
#include "tst_ResourceUpdateDialog.moc"
