/*
 * Drives a real NewInstanceDialog through typed text, a file choice and links, then checks the
 * suggested name, the OK button, error boxes and, for accepted offers, the instance on disk.
 * init() gives every row a new fixture world and icon library. A test first sets the fake servers'
 * routes and then opens the dialog, because text put into the field can start a lookup at once.
 * The last test follows an offer through OK, extractTask() and the staging wrapper. Each dialog is
 * a local of its test and is gone before cleanup() takes down the fixtures it points to.
 */
#include <QApplication>
#include <QLabel>
#include <QMessageBox>
#include <QStandardPaths>
#include <QTest>

#include <memory>

#include "modplatform/PackImportFixture.h"
#include "support/ui/FileDialogAnswerer.h"
#include "support/ui/UiShots.h"
#include "support/ui/WhenModal.h"
#include "ui/InterfaceSeams.h"
#include "ui/dialogs/ProgressDialog.h"
#include "ui/newinstance/NewInstanceDialogDriver.h"
#include "ui/newinstance/import/PackImportPage.h"

using namespace NewInstanceDialogDriver;

// The import page inside the new instance dialog as the program wires it: local archives, web
// downloads and "curseforge://" links, against the platform fakes on 127.0.0.1, up to the
// instance the import makes.
namespace {

// Looks through the application's top-level windows, so the box is found whoever its parent is.
// Hidden boxes are passed over, as one that was closed may still exist; null means that none is on
// screen.
QMessageBox *shownMessageBox()
{
    for (QWidget *widget : QApplication::topLevelWidgets()) {
        if (auto *box = qobject_cast<QMessageBox *>(widget); box && box->isVisible())
            return box;
    }
    return nullptr;
}

// Closes boxes that a test left open, also when a failed check ended it early, so that the next
// row's shownMessageBox() can't find an old one. The list of windows is a copy, so closing while
// walking it is harmless.
void closeMessageBoxes()
{
    for (QWidget *widget : QApplication::topLevelWidgets()) {
        if (qobject_cast<QMessageBox *>(widget))
            widget->close();
    }
}

// Builds an index with an empty file list, so the pack names nothing to download. Its two
// dependencies are the versions the import test expects as components: Minecraft 1.20.1 and Fabric
// loader 0.15.0.
QByteArray modrinthIndex(const QString &name)
{
    return QJsonDocument(QJsonObject{{"formatVersion", 1},
                                     {"game", "minecraft"},
                                     {"versionId", "1.0"},
                                     {"name", name},
                                     {"files", QJsonArray()},
                                     {"dependencies", QJsonObject{{"minecraft", "1.20.1"}, {"fabric-loader", "0.15.0"}}}})
        .toJson();
}

}  // namespace

class ImportPageTest : public QObject {
    Q_OBJECT

    PackImportFixture m_world;
    // Held by pointer so that init() can renew it for each row and cleanup() can drop it before
    // the world is torn down.
    std::unique_ptr<IconLibraryFixture> m_icons;

