/*
 * Tests the external tools page against small fake installs: the check buttons, the browse buttons
 * and what apply() stores. The fixture comes first, then makeTools() writes the installs under
 * relative paths, then the page is built and shown. Check and browse buttons open modal dialogs,
 * so an answerer or a whenModal handler is set up before each click. Checking and browsing
 * validate a path, whereas typing a path and applying does not. Expected texts pass through
 * shown(), so that the comparisons hold in any interface language.
 */
#include <QFileDialog>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>

#include "GlobalPagesFixture.h"
#include "PageInput.h"
#include "core/GlobalSettingKeys.h"
#include "launch/tools/ToolSettingKeys.h"
#include "support/ui/FileDialogAnswerer.h"
#include "support/ui/ModalAnswerer.h"
#include "support/ui/UiShots.h"
#include "support/ui/WhenModal.h"
#include "ui/pages/global/ExternalToolsPage.h"

namespace {

// Tool installs in the data folder, made for each test: what the checks accept and refuse.
void writeFile(const QString &path, bool executable)
{
    // QFile::open() does not create folders, so the parent path is made first. A relative path
    // lands under the current folder.
    QDir().mkpath(QFileInfo(path).path());
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write("#!/bin/sh\n");
    file.close();
    // The execute bit is added to the existing permissions; setting it alone would take away read
    // and write access.
    if (executable)
        QVERIFY(file.setPermissions(file.permissions() | QFile::ExeOwner));
}

// The bad installs each miss one thing: jprofiler-noagent has the program but no agent.jar,
// VisualVM is executable but has capitals in its name, and visualvm-plain has a fitting name but
// no execute bit. Call it after the fixture is built, since the paths are relative.
void makeTools()
{
    writeFile(QStringLiteral("tools/jprofiler-good/bin/jprofiler"), true);
    writeFile(QStringLiteral("tools/jprofiler-good/bin/agent.jar"), false);
    writeFile(QStringLiteral("tools/jprofiler-noagent/bin/jprofiler"), true);
    writeFile(QStringLiteral("tools/vm/jvisualvm"), true);
    writeFile(QStringLiteral("tools/vm/VisualVM"), true);
    writeFile(QStringLiteral("tools/vm/visualvm-plain"), false);
    writeFile(QStringLiteral("tools/mcedit/mcedit.sh"), true);
    writeFile(QStringLiteral("tools/editor/notes.txt"), false);
}

// "fileNameEdit" is the object name of the name field in Qt's own file dialog; a native system
// dialog has no such child. Return accepts the path as if it had been typed.
void answer(QFileDialog *dialog, const QString &path)
{
    auto *name = dialog->findChild<QLineEdit *>(QStringLiteral("fileNameEdit"));
    name->setText(path);
    QTest::keyClick(name, Qt::Key_Return);
}

// Shown and exposed before any input, because the tests click real buttons at their place on the
// page.
void showPage(ExternalToolsPage &page)
{
    page.resize(600, 650);
    page.show();
    QVERIFY(QTest::qWaitForWindowExposed(&page));
}

// A text of the page as the player reads it, in the interface language: the page's own sentence
// with the tool's reason after the line break, or a whole sentence of the page.
QString shown(const QString &english)
{
    // "Error while checking MCEdit install:\nPath is empty" becomes two lookups: the sentence
    // ending in "\n%1" in the page's context, and "Path is empty" in the QObject context, which
    // then fills the %1. A text without a line break is looked up whole. If there is no
    // translation, the English comes back unchanged.
    const qsizetype reason = english.indexOf(u'\n');
    if (reason < 0)
        return QCoreApplication::translate("ExternalToolsPage", english.toUtf8().constData());
    return QCoreApplication::translate("ExternalToolsPage", (english.left(reason) + QStringLiteral("\n%1")).toUtf8().constData())
        .arg(QCoreApplication::translate("QObject", english.mid(reason + 1).toUtf8().constData()));
}

}  // namespace

