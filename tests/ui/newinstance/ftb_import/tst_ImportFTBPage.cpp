/*
 * Drives the import of FTB desktop app instances, from the app's settings file up to an installed
 * copy. Each test gets a fresh home folder and fixture, writes a settings.json naming an instances
 * folder, fills that folder with instances, and only then builds a model or opens the dialog,
 * because the scan reads what is on disk at that moment. The early tests take the path lookup,
 * list model and filter model alone; the later ones go through the dialog with clicks and keys and
 * look at the files and settings left behind.
 */
#include <QAbstractItemModelTester>
#include <QCryptographicHash>
#include <QComboBox>
#include <QImage>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTreeView>

#include "support/TestFiles.h"
#include "support/ui/FileDialogAnswerer.h"
#include "ui/newinstance/PackPageDriving.h"
#include "ui/newinstance/ftb/FtbPagesFixture.h"
#include "ui/newinstance/ftb_import/FtbAppFilterModel.h"
#include "ui/newinstance/ftb_import/FtbAppListModel.h"
#include "ui/newinstance/ftb_import/ImportFTBPage.h"
#include "ui/widgets/ProjectItemDelegate.h"

// Instances of the FTB desktop app found through its settings file in a test home, listed,
// searched and sorted, and imported through a real new instance dialog.
class ImportFTBPageTest : public QObject {
    Q_OBJECT

    std::unique_ptr<FtbPagesFixture> f;
    std::unique_ptr<QTemporaryDir> home;
    // The HOME seen after the fixture was made, so it is the fixture's value that goes back, not
    // the one the process started with.
    QByteArray previousHome;
    // A temporary folder of this test's own: the icon test counts the files the page leaves in
    // it, and other tests (this test's Russian twin among them) make theirs in the system's.
    std::unique_ptr<QTemporaryDir> temporary;
    // Null when TMPDIR was not set at all, which cleanupTestCase tells apart from a variable set
    // to an empty text.
    QByteArray previousTemporary;

    // The macOS place of the app's data, under the current test's home. It is valid only between
    // init and cleanup, and getFTBRoot() must give exactly this path.
    QString ftbRoot() const { return home->filePath("Library/Application Support/.ftba"); }
    QString appInstances() const { return home->filePath("FTB/instances"); }

    // Here where is the subfolder of the app's data, "storage" or "bin". Call it before the model
    // or dialog that should read the file.
    void writeSettings(const QString &where, const QByteArray &content)
    {
        QVERIFY(TestFiles::write(FS::PathCombine(ftbRoot(), where, "settings.json"), content));
    }
    // Built through QJsonDocument so that any character in the folder's path is escaped properly.
    static QByteArray location(const QString &folder)
    {
        return QJsonDocument(QJsonObject{{"instanceLocation", folder}}).toJson();
    }

private slots:
    void initTestCase()
    {
        temporary = std::make_unique<QTemporaryDir>();
        QVERIFY(temporary->isValid());
        previousTemporary = qgetenv("TMPDIR");
        // QDir::tempPath() reads TMPDIR on each call, so setting it once here moves the temporary
        // files of the tests that follow.
        qputenv("TMPDIR", temporary->path().toUtf8());
    }
    void cleanupTestCase()
    {
        if (previousTemporary.isNull())
            qunsetenv("TMPDIR");
        else
            qputenv("TMPDIR", previousTemporary);
        // Removed only after TMPDIR points elsewhere again, so the variable never names a folder
        // that is gone.
        temporary.reset();
    }
    void init()
    {
        // After the fixture, whose desktop trash sets a home of its own.
        f = std::make_unique<FtbPagesFixture>();
        home = std::make_unique<QTemporaryDir>();
        previousHome = qgetenv("HOME");
        qputenv("HOME", home->path().toUtf8());
    }
    void cleanup()
    {
        // Undoes init in reverse: the fixture gets back the HOME it was living with before it is
        // destroyed, and the test's own home folder goes last.
        qputenv("HOME", previousHome);
        f.reset();
        home.reset();
    }

