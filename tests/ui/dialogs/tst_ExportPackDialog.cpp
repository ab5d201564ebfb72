/*
 * Exports a game instance as a Modrinth or CurseForge pack by operating the dialog's widgets,
 * while the fixture's fakes answer the requests made to both platforms. init() sets up the fakes
 * and a small instance for each row; the tests type, tick and click, then read the instance's
 * settings, the output folder or the open message boxes. Answers to modal dialogs are prepared
 * before OK is pressed, because those dialogs open while the click is still being handled. The
 * round trip goes furthest: it feeds the finished pack to the import and compares the files that
 * come back.
 */
#include <QApplication>
#include <QCheckBox>
#include <QDialogButtonBox>
#include <QLineEdit>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QSpinBox>
#include <QStandardPaths>
#include <QTest>
#include <QTimer>
#include <QTreeView>

#include "modplatform/PackExportFixture.h"
#include "modplatform/PackImportFixture.h"
#include "support/ArchiveContent.h"
#include "support/ui/FileDialogAnswerer.h"
#include "support/ui/FileTreeClicks.h"
#include "support/ui/ModalAnswerer.h"
#include "support/ui/ModelRows.h"
#include "support/ui/RussianTexts.h"
#include "support/ui/UiShots.h"
#include "ui/InterfaceSeams.h"
#include "ui/dialogs/ExportPackDialog.h"
#include "ui/dialogs/ProgressDialog.h"

using Provider = ModPlatform::ResourceProvider;

// The pack export over a game instance, against local fakes of both platforms: the details
// kept in the instance, the files left out, the output's ending, and the pack read back by the
// pack import.
class ExportPackDialogTest : public QObject, public PackImportFixture {
    Q_OBJECT

    PackExportInstance m_source;

    // A borrowed pointer that is valid from init() until cleanup() resets the instance.
    MinecraftInstance *instance() const { return m_source.instance.get(); }
    // Output lies outside the source instance, so a finished pack cannot become part of the next
    // export.
    QString out(const QString &name) const { return env->path("out/" + name); }