// The tools page with the launcher's own tool checks over tool folders of the test.
class ExternalToolsPageTest : public QObject {
    Q_OBJECT

private slots:
    // The tools want different kinds of path: JProfiler and MCEdit a folder, VisualVM the program
    // file itself. An empty field is reported as an error for all three.
    void checkButtons_data()
    {
        QTest::addColumn<QString>("field");
        QTest::addColumn<QString>("button");
        QTest::addColumn<QString>("path");
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("text");
        QTest::newRow("jprofiler empty") << "jprofilerPathEdit" << "jprofilerCheckBtn" << "" << "Error"
                                         << "Error while checking JProfiler install:\nEmpty path";
        // The folder and the program exist here; only agent.jar is absent, and that is enough to
        // refuse it.
        QTest::newRow("jprofiler without agent") << "jprofilerPathEdit" << "jprofilerCheckBtn" << "tools/jprofiler-noagent" << "Error"
                                                 << "Error while checking JProfiler install:\nInvalid JProfiler install";
        QTest::newRow("jprofiler missing") << "jprofilerPathEdit" << "jprofilerCheckBtn" << "tools/nowhere" << "Error"
                                           << "Error while checking JProfiler install:\nPath does not exist";
        QTest::newRow("jprofiler good") << "jprofilerPathEdit" << "jprofilerCheckBtn" << "tools/jprofiler-good" << "OK"
                                        << "JProfiler setup seems to be OK";
        QTest::newRow("visualvm empty") << "jvisualvmPathEdit" << "jvisualvmCheckBtn" << "" << "Error"
                                        << "Error while checking VisualVM install:\nEmpty path";
        // The file exists and is executable, so the name alone is the reason for the refusal.
        QTest::newRow("visualvm in capitals") << "jvisualvmPathEdit" << "jvisualvmCheckBtn" << "tools/vm/VisualVM" << "Error"
                                              << "Error while checking VisualVM install:\nInvalid path to VisualVM";
        QTest::newRow("visualvm not executable") << "jvisualvmPathEdit" << "jvisualvmCheckBtn" << "tools/vm/visualvm-plain" << "Error"
                                                 << "Error while checking VisualVM install:\nInvalid path to VisualVM";
        QTest::newRow("jvisualvm") << "jvisualvmPathEdit" << "jvisualvmCheckBtn" << "tools/vm/jvisualvm" << "OK"
                                   << "VisualVM setup seems to be OK";
        QTest::newRow("mcedit empty") << "mceditPathEdit" << "mceditCheckBtn" << "" << "Error"
                                      << "Error while checking MCEdit install:\nPath is empty";
        // The path exists but is a file. MCEdit needs its folder, so this is reported just like a
        // missing path.
        QTest::newRow("mcedit a file") << "mceditPathEdit" << "mceditCheckBtn" << "tools/mcedit/mcedit.sh" << "Error"
                                       << "Error while checking MCEdit install:\nPath does not exist";
        // An existing folder with nothing of MCEdit in it gets a message of its own, unlike a
        // missing one.
        QTest::newRow("mcedit other folder") << "mceditPathEdit" << "mceditCheckBtn" << "tools/vm" << "Error"
                                             << "Error while checking MCEdit install:\nPath does not seem to be a MCEdit path";
        QTest::newRow("mcedit") << "mceditPathEdit" << "mceditCheckBtn" << "tools/mcedit" << "OK" << "MCEdit setup seems to be OK";
    }
    void checkButtons()
    {
        QFETCH(QString, field);
        QFETCH(QString, button);
        QFETCH(QString, path);
        QFETCH(QString, title);
        QFETCH(QString, text);
        GlobalPagesFixture fixture;
        makeTools();
        ExternalToolsPage page;
        showPage(page);
        auto *edit = page.findChild<QLineEdit *>(field);
        PageInput::retype(edit, path);
        // Needed for the good rows as well: success is also reported in a message box, which would
        // otherwise hold up the click.
        ModalAnswerer boxes({QMessageBox::Ok});
        QTest::mouseClick(page.findChild<QPushButton *>(button), Qt::LeftButton);
        // The lists have to match as a whole, so a second box after the first would fail the test
        // too.
        QCOMPARE(boxes.titles, QStringList{shown(title)});
        QCOMPARE(boxes.texts, QStringList{shown(text)});
        // Checking changes neither the field nor the settings.
        QCOMPARE(edit->text(), path);
        // Even the row with a good JProfiler path leaves the setting empty, since only apply()
        // stores it.
        QCOMPARE(fixture.globalSettings->get(ToolSettingKeys::JProfilerPath), QString());
    }