    // Opens the dialog on the import page. The result is null when the window never appears or the
    // page can't be chosen, so callers check it before use. The dialog gets plain pointers to the
    // staging list and the icons, and must not outlive a test's fixtures.
    std::unique_ptr<NewInstanceDialog> openDialog(const QString &url = QString(), const QMap<QString, QString> &extra = {})
    {
        auto dialog = std::make_unique<NewInstanceDialog>(QString(), url, extra, nullptr, &m_world.staging->list(), m_icons->icons.get());
        dialog->show();
        if (!QTest::qWaitForWindowExposed(dialog.get()))
            return nullptr;
        // With a link the dialog has to come up on the import page by itself; a click here would
        // hide it if it did not.
        if (url.isEmpty() && !clickPage(*dialog, QStringLiteral("import")))
            return nullptr;
        return dialog;
    }
    static QLineEdit *field(NewInstanceDialog &dialog) { return dialog.findChild<QLineEdit *>(QStringLiteral("modpackEdit")); }
    // Sends the text key by key, so the page sees each half-typed state as it would from a user;
    // setText() shows it the finished text alone. The old text is selected and deleted first,
    // which does nothing in an empty field.
    static void type(NewInstanceDialog &dialog, const QString &text)
    {
        QLineEdit *edit = field(dialog);
        edit->selectAll();
        QTest::keyClick(edit, Qt::Key_Delete);
        QTest::keyClicks(edit, text);
    }
    // The manifest calls itself "Forge Pack" 2.0 while the file is cfpack.zip, so a test can tell
    // which of the two a name came from. The loader is given as "forge-recommended", without a
    // number.
    QString curseForgeZip(const QString &fileName = QStringLiteral("cfpack.zip"))
    {
        return m_world.writePack(PackImportFixture::manifest({}, {"forge-recommended"}, QStringLiteral("Forge Pack"), QStringLiteral("2.0")),
                                 {{"config/a.txt", "a"}}, fileName);
    }
    // An empty result means that the zip could not be written.
    QString modrinthPack(const QString &fileName = QStringLiteral("mrpack.mrpack"))
    {
        const QString path = m_world.env->path("packs/" + fileName);
        return ZipFixture::write(path, {{"modrinth.index.json", modrinthIndex(QStringLiteral("Mr Pack"))}, {"overrides/options.txt", "x"}})
                   ? path
                   : QString();
    }
    // The CurseForge file record behind "curseforge://install?addonId=1&fileId=2".
    void serveCurseForgeFile(const QJsonValue &downloadUrl, const QString &fileName = QStringLiteral("cfpack.zip"), int delayMs = 0)
    {
        // The display name is fixed, and the tests expect it as the offered name whatever the file
        // is called. A null downloadUrl stays in the record as a JSON null, which is the blocked
        // case.
        FakeReply reply = FakeReply::json(QJsonDocument(QJsonObject{
            {"data", QJsonObject{{"id", 2}, {"modId", 1}, {"fileName", fileName}, {"displayName", "Forge Pack 2.0"}, {"downloadUrl", downloadUrl}}}}));
        // Holds the answer back by this many milliseconds, so that a lookup lasts long enough to
        // be watched.
        reply.delayMs = delayMs;
        m_world.curseForge->route("GET", "/v1/mods/1/files/2", reply);
    }
    // Counts the requests for this one record since the world was set up; the tests use it to show
    // that a link is not looked up twice.
    int lookups() const { return int(m_world.curseForge->requests("GET", "/v1/mods/1/files/2").size()); }

private slots:
    void initTestCase() { QStandardPaths::setTestModeEnabled(true); }

    void init()
    {
        // The program's own wiring; the fixture's importers and answers then stand in for the
        // program's, which would commit into the application's instance list.
        InterfaceSeams::install({.restoreMainWindow = [] {}});
        QVERIFY(m_world.setUp());
        m_world.env->settings()->registerSettings(GlobalSettingKeys::NewInstanceGeometry, GlobalSettingKeys::InstRenamingMode);
        m_icons = std::make_unique<IconLibraryFixture>();
    }

    void cleanup()
    {
        // Goes from the windows inwards: first boxes that may still be open, then the icons, then
        // the world, and last the wiring that init() installed first.
        closeMessageBoxes();
        m_icons.reset();
        m_world.tearDown();
        InterfaceSeams::remove();
    }

    // What the field holds decides the offer; a file that is no pack leaves the last offer.
    void theFieldDecidesTheOffer()
    {
        const QString zip = curseForgeZip(QStringLiteral("pack.beta.zip"));
        QVERIFY(TestFiles::write(m_world.env->path("packs/notes.txt"), "notes"));
        auto dialog = openDialog();
        QVERIFY(dialog);
        // Texts are compared through the translation that the page uses, so the test holds in any
        // language of the run. The context name has to match the page's.
        QCOMPARE(field(*dialog)->placeholderText(), QCoreApplication::translate("ImportPage", "http://"));
        QVERIFY(!ok(*dialog)->isEnabled());

        // A path to no file is an intermediate state for the validator, and with no earlier offer
        // OK stays off.
        type(*dialog, m_world.env->path("packs/missing.zip"));
        QVERIFY(!field(*dialog)->hasAcceptableInput());
        QVERIFY(!ok(*dialog)->isEnabled());

        // The path becomes a pack with its last key; of the two suffixes only ".zip" is taken off
        // for the name.
        type(*dialog, zip);
        QVERIFY(ok(*dialog)->isEnabled());
        QCOMPARE(nameField(*dialog)->placeholderText(), QStringLiteral("pack.beta"));

        // Pasted at once: a file that is no pack.
        field(*dialog)->setText(m_world.env->path("packs/notes.txt"));
        // The file exists, which satisfies the validator, so it is the look at its contents that
        // keeps it from becoming an offer.
        QVERIFY(field(*dialog)->hasAcceptableInput());
        QVERIFY(ok(*dialog)->isEnabled());
        QCOMPARE(nameField(*dialog)->placeholderText(), QStringLiteral("pack.beta"));

        // Every acceptable state of a typed link replaces the offer.
        type(*dialog, QStringLiteral("https://packs.example/a/b.zip"));
        QCOMPARE(nameField(*dialog)->placeholderText(), QStringLiteral("b"));
        // The cursor still stands at the end, so the keys extend the link to
        // ".../a/b.zip?client=y". That form is turned into ".../a/b.zip/file", and the suggested
        // name changes from "b" to "file".
        QTest::keyClicks(field(*dialog), QStringLiteral("?client=y"));
        QCOMPARE(nameField(*dialog)->placeholderText(), QStringLiteral("file"));
        QVERIFY(UiShots::save(dialog.get(), QStringLiteral("newinstance"), QStringLiteral("ImportPage")));
        // No text above was a CurseForge link, so typing must not have asked the CurseForge fake
        // for anything.
        QCOMPARE(m_world.curseForge->requestCount(), 0);
    }