    // Both the type and the object name must match, otherwise the result is null. Callers use the
    // pointer at once, so renaming a widget in the dialog crashes the test instead of failing a
    // check.
    template <typename T>
    static T *widget(QDialog &dialog, const char *name)
    {
        return dialog.findChild<T *>(QString::fromLatin1(name));
    }
    static QPushButton *ok(QDialog &dialog)
    {
        return widget<QDialogButtonBox>(dialog, "buttonBox")->button(QDialogButtonBox::Ok);
    }
    static void press(QDialog &dialog, QDialogButtonBox::StandardButton which)
    {
        QTest::mouseClick(widget<QDialogButtonBox>(dialog, "buttonBox")->button(which), Qt::LeftButton);
    }
    // Selects the old text, deletes it and types the new one; an empty text just clears the field.
    // Real key events also emit textEdited, which setText() does not.
    static void retype(QWidget *field, const QString &text)
    {
        field->setFocus();
        QTest::keyClick(field, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClick(field, Qt::Key_Backspace);
        QTest::keyClicks(field, text);
    }
    // The row of a path below the game folder, its folders opened on the way.
    static QModelIndex row(QDialog &dialog, const QString &relative)
    {
        auto *view = widget<QTreeView>(dialog, "files");
        // Persistent, because rows can arrive while folders open and a plain index could go stale
        // on the way down.
        QPersistentModelIndex index = view->rootIndex();
        for (const QString &name : relative.split('/')) {
            // Opened first, then waited for, since a folder's rows may come in only after the
            // call. "config/kept.cfg" opens the root and config; the file itself is not expanded.
            view->expand(index);
            index = ModelRows::waitForChild(*view->model(), index, name);
        }
        return index;
    }
    // At the box itself: a check box takes clicks only on its indicator and its text.
    static void tick(QCheckBox *box) { QTest::mouseClick(box, Qt::LeftButton, Qt::NoModifier, QPoint(6, box->height() / 2)); }
    // Reads the instance's settings and not the dialog, so it shows what was really kept. A value
    // that is not set comes back as an empty string.
    QString setting(const char *key) const { return instance()->settings()->get(QString::fromLatin1(key)).toString(); }

private slots:
    void initTestCase()
    {
        QStandardPaths::setTestModeEnabled(true);
        InterfaceSeams::install({});
        // The fixture's instance keeps the name an instance has before it is given one.
        RussianTexts::allowNames({QStringLiteral("Unnamed Instance")});
    }
    void cleanupTestCase() { InterfaceSeams::remove(); }
    // setUp() has to come first: the lines after it use env and the fake servers.
    void init()
    {
        QVERIFY(setUp());
        QVERIFY(m_source.create(env->path("source/inst"), {{"net.minecraft", "1.20.1"}}));
        QVERIFY(QDir().mkpath(env->path("out")));
        // Each file holds its own path as content, which lets the round trip recognise a file by
        // its bytes. The list mixes files that belong in a pack with a log and a platform record
        // that do not.
        for (const char *file : {"options.txt", "config/kept.cfg", "config/secret.cfg", "mods/a.jar", "mods/stray.pw.toml", "logs/latest.log"})
            QVERIFY(m_source.write(QString::fromLatin1(file), file));
        QVERIFY(m_source.write("mods/.index/unrelated.pw.toml", ""));
        // Replies that no fingerprint matched, so no file is taken for a known CurseForge project
        // and a.jar has to travel inside the pack itself.
        curseForge->route("POST", "/v1/fingerprints", FakeReply::json(QJsonDocument(QJsonObject{{"data", QJsonObject{{"exactMatches", QJsonArray()}}}})));
    }
    void cleanup()
    {
        for (QWidget *widget : QApplication::topLevelWidgets()) {
            if (qobject_cast<QMessageBox *>(widget))
                delete widget;
        }
        // The instance is released before tearDown(), because its folder lies in the environment
        // that the fixture takes down.
        m_source.instance.reset();
        tearDown();
    }

    // An invalid QVariant stands for "nothing stored". The box is then off and the field only
    // proposes a value: 12288 for a maximum of 16384, but the full 4096 for 4096. A stored 2048 is
    // shown as it is and turns the box on.
    void recommendedMemory_data()
    {
        QTest::addColumn<QVariant>("stored");
        QTest::addColumn<int>("maxMemory");
        QTest::addColumn<bool>("checked");
        QTest::addColumn<int>("shown");
        QTest::newRow("nothing stored, much memory") << QVariant() << 16384 << false << 12288;
        QTest::newRow("nothing stored, little memory") << QVariant() << 4096 << false << 4096;
        QTest::newRow("stored") << QVariant(2048) << 16384 << true << 2048;
    }
    void recommendedMemory()
    {
        QFETCH(QVariant, stored);
        QFETCH(int, maxMemory);
        QFETCH(bool, checked);
        QFETCH(int, shown);
        // The override is turned on so that the maximum set on this instance is the one that
        // counts.
        instance()->settings()->set("OverrideMemory", true);
        instance()->settings()->set("MaxMemAlloc", maxMemory);
        // An invalid value is not written at all: "never stored" is a case of its own and differs
        // from a stored zero.
        if (stored.isValid())
            instance()->settings()->set("ExportRecommendedRAM", stored);
        ExportPackDialog dialog(instance(), nullptr, Provider::FLAME);
        dialog.show();
        QCOMPARE(widget<QCheckBox>(dialog, "recommendedMemoryCheckBox")->isChecked(), checked);
        QCOMPARE(widget<QSpinBox>(dialog, "recommendedMemory")->value(), shown);
        // The field can be edited only while its box is ticked, so the two are expected to agree
        // in each row.
        QCOMPARE(widget<QSpinBox>(dialog, "recommendedMemory")->isEnabled(), checked);
        QCOMPARE(dialog.windowTitle(), ExportPackDialog::tr("Export CurseForge Pack"));
        QVERIFY(!widget<QPlainTextEdit>(dialog, "summary")->isVisible());
        QVERIFY(row(dialog, "config/kept.cfg").isValid());
        QCoreApplication::sendPostedEvents();
        UiShots::save(&dialog, "dialogs", "ExportPackDialog-CurseForge");
    }

    // Modrinth needs a version, CurseForge does not.
    void okNeedsAVersionForModrinth()
    {
        ExportPackDialog modrinth(instance(), nullptr, Provider::MODRINTH);
        modrinth.show();
        QCOMPARE(modrinth.windowTitle(), ExportPackDialog::tr("Export Modrinth Pack"));
        QVERIFY(!widget<QLineEdit>(modrinth, "author")->isVisible());
        QVERIFY(!widget<QWidget>(modrinth, "recommendedMemoryWidget")->isVisible());
        // OK is enabled from the start, so the dialog opens with a version already filled in. The
        // steps below empty the field and refill it, to see the button change both ways.
        QVERIFY(ok(modrinth)->isEnabled());
        retype(widget<QLineEdit>(modrinth, "version"), QString());
        QVERIFY(!ok(modrinth)->isEnabled());
        QTest::keyClicks(widget<QLineEdit>(modrinth, "version"), "2");
        QVERIFY(ok(modrinth)->isEnabled());
        QCoreApplication::sendPostedEvents();
        UiShots::save(&modrinth, "dialogs", "ExportPackDialog-Modrinth");

        ExportPackDialog curseForgeDialog(instance(), nullptr, Provider::FLAME);
        curseForgeDialog.show();
        // The same emptied field leaves OK enabled here, which shows that the rule depends on the
        // platform and not on the field.
        retype(widget<QLineEdit>(curseForgeDialog, "version"), QString());
        QVERIFY(ok(curseForgeDialog)->isEnabled());
    }

    // Cancel keeps what was typed; the memory box off forgets the stored memory.
    void cancelKeepsTheDetails()
    {
        {
            // The block ends this dialog before the settings are read and a second dialog is
            // opened, so the second can only know the details from the instance.
            ExportPackDialog dialog(instance(), nullptr, Provider::FLAME);
            dialog.show();
            // The instance's name is only a placeholder. The field itself stays empty, which is
            // why ExportName is still empty after Cancel.
            QCOMPARE(widget<QLineEdit>(dialog, "name")->placeholderText(), instance()->name());
            QCOMPARE(widget<QLineEdit>(dialog, "version")->text(), QString("1.0.0"));
            retype(widget<QLineEdit>(dialog, "author"), "Me");
            retype(widget<QLineEdit>(dialog, "version"), "3.1");
            // One click on each box: the memory box goes from off to on, and the optional files
            // box from on to off.
            tick(widget<QCheckBox>(dialog, "recommendedMemoryCheckBox"));
            tick(widget<QCheckBox>(dialog, "optionalFiles"));
            press(dialog, QDialogButtonBox::Cancel);
        }
        QCOMPARE(setting("ExportAuthor"), QString("Me"));
        QCOMPARE(setting("ExportVersion"), QString("3.1"));
        QCOMPARE(setting("ExportName"), QString());
        // The number was never typed. Ticking the box was enough to store the value that the field
        // proposed.
        QCOMPARE(instance()->settings()->get("ExportRecommendedRAM").toInt(), 4096);
        QCOMPARE(instance()->settings()->get("ExportOptionalFiles").toBool(), false);
        {
            ExportPackDialog dialog(instance(), nullptr, Provider::FLAME);
            dialog.show();
            QCOMPARE(widget<QLineEdit>(dialog, "author")->text(), QString("Me"));
            QVERIFY(widget<QCheckBox>(dialog, "recommendedMemoryCheckBox")->isChecked());
            QVERIFY(!widget<QCheckBox>(dialog, "optionalFiles")->isChecked());
            tick(widget<QCheckBox>(dialog, "recommendedMemoryCheckBox"));
            press(dialog, QDialogButtonBox::Cancel);
        }
        // Unticking removes the setting instead of storing 0, so the next dialog is back at
        // "nothing stored".
        QVERIFY(!instance()->settings()->get("ExportRecommendedRAM").isValid());
        // This dialog is never shown: the constructor alone must bring the box to its state.
        ExportPackDialog dialog(instance(), nullptr, Provider::FLAME);
        QVERIFY(!widget<QCheckBox>(dialog, "recommendedMemoryCheckBox")->isChecked());
    }

    // "file" is the name expected on disk. The test answers the file dialog with plain "shared",
    // so the ending has to be added by the export.
    void readBackByTheImport_data()
    {
        QTest::addColumn<Provider>("provider");
        QTest::addColumn<QString>("file");
        QTest::newRow("Modrinth") << Provider::MODRINTH << "shared.mrpack";
        QTest::newRow("CurseForge") << Provider::FLAME << "shared.zip";
    }
    // What the player unchecks, the platform records and the always-ignored folders stay out of
    // the pack; the import of the pack brings back everything else.
    void readBackByTheImport()
    {
        QFETCH(Provider, provider);
        QFETCH(QString, file);
        ExportPackDialog dialog(instance(), nullptr, provider);
        dialog.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dialog));
        retype(widget<QLineEdit>(dialog, "name"), "Shared Pack");
        retype(widget<QLineEdit>(dialog, "version"), "2.0");
        const QModelIndex secret = row(dialog, "config/secret.cfg");
        QVERIFY(secret.isValid());
        FileTreeClicks::clickCheckBox(*widget<QTreeView>(dialog, "files"), secret);
        // The row is looked up again instead of kept from before the click. One of config's two
        // files is now off, so the folder is partially checked.
        QCOMPARE(Qt::CheckState(row(dialog, "config").data(Qt::CheckStateRole).toInt()), Qt::PartiallyChecked);
        auto *model = widget<QTreeView>(dialog, "files")->model();
        // Finding a.jar proves that mods has been filled. Only then does a missing row in the loop
        // below mean hidden rather than not loaded yet.
        QVERIFY(row(dialog, "mods/a.jar").isValid());
        for (const char *hidden : {".index", "stray.pw.toml"})
            QVERIFY2(!ModelRows::child(*model, row(dialog, "mods"), QString::fromLatin1(hidden)).isValid(), hidden);
        // Asked without waiting as well; config and mods were found at this level before, so the
        // root is filled.
        QVERIFY(!ModelRows::child(*model, widget<QTreeView>(dialog, "files")->rootIndex(), "logs").isValid());