    // A refused folder is reported and the chooser opens again there; cancelling then leaves
    // the field as it was.
    void refusedBrowseAsksAgain()
    {
        GlobalPagesFixture fixture;
        makeTools();
        ExternalToolsPage page;
        showPage(page);
        auto *edit = page.findChild<QLineEdit *>(QStringLiteral("jprofilerPathEdit"));
        PageInput::retype(edit, QStringLiteral("before"));
        // Made absolute so that it can be compared with the folder in which the second chooser
        // opens.
        const QString refused = QDir(QStringLiteral("tools/jprofiler-noagent")).absolutePath();
        QStringList seen;
        QString reopenedAt;
        // Three dialogs follow from one click: chooser, error box, chooser. Each handler arranges
        // the next one before it dismisses its own dialog, because the next opens as soon as that
        // one closes. Capturing by reference works because the click below does not return until
        // the last dialog is closed, so the locals outlive the handlers.
        whenModal<QFileDialog>(this, [&](QFileDialog *first) {
            seen << first->windowTitle();
            whenModal<QMessageBox>(this, [&](QMessageBox *box) {
                seen << box->text();
                whenModal<QFileDialog>(this, [&](QFileDialog *second) {
                    // The second chooser must start in the refused folder itself, so the user can
                    // correct the choice from there.
                    reopenedAt = second->directory().absolutePath();
                    second->reject();
                });
                box->button(QMessageBox::Ok)->click();
            });
            // Comes last: accepting the first chooser leads straight to the error box, whose
            // handler must be waiting by then.
            answer(first, refused);
        });
        QTest::mouseClick(page.findChild<QPushButton *>(QStringLiteral("jprofilerPathBtn")), Qt::LeftButton);
        // The order matters too: first the chooser's title, then the reason for the refusal.
        QCOMPARE(seen, (QStringList{shown(QStringLiteral("JProfiler Folder")),
                                    shown(QStringLiteral("Error while checking JProfiler install:\nInvalid JProfiler install"))}));
        QCOMPARE(reopenedAt, refused);
        QCOMPARE(edit->text(), QStringLiteral("before"));
    }

    // An accepted tool inside the data folder is put in the field relative to it; nothing is
    // stored before apply.
    void acceptedBrowseIsRelative()
    {
        GlobalPagesFixture fixture;
        makeTools();
        ExternalToolsPage page;
        showPage(page);
        // The chooser hands over an absolute path, so the relative text in the field below is the
        // page's own work.
        FileDialogAnswerer chooser(QDir(QStringLiteral("tools/vm/jvisualvm")).absolutePath());
        QTest::mouseClick(page.findChild<QPushButton *>(QStringLiteral("jvisualvmPathBtn")), Qt::LeftButton);
        QCOMPARE(chooser.caption, shown(QStringLiteral("VisualVM Executable")));
        QCOMPARE(page.findChild<QLineEdit *>(QStringLiteral("jvisualvmPathEdit"))->text(), QStringLiteral("tools/vm/jvisualvm"));
        // Asks only that the picked path is not stored yet. It makes no claim about what the
        // setting holds by default.
        QCOMPARE(fixture.globalSettings->get(ToolSettingKeys::JVisualVMPath) == QStringLiteral("tools/vm/jvisualvm"), false);
        QVERIFY(page.apply());
        QCOMPARE(fixture.globalSettings->get(ToolSettingKeys::JVisualVMPath), QStringLiteral("tools/vm/jvisualvm"));
    }

