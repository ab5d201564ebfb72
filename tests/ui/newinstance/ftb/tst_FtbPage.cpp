/*
 * Tests the FTB catalogue in three steps: Ftb::ListModel alone against a fake web service,
 * Ftb::FilterModel over a hand-made source model, and FtbPage inside the dialog that
 * FtbPagesFixture opens. Where the network takes part, routes are set before the model or dialog
 * starts, because loading begins at once: first the id list, then one request per pack in that
 * order. apiPaths() reduces the server's record to this sequence, by which tests tell a fresh load
 * from a kept one. init() makes the fixture and cleanup() drops it after the test's own dialog has
 * gone.
 */
#include <QAbstractItemModelTester>
#include <QComboBox>
#include <QLineEdit>
#include <QLocale>
#include <QScopeGuard>
#include <QSignalSpy>
#include <QStandardItemModel>
#include <QTest>
#include <QTextBrowser>
#include <QTreeView>

#include "FtbCatalogue.h"
#include "support/TestFiles.h"
#include "support/ui/LinkRecorder.h"
#include "support/ui/RussianTexts.h"
#include "FtbPagesFixture.h"
#include "ui/newinstance/PackPageDriving.h"
#include "ui/newinstance/ftb/FtbFilterModel.h"
#include "ui/newinstance/ftb/FtbListModel.h"
#include "ui/newinstance/ftb/FtbPage.h"

// The current FTB catalogue, its search and sort, and the FTB page inside a real new instance
// dialog against a fake of the FTB API.
namespace {

// Prefix of the API routes below. apiPaths() strips it, so expected lists can say "/modpack/1".
const QString api = QStringLiteral("/v1/modpacks/public");

// The paths of the FTB API asked for, in order, without the base; the automatic retries of a
// failed request count once.
QStringList apiPaths(const FakeWebService &server)
{
    // Only neighbours are compared: 3, 3, 3, 5 becomes 3, 5, while 1, 2, 1 stays as it is. A pack
    // asked for again after another one therefore still shows.
    QStringList out;
    for (const RecordedRequest &request : server.requests()) {
        // Cut before the prefix is tested. For a request outside the API the result means nothing,
        // and the next line leaves it out.
        const QString path = request.path.mid(api.size());
        if (request.path.startsWith(api) && (out.isEmpty() || out.last() != path))
            out << path;
    }
    return out;
}

// Fills just the name and the two numbers the sortings compare; the other fields keep their
// defaults.
FTB::Modpack record(const QString &name, int plays, int installs)
{
    FTB::Modpack pack;
    pack.name = name;
    pack.plays = plays;
    pack.installs = installs;
    return pack;
}

}  // namespace

// A test holds its dialog in a local variable, so the dialog is gone before cleanup() drops the
// fixture, whose instance list and icon library it works on.
class FtbPageTest : public QObject {
    Q_OBJECT

    std::unique_ptr<FtbPagesFixture> f;

    // Takes the route from the record's own id, so address and content cannot disagree: the record
    // with id 2 answers at /modpack/2. The delay applies to this one reply.
    void servePack(const QJsonObject &pack, int delayMs = 0)
    {
        FakeReply reply = FakeReply::json(QJsonDocument(pack));
        reply.delayMs = delayMs;
        f->server.route("GET", api + QStringLiteral("/modpack/%1").arg(pack.value("id").toInt()), reply);
    }

