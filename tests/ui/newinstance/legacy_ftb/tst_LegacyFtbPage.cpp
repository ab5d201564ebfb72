/*
 * Tests the legacy FTB list model and its filter directly, then the whole page inside a dialog.
 * The model tests fill in packs by hand; the page tests route XML lists, logos and zips on a fake
 * server first and then wait for the rows, because the lists arrive after the dialog is open. A
 * chosen row fills the version box and the description and enables OK, from where one test goes on
 * to an installed instance. init() makes a new fixture for each row, so counts of requests start
 * from zero, and a dialog has to be gone before cleanup() drops the fixture.
 */
#include <QAbstractItemModelTester>
#include <QScopeGuard>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QColor>
#include <QComboBox>
#include <QInputDialog>
#include <QJsonArray>
#include <QJsonObject>
#include <QLineEdit>
#include <QLocale>
#include <QMessageBox>
#include <QPushButton>
#include <QTabWidget>
#include <QTest>
#include <QTextBrowser>
#include <QTreeView>

#include "modplatform/LegacyFTBFakes.h"
#include "modplatform/TechnicFakes.h"
#include "support/TestFiles.h"
#include "support/ui/LinkRecorder.h"
#include "support/ui/ModalAnswerer.h"
#include "support/ui/RussianTexts.h"
#include "support/ui/WhenModal.h"
#include "ui/newinstance/PackPageDriving.h"
#include "ui/newinstance/ftb/FtbPagesFixture.h"
#include "ui/newinstance/legacy_ftb/LegacyFtbFilterModel.h"
#include "ui/newinstance/legacy_ftb/LegacyFtbListModel.h"
#include "ui/newinstance/legacy_ftb/LegacyFtbPage.h"
#include "ui/widgets/ProjectItemDelegate.h"

// The legacy FTB lists, their search and sort, and the legacy FTB page inside a real new
// instance dialog against a fake of the distribution server.
namespace {

using LegacyFTB::Modpack;
using LegacyFTB::PackType;

// Fills in just what the list and the filter show and compare; logo, folder and file stay empty.
// The description contains the word "description" for every pack, which the search test relies on.
Modpack record(const QString &name, const QString &mcVersion, const QString &code = QString(), PackType type = PackType::Public)
{
    Modpack pack;
    pack.name = name;
    pack.mcVersion = mcVersion;
    pack.packCode = code;
    pack.type = type;
    pack.description = QStringLiteral("A description of %1").arg(name);
    return pack;
}

}  // namespace

class LegacyFtbPageTest : public QObject {
    Q_OBJECT

    std::unique_ptr<FtbPagesFixture> f;

    QString codesFile() const { return f->env.path("private_packs.txt"); }

    // Answers both list addresses, as the page fetches the two together. A test that has no use
    // for third-party packs gets an empty list there and not an error.
    void serveLists(const QByteArray &publicList, const QByteArray &thirdParty = LegacyFTBFakes::list(""))
    {
        f->server.route("GET", "/FTB2/static/modpacks.xml", FakeReply::text(publicList, 200, "text/xml"));
        f->server.route("GET", "/FTB2/static/thirdparty.xml", FakeReply::text(thirdParty, 200, "text/xml"));
    }
    void serveLogo(const QString &logo, Qt::GlobalColor colour)
    {
        f->server.route("GET", "/FTB2/static/" + logo, FakeReply::text(FtbPagesFixture::png(colour), 200, "image/png"));
    }

    // A view on the dialog's current page that owns nothing and is valid as long as the dialog.
    // The widgets are looked up by object name at each call, and an unknown name gives null.
    struct Shown {
        LegacyFTB::Page *page = nullptr;
        QTreeView *list(const char *name) const { return page->findChild<QTreeView *>(name); }
        QComboBox *box(const char *name) const { return page->findChild<QComboBox *>(name); }
    };
    // The page is null when another page is selected, and the lookups above must not be used then.
    static Shown shown(NewInstanceDialog &dialog) { return {dynamic_cast<LegacyFTB::Page *>(dialog.container()->selectedPage())}; }

private slots:
    void init()
    {
        RussianTexts::allowNames({"Direwolf Pack"});
        f = std::make_unique<FtbPagesFixture>();
    }
    void cleanup() { f.reset(); }