    void textEditorBrowse_data()
    {
        QTest::addColumn<QString>("chosen");
        QTest::addColumn<bool>("accepted");
        QTest::newRow("executable") << "tools/vm/jvisualvm" << true;
        QTest::newRow("plain file") << "tools/editor/notes.txt" << false;
    }
    void textEditorBrowse()
    {
        QFETCH(QString, chosen);
        QFETCH(bool, accepted);
        GlobalPagesFixture fixture;
        makeTools();
        ExternalToolsPage page;
        showPage(page);
        FileDialogAnswerer chooser(QDir(chosen).absolutePath());
        // Present in both rows. For the accepted program no box opens and the title list stays
        // empty, which is itself checked at the end.
        ModalAnswerer boxes({QMessageBox::Ok});
        QTest::mouseClick(page.findChild<QPushButton *>(QStringLiteral("jsonEditorBrowseBtn")), Qt::LeftButton);
        QCOMPARE(chooser.caption, shown(QStringLiteral("Text Editor")));
        // With an empty field the chooser starts among the system's programs.
        QCOMPARE(chooser.directory, QStringLiteral("/usr/bin"));
        // The chosen path goes in relative to the data folder. After a refusal the field stays
        // empty, as it was, and one box titled "Invalid" has been shown.
        QCOMPARE(page.findChild<QLineEdit *>(QStringLiteral("jsonEditorTextBox"))->text(), accepted ? chosen : QString());
        QCOMPARE(boxes.titles, accepted ? QStringList() : QStringList{shown(QStringLiteral("Invalid"))});
    }

    // A bare name is looked up on the search path and stored as the full path that was found. A
    // name that is not found, a relative path and an empty field are stored unchanged.
    void textEditorAsStored_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("stored");
        // Worked out on the machine running the test, since the place of sh differs between
        // systems.
        QTest::newRow("bare name on the path") << "sh" << QStandardPaths::findExecutable(QStringLiteral("sh"));
        QTest::newRow("name found nowhere") << "no-such-editor-here" << "no-such-editor-here";
        QTest::newRow("executable path") << "tools/vm/jvisualvm" << "tools/vm/jvisualvm";
        QTest::newRow("empty") << "" << "";
    }
    void textEditorAsStored()
    {
        QFETCH(QString, typed);
        QFETCH(QString, stored);
        // findExecutable() returns an empty string when it finds nothing, and the first row would
        // then expect an empty setting. Stopping here makes a missing sh show up as the cause.
        QVERIFY(!QStandardPaths::findExecutable(QStringLiteral("sh")).isEmpty());
        GlobalPagesFixture fixture;
        makeTools();
        ExternalToolsPage page;
        showPage(page);
        PageInput::retype(page.findChild<QLineEdit *>(QStringLiteral("jsonEditorTextBox")), typed);
        QVERIFY(page.apply());
        QCOMPARE(fixture.globalSettings->get(GlobalSettingKeys::JsonEditor), stored);
    }

    // Neither path names a tool, and makeTools() is not called. apply() must store both without
    // running the tool checks and without trimming the spaces around the second one.
    void fieldsAreStoredAsTyped()
    {
        GlobalPagesFixture fixture;
        ExternalToolsPage page;
        showPage(page);
        PageInput::retype(page.findChild<QLineEdit *>(QStringLiteral("jprofilerPathEdit")), QStringLiteral("not/checked"));
        PageInput::retype(page.findChild<QLineEdit *>(QStringLiteral("mceditPathEdit")), QStringLiteral(" spaced "));
        QVERIFY(UiShots::save(&page, QStringLiteral("settings"), QStringLiteral("ExternalToolsPage")));
        QVERIFY(page.apply());
        QCOMPARE(fixture.globalSettings->get(ToolSettingKeys::JProfilerPath), QStringLiteral("not/checked"));
        QCOMPARE(fixture.globalSettings->get(ToolSettingKeys::MCEditPath), QStringLiteral(" spaced "));
    }
};

// Generates main() for this program, with the application object that the widgets need.
QTEST_MAIN(ExternalToolsPageTest)
#include "tst_ExternalToolsPage.moc"