    // Three packs with different plays, installs and names.
    void serveCatalogue(int delayMs = 0)
    {
        // The id list comes without delay; delayMs holds back each pack record. A test can so act
        // while the list is known and the packs are still on their way.
        f->server.route("GET", api + "/modpack/all", FakeReply::json(FtbCatalogue::ids({1, 2, 3})));
        // Plays of 50, 300 and 10 give the order Beta, Alpha, Gamma; installs of 900, 100 and 10
        // give Alpha, Beta, Gamma. A change of sorting thus swaps the first two rows.
        servePack(FtbCatalogue::pack(1, "Alpha Tech", {"1.0"}, 50, 900, f->server.url("/art/alpha.png").toString()), delayMs);
        servePack(FtbCatalogue::pack(2, "Beta Stoneblock", {"1.0", "1.1", "1.2"}, 300, 100, f->server.url("/art/beta.png").toString()),
                  delayMs);
        f->server.route("GET", "/art/alpha.png", FakeReply::text(FtbPagesFixture::png(Qt::darkGreen), 200, "image/png"));
        f->server.route("GET", "/art/beta.png", FakeReply::text(FtbPagesFixture::png(Qt::darkCyan), 200, "image/png"));
        // Without a logo address the record's art list stays empty, which covers a pack that has
        // no picture.
        servePack(FtbCatalogue::pack(3, "Gamma Skies", {"2.0"}, 10, 10), delayMs);
    }

private slots:
    void init()
    {
        RussianTexts::allowNames({"Beta Stoneblock", "Alpha Tech", "Gamma Skies"});
        f = std::make_unique<FtbPagesFixture>();
    }
    // Dropping the fixture here matters. If init() replaced a living one, the new fixture would be
    // built first, and the old one's destructor would then remove the interface seams just
    // installed.
    void cleanup() { f.reset(); }