    void browseFillsTheField()
    {
        const QString pack = modrinthPack();
        auto dialog = openDialog();
        QVERIFY(dialog);
        // Has to exist before the click, because the file dialog is answered while the click is
        // still being handled.
        FileDialogAnswerer answerer(pack);
        QTest::mouseClick(dialog->findChild<QPushButton *>(QStringLiteral("modpackBtn")), Qt::LeftButton);
        QVERIFY(answerer.answered);
        QCOMPARE(answerer.caption, QCoreApplication::translate("ImportPage", "Choose modpack"));
        // Checks the first filter's beginning and, on the next line, its end; the suffixes between
        // may change without breaking the test.
        QVERIFY2(answerer.nameFilters.value(0).startsWith(QCoreApplication::translate("ImportPage", "Supported files") + " (*.zip"), qPrintable(answerer.nameFilters.join('|')));
        QVERIFY(answerer.nameFilters.value(0).endsWith(QStringLiteral(" *.mrpack)")));
        // value() gives an empty string for a missing entry, so a shorter list fails the
        // comparison instead of stopping the program.
        QCOMPARE(answerer.nameFilters.value(2), QCoreApplication::translate("ImportPage", "Modrinth pack") + " (*.mrpack)");
        QCOMPARE(field(*dialog)->text(), pack);
        QCOMPARE(nameField(*dialog)->placeholderText(), QStringLiteral("mrpack"));
        QVERIFY(ok(*dialog)->isEnabled());
    }