    void toolTips_data()
    {
        QTest::addColumn<QString>("description");
        QTest::addColumn<QString>("tip");
        const QString hundred = QString(100, 'a');
        // The limit itself: 100 characters are shown whole.
        QTest::newRow("exactly 100") << hundred << hundred;
        // One character more and the text is cut to 97, so that with the three dots it is 100
        // again.
        QTest::newRow("101 without breaks") << QString(101, 'a') << QString(97, 'a') + "...";
        // The blank at index 90 lies within the first 97 characters, so the cut moves back to it
        // and the half word goes.
        QTest::newRow("cut at the last blank") << QString(90, 'a') + " bbbbbbbbbbbbbbbbb" << QString(90, 'a') + "...";
        // The break starts at index 63, after "aaa... cc". Cutting there leaves a blank at index
        // 60, and the second cut at that blank leaves the 60 letters.
        const QString withBreak = QString(60, 'a') + " cc<br>" + QString(50, 'd');
        QTest::newRow("before the last break, then its blank") << withBreak << QString(60, 'a') + "...";
        // 50 + 4 + 20 + 1 + 30 = 105 characters. The break at 50 is cut first; the blank at 74 is
        // behind that cut and no longer counts, so the 50 letters stay.
        const QString blankAfterBreak = QString(50, 'a') + "<br>" + QString(20, 'e') + " " + QString(30, 'f');
        QTest::newRow("a blank after the break leaves the break's cut") << blankAfterBreak << QString(50, 'a') + "...";
    }
    void toolTips()
    {
        QFETCH(QString, description);
        QFETCH(QString, tip);
        LegacyFTB::ListModel model;
        Modpack pack = record("P", "1.7.10");
        pack.description = description;
        model.fill({pack});
        const QString shownTip = model.index(0, 0).data(Qt::ToolTipRole).toString();
        QCOMPARE(shownTip, tip);
        QVERIFY(shownTip.size() <= 100);
        // Shortening is for the tool tip alone; the description role still gives the full text.
        QCOMPARE(model.index(0, 0).data(ProjectItemDelegate::DescriptionRole).toString(), description);
    }

    void rolesAndRows()
    {
        LegacyFTB::ListModel model;
        // Checks the model's indexes and signals at each change below and reports a broken rule as
        // a failure of this test. It is declared after the model and so goes before it.
        QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::QtTest);
        Modpack broken = record("Broken", "1.6.4");
        broken.broken = true;
        // Both marks are set on purpose: the colour of a broken pack has to win over that of a
        // bugged one.
        broken.bugged = true;
        Modpack bugged = record("Bugged", "1.6.4");
        bugged.bugged = true;
        model.fill({broken, bugged, record("Fine", "1.6.4")});
        QCOMPARE(model.index(0, 0).data(Qt::ForegroundRole).value<QColor>(), QColor(255, 0, 50));
        QCOMPARE(model.index(1, 0).data(Qt::ForegroundRole).value<QColor>(), QColor(244, 229, 66));
        // No value at all, so the view keeps its own text colour.
        QVERIFY(!model.index(2, 0).data(Qt::ForegroundRole).isValid());
        // Only the height is fixed; a width of 0 leaves the width to the view.
        QCOMPARE(model.index(2, 0).data(Qt::SizeHintRole).toSize(), QSize(0, 58));
        QCOMPARE(model.index(2, 0).data(ProjectItemDelegate::TitleRole).toString(), QString("Fine"));
        QCOMPARE(model.index(2, 0).data(ProjectItemDelegate::InstalledRole).toBool(), false);
        QCOMPARE(model.index(2, 0).data(Qt::UserRole).value<Modpack>().name, QString("Fine"));
        // Row 7 does not exist, so index() gives an invalid index, whose row is -1; the text
        // therefore says -1 and not 7.
        QCOMPARE(model.data(model.index(7, 0), Qt::DisplayRole).toString(), QString("INVALID INDEX -1"));

        // The two rows just outside 0 to 2. The expected warning must really come, as
        // ignoreMessage() fails the test if it does not, and the count below shows that nothing
        // was removed.
        for (int row : {-1, 3}) {
            QTest::ignoreMessage(QtWarningMsg, QStringLiteral("Attempt to remove FTB modpacks with invalid row %1").arg(row).toUtf8());
            model.remove(row);
        }
        QCOMPARE(model.rowCount(), 3);
        // Takes the middle row, so a wrong range would show in the names left over.
        model.remove(1);
        QCOMPARE(PackPageDriving::names(model), QStringList({"Broken", "Fine"}));
        model.addPack(record("Added", "1.6.4"));
        QCOMPARE(PackPageDriving::names(model), QStringList({"Broken", "Fine", "Added"}));
        model.clear();
        QCOMPARE(model.rowCount(), 0);