    // One request after the other; a pack without versions, one that cannot be fetched and one
    // that cannot be read are passed over, and the packs after them still come.
    void catalogueLoadsPackByPack()
    {
        // Of these seven ids three become rows: 1, 6 and 1 again. Pack 2 has no versions, 3
        // answers with status 500, 5 is not JSON and 4 lacks its name. The repeated id shows that
        // duplicates are neither merged nor refused.
        f->server.route("GET", api + "/modpack/all", FakeReply::json(FtbCatalogue::ids({1, 2, 3, 5, 4, 6, 1})));
        servePack(FtbCatalogue::pack(1, "Alpha", {"1.0"}));
        servePack(FtbCatalogue::pack(2, "Empty", {}));
        f->server.route("GET", api + "/modpack/3", FakeReply::statusOnly(500));
        f->server.route("GET", api + "/modpack/5", FakeReply::text("not json"));
        // Valid JSON with a needed member missing, so it gets past the parser and fails when the
        // record is read, with a warning of its own.
        QJsonObject nameless = FtbCatalogue::pack(4, "Nameless", {"1.0"});
        nameless.remove("name");
        f->server.route("GET", api + "/modpack/4", FakeReply::json(QJsonDocument(nameless)));
        servePack(FtbCatalogue::pack(6, "Beta", {"1.0"}, 0, 0, "https://art.example.invalid/beta.png"));

        Ftb::ListModel model;
        // Follows the model's signals and indexes during the whole load and turns a broken model
        // rule into a test failure.
        QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::QtTest);
        // The test fails if one of these messages does not come, so the list also checks that each
        // skipped pack is reported. Pack 5 accounts for two of them: the parse error and the body
        // "not json".
        QTest::ignoreMessage(QtWarningMsg, "FTB Pack 2 ignored. reason: lacking any versions");
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression("^FTB Pack 3 could not be fetched"));
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression("^Error while parsing JSON response from FTB at"));
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression("not json"));
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression("^Error while reading pack manifest from FTB: "));
        // Connected before request(), so that no insertion is missed.
        QSignalSpy inserted(&model, &QAbstractItemModel::rowsInserted);
        model.request();
        // Proves that the load has started; otherwise the wait for its end could pass before
        // anything had happened.
        QVERIFY(model.isRunning());
        QTRY_VERIFY_WITH_TIMEOUT(!model.isRunning(), 20000);

        QCOMPARE(PackPageDriving::names(model), QStringList({QStringLiteral("Alpha"), QStringLiteral("Beta"), QStringLiteral("Alpha")}));
        // Three signals for three rows: each pack is inserted by itself when it has been read, not
        // in one batch at the end.
        QCOMPARE(inserted.size(), 3);
        // The requests follow the id list as given, with 5 before 4, and skipped packs are asked
        // for like the others.
        QCOMPARE(apiPaths(f->server), QStringList({"/modpack/all", "/modpack/1", "/modpack/2", "/modpack/3", "/modpack/5",
                                                   "/modpack/4", "/modpack/6", "/modpack/1"}));
        // Pack 6 stands in row 1, directly after the first pack, because skipped packs leave no
        // gap.
        const QModelIndex beta = model.index(1, 0);
        QCOMPARE(beta.data(Qt::ToolTipRole).toString(), QString("About Beta"));
        const auto pack = beta.data(Qt::UserRole).value<FTB::Modpack>();
        QCOMPARE(pack.id, 6);
        // The name is the last part of the art address: ".../beta.png" gives "beta.png".
        QCOMPARE(pack.logoFileName, QString("beta.png"));
        // No picture can come from a host under .invalid, a name reserved never to resolve, so the
        // row has to show an icon even without its logo.
        QVERIFY(!beta.data(Qt::DecorationRole).value<QIcon>().isNull());
        QVERIFY(!model.wasAborted());
        // The rows are 0 to 2, so index(3, 0) is invalid, and data() has to answer it with the
        // same text in every role tried here.
        for (const int role : {int(Qt::DisplayRole), int(Qt::ToolTipRole), int(Qt::DecorationRole), int(Qt::UserRole)})
            QCOMPARE(model.data(model.index(3, 0), role).toString(), QString("INVALID INDEX -1"));
    }

    void idListWithoutPacks_data()
    {
        QTest::addColumn<int>("status");
        QTest::addColumn<QByteArray>("body");
        QTest::newRow("empty list") << 200 << FtbCatalogue::ids({});
        QTest::newRow("no packs member") << 200 << QByteArray("{\"other\": [1]}");
        QTest::newRow("packs not a list") << 200 << QByteArray("{\"packs\": 1}");
        QTest::newRow("not JSON") << 200 << QByteArray("<html>");
        // The body is a good list with one id, so the status alone has to keep it from being used.
        QTest::newRow("server error") << 500 << FtbCatalogue::ids({1});
    }
    void idListWithoutPacks()
    {
        QFETCH(int, status);
        QFETCH(QByteArray, body);
        f->server.route("GET", api + "/modpack/all", FakeReply::json(body, status));
        // Pack 1 is served although no row should lead to it: if the list behind the error status
        // were used, the model would gain a row and /modpack/1 would appear among the requests.
        servePack(FtbCatalogue::pack(1, "Alpha", {"1.0"}));
        Ftb::ListModel model;
        model.request();
        QTRY_VERIFY_WITH_TIMEOUT(!model.isRunning(), 20000);
        QCOMPARE(model.rowCount(), 0);
        QCOMPARE(apiPaths(f->server), QStringList({"/modpack/all"}));
        // A list that is empty, unreadable or refused ends the load; that is not the same as
        // having been aborted.
        QVERIFY(!model.wasAborted());
    }

    void filterAndSort_data()
    {
        QTest::addColumn<int>("sorting");
        QTest::addColumn<QString>("term");
        QTest::addColumn<QStringList>("shown");
        // Case-sensitive natural order compares letters as the locale does: C puts every capital
        // first, Russian (the players' language) a lower-case letter just before its capital.
        const bool lowerFirst = QString::localeAwareCompare(QStringLiteral("p"), QStringLiteral("P")) < 0;
        // Natural order compares digits as numbers, so 9 comes before 10, where a plain text
        // comparison would put "10" first. Only the place of the lower-case "pack 2" depends on
        // the locale.
        const QStringList byName = lowerFirst ? QStringList{"pack 2", "Pack 9", "Pack 10"} : QStringList{"Pack 9", "Pack 10", "pack 2"};
        // The plays are 30, 20 and 1 in this order. The installs of the next row rank Pack 9 first
        // with 30, so confusing the two numbers shows.
        QTest::newRow("plays, most first") << int(Ftb::FilterModel::Plays) << "" << QStringList{"Pack 10", "pack 2", "Pack 9"};
        QTest::newRow("installs, most first") << int(Ftb::FilterModel::Installs) << "" << QStringList{"Pack 9", "Pack 10", "pack 2"};
        QTest::newRow("names in natural order") << int(Ftb::FilterModel::Name) << "" << byName;
        // The term is trimmed and compared without regard to case: "  PACK 1 " becomes "PACK 1",
        // which is found in "Pack 10" but not in "Pack 9" or "pack 2".
        QTest::newRow("blanks around the term") << int(Ftb::FilterModel::Plays) << "  PACK 1 " << QStringList{"Pack 10"};
        QTest::newRow("any case") << int(Ftb::FilterModel::Plays) << "pAcK" << QStringList{"Pack 10", "pack 2", "Pack 9"};
        QTest::newRow("all blank shows all") << int(Ftb::FilterModel::Name) << "   " << byName;
        QTest::newRow("the synopsis is not searched") << int(Ftb::FilterModel::Plays) << "About" << QStringList{};
    }
    void filterAndSort()
    {
        QFETCH(int, sorting);
        QFETCH(QString, term);
        QFETCH(QStringList, shown);
        // Stands in for the catalogue model: it offers the same record under Qt::UserRole, so no
        // network is needed.
        QStandardItemModel source;
        for (const FTB::Modpack &pack : {record("Pack 9", 1, 30), record("Pack 10", 30, 20), record("pack 2", 20, 10)}) {
            auto *item = new QStandardItem(pack.name);
            // A copy, because the loop's record is const. All three get the same synopsis, so the
            // term "About" would show every row if the synopsis were searched.
            FTB::Modpack withSynopsis = pack;
            withSynopsis.synopsis = QStringLiteral("About it");
            item->setData(QVariant::fromValue(withSynopsis), Qt::UserRole);
            // The source model takes ownership of the item, so nothing here deletes it.
            source.appendRow(item);
        }
        Ftb::FilterModel filter;
        QAbstractItemModelTester tester(&filter, QAbstractItemModelTester::FailureReportingMode::QtTest);
        filter.setSourceModel(&source);
        // The order is descending for every sorting, yet names are expected from 9 up to 10, so
        // the filter has to turn its name comparison round. Sorting also starts before criterion
        // and term are set, which leaves it to the two setters to bring the rows up to date.
        filter.sort(0, Qt::DescendingOrder);
        filter.setSorting(Ftb::FilterModel::Sorting(sorting));
        filter.setSearchTerm(term);
        QCOMPARE(PackPageDriving::names(filter), shown);
        QCOMPARE(filter.getCurrentSorting(), Ftb::FilterModel::Sorting(sorting));
    }

    void sortingsAreListedByTheirLabels()
    {
        Ftb::FilterModel filter;
        // In the order of their labels as the interface language writes them.
        QStringList labels{QCoreApplication::translate("Ftb::FilterModel", "Sort by Installs"), QCoreApplication::translate("Ftb::FilterModel", "Sort by Name"), QCoreApplication::translate("Ftb::FilterModel", "Sort by Plays")};
        // The labels depend on the interface language, so the expected order is worked out here
        // instead of being written down.
        labels.sort();
        QCOMPARE(filter.getAvailableSortings().keys(), labels);
        // No sorting has been set so far, so this also fixes Plays as the one a new filter starts
        // with.
        QCOMPARE(filter.translateCurrentSorting(), QString(QCoreApplication::translate("Ftb::FilterModel", "Sort by Plays")));
        filter.setSorting(Ftb::FilterModel::Name);
        QCOMPARE(filter.translateCurrentSorting(), QString(QCoreApplication::translate("Ftb::FilterModel", "Sort by Name")));
    }

    // Through the program's own wiring: the page's search, sort, selection and versions by
    // keyboard and mouse, then the install of the chosen version.
    void installsTheChosenVersionThroughTheDialog()
    {
        serveCatalogue();
        // Version ids are 100 plus the place in the list, so "1.1", the second of Beta's three, is
        // 101. No other version has a manifest routed, so installing the wrong one could not
        // succeed.
        f->server.route("GET", api + "/modpack/2/101",
                        FakeReply::json(QJsonDocument(FtbCatalogue::manifest(101, "1.1", "1.20.1"))));
        auto dialog = f->openDialog("ftb");
        auto *page = dynamic_cast<FtbPage *>(dialog->container()->selectedPage());
        // Null if the dialog stayed on another page, which is how openDialog() leaves it when the
        // row cannot be clicked.
        QVERIFY(page);
        QCOMPARE(page->id(), QString("ftb"));
        QCOMPARE(page->displayName(), QString("FTB"));
        QCOMPARE(page->helpPage(), QString("FTB-platform"));
        QVERIFY(!page->icon().isNull());
        auto *view = page->findChild<QTreeView *>("packView");
        auto *search = page->findChild<QLineEdit *>("searchEdit");
        auto *sortBox = page->findChild<QComboBox *>("sortByBox");
        auto *versions = page->findChild<QComboBox *>("versionSelectionBox");
        auto *description = page->findChild<QTextBrowser *>("packDescription");
        QTRY_COMPARE_WITH_TIMEOUT(view->model()->rowCount(), 3, 20000);
        QCOMPARE(PackPageDriving::names(*view->model()), QStringList({"Beta Stoneblock", "Alpha Tech", "Gamma Skies"}));
        QCOMPARE(sortBox->currentText(), QString(QCoreApplication::translate("Ftb::FilterModel", "Sort by Plays")));
        QVERIFY(!NewInstanceDialogDriver::ok(*dialog)->isEnabled());

        // The sort box by keyboard: Home picks the first label (Installs in English, Name in
        // Russian), and both put these packs in the same order.
        sortBox->setFocus();
        QTest::keyClick(sortBox, Qt::Key_Home);
        QStringList labels{QCoreApplication::translate("Ftb::FilterModel", "Sort by Installs"), QCoreApplication::translate("Ftb::FilterModel", "Sort by Name"), QCoreApplication::translate("Ftb::FilterModel", "Sort by Plays")};
        labels.sort();
        QCOMPARE(sortBox->currentText(), labels.first());
        // By installs the packs stand at 900, 100 and 10, by name at A, B and G, hence the same
        // list for either label.
        QCOMPARE(PackPageDriving::names(*view->model()), QStringList({"Alpha Tech", "Beta Stoneblock", "Gamma Skies"}));

        // Every keystroke filters; Return searches again and goes no further, so the dialog's
        // default button is not pressed.
        search->setFocus();
        QTest::keyClicks(search, "  bEtA");
        // Read right after the typing, without Return: the leading blanks and the mixed case do
        // not keep "bEtA" from matching.
        QCOMPARE(PackPageDriving::names(*view->model()), QStringList({"Beta Stoneblock"}));
        QTest::keyClick(search, Qt::Key_Return);
        QVERIFY(dialog->isVisible());
        // Accepting would have hidden the dialog and set its result to 1.
        QCOMPARE(dialog->result(), 0);
        QCOMPARE(PackPageDriving::names(*view->model()), QStringList({"Beta Stoneblock"}));

        // Row 0 of the filtered view is Beta, although Alpha still leads in the unfiltered order.
        PackPageDriving::clickRowAt(view, 0);
        QStringList shown;
        for (int i = 0; i < versions->count(); ++i)
            shown << versions->itemText(i);
        // The record lists 1.0, 1.1, 1.2; the box shows them the other way round, so the last one
        // listed is preselected.
        QCOMPARE(shown, QStringList({"1.2", "1.1", "1.0"}));
        QCOMPARE(versions->currentText(), QString("1.2"));
        QVERIFY(description->toHtml().contains("Beta Stoneblock"));
        QVERIFY(NewInstanceDialogDriver::ok(*dialog)->isEnabled());
        QCOMPARE(dialog->instName(), QString("Beta Stoneblock"));

        versions->setFocus();
        // One step down from "1.2" chooses "1.1", the version whose manifest is routed above. OK
        // must stay enabled across the change.
        QTest::keyClick(versions, Qt::Key_Down);
        QCOMPARE(versions->currentText(), QString("1.1"));
        QVERIFY(NewInstanceDialogDriver::ok(*dialog)->isEnabled());
        // The rows' logos came once each.
        QTRY_COMPARE_WITH_TIMEOUT(f->server.requests("GET", "/art/beta.png").size(), 1, 20000);
        // The placeholder is known by its icon name. Waiting until it is gone makes sure the row
        // has taken up the downloaded logo before the picture is saved and OK is pressed.
        QTRY_VERIFY(!view->model()->index(0, 0).data(Qt::DecorationRole).value<QIcon>().name().contains(QStringLiteral("placeholder")));
        QVERIFY(UiShots::save(dialog.get(), "newinstance", "ftb-page"));

        QString reason;
        const QString root = f->acceptAndInstall(*dialog, reason);
        // Compared before the folder, so that a failed install prints its cause and not just an
        // empty path.
        QCOMPARE(reason, QString());
        QVERIFY(!root.isEmpty());
        // The manifest names the game as its only target, so one component is expected and no mod
        // loader.
        QCOMPARE(PackInstallChecks::components(root), QStringList({"*net.minecraft=1.20.1"}));
        // The suggestion made when the pack was chosen was its name alone; the installed instance
        // carries the chosen version as well.
        QCOMPARE(PackInstallChecks::setting(root, "name"), QString("Beta Stoneblock 1.1"));
        QCOMPARE(PackInstallChecks::setting(root, "ManagedPackType"), QString("ftb"));
        QCOMPARE(PackInstallChecks::setting(root, "ManagedPackID"), QString("2"));
        QCOMPARE(PackInstallChecks::setting(root, "ManagedPackVersionID"), QString("101"));
        QCOMPARE(PackInstallChecks::setting(root, "ManagedPackVersionName"), QString("1.1"));
        // The pack's logo became the instance's icon, under "ftb_" and the logo's name.
        QCOMPARE(PackInstallChecks::setting(root, "iconKey"), QString("ftb_betastoneblock"));
        QCOMPARE(TestFiles::read(FS::PathCombine(f->icons.iconsDir(), "ftb_betastoneblock.png")), FtbPagesFixture::png(Qt::darkCyan));
        // Still one request after the install: the icon was made from the logo already loaded.
        QCOMPARE(f->server.requests("GET", "/art/beta.png").size(), 1);
    }

    // The description is the pack author's text: a link in it reaches the desktop only for a
    // web address; any other stays text.
    void descriptionOpensOnlyWebLinks_data()
    {
        QTest::addColumn<QString>("link");
        QTest::addColumn<bool>("web");
        QTest::newRow("https") << "https://packs.example.invalid/pack" << true;
        QTest::newRow("local file") << "file:///etc/passwd" << false;
        // The scheme is right, but three slashes leave the host empty, so no web server is named
        // and the address has to be treated like the local file.
        QTest::newRow("web address without a host") << "https:///etc/passwd" << false;
    }
    void descriptionOpensOnlyWebLinks()
    {
        QFETCH(QString, link);
        QFETCH(bool, web);
        // Takes over these schemes before the dialog opens, so a click that gets through is
        // recorded here instead of starting a program on the desktop. "file" is among them so that
        // a local address would be noticed too.
        LinkRecorder desktop({"http", "https", "file"});
        QJsonObject pack = FtbCatalogue::pack(1, "Linked", {"1.0"});
        // Written as a Markdown link, which the page has to turn into an anchor or, for a refused
        // address, into the bare word "Homepage".
        pack["description"] = QStringLiteral("See [Homepage](%1).").arg(link);
        f->server.route("GET", api + "/modpack/all", FakeReply::json(FtbCatalogue::ids({1})));
        servePack(pack);
        auto dialog = f->openDialog("ftb");
        auto *page = dynamic_cast<FtbPage *>(dialog->container()->selectedPage());
        QVERIFY(page);
        auto *view = page->findChild<QTreeView *>("packView");
        QTRY_COMPARE_WITH_TIMEOUT(view->model()->rowCount(), 1, 20000);
        PackPageDriving::clickRowAt(view, 0);
        auto *description = page->findChild<QTextBrowser *>("packDescription");
        const QPoint point = PackPageDriving::pointOfText(description, "Homepage");
        // A null point means that the word was not found. A click there would open nothing, and
        // the refused rows would pass without having tested a link.
        QVERIFY(!point.isNull());
        // anchorAt() gives an empty text where there is no link, so a refused address is not even
        // present as an anchor.
        QCOMPARE(description->anchorAt(point), web ? link : QString());
        // Sent to the viewport, because a text browser takes its mouse events there and anchorAt()
        // uses the same coordinates.
        QTest::mouseClick(description->viewport(), Qt::LeftButton, Qt::NoModifier, point);
        QCOMPARE(desktop.opened, web ? QList<QUrl>{QUrl(link)} : QList<QUrl>{});
        QVERIFY(dialog->isVisible());
    }

    // A cleared selection withdraws the suggestion; opening the page again renews it without
    // loading the catalogue again.
    void selectionAndReopening()
    {
        serveCatalogue();
        auto dialog = f->openDialog("ftb");
        auto *page = dynamic_cast<FtbPage *>(dialog->container()->selectedPage());
        auto *view = page->findChild<QTreeView *>("packView");
        auto *versions = page->findChild<QComboBox *>("versionSelectionBox");
        QTRY_COMPARE_WITH_TIMEOUT(view->model()->rowCount(), 3, 20000);
        // Row 2 is Gamma, the least played of the three, with 2.0 as its only version.
        PackPageDriving::clickRowAt(view, 2);
        QCOMPARE(versions->currentText(), QString("2.0"));
        QVERIFY(NewInstanceDialogDriver::ok(*dialog)->isEnabled());

        // An invalid index together with Clear empties both the current index and the selection,
        // which leaves the page with no choice.
        view->selectionModel()->setCurrentIndex(QModelIndex(), QItemSelectionModel::Clear);
        QCOMPARE(versions->count(), 0);
        QVERIFY(!NewInstanceDialogDriver::ok(*dialog)->isEnabled());

        // The choice is suggested again on the next opening, and nothing is fetched again.
        PackPageDriving::clickRowAt(view, 2);
        // Counted before the page is left, and compared at the end to show that the return asked
        // the API for nothing more.
        const qsizetype asked = apiPaths(f->server).size();
        dialog->container()->selectPage("legacy_ftb");
        // Called without a pack it withdraws the suggestion, so OK can come back on only if the
        // page suggests its choice again.
        dialog->setSuggestedPack();
        QVERIFY(!NewInstanceDialogDriver::ok(*dialog)->isEnabled());
        dialog->container()->selectPage("ftb");
        QVERIFY(NewInstanceDialogDriver::ok(*dialog)->isEnabled());
        QCOMPARE(dialog->instName(), QString("Gamma Skies"));
        QCOMPARE(apiPaths(f->server).size(), asked);
    }

    // Leaving the page while packs still come stops the load; coming back loads from the start.
    void leavingWhileLoadingStartsAgain()
    {
        // Packs are asked for one after the other, so three records held back by 400 ms each take
        // at least 1200 ms, which leaves time to change pages while the first is pending.
        serveCatalogue(400);
        auto dialog = f->openDialog("ftb");
        // selectedPage() returns the page interface, so a cast to QWidget is needed to look for
        // child widgets.
        auto *view = dynamic_cast<QWidget *>(dialog->container()->selectedPage())->findChild<QTreeView *>("packView");
        // Waits for the request and not for its answer: the page has to be left while pack 1 is
        // still on its way.
        QTRY_VERIFY_WITH_TIMEOUT(apiPaths(f->server).contains("/modpack/1"), 20000);
        dialog->container()->selectPage("legacy_ftb");
        QCOMPARE(view->model()->rowCount(), 0);
        dialog->container()->selectPage("ftb");
        // Read directly after coming back: the second load starts with an empty list.
        QCOMPARE(view->model()->rowCount(), 0);
        QTRY_COMPARE_WITH_TIMEOUT(view->model()->rowCount(), 3, 20000);
        // The id list is fetched again as well, so the second load does not go on from the ids of
        // the first.
        QCOMPARE(apiPaths(f->server).count("/modpack/all"), 2);
        // From the last id list onwards the record must be one complete load that begins again at
        // pack 1.
        QCOMPARE(apiPaths(f->server).mid(apiPaths(f->server).lastIndexOf("/modpack/all")),
                 QStringList({"/modpack/all", "/modpack/1", "/modpack/2", "/modpack/3"}));
    }
};

// Runs the private slots in the order of their declaration; those ending in _data are called for
// their rows and are not tests themselves.
QTEST_MAIN(FtbPageTest)
#include "tst_FtbPage.moc"