    // A null storage or bin means that file is not written; an empty logged means no message is
    // expected. The broken storage rows come with a good bin file and still expect an empty path:
    // bin is used only when storage is absent, not when it is unreadable.
    void theAppNamesItsInstanceFolder_data()
    {
        QTest::addColumn<QByteArray>("storage");
        QTest::addColumn<QByteArray>("bin");
        QTest::addColumn<QString>("expected");
        QTest::addColumn<QString>("logged");
        const QByteArray other = location("/elsewhere/instances");
        QTest::newRow("storage before bin") << location("/from/storage") << other << "/from/storage" << "";
        QTest::newRow("bin alone") << QByteArray() << location("/from/bin") << "/from/bin" << "";
        // The path is handed back as written; whether the folder exists is not checked at this
        // stage.
        QTest::newRow("a folder that does not exist") << location("/no/such/folder") << QByteArray() << "/no/such/folder" << "";
        // The logged texts are matched letter for letter, so the spelling has to stay the same as
        // in the program's message.
        QTest::newRow("no settings") << QByteArray() << QByteArray() << "" << "The ftb app setings doesn't exist.";
        QTest::newRow("not JSON") << QByteArray("{") << other << "" << "Could not read ftb settings file:";
        QTest::newRow("not an object") << QByteArray("[1]") << other << "" << "Could not read ftb settings file:";
        QTest::newRow("no instanceLocation") << QByteArray("{\"theme\": 1}") << other << "" << "Could not read ftb settings file:";
        QTest::newRow("instanceLocation not a text") << QByteArray("{\"instanceLocation\": 3}") << other << ""
                                                     << "Could not read ftb settings file:";
    }
    void theAppNamesItsInstanceFolder()
    {
        QFETCH(QByteArray, storage);
        QFETCH(QByteArray, bin);
        QFETCH(QString, expected);
        QFETCH(QString, logged);
        if (!storage.isNull())
            writeSettings("storage", storage);
        if (!bin.isNull())
            writeSettings("bin", bin);
        // Has to be registered before the call that logs. The pattern is escaped and tied to the
        // start only, so details may follow the text, and QTest fails the test if the message
        // never comes. Texts beginning with "Could" are expected as critical, the other one as a
        // warning.
        if (!logged.isEmpty())
            QTest::ignoreMessage(logged.startsWith("Could") ? QtCriticalMsg : QtWarningMsg, QRegularExpression("^" + QRegularExpression::escape(logged)));
        QCOMPARE(FTBImportAPP::getFTBRoot(), ftbRoot());
        QCOMPARE(FTBImportAPP::getDynamicPath(), expected);
    }

    // Both folders are scanned, each instance listed once; folders without an instance and plain
    // files are left out; the user's folder comes first.
    void listsTheInstancesOfBothFolders()
    {
        writeSettings("storage", location(appInstances()));
        FtbPagesFixture::writeAppInstance(FS::PathCombine(appInstances(), "one"), "Alpha", 1, "1.20.1");
        // An instance in a folder whose name starts with a dot must be found too, though directory
        // listings leave such folders out by default.
        FtbPagesFixture::writeAppInstance(FS::PathCombine(appInstances(), ".hidden"), "Hidden", 2, "1.19.4");
        QVERIFY(QDir().mkpath(FS::PathCombine(appInstances(), "empty", "mods")));
        QVERIFY(TestFiles::write(FS::PathCombine(appInstances(), "plain.txt")));
        const QString chosen = home->filePath("chosen");
        FtbPagesFixture::writeAppInstance(FS::PathCombine(chosen, "three"), "Gamma", 3, "1.7.10");

        FTBImportAPP::ListModel model;
        // Watches the model's signals and indexes through every later change and fails the test
        // when the model breaks the rules of QAbstractItemModel.
        QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::QtTest);
        // Building the model scans nothing; rows come with update() or setPath().
        QCOMPARE(model.rowCount(), 0);
        // With no folder chosen yet, the user's path falls back to the one in the app's settings.
        QCOMPARE(model.getUserPath(), appInstances());
        model.update();
        // Sorted before comparing, as the order of instances inside one folder is not part of what
        // is checked.
        QStringList listed = PackPageDriving::names(model);
        listed.sort();
        QCOMPARE(listed, QStringList({QStringLiteral("Alpha"), "Hidden"}));