    void curseForgeLookups_data()
    {
        QTest::addColumn<QString>("reply");  // "ok", "blocked", "mod", "not json", "clear", "server error"
        QTest::addColumn<QString>("message");
        QTest::newRow("a pack") << "ok" << "";
        QTest::newRow("blocked for others") << "blocked"
                                            << QCoreApplication::translate("ImportPage", "The modpack %1 is blocked for third-parties! Please download it manually.").arg("cfpack.zip");
        QTest::newRow("a single mod") << "mod" << QCoreApplication::translate("ImportPage", "This url isn't a valid modpack !");
        QTest::newRow("a download in the clear")
            << "clear" << QCoreApplication::translate("ImportPage", "The modpack %1 is offered at an address that is not secure; it is not downloaded.").arg("cfpack.zip");
        // Cuts the translated pattern before "%2" and fills in "%1", which leaves "The document is
        // not valid JSON: " in English. The parser's own words, the line and the column are thus
        // not compared.
        QTest::newRow("a reply that is no JSON") << "not json"
                                                 << QCoreApplication::translate("Json", "%1 is not valid JSON: %2 (line %3, column %4).")
                                                        .section(QStringLiteral("%2"), 0, 0)
                                                        .arg(QCoreApplication::translate("Json", "The document"));
        // No text is expected word for word; the test then only asks that the box says something.
        QTest::newRow("a failed lookup") << "server error" << "";
    }
    void curseForgeLookups()
    {
        QFETCH(QString, reply);
        QFETCH(QString, message);
        const QString link = QStringLiteral("curseforge://install?addonId=1&fileId=2");
        if (reply == QLatin1String("ok")) {
            // Slow enough to see the lookup's progress while it waits.
            serveCurseForgeFile(m_world.files->baseUrl() + "/files/2/cfpack.zip", QStringLiteral("cfpack.zip"), 300);
            // Arranged before the link is set, because the progress dialog is modal and the code
            // below does not go on until it has closed. A failed check in here leaves the lambda
            // alone: the row is marked as failed, but the test continues.
            whenModal<ProgressDialog>(this, [](ProgressDialog *progress) {
                // Drawn once the lookup tells what it does.
                auto *status = progress->findChild<QLabel *>(QStringLiteral("globalStatusLabel"));
                const QString placeholder = ProgressDialog::tr("Global Task Status...");
                // The placeholder in the language of the run: an English one never matches a Russian window.
                QTest::qWaitFor([status, placeholder] { return status->text() != placeholder; }, 10000);
                QVERIFY2(status->text() != placeholder, qPrintable(status->text()));
                QVERIFY(UiShots::save(progress, QStringLiteral("newinstance"), QStringLiteral("ImportPage-lookup")));
            });
        }
        else if (reply == QLatin1String("blocked"))
            serveCurseForgeFile(QJsonValue());
        else if (reply == QLatin1String("mod"))
            serveCurseForgeFile(m_world.files->baseUrl() + "/files/2/mod.jar", QStringLiteral("mod.jar"));
        else if (reply == QLatin1String("clear"))
            serveCurseForgeFile(QStringLiteral("http://edge.example/cfpack.zip"));
        else if (reply == QLatin1String("not json"))
            m_world.curseForge->route("GET", "/v1/mods/1/files/2", FakeReply::text("<html>busy</html>", 200, "text/html"));
        else
            m_world.curseForge->route("GET", "/v1/mods/1/files/2", FakeReply::statusOnly(404));

        auto dialog = openDialog();
        QVERIFY(dialog);
        // An earlier offer stays when the lookup gives none.
        type(*dialog, QStringLiteral("https://packs.example/earlier.zip"));
        // The checks below don't wait, so the lookup has to be over, and its box shown, when
        // setText() returns.
        field(*dialog)->setText(link);
        // One request in each row, so a failed lookup is not tried again.
        QCOMPARE(lookups(), 1);
        QMessageBox *box = shownMessageBox();
        if (reply == QLatin1String("ok")) {
            QVERIFY(!box);
            QCOMPARE(nameField(*dialog)->placeholderText(), QStringLiteral("Forge Pack 2.0"));
            QVERIFY(ok(*dialog)->isEnabled());
            // Everything below is about the error box, which a good reply must not bring up.
            return;
        }
        QVERIFY(box);
        QCOMPARE(box->windowTitle(), QCoreApplication::translate("ImportPage", "Error"));
        QCOMPARE(box->icon(), QMessageBox::Critical);
        QVERIFY2(!box->text().isEmpty() && (message.isEmpty() || box->text().startsWith(message)), qPrintable(box->text()));
        // A modal box would hold the user, and this test, until it is answered.
        QVERIFY(!box->isModal());
        // The name still comes from earlier.zip, so a failed lookup takes nothing away.
        QCOMPARE(nameField(*dialog)->placeholderText(), QStringLiteral("earlier"));
        QVERIFY(ok(*dialog)->isEnabled());
        // Works on a copy because replace() edits in place; "not json" gives the picture name
        // "ImportPage-error-not_json".
        QVERIFY(UiShots::save(box, QStringLiteral("newinstance"), QStringLiteral("ImportPage-error-") + QString(reply).replace(' ', '_')));
    }