        FileDialogAnswerer files(out("shared"));
        press(dialog, QDialogButtonBox::Ok);
        // The export asks the fake platform and writes the pack in the background, so it gets 30
        // seconds instead of the default five.
        QTRY_VERIFY_WITH_TIMEOUT(!dialog.isVisible(), 30000);
        QCOMPARE(files.caption, ExportPackDialog::tr("Export %1").arg("Shared Pack"));
        QCOMPARE(files.proposed, "Shared Pack." + QFileInfo(file).suffix());
        QCOMPARE(files.defaultSuffix, QFileInfo(file).suffix());
        QVERIFY(QFile::exists(out(file)));
        // The stored path starts at the instance folder and so begins with "minecraft/", while the
        // dialog's tree starts inside the game folder.
        QCOMPARE(TestFiles::read(instance()->instanceRoot() + "/.packignore"), QByteArray("minecraft/config/secret.cfg"));

        const Outcome imported = import(out(file), {}, "Shared Pack", "2.0");
        // The reason is compared before the state, so a failed import prints its message and not
        // just a wrong state.
        QCOMPARE(imported.reason, QString());
        QCOMPARE(imported.state, Task::State::Succeeded);
        QStringList content = filesBelow(FS::PathCombine(onlyInstance(), "minecraft"));
        // Dropped if present, so that one expected list serves both platforms.
        content.removeAll("modlist.html");
        QCOMPARE(content, QStringList({"config/kept.cfg", "mods/a.jar", "options.txt"}));
        // The content equals the path written by init(), so the jar came through the pack
        // unchanged.
        QCOMPARE(TestFiles::read(FS::PathCombine(onlyInstance(), "minecraft/mods/a.jar")), QByteArray("mods/a.jar"));
    }

    // The ending is matched with its case. For Modrinth "x.zip" is accepted as it is, but "x.ZIP"
    // is not recognised and becomes "x.ZIP.mrpack"; CurseForge likewise turns "x.ZIP" into
    // "x.ZIP.zip".
    void outputEnding_data()
    {
        QTest::addColumn<Provider>("provider");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("written");
        QTest::newRow("Modrinth, no ending") << Provider::MODRINTH << "x" << "x.mrpack";
        QTest::newRow("Modrinth, zip") << Provider::MODRINTH << "x.zip" << "x.zip";
        QTest::newRow("Modrinth, ZIP") << Provider::MODRINTH << "x.ZIP" << "x.ZIP.mrpack";
        QTest::newRow("CurseForge, no ending") << Provider::FLAME << "x" << "x.zip";
        QTest::newRow("CurseForge, ZIP") << Provider::FLAME << "x.ZIP" << "x.ZIP.zip";
    }
    void outputEnding()
    {
        QFETCH(Provider, provider);
        QFETCH(QString, typed);
        QFETCH(QString, written);
        ExportPackDialog dialog(instance(), nullptr, provider);
        dialog.show();
        FileDialogAnswerer files(out(typed));
        press(dialog, QDialogButtonBox::Ok);
        QTRY_VERIFY_WITH_TIMEOUT(!dialog.isVisible(), 30000);
        // The list must match exactly, hidden files included, so a second file or a leftover
        // temporary one fails the row.
        QCOMPARE(QDir(env->path("out")).entryList(QDir::Files | QDir::Hidden), QStringList{written});
    }

    // The question about replacing a file is about the file that is written: the file dialog
    // asks for a bare name with the ending put on, and the dialog asks again for a name that
    // only gets its ending afterwards.
    void replacingAsksAboutTheWrittenFile()
    {
        QVERIFY(TestFiles::write(out("x.mrpack"), "older"));
        QVERIFY(TestFiles::write(out("y.ZIP.mrpack"), "older"));
        ExportPackDialog dialog(instance(), nullptr, Provider::MODRINTH);
        dialog.show();
        {
            // The file dialog sees "y.ZIP", which does not exist, and has nothing to ask. The name
            // becomes "y.ZIP.mrpack" only afterwards, so the export dialog has to put the question
            // itself.
            FileDialogAnswerer files(out("y.ZIP"));
            ModalAnswerer boxes({QMessageBox::No});
            press(dialog, QDialogButtonBox::Ok);
            QVERIFY(files.answered);
            QCOMPARE(boxes.texts, QStringList{ExportPackDialog::tr("%1 already exists.\nDo you want to replace it?").arg("y.ZIP.mrpack")});
            // No leads back to the open dialog instead of ending the export, and the older file is
            // untouched.
            QVERIFY(dialog.isVisible());
            QCOMPARE(TestFiles::read(out("y.ZIP.mrpack")), QByteArray("older"));
        }
        // Here the ending is added inside the file dialog, which then finds "x.mrpack" and asks in
        // its own words. The single recorded text shows that the export dialog does not ask a
        // second time.
        FileDialogAnswerer files(out("x"));
        ModalAnswerer boxes({QMessageBox::Yes});
        press(dialog, QDialogButtonBox::Ok);
        QTRY_VERIFY_WITH_TIMEOUT(!dialog.isVisible(), 30000);
        QCOMPARE(boxes.texts.size(), 1);
        QCOMPARE(boxes.texts.first(), QCoreApplication::translate("QFileDialog", "%1 already exists.\nDo you want to replace it?").arg("x.mrpack"));
        // The old file was just the text "older", so an index entry inside it proves that it was
        // really replaced.
        QVERIFY(archiveContent(out("x.mrpack")).contains("modrinth.index.json"));
    }

    // A failed export tells why and leaves the dialog open with what was typed.
    void failedExportTellsWhy()
    {
        // Takes the place of the route set in init(). The reply is HTML where JSON is expected,
        // which makes the export fail in the middle of its work.
        curseForge->route("POST", "/v1/fingerprints", FakeReply::text("<html>busy</html>"));
        ExportPackDialog dialog(instance(), nullptr, Provider::FLAME);
        dialog.show();
        retype(widget<QLineEdit>(dialog, "author"), "Me");
        FileDialogAnswerer files(out("pack.zip"));
        press(dialog, QDialogButtonBox::Ok);
        QVERIFY(files.answered);
        // No modal answerer is set up here, so the error box stays open as a child of the dialog
        // and can be examined.
        QTRY_VERIFY_WITH_TIMEOUT(!dialog.findChildren<QMessageBox *>().isEmpty(), 30000);
        const QMessageBox *box = dialog.findChildren<QMessageBox *>().first();
        QCOMPARE(box->windowTitle(), ExportPackDialog::tr("Error"));
        QVERIFY(!box->text().isEmpty());
        QCOMPARE(box->icon(), QMessageBox::Critical);
        QVERIFY(dialog.isVisible());
        QCOMPARE(widget<QLineEdit>(dialog, "author")->text(), QString("Me"));
        // The details are saved although the export failed, not only after a success or a Cancel.
        QCOMPARE(setting("ExportAuthor"), QString("Me"));
        QVERIFY(!QFile::exists(out("pack.zip")));
    }

    // An export aborted while it asks the platform keeps the older pack and the dialog open.
    void abortedExportKeepsTheOlderPack()
    {
        QVERIFY(TestFiles::write(out("x.mrpack"), "older"));
        // Holds the export at its question to the platform, so Abort always meets it at the same
        // point and not at a moment set by timing.
        modrinth->route("POST", "/v2/version_files", FakeReply{.delivery = FakeReply::Delivery::Silent});
        ExportPackDialog dialog(instance(), nullptr, Provider::MODRINTH);
        dialog.show();
        FileDialogAnswerer files(out("x.mrpack"));
        ModalAnswerer boxes({QMessageBox::Yes});
        bool aborted = false;
        // A repeating timer keeps firing inside the event loops of the modal dialogs, so it can
        // look for the progress dialog while press() has not returned.
        QTimer abortWhenAsking;
        connect(&abortWhenAsking, &QTimer::timeout, this, [&] {
            auto *progress = qobject_cast<ProgressDialog *>(QApplication::activeModalWidget());
            // Waits until the request has reached the fake server, so the abort comes after the
            // question was sent and not before.
            if (aborted || !progress || modrinth->requests("POST", "/v2/version_files").isEmpty())
                return;
            for (QPushButton *button : progress->findChildren<QPushButton *>()) {
                if (button->text() == ProgressDialog::tr("Abort") && button->isVisible()) {
                    // Set before the picture and the click, because either may let events run, and
                    // a further tick of the timer must then return at once.
                    aborted = true;
                    UiShots::save(progress, "dialogs", "ExportPackDialog-progress");
                    QTest::mouseClick(button, Qt::LeftButton);
                }
            }
        });
        abortWhenAsking.start(5);
        press(dialog, QDialogButtonBox::Ok);
        QTRY_VERIFY_WITH_TIMEOUT(aborted, 30000);
        // The dialog's state is judged only after the progress dialog has closed.
        QTRY_VERIFY(!QApplication::activeModalWidget());
        QVERIFY(dialog.isVisible());
        QCOMPARE(TestFiles::read(out("x.mrpack")), QByteArray("older"));
        // Collects the boxes left under the dialog, so the comparison also shows that the abort is
        // reported once and without an extra error box.
        QStringList notices;
        for (QMessageBox *box : dialog.findChildren<QMessageBox *>())
            notices << box->windowTitle() + ": " + box->text();
        QCOMPARE(notices, QStringList{ExportPackDialog::tr("Task aborted") + ": " + ExportPackDialog::tr("The task has been aborted by the user.")});
        // Only the older pack remains, with no half-written file beside it, hidden or not.
        QCOMPARE(QDir(env->path("out")).entryList(QDir::Files | QDir::Hidden), QStringList{"x.mrpack"});
    }
};

QTEST_MAIN(ExportPackDialogTest)
#include "tst_ExportPackDialog.moc"