        // Choosing a folder both saves it in the global settings and rescans, with no update()
        // needed. One instance from the chosen folder and two from the app's make three rows.
        model.setPath(chosen);
        QCOMPARE(f->env.settings()->get(GlobalSettingKeys::FTBAppInstancesPath), chosen);
        QCOMPARE(model.getUserPath(), chosen);
        QCOMPARE(model.index(0, 0).data().toString(), QString("Gamma"));
        QCOMPARE(model.rowCount(), 3);

        // The same folder written the same way by both: listed once.
        model.setPath(appInstances());
        QCOMPARE(model.rowCount(), 2);

        // A folder that does not exist adds no rows and leaves the app's two in place, but the
        // choice is still saved.
        model.setPath(home->filePath("gone"));
        QCOMPARE(model.rowCount(), 2);
        QCOMPARE(f->env.settings()->get(GlobalSettingKeys::FTBAppInstancesPath), home->filePath("gone"));

        // Looked up by name because the row number depends on the scan order.
        const QModelIndex alpha = model.index(PackPageDriving::names(model).indexOf("Alpha"), 0);
        QCOMPARE(alpha.data(ProjectItemDelegate::TitleRole).toString(), QStringLiteral("Alpha"));
        QCOMPARE(alpha.data(Qt::ToolTipRole).toString(), QString("Minecraft 1.20.1"));
        QCOMPARE(alpha.data(ProjectItemDelegate::DescriptionRole).toString(), QString("Minecraft 1.20.1"));
        QCOMPARE(alpha.data(Qt::SizeHintRole).toSize(), QSize(0, 58));
        QCOMPARE(alpha.data(ProjectItemDelegate::InstalledRole).toBool(), false);
        QVERIFY(!alpha.data(Qt::DecorationRole).value<QIcon>().isNull());
        QCOMPARE(alpha.data(Qt::UserRole).value<FTBImportAPP::Modpack>().id, 1);
        QVERIFY(!alpha.data(Qt::EditRole).isValid());
        QVERIFY(!model.data(QModelIndex(), Qt::DisplayRole).isValid());
    }

    // The versions tell number order from text order: 1.20.10 comes before 1.20.2, and 1.7.10
    // comes last, where comparing texts would put it first. The names do the same for case and
    // digits: "Beta 9" stands before "beta 10", and both before "Delta". Searching "1.20" finds
    // nothing although two instances have such versions.
    void searchAndSort_data()
    {
        QTest::addColumn<int>("sorting");
        QTest::addColumn<QString>("term");
        QTest::addColumn<QStringList>("shown");
        QTest::newRow("newest game first") << int(FTBImportAPP::FilterModel::ByGameVersion) << ""
                                           << QStringList{"beta 10", "Alpha", "Beta 9", "Delta"};
        QTest::newRow("names A to Z") << int(FTBImportAPP::FilterModel::ByName) << "" << QStringList{"Alpha", "Beta 9", "beta 10", "Delta"};
        QTest::newRow("blanks and case ignored") << int(FTBImportAPP::FilterModel::ByName) << "  BETA " << QStringList{"Beta 9", "beta 10"};
        QTest::newRow("the game version is not searched") << int(FTBImportAPP::FilterModel::ByName) << "1.20" << QStringList{};
    }
    void searchAndSort()
    {
        QFETCH(int, sorting);
        QFETCH(QString, term);
        QFETCH(QStringList, shown);
        writeSettings("storage", location(appInstances()));
        FtbPagesFixture::writeAppInstance(FS::PathCombine(appInstances(), "a"), "Alpha", 1, "1.20.2");
        FtbPagesFixture::writeAppInstance(FS::PathCombine(appInstances(), "b"), "Beta 9", 2, "1.19.4");
        FtbPagesFixture::writeAppInstance(FS::PathCombine(appInstances(), "c"), "beta 10", 3, "1.20.10");
        FtbPagesFixture::writeAppInstance(FS::PathCombine(appInstances(), "d"), "Delta", 4, "1.7.10");
        FTBImportAPP::ListModel model;
        model.update();
        FTBImportAPP::FilterModel filter;
        QAbstractItemModelTester tester(&filter, QAbstractItemModelTester::FailureReportingMode::QtTest);
        filter.setSourceModel(&model);
        // Asked for once, for both sortings. In descending order the newest version naturally
        // comes first, while names running from A to Z need the filter to compare them the other
        // way round.
        filter.sort(0, Qt::DescendingOrder);
        // Checked before setSorting, so this is the sorting a new filter starts with.
        QCOMPARE(filter.getCurrentSorting(), FTBImportAPP::FilterModel::ByGameVersion);
        QCOMPARE(filter.translateCurrentSorting(), QString(QCoreApplication::translate("FTBImportAPP::FilterModel", "Sort by Game Version")));
        filter.setSorting(FTBImportAPP::FilterModel::Sorting(sorting));
        filter.setSearchTerm(term);
        QCOMPARE(PackPageDriving::names(filter), shown);
        // Switching back and forth changes only the order.
        filter.setSorting(FTBImportAPP::FilterModel::Sorting(1 - sorting));
        // The 1 - sorting above swaps the two sortings and relies on their values being 0 and 1; a
        // third value would need another way to pick the other one. The search term stays set, so
        // the same rows must come back.
        filter.setSorting(FTBImportAPP::FilterModel::Sorting(sorting));
        QCOMPARE(PackPageDriving::names(filter), shown);
    }

    // Through the program's own wiring: search, sort, choose by mouse, accept, and find the copy.
    void importsTheChosenInstanceThroughTheDialog()
    {
        // Settings and instances must be on disk before the dialog opens, since the page scans
        // when it is first shown.
        writeSettings("storage", location(appInstances()));
        FtbPagesFixture::writeAppInstance(FS::PathCombine(appInstances(), "skies"), "Skies", 96, "1.20.1");
        FtbPagesFixture::writeAppInstance(FS::PathCombine(appInstances(), "tech"), "Tech", 7, "1.19.2");

        auto dialog = f->openDialog("import_ftb");
        auto *page = dynamic_cast<FTBImportAPP::ImportFTBPage *>(dialog->container()->selectedPage());
        QVERIFY(page);
        QCOMPARE(page->displayName(), QString(QCoreApplication::translate("FTBImportAPP::ImportFTBPage", "FTB App Import")));
        QCOMPARE(page->helpPage(), QString("FTB-import"));
        // These widgets are found by object name, so renaming them in the page's form breaks the
        // test.
        auto *view = page->findChild<QTreeView *>("modpackList");
        auto *search = page->findChild<QLineEdit *>("searchEdit");
        auto *sortBox = page->findChild<QComboBox *>("sortByBox");
        QCOMPARE(PackPageDriving::names(*view->model()), QStringList({"Skies", "Tech"}));
        QCOMPARE(sortBox->currentText(), QString(QCoreApplication::translate("FTBImportAPP::FilterModel", "Sort by Game Version")));
        QCOMPARE(sortBox->itemText(0), QString(QCoreApplication::translate("FTBImportAPP::FilterModel", "Sort by Game Version")));
        QCOMPARE(sortBox->itemText(1), QString(QCoreApplication::translate("FTBImportAPP::FilterModel", "Sort by Name")));

        sortBox->setFocus();
        // End moves a closed combo box to its last entry, which is the sorting by name.
        QTest::keyClick(sortBox, Qt::Key_End);
        QCOMPARE(sortBox->currentText(), QString(QCoreApplication::translate("FTBImportAPP::FilterModel", "Sort by Name")));
        QTest::keyClicks(search, " SKI ");
        QCOMPARE(PackPageDriving::names(*view->model()), QStringList({"Skies"}));
        // A search that leaves a single row does not choose it; the dialog can be accepted only
        // after the click below.
        QVERIFY(!NewInstanceDialogDriver::ok(*dialog)->isEnabled());

        PackPageDriving::clickRowAt(view, 0);
        QVERIFY(NewInstanceDialogDriver::ok(*dialog)->isEnabled());
        QCOMPARE(dialog->instName(), QString("Skies"));
        // Emptying the search brings the other instance back, and the choice must survive it: the
        // name and files checked after the install are still those of Skies.
        search->clear();
        QVERIFY(UiShots::save(dialog.get(), "newinstance", "ftb-app-import"));

        QString reason;
        // On failure the driver puts its explanation in reason; comparing it first makes that text
        // show up in the test's output.
        const QString root = f->acceptAndInstall(*dialog, reason);
        QCOMPARE(reason, QString());
        QVERIFY(!root.isEmpty());
        QCOMPARE(TestFiles::read(FS::PathCombine(root, "minecraft", "mods", "a.jar")), QByteArray("mod"));
        QCOMPARE(PackInstallChecks::components(root), QStringList({"*net.minecraft=1.20.1", "*net.minecraftforge=47.2.0"}));
        QCOMPARE(PackInstallChecks::setting(root, "name"), QString("Skies"));
        // folder.jpg itself became the icon, under the pack's name and id.
        QCOMPARE(PackInstallChecks::setting(root, "iconKey"), QString("ftb_Skies_96"));
        // The key is "ftb_", the name, "_" and the id, here Skies and 96, and the file keeps the
        // jpg ending of the picture it came from.
        QVERIFY(QFileInfo::exists(FS::PathCombine(f->icons.iconsDir(), "ftb_Skies_96.jpg")));
    }

    // Without folder.jpg the app's logo goes through one temporary file of the page, removed with
    // the page; a name that is no plain file name gives a name from the folder's path.
    void anIconWithoutFolderPicture()
    {
        writeSettings("storage", location(appInstances()));
        const QString folder = FS::PathCombine(appInstances(), "odd");
        // The slash keeps this name from being a plain file name. The last argument leaves out
        // folder.jpg, for both instances.
        FtbPagesFixture::writeAppInstance(folder, "Odd/Pack: 2", 5, "1.20.1", false);
        FtbPagesFixture::writeAppInstance(FS::PathCombine(appInstances(), "even"), "Even", 6, "1.20.1", false);
        // Taken before the dialog opens, so that files already there are not counted as the
        // page's.
        const QStringList before = QDir(QDir::tempPath()).entryList({"icon*.png"}, QDir::Files);

        auto dialog = f->openDialog("import_ftb");
        auto *view = dialog->container()->selectedPage() ? dynamic_cast<QWidget *>(dialog->container()->selectedPage())->findChild<QTreeView *>("modpackList") : nullptr;
        QVERIFY(view);
        // Three choices, one of them a return to the first row, must share a single temporary file
        // instead of making one each.
        for (int row : {0, 1, 0})
            PackPageDriving::clickRowAt(view, row);
        QStringList made = QDir(QDir::tempPath()).entryList({"icon*.png"}, QDir::Files);
        for (const QString &name : before)
            made.removeAll(name);
        QCOMPARE(made.size(), 1);

        // Both instances have the same game version, so the test does not assume which one is in
        // row 0. It reads the name before accepting and then expects the key that belongs to it.
        const QString chosen = view->currentIndex().data().toString();
        QString reason;
        const QString root = f->acceptAndInstall(*dialog, reason);
        QCOMPARE(reason, QString());
        const QString key = PackInstallChecks::setting(root, "iconKey");
        if (chosen == QLatin1String("Even")) {
            QCOMPARE(key, QString("ftb_Even_6"));
        } else {
            // Hashed over the folder's full path in UTF-8, so the path must be spelled just as the
            // scan spells it. The key is then "ftb_" and 40 hex digits.
            const QString hash = QString::fromLatin1(QCryptographicHash::hash(folder.toUtf8(), QCryptographicHash::Sha1).toHex());
            QCOMPARE(key, "ftb_" + hash);
        }
        // Destroys the page along with the dialog, which is what must remove the file; until then
        // it may still exist.
        dialog.reset();
        QVERIFY(!QFileInfo::exists(QDir::temp().filePath(made.first())));
    }

    // The first opening scans; later ones do not; each folder choice scans again.
    void scansOnFirstOpeningAndOnEachFolderChoice()
    {
        writeSettings("storage", location(appInstances()));
        FtbPagesFixture::writeAppInstance(FS::PathCombine(appInstances(), "a"), "Alpha", 1, "1.20.1");
        auto dialog = f->openDialog("import_ftb");
        auto *pageWidget = dynamic_cast<QWidget *>(dialog->container()->selectedPage());
        auto *view = pageWidget->findChild<QTreeView *>("modpackList");
        QCOMPARE(view->model()->rowCount(), 1);
        // Written while the dialog is open. Leaving the page and coming back must not find it, so
        // the count stays at 1.
        FtbPagesFixture::writeAppInstance(FS::PathCombine(appInstances(), "b"), "Beta", 2, "1.20.1");
        dialog->container()->selectPage("ftb");
        dialog->container()->selectPage("import_ftb");
        QCOMPARE(view->model()->rowCount(), 1);

        const QString chosen = home->filePath("chosen");
        FtbPagesFixture::writeAppInstance(FS::PathCombine(chosen, "c"), "Gamma", 3, "1.20.1");
        // The first round finds Alpha, the Beta missed before, and Gamma: 3 + 0. Delta is written
        // after that count, so only the second choice can find it: 3 + 1.
        for (int round = 0; round < 2; ++round) {
            // Made before the click because the file dialog has to be answered while the click is
            // being handled; answered is read right after it. Each round needs a new one.
            FileDialogAnswerer answerer(chosen);
            QTest::mouseClick(pageWidget->findChild<QPushButton *>("browseButton"), Qt::LeftButton);
            QVERIFY(answerer.answered);
            QCOMPARE(answerer.caption, QString(QCoreApplication::translate("FTBImportAPP::ImportFTBPage", "Select FTBApp instances directory")));
            // The same folder chosen again scans again, and finds what came since.
            QCOMPARE(view->model()->rowCount(), 3 + round);
            FtbPagesFixture::writeAppInstance(FS::PathCombine(chosen, "d"), "Delta", 4, "1.20.1");
        }
        // The second round wrote Delta into the same folder again, which adds no instance.
        QCOMPARE(view->model()->rowCount(), 4);
        {
            // An empty answer stands for a cancelled dialog. The braces matter: with round
            // brackets this line would declare a function.
            FileDialogAnswerer cancel{QString()};
            QTest::mouseClick(pageWidget->findChild<QPushButton *>("browseButton"), Qt::LeftButton);
            QVERIFY(cancel.answered);
        }
        // Cancelling must leave the saved folder as it was and not overwrite it with an empty
        // path.
        QCOMPARE(f->env.settings()->get(GlobalSettingKeys::FTBAppInstancesPath), chosen);
    }
};

// Makes the QApplication that the widgets need and runs the private slots. The moc include after
// it is required because the Q_OBJECT class is declared in a source file, not a header.
QTEST_MAIN(ImportFTBPageTest)
#include "tst_ImportFTBPage.moc"