    // Accepted, the offer makes the instance: the import finds out what the archive is.
    void importsWhatItOffers_data()
    {
        QTest::addColumn<QString>("source");  // "zip", "mrpack", "link", "curseforge", "handed over"
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("type");
        QTest::addColumn<QString>("packId");
        QTest::addColumn<QStringList>("components");
        const QStringList forge{"*net.minecraft=1.20.1", "net.minecraftforge=47.2.0"};
        const QStringList fabric{"*net.minecraft=1.20.1", "net.fabricmc.fabric-loader=0.15.0"};
        // The expected name is the file's, "cfpack", and not the "Forge Pack" of the manifest; it
        // also becomes the name of the instance.
        QTest::newRow("a CurseForge zip") << "zip" << "cfpack" << "flame" << "" << forge;
        QTest::newRow("a Modrinth pack") << "mrpack" << "mrpack" << "modrinth" << "" << fabric;
        QTest::newRow("a web download") << "link" << "cfpack" << "flame" << "" << forge;
        // Here the name comes from the looked-up record and the pack id is the link's addonId.
        QTest::newRow("a CurseForge link") << "curseforge" << "Forge Pack 2.0" << "flame" << "1" << forge;
        QTest::newRow("a link handed to the dialog") << "handed over" << "mrpack" << "modrinth" << "AANobbMI" << fabric;
        // Opening the page, the link and its extra information each renew the offer: the
        // CurseForge record is asked for once all the same.
        QTest::newRow("a CurseForge link handed to the dialog") << "handed over curseforge" << "Forge Pack 2.0" << "flame" << "1" << forge;
    }
    void importsWhatItOffers()
    {
        QFETCH(QString, source);
        QFETCH(QString, name);
        QFETCH(QString, type);
        QFETCH(QString, packId);
        QFETCH(QStringList, components);
        const QString zip = curseForgeZip();
        const QString mrpack = modrinthPack();
        // Serves the bytes of the zip just written, so a web download and the local file lead to
        // the same pack and the same components.
        m_world.files->route("GET", "/files/2/cfpack.zip", FakeReply::text(TestFiles::read(zip), 200, "application/zip"));
        serveCurseForgeFile(m_world.files->baseUrl() + "/files/2/cfpack.zip");

        std::unique_ptr<NewInstanceDialog> dialog;
        if (source.startsWith(QLatin1String("handed over"))) {
            // Both "handed over" sources begin alike; the exact comparison tells the Modrinth file
            // from the CurseForge link.
            const QString link = source == QLatin1String("handed over") ? mrpack : QStringLiteral("curseforge://install?addonId=1&fileId=2");
            // Both rows hand over the same extra ids. The Modrinth pack takes "AANobbMI" as its
            // pack id, while the CurseForge link keeps the 1 it carries itself.
            dialog = openDialog(link, {{"pack_id", "AANobbMI"}, {"pack_version_id", "9"}});
            QVERIFY(dialog);
            QCOMPARE(dialog->container()->selectedPage()->id(), QStringLiteral("import"));
            QCOMPARE(field(*dialog)->text(), link);
        } else {
            dialog = openDialog();
            QVERIFY(dialog);
            const QString text = source == QLatin1String("zip")      ? zip
                                 : source == QLatin1String("mrpack") ? mrpack
                                 : source == QLatin1String("link")   ? m_world.files->baseUrl() + "/files/2/cfpack.zip"
                                                                     : QStringLiteral("curseforge://install?addonId=1&fileId=2");
            field(*dialog)->setFocus();
            QTest::keyClick(field(*dialog), Qt::Key_A, Qt::ControlModifier);
            // Typed over the selected text, key by key. The CurseForge link is complete only with
            // its last digit, since an empty fileId counts as nothing; this is why typing it costs
            // a single lookup.
            QTest::keyClicks(field(*dialog), text);
        }
        // Matches "curseforge" and "handed over curseforge"; the other sources must not ask for a
        // record.
        QCOMPARE(lookups(), source.endsWith(QLatin1String("curseforge")) ? 1 : 0);
        QVERIFY(ok(*dialog)->isEnabled());
        QCOMPARE(dialog->instName(), name);
        QTest::mouseClick(ok(*dialog), Qt::LeftButton);
        // The dialog has closed but the object still lives, so its result and its task can be
        // read.
        QCOMPARE(dialog->result(), int(QDialog::Accepted));

        auto *task = dialog->extractTask();
        QVERIFY(task);
        task->setAskBeforeUpdate(false);
        const std::unique_ptr<Task> wrapper = m_world.staging->wrap(task);
        // True says that the task ended within a minute, not that it went well; success is checked
        // next, with the reason for a failure.
        QVERIFY(InstanceStagingFixture::run(*wrapper, 60000));
        QVERIFY2(wrapper->wasSuccessful(), qPrintable(wrapper->failReason()));
        const QString root = m_world.onlyInstance();
        QVERIFY(!root.isEmpty());
        QCOMPARE(PackImportFixture::cfg(root, "name"), name);
        QCOMPARE(PackImportFixture::cfg(root, "ManagedPackType"), type);
        // An empty cell makes no claim: those rows don't look at the pack id.
        if (!packId.isEmpty())
            QCOMPARE(PackImportFixture::cfg(root, "ManagedPackID"), packId);
        QCOMPARE(PackImportFixture::components(root), components);
    }
};

QTEST_MAIN(ImportPageTest)
#include "tst_ImportPage.moc"