        QCOMPARE(LegacyFTB::ListModel::translatePackType(PackType::Public), QString(QCoreApplication::translate("LegacyFTB::ListModel", "Public Modpack")));
        QCOMPARE(LegacyFTB::ListModel::translatePackType(PackType::ThirdParty), QString(QCoreApplication::translate("LegacyFTB::ListModel", "Third Party Modpack")));
        QCOMPARE(LegacyFTB::ListModel::translatePackType(PackType::Private), QString(QCoreApplication::translate("LegacyFTB::ListModel", "Private Modpack")));
        // 7 is none of the three types: the answer is an empty text and a warning that carries the
        // number.
        QTest::ignoreMessage(QtWarningMsg, "Unknown FTB modpack type: 7");
        QCOMPARE(LegacyFTB::ListModel::translatePackType(PackType(7)), QString());
    }

    void searchAndSort_data()
    {
        QTest::addColumn<int>("sorting");
        QTest::addColumn<QString>("term");
        QTest::addColumn<QStringList>("shown");
        using F = LegacyFTB::FilterModel;
        // Case-sensitive natural order compares letters as the locale does: C puts every capital
        // first, Russian (the players' language) a lower-case letter just before its capital.
        const bool lowerFirst = QString::localeAwareCompare(QStringLiteral("p"), QStringLiteral("P")) < 0;
        // Numbers inside names compare as numbers, so 9 stands before 10 in both orders; only the
        // place of "pack 2" depends on the locale.
        const QStringList byName = lowerFirst ? QStringList{"pack 2", "Pack 9", "Pack 10", "Private"} : QStringList{"Pack 9", "Pack 10", "Private", "pack 2"};
        const QStringList byNameWithoutCode = lowerFirst ? QStringList{"pack 2", "Pack 9", "Pack 10"} : QStringList{"Pack 9", "Pack 10", "pack 2"};
        // Versions are compared part by part as numbers: 1.12.2, 1.10, 1.7.10, 1.4.7. Compared as
        // text, 1.7.10 would come first.
        QTest::newRow("newest game first") << int(F::SortByGameVersion) << "" << QStringList{"Pack 10", "pack 2", "Pack 9", "Private"};
        QTest::newRow("names in natural order") << int(F::SortByName) << "" << byName;
        // Without its outer blanks the term is "PACK 1", which is found in "Pack 10" alone; a
        // blank kept at the end would match nothing.
        QTest::newRow("blanks around, any case") << int(F::SortByName) << "  PACK 1 " << QStringList{"Pack 10"};
        // Every record's description holds this word, so an empty result proves that the search
        // leaves descriptions out.
        QTest::newRow("the description is not searched") << int(F::SortByName) << "description" << QStringList{};
        // After "#" the term is compared with the pack's code, upper and lower case included, as
        // the next row shows.
        QTest::newRow("a code") << int(F::SortByName) << "#Secret" << QStringList{"Private"};
        QTest::newRow("a code in other letters") << int(F::SortByName) << "#secret" << QStringList{};
        // What follows "#" is empty and equals the empty code of the three public packs, so the
        // private one drops out.
        QTest::newRow("# alone: the packs without a code") << int(F::SortByName) << "#" << byNameWithoutCode;
    }
    void searchAndSort()
    {
        QFETCH(int, sorting);
        QFETCH(QString, term);
        QFETCH(QStringList, shown);
        LegacyFTB::ListModel model;
        // Filled in an order that is neither by name nor by version, so the order shown must come
        // from the filter.
        model.fill({record("Pack 9", "1.7.10"), record("Pack 10", "1.12.2"), record("pack 2", "1.10"),
                    record("Private", "1.4.7", "Secret", PackType::Private)});
        LegacyFTB::FilterModel filter;
        QAbstractItemModelTester tester(&filter, QAbstractItemModelTester::FailureReportingMode::QtTest);
        filter.setSourceModel(&model);
        // One descending order serves both sortings: versions then run from the newest down, yet
        // names still run upwards. The filter's comparison has to turn names round for that, so a
        // change of this order changes both.
        filter.sort(0, Qt::DescendingOrder);
        // Asked before anything is set: the game version is the default.
        QCOMPARE(filter.translateCurrentSorting(), QString(QCoreApplication::translate("LegacyFTB::FilterModel", "Sort by Game Version")));
        QCOMPARE(filter.getAvailableSortings().keys(), QStringList({QCoreApplication::translate("LegacyFTB::FilterModel", "Sort by Game Version"), QCoreApplication::translate("LegacyFTB::FilterModel", "Sort by Name")}));
        filter.setSorting(LegacyFTB::FilterModel::Sorting(sorting));
        filter.setSearchTerm(term);
        QCOMPARE(PackPageDriving::names(filter), shown);
    }

    // Through the program's own wiring: search, sort, a pack and a version by keyboard and mouse,
    // then the install; the pack's logo becomes the instance's icon.
    void installsTheChosenVersionThroughTheDialog()
    {
        serveLists(LegacyFTBFakes::list(LegacyFTBFakes::element("Direwolf Pack", "sample.png", "1.6.4", "2.0;1.5;1.0", "2.0") +
                                        LegacyFTBFakes::element("Unleashed", "FtbUnleashed.png", "1.5.2", "1.5;1.0", "2.0", "")),
                   LegacyFTBFakes::list(LegacyFTBFakes::element("Third", "third.png", "1.4.7")));
        serveLogo("sample.png", Qt::darkMagenta);
        serveLogo("FtbUnleashed.png", Qt::darkYellow);
        serveLogo("third.png", Qt::darkGray);
        // The zip's address is built from these two fields, so they have to agree with what the
        // list above says for this pack.
        Modpack direwolf;
        direwolf.dir = "DirewolfPack";
        direwolf.file = "DirewolfPack.zip";
        // Only the zip of version 1.5 is served, so an install that ignored the choice and took
        // 2.0 would fail.
        f->server.route("GET", "/FTB2" + LegacyFTBFakes::zipPath(direwolf, "1.5"),
                        FakeReply::text(TechnicFakes::zipBytes({{"minecraft/config/a.cfg", "a"}, {"minecraft/pack.json", LegacyFTBFakes::forgePackJson()}}), 200,
                                        "application/zip"));

        auto dialog = f->openDialog("legacy_ftb");
        const Shown s = shown(*dialog);
        QVERIFY(s.page);
        QCOMPARE(s.page->displayName(), QString("FTB Legacy"));
        QCOMPARE(s.page->helpPage(), QString("FTB-legacy"));
        QTreeView *list = s.list("publicPackList");
        // The lists arrive through the event loop, hence the wait of up to 20 seconds; the checks
        // after it can read the rows directly.
        QTRY_COMPARE_WITH_TIMEOUT(list->model()->rowCount(), 2, 20000);
        QCOMPARE(PackPageDriving::names(*list->model()), QStringList({"Direwolf Pack", "Unleashed"}));
        QCOMPARE(s.box("sortByBox")->currentText(), QString(QCoreApplication::translate("LegacyFTB::FilterModel", "Sort by Game Version")));

        s.box("sortByBox")->setFocus();
        // The End key goes to the last entry, so the test relies on the sorting by name being
        // last.
        QTest::keyClick(s.box("sortByBox"), Qt::Key_End);
        QCOMPARE(s.box("sortByBox")->currentText(), QString(QCoreApplication::translate("LegacyFTB::FilterModel", "Sort by Name")));
        auto *search = s.page->findChild<QLineEdit *>("searchEdit");
        QTest::keyClicks(search, " DIRE ");
        QCOMPARE(PackPageDriving::names(*list->model()), QStringList({"Direwolf Pack"}));

        // A click on the row fills the version box and preselects the current version, 2.0.
        PackPageDriving::clickRowAt(list, 0);
        QCOMPARE(PackPageDriving::items(s.box("versionSelectionBox")), QStringList({"2.0", "1.5", "1.0"}));
        QCOMPARE(s.box("versionSelectionBox")->currentText(), QString("2.0"));
        auto *description = s.page->findChild<QTextBrowser *>("publicPackDescription");
        // The author's markup is shown as text.
        QVERIFY(description->toPlainText().contains("Pack by Author <b>bold</b>"));
        QVERIFY(description->toPlainText().contains("ModB"));
        QVERIFY(NewInstanceDialogDriver::ok(*dialog)->isEnabled());
        s.box("versionSelectionBox")->setFocus();
        // One step down from 2.0 reaches 1.5, the version whose zip is served.
        QTest::keyClick(s.box("versionSelectionBox"), Qt::Key_Down);
        QCOMPARE(s.box("versionSelectionBox")->currentText(), QString("1.5"));
        QTRY_COMPARE_WITH_TIMEOUT(f->server.requests("GET", "/FTB2/static/sample.png").size(), 1, 20000);
        // Brings the other pack back. Sorted by name, "Direwolf Pack" is still row 0, and its
        // placeholder has to give way to the logo before the install, which uses it as the icon.
        search->clear();
        QTRY_VERIFY(!list->model()->index(0, 0).data(Qt::DecorationRole).value<QIcon>().name().contains(QStringLiteral("placeholder")));
        QVERIFY(UiShots::save(dialog.get(), "newinstance", "legacy-ftb-page"));

        QString reason;
        const QString root = f->acceptAndInstall(*dialog, reason);
        // Compared before the root, so that a failed install prints its reason and not just an
        // empty path.
        QCOMPARE(reason, QString());
        QVERIFY(!root.isEmpty());
        QCOMPARE(PackInstallChecks::components(root), QStringList({"*net.minecraft=1.6.4", "net.minecraftforge=9.11.1.965"}));
        // The suggested name is the pack's name plus the chosen version.
        QCOMPARE(PackInstallChecks::setting(root, "name"), QString("Direwolf Pack 1.5"));
        QCOMPARE(TestFiles::read(FS::PathCombine(root, "minecraft", "config", "a.cfg")), QByteArray("a"));
        // "sample.png" is stored as "ftb_sample.png".
        QCOMPARE(PackInstallChecks::setting(root, "iconKey"), QString("ftb_sample"));
        // Still one request after the install: the icon comes from the logo already fetched.
        QCOMPARE(f->server.requests("GET", "/FTB2/static/sample.png").size(), 1);
    }

    // A logo whose name begins with "ftb" in any case keeps it; a broken pack is shown but not
    // offered; a pack whose versions are all old ones lists its current version last.
    void iconNamesAndVersions()
    {
        // The first pack lists 1.5 and 1.0 and has 2.0 as its current version. The second has no
        // version of either kind, which is what makes it broken.
        serveLists(LegacyFTBFakes::list(LegacyFTBFakes::element("Unleashed", "FtbUnleashed.png", "1.5.2", "1.5;1.0", "2.0", "") +
                                        LegacyFTBFakes::element("Gone", "gone.png", "1.5.2", "", "")));
        serveLogo("FtbUnleashed.png", Qt::darkYellow);
        auto dialog = f->openDialog("legacy_ftb");
        const Shown s = shown(*dialog);
        QTreeView *list = s.list("publicPackList");
        QTRY_COMPARE_WITH_TIMEOUT(list->model()->rowCount(), 2, 20000);
        // Both packs are for 1.5.2, so their order by game version is not settled. The row is
        // looked up by name, and the other one is 1 minus it, which holds for exactly two rows.
        const int unleashed = PackPageDriving::names(*list->model()).indexOf("Unleashed");
        const int gone = 1 - unleashed;

        PackPageDriving::clickRowAt(list, gone);
        QCOMPARE(list->currentIndex().data(Qt::ForegroundRole).value<QColor>(), QColor(255, 0, 50));
        QVERIFY(!NewInstanceDialogDriver::ok(*dialog)->isEnabled());

        PackPageDriving::clickRowAt(list, unleashed);
        // The current version is missing from the list of versions and is added at its end; the
        // first entry, 1.5, is the one preselected.
        QCOMPARE(PackPageDriving::items(s.box("versionSelectionBox")), QStringList({"1.5", "1.0", "2.0"}));
        QCOMPARE(s.box("versionSelectionBox")->currentText(), QString("1.5"));
        QTRY_COMPARE_WITH_TIMEOUT(f->server.requests("GET", "/FTB2/static/FtbUnleashed.png").size(), 1, 20000);
        QTRY_VERIFY(!list->model()->index(unleashed, 0).data(Qt::DecorationRole).value<QIcon>().name().contains(QStringLiteral("placeholder")));
        // Leaves the pack and returns now that its logo is there, so the offer is made anew with
        // the logo; the broken pack between the two clicks withdraws the first offer.
        PackPageDriving::clickRowAt(list, gone);
        PackPageDriving::clickRowAt(list, unleashed);
        QTest::mouseClick(NewInstanceDialogDriver::ok(*dialog), Qt::LeftButton);
        // The icon is stored as soon as the dialog is accepted, before the task is taken or run,
        // and here without an added "ftb_".
        QVERIFY(QFileInfo::exists(FS::PathCombine(f->icons.iconsDir(), "FtbUnleashed.png")));
        QCOMPARE(dialog->extractTask() != nullptr, true);
    }

    // Codes are added and removed through the page, each change saved at once under the data
    // folder; the private list shows their packs, "#code" finds them.
    void privateCodes()
    {
        serveLists(LegacyFTBFakes::list(LegacyFTBFakes::element("Public One", "one.png", "1.6.4")));
        // Written before the dialog opens, so that the page finds one stored code.
        QVERIFY(TestFiles::write(codesFile(), "Kept\n"));
        f->server.route("GET", "/FTB2/static/Kept.xml", FakeReply::text(LegacyFTBFakes::list(LegacyFTBFakes::element("Kept Pack", "kept.png", "1.6.4"))));
        f->server.route("GET", "/FTB2/static/New Code.xml",
                        FakeReply::text(LegacyFTBFakes::list(LegacyFTBFakes::element("New A", "a.png", "1.6.4") + LegacyFTBFakes::element("New B", "b.png", "1.7.10"))));
        f->server.route("GET", "/FTB2/static/missing.xml", FakeReply::statusOnly(404));

        auto dialog = f->openDialog("legacy_ftb");
        // The file stays where the data folder was when the page was made.
        const QString dataFolder = QDir::currentPath();
        // Declared before the guard below and so removed after it: the working directory has moved
        // back by the time this folder goes.
        QTemporaryDir elsewhere;
        QDir::setCurrent(elsewhere.path());
        // Runs on a failed check too. Otherwise the tests after this one would go on in a folder
        // that no longer exists.
        const auto back = qScopeGuard([&] { QDir::setCurrent(dataFolder); });
        const Shown s = shown(*dialog);
        auto *tabs = s.page->findChild<QTabWidget *>("tabWidget");
        QTreeView *privateList = s.list("privatePackList");
        // Clicks the middle of the third tab, index 2, as a user would; the private packs are
        // behind it.
        QTest::mouseClick(tabs->tabBar(), Qt::LeftButton, {}, tabs->tabBar()->tabRect(2).center());
        QCOMPARE(tabs->currentIndex(), 2);
        QTRY_COMPARE_WITH_TIMEOUT(privateList->model()->rowCount(), 1, 20000);

        // The answer has to be arranged first, because the click below returns only after the
        // modal input dialog has closed.
        whenModal<QInputDialog>(this, [](QInputDialog *input) {
            input->setTextValue("New Code");
            input->accept();
        });
        QTest::mouseClick(s.page->findChild<QPushButton *>("addPackBtn"), Qt::LeftButton);
        // Read without waiting, since the code has to be saved before its packs are fetched. Empty
        // parts are skipped because the file may end in a line break.
        QCOMPARE(QString::fromUtf8(TestFiles::read(codesFile())).split('\n', Qt::SkipEmptyParts).size(), 2);
        // One pack of the stored code plus two of the new one.
        QTRY_COMPARE_WITH_TIMEOUT(privateList->model()->rowCount(), 3, 20000);
        // Typed text stays one segment of the address.
        QCOMPARE(f->server.requests("GET", "/FTB2/static/New Code.xml").size(), 1);

        auto *search = s.page->findChild<QLineEdit *>("searchEdit");
        QTest::keyClicks(search, "#New Code");
        QCOMPARE(privateList->model()->rowCount(), 2);
        // Leaves "#New Cod", which is no longer a whole code and so finds nothing: the beginning
        // of a code is not enough.
        QTest::keyClick(search, Qt::Key_Backspace);
        QCOMPARE(privateList->model()->rowCount(), 0);
        search->clear();
        QCOMPARE(privateList->model()->rowCount(), 3);
        QVERIFY(UiShots::save(dialog.get(), "newinstance", "legacy-ftb-private"));

        // Remove the pack shown first: that pack and its code go, the code's other pack stays.
        const QString first = privateList->model()->index(0, 0).data().toString();
        PackPageDriving::clickRowAt(privateList, 0);
        {
            // The block ends this answerer with its one question, so it can't answer the boxes of
            // the later steps.
            ModalAnswerer yes({QMessageBox::Yes});
            QTest::mouseClick(s.page->findChild<QPushButton *>("removePackBtn"), Qt::LeftButton);
            QCOMPARE(yes.titles, QStringList({QCoreApplication::translate("LegacyFTB::Page", "Remove pack")}));
            QCOMPARE(yes.texts, QStringList({QCoreApplication::translate("LegacyFTB::Page", "Are you sure you want to remove pack %1?").arg(first)}));
        }
        QVERIFY(!PackPageDriving::names(*privateList->model()).contains(first));
        // Three rows less the one removed. When the pack came from "New Code", its sibling is
        // still listed although the code itself is gone from the file.
        QCOMPARE(privateList->model()->rowCount(), 2);
        const QString codes = QString::fromUtf8(TestFiles::read(codesFile()));
        // Which pack stands first is left to the sorting, so the check follows the name read
        // before the removal.
        QVERIFY(first == "Kept Pack" ? !codes.contains("Kept") : !codes.contains("New Code"));
        // With the chosen pack gone there is nothing left to install.
        QVERIFY(!NewInstanceDialogDriver::ok(*dialog)->isEnabled());

        // A code that cannot be fetched is offered for removal, and goes on Yes.
        {
            // Put in place before the click, as the question comes later, after the server has
            // answered 404; the input dialog is served separately by whenModal().
            ModalAnswerer remove({QMessageBox::Yes});
            whenModal<QInputDialog>(this, [](QInputDialog *input) {
                input->setTextValue("missing");
                input->accept();
            });
            QTest::mouseClick(s.page->findChild<QPushButton *>("addPackBtn"), Qt::LeftButton);
            // The code is saved at once although it will fail, so the removal below is a second
            // write to the file.
            QVERIFY(QString::fromUtf8(TestFiles::read(codesFile())).contains("missing"));
            QTRY_COMPARE_WITH_TIMEOUT(remove.titles, QStringList({QCoreApplication::translate("LegacyFTB::Page", "FTB private packs")}), 20000);
            QCOMPARE(remove.texts, QStringList({QCoreApplication::translate("LegacyFTB::Page", "Failed to download pack information for code %1.\nShould it be removed now?").arg("missing")}));
            QVERIFY(!QString::fromUtf8(TestFiles::read(codesFile())).contains("missing"));
        }
        // The working directory was changed after the page was made, so a path resolved at each
        // save would have left a file here.
        QVERIFY(!QFileInfo::exists(QDir(elsewhere.path()).filePath("private_packs.txt")));

        // What is typed stays one segment of the address: no other folder, no query.
        whenModal<QInputDialog>(this, [](QInputDialog *input) {
            input->setTextValue("../../x?y=1#z");
            input->accept();
        });
        // Answers No this time, so the code that can't be fetched has to stay in the file, as the
        // last check shows.
        ModalAnswerer keep({QMessageBox::No});
        QTest::mouseClick(s.page->findChild<QPushButton *>("addPackBtn"), Qt::LeftButton);
        QTRY_COMPARE_WITH_TIMEOUT(keep.titles.size(), 1, 20000);
        // The fake sees the whole text as a path and no query: "?" and "#" went out escaped, and
        // the dots did not climb to another folder.
        const RecordedRequest asked = f->server.requests().last();
        QCOMPARE(asked.path, QString("/FTB2/static/../../x?y=1#z.xml"));
        QVERIFY(asked.query.isEmpty());
        QVERIFY(QString::fromUtf8(TestFiles::read(codesFile())).contains("../../x?y=1#z"));
    }

    // The description is the server's markup: its links open only on the web.
    void descriptionOpensOnlyWebLinks_data()
    {
        QTest::addColumn<QString>("link");
        QTest::addColumn<bool>("opened");
        QTest::newRow("https") << "https://packs.example.invalid/pack" << true;
        QTest::newRow("local file") << "file:///etc/passwd" << false;
        QTest::newRow("script") << "javascript:alert(1)" << false;
        // The scheme is right but the three slashes leave no host, so checking the scheme alone
        // would let it through.
        QTest::newRow("web address without a host") << "https:///etc/passwd" << false;
    }
    void descriptionOpensOnlyWebLinks()
    {
        QFETCH(QString, link);
        QFETCH(bool, opened);
        // Catches the refused schemes as well as the web ones, so a link opened by mistake is
        // recorded here instead of reaching the desktop. It has to stand before the click.
        LinkRecorder desktop({"http", "https", "file", "javascript"});
        const QString description = QStringLiteral("<a href=\"%1\">Homepage</a>").arg(link);
        // The link is HTML inside an XML attribute, so its quotes and angle brackets are escaped
        // once; reading the XML undoes that and hands the page the original tag.
        serveLists(LegacyFTBFakes::list(QStringLiteral(R"(<modpack name="Linked" author="A" description="%1" version="1.0" mcVersion="1.6.4" mods="M" logo="l.png" dir="L" url="L.zip"/>)")
                                            .arg(description.toHtmlEscaped())
                                            .toUtf8()));
        auto dialog = f->openDialog("legacy_ftb");
        const Shown s = shown(*dialog);
        QTRY_COMPARE_WITH_TIMEOUT(s.list("publicPackList")->model()->rowCount(), 1, 20000);
        PackPageDriving::clickRowAt(s.list("publicPackList"), 0);
        auto *view = s.page->findChild<QTextBrowser *>("publicPackDescription");
        const QPoint point = PackPageDriving::pointOfText(view, "Homepage");
        QVERIFY(!point.isNull());
        // Shows that the link is really there and unchanged at this point. Without this, a refused
        // link and a click beside the text would look the same.
        QCOMPARE(view->anchorAt(point), link);
        // Goes to the viewport, since the point is in its coordinates and it receives a text
        // browser's mouse events.
        QTest::mouseClick(view->viewport(), Qt::LeftButton, Qt::NoModifier, point);
        // A refused link must leave the record empty, not merely different.
        QCOMPARE(desktop.opened, opened ? QList<QUrl>{QUrl(link)} : QList<QUrl>{});
    }

    // Two packs of one logo: one download, and both rows are told when it arrives.
    void rowsSharingALogo()
    {
        serveLogo("shared.png", Qt::darkBlue);
        serveLogo("other.png", Qt::darkRed);
        LegacyFTB::ListModel model;
        QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::QtTest);
        Modpack first = record("First", "1.6.4");
        first.logo = "shared.png";
        Modpack second = record("Second", "1.5.2");
        second.logo = "other.png";
        Modpack third = record("Third", "1.4.7");
        third.logo = "shared.png";
        // The two rows with the same logo are apart, with another logo between them, so telling a
        // run of neighbouring rows would not do.
        model.fill({first, second, third});
        // Set up after fill(), so that it counts only the changes brought by arriving logos.
        QSignalSpy changed(&model, &QAbstractItemModel::dataChanged);
        // Asking for the decoration is what starts a download; until it arrives each row shows the
        // placeholder.
        for (int row = 0; row < 3; ++row)
            QVERIFY(model.index(row, 0).data(Qt::DecorationRole).value<QIcon>().name().contains(QStringLiteral("placeholder")));
        // Two signals for the shared logo and one for the other.
        QTRY_COMPARE_WITH_TIMEOUT(changed.size(), 3, 20000);
        // A set, because the downloads may finish in any order; three signals and three different
        // rows together mean one signal for each.
        QSet<int> told;
        for (const auto &signal : changed)
            told << signal.at(0).value<QModelIndex>().row();
        QCOMPARE(told, QSet<int>({0, 1, 2}));
        for (int row = 0; row < 3; ++row)
            QVERIFY(!model.index(row, 0).data(Qt::DecorationRole).value<QIcon>().name().contains(QStringLiteral("placeholder")));
        QCOMPARE(f->server.requests("GET", "/FTB2/static/shared.png").size(), 1);
    }

    // Lists that cannot be fetched say so in a box that does not wait; the lists stay empty.
    void listsThatCannotBeFetched()
    {
        // One list fails and the other arrives empty: a single failure is enough for the box.
        f->server.route("GET", "/FTB2/static/modpacks.xml", FakeReply::statusOnly(500));
        f->server.route("GET", "/FTB2/static/thirdparty.xml", FakeReply::text(LegacyFTBFakes::list("")));
        auto dialog = f->openDialog("legacy_ftb");
        const Shown s = shown(*dialog);
        QMessageBox *box = nullptr;
        // The box is looked up anew at each try, as it appears only after the failed download, and
        // the pointer found last is used below.
        QTRY_VERIFY_WITH_TIMEOUT((box = s.page->findChild<QMessageBox *>()) && box->isVisible(), 20000);
        QCOMPARE(box->windowTitle(), QString(QCoreApplication::translate("LegacyFTB::Page", "Error")));
        QCOMPARE(box->icon(), QMessageBox::Critical);
        QVERIFY(!box->text().isEmpty());
        QVERIFY(UiShots::save(box, "newinstance", "legacy-ftb-lists-failed"));
        box->accept();
        QCOMPARE(s.list("publicPackList")->model()->rowCount(), 0);
        QCOMPARE(s.list("thirdPartyPackList")->model()->rowCount(), 0);
    }

    // Another tab leaves no pack chosen and the dialog without a suggestion; the search applies
    // to the tab shown.
    void switchingTabs()
    {
        serveLists(LegacyFTBFakes::list(LegacyFTBFakes::element("Public One", "one.png", "1.6.4")),
                   LegacyFTBFakes::list(LegacyFTBFakes::element("Third One", "third.png", "1.6.4") + LegacyFTBFakes::element("Other", "o.png", "1.6.4")));
        auto dialog = f->openDialog("legacy_ftb");
        const Shown s = shown(*dialog);
        auto *tabs = s.page->findChild<QTabWidget *>("tabWidget");
        // Two rows here tell that the lists have arrived; the public list is then used without a
        // wait of its own.
        QTRY_COMPARE_WITH_TIMEOUT(s.list("thirdPartyPackList")->model()->rowCount(), 2, 20000);
        PackPageDriving::clickRowAt(s.list("publicPackList"), 0);
        QVERIFY(NewInstanceDialogDriver::ok(*dialog)->isEnabled());
        // The term fits no public pack, so the tab shown empties. The hidden list keeps both rows,
        // although one of them would not match.
        QTest::keyClicks(s.page->findChild<QLineEdit *>("searchEdit"), "third");
        QCOMPARE(s.list("publicPackList")->model()->rowCount(), 0);
        QCOMPARE(s.list("thirdPartyPackList")->model()->rowCount(), 2);
        QTest::mouseClick(tabs->tabBar(), Qt::LeftButton, {}, tabs->tabBar()->tabRect(1).center());
        // The term is applied when the tab opens: "Third One" stays and "Other" goes.
        QCOMPARE(s.list("thirdPartyPackList")->model()->rowCount(), 1);
        // The new tab starts clean: no row, version or description is carried over from the public
        // pack, and OK is off until a row is chosen here.
        QVERIFY(!s.list("thirdPartyPackList")->currentIndex().isValid());
        QCOMPARE(s.box("versionSelectionBox")->count(), 0);
        QVERIFY(!NewInstanceDialogDriver::ok(*dialog)->isEnabled());
        QVERIFY(s.page->findChild<QTextBrowser *>("thirdPartyPackDescription")->toPlainText().isEmpty());
    }
};

// The page, its icons and the simulated clicks need a full QApplication.
QTEST_MAIN(LegacyFtbPageTest)
#include "tst_LegacyFtbPage.moc"
