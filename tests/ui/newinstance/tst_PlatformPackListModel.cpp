/*
 * Puts Flame::ListModel and Modrinth::ModpackListModel through the same data-driven tests, where a
 * "flame" column picks the model, its fake web service, its paths and its query keys. A test first
 * sets routes on a fake, then starts a search, lets the event loop run until the model comes to
 * rest, and compares both the rows and the requests that the fake recorded. Routes have to be in
 * place before searchWithTerm, or the search meets a fake with no answer for it. init() makes new
 * services for every data row, so request counts cover that row alone.
 */
#include <QAbstractItemModelTester>
#include <QApplication>
#include <QMessageBox>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>
#include <QWidget>

#include "modplatform/PlatformFakes.h"
#include "ui/newinstance/flame/FlameModel.h"
#include "ui/newinstance/modrinth/ModrinthModel.h"
#include <QStandardItemModel>

// The CurseForge and Modrinth pack list models against fakes of both platforms: what a term
// asks for, paging, the fall-back after an unknown project, the bounded restart and the
// messages of a failed Modrinth search.
namespace {

// The number fixes title and slug: flamePack(3) is "Pack 3" with the slug "pack-3", and
// rolesAndToolTips compares against that title.
QJsonObject flamePack(int id)
{
    return PlatformFakes::flameProject(id, QStringLiteral("Pack %1").arg(id), QStringLiteral("pack-%1").arg(id));
}

// Serves both as a hit in a search page and as the bare reply to a project lookup. Ids are strings
// here, so 9 becomes "P9".
QJsonObject modrinthPack(int id)
{
    return QJsonObject{{"project_id", QStringLiteral("P%1").arg(id)}, {"title", QStringLiteral("Pack %1").arg(id)},
                       {"slug", QStringLiteral("pack-%1").arg(id)}, {"author", "someone"}, {"description", "d"},
                       {"icon_url", ""}, {"project_type", "modpack"}};
}

// One search reply with consecutive packs: page(flame, 25, 3) holds packs 25, 26 and 27.
// CurseForge's array sits under "data", Modrinth's under "hits". A count of 0 still gives a valid
// reply with an empty array, which the paging test uses as the end of the results.
FakeReply page(bool flame, int first, int count)
{
    QJsonArray hits;
    for (int i = 0; i < count; ++i)
        hits.append(flame ? flamePack(first + i) : modrinthPack(first + i));
    return FakeReply::json(QJsonDocument(flame ? QJsonObject{{"data", hits}} : QJsonObject{{"hits", hits}}));
}

// The message boxes a model shows, answered as they come.
struct BoxRecorder {
    QStringList texts;
    QTimer timer;
    BoxRecorder()
    {
        // A timer still fires inside the event loop that a modal box runs, so the box can be
        // answered while the code that opened it is waiting. The text is read before accept(),
        // which ends the box.
        QObject::connect(&timer, &QTimer::timeout, [this] {
            if (auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget())) {
                texts << box->text();
                box->accept();
            }
        });
        timer.start(10);
    }
};

}  // namespace

class PlatformPackListModelTest : public QObject {
    Q_OBJECT

    std::unique_ptr<PlatformFakes::Services> m_services;
    // Parent for the Modrinth model only; the CurseForge model is made with a null parent.
    std::unique_ptr<QWidget> m_owner;

    QString searchPath(bool flame) const { return flame ? QStringLiteral("/v1/mods/search") : QStringLiteral("/v2/search"); }
    // The reference points into m_services and is good only until cleanup() resets it.
    FakeWebService &fake(bool flame) const { return flame ? m_services->curseForge : m_services->modrinth; }

    std::unique_ptr<PlatformPackListModel> model(bool flame)
    {
        if (flame)
            return std::make_unique<Flame::ListModel>(nullptr);
        return std::make_unique<Modrinth::ModpackListModel>(m_owner.get());
    }

    // Runs the event loop until no search job is left, and gives false after 20 seconds. It is
    // true at once when no job was started, and also in a gap between two jobs, so callers must
    // check rows or requests as well.
    static bool settle(PlatformPackListModel &model)
    {
        return QTest::qWaitFor([&model] { return !model.runningSearchJob(); }, 20000);
    }

private slots:
    void init()
    {
        m_services = std::make_unique<PlatformFakes::Services>();
        // QtTest skips the test function when a check in init() fails, so no search is sent to a
        // fake that is not listening.
        QVERIFY(m_services->listening());
        m_owner = std::make_unique<QWidget>();
    }
    void cleanup()
    {
        // Runs after a failed test too. The models are locals of the test functions, so they are
        // gone before their owner widget and the services go.
        m_owner.reset();
        m_services.reset();
    }

    // "#" and digits look CurseForge's project up; Modrinth looks up whatever follows a "#".
    void termsThatLookAProjectUp_data()
    {
        QTest::addColumn<bool>("flame");
        QTest::addColumn<QString>("term");
        QTest::addColumn<QString>("lookup");  // the project asked for; empty: a text search
        QTest::newRow("cf digits") << true << "#238222" << "238222";
        // The digits travel as text: a conversion to a number would ask for 123 and miss the
        // expected path.
        QTest::newRow("cf leading zero") << true << "#0123" << "0123";
        QTest::newRow("cf letter") << true << "#12a" << "";
        // With a blank in front, the term no longer starts with "#", so it stays a text search.
        QTest::newRow("cf blank before") << true << " #12" << "";
        QTest::newRow("cf blank inside") << true << "# 12" << "";
        QTest::newRow("cf lone #") << true << "#" << "";
        QTest::newRow("mr id") << false << "#AABBCCDD" << "AABBCCDD";
        QTest::newRow("mr letters and digits") << false << "#12ab" << "12ab";
        QTest::newRow("mr blank before") << false << " #AABBCCDD" << "";
        QTest::newRow("mr lone #") << false << "#" << "";
        // The rest of the term has to arrive as one id. The recorded path must be
        // /v2/project/a/../b?c=d, so neither the dots nor the question mark may act as URL syntax
        // on the way.
        QTest::newRow("mr slash and query stay in the id") << false << "#a/../b?c=d" << "a/../b?c=d";
    }
    void termsThatLookAProjectUp()
    {
        QFETCH(bool, flame);
        QFETCH(QString, term);
        QFETCH(QString, lookup);
        // Both routes are set in every row, so a wrong choice gets an answer and shows up in the
        // counts. The search gives two rows and the lookup one, which tells them apart by
        // rowCount() too.
        fake(flame).route("GET", searchPath(flame), page(flame, 1, 2));
        const QString projectPath = flame ? "/v1/mods/" + lookup : "/v2/project/" + lookup;
        // CurseForge wraps a single project in "data"; Modrinth sends it bare.
        fake(flame).route("GET", projectPath, FakeReply::json(QJsonDocument(flame ? QJsonObject{{"data", flamePack(9)}} : modrinthPack(9))));
        auto list = model(flame);
        // Attached before the search, so that it also watches the rows being inserted; in this
        // mode a broken model rule fails the test.
        QAbstractItemModelTester tester(list.get(), QAbstractItemModelTester::FailureReportingMode::QtTest);
        list->searchWithTerm(term, 0, nullptr, false);
        QVERIFY(settle(*list));
        if (lookup.isEmpty()) {
            QCOMPARE(fake(flame).requests("GET", searchPath(flame)).size(), 1);
            // The term is sent untouched: " #12" keeps its blank and its "#" in the query.
            QCOMPARE(fake(flame).requests("GET", searchPath(flame)).first().query.queryItemValue(flame ? "searchFilter" : "query"), term);
            QCOMPARE(list->rowCount(), 2);
        } else {
            QCOMPARE(fake(flame).requests("GET", projectPath).size(), 1);
            QCOMPARE(fake(flame).requests("GET", searchPath(flame)).size(), 0);
            QCOMPARE(list->rowCount(), 1);
            // A lookup yields one project and has no next page.
            QVERIFY(!list->canFetchMore({}));
            // The lookup waits for no description: the page fetches that one itself.
            QCOMPARE(fake(flame).requests("GET", projectPath + "/description").size(), 0);
        }
    }

    // The sort-box index becomes CurseForge's sort field plus one, and Modrinth's sort key.
    void sortIndexes_data()
    {
        QTest::addColumn<bool>("flame");
        QTest::addColumn<int>("index");
        QTest::addColumn<QString>("sent");
        QTest::newRow("cf featured") << true << 0 << "1";
        QTest::newRow("cf name") << true << 3 << "4";
        QTest::newRow("cf downloads") << true << 5 << "6";
        QTest::newRow("mr relevance") << false << 0 << "relevance";
        QTest::newRow("mr follows") << false << 2 << "follows";
        QTest::newRow("mr updated") << false << 4 << "updated";
    }
    void sortIndexes()
    {
        QFETCH(bool, flame);
        QFETCH(int, index);
        QFETCH(QString, sent);
        fake(flame).route("GET", searchPath(flame), page(flame, 1, 1));
        auto list = model(flame);
        list->searchWithTerm(QStringLiteral("x"), index, nullptr, false);
        QVERIFY(settle(*list));
        const auto requests = fake(flame).requests("GET", searchPath(flame));
        QCOMPARE(requests.size(), 1);
        // "index" means different things to the two services: for Modrinth it carries the sort
        // key, while for CurseForge it is the page offset that the paging tests read.
        QCOMPARE(requests.first().query.queryItemValue(flame ? "sortField" : "index"), sent);
    }

    // A full page allows one more; an empty one ends the search. Asking again with nothing
    // changed sends nothing.
    void pagesOfTwentyFive_data()
    {
        QTest::addColumn<bool>("flame");
        QTest::newRow("curseforge") << true;
        QTest::newRow("modrinth") << false;
    }
    void pagesOfTwentyFive()
    {
        QFETCH(bool, flame);
        // Answers by offset: "0" gets packs 0 to 24, any other offset an empty page.
        fake(flame).route("GET", searchPath(flame), [flame](const RecordedRequest &request) {
            const QString offset = request.query.queryItemValue(flame ? "index" : "offset");
            return offset == "0" ? page(flame, 0, 25) : page(flame, 25, 0);
        });
        // No model tester here: it fetches more rows by itself.
        auto list = model(flame);
        list->searchWithTerm(QStringLiteral("x"), 0, nullptr, false);
        QVERIFY(settle(*list));
        QCOMPARE(list->rowCount(), 25);
        QVERIFY(list->canFetchMore({}));
        // Same term and same sort index as the search that just ended, so no job may exist right
        // after the call.
        list->searchWithTerm(QStringLiteral("x"), 0, nullptr, false);
        QVERIFY(!list->runningSearchJob());
        list->fetchMore({});
        QVERIFY(settle(*list));
        QCOMPARE(list->rowCount(), 25);
        QCOMPARE(list->pagingState(), PlatformPackListModel::Finished);
        const auto requests = fake(flame).requests("GET", searchPath(flame));
        // One request for each page; a third would mean that the repeated searchWithTerm had sent
        // something.
        QCOMPARE(requests.size(), 2);
        QCOMPARE(requests.last().query.queryItemValue(flame ? "index" : "offset"), QStringLiteral("25"));
    }

    // An unknown project turns into a text search for the same term, and its next page is
    // the next text page, not the lookup again.
    void unknownProjectSearchesText_data()
    {
        QTest::addColumn<bool>("flame");
        QTest::newRow("curseforge") << true;
        QTest::newRow("modrinth") << false;
    }
    void unknownProjectSearchesText()
    {
        QFETCH(bool, flame);
        const QString projectPath = flame ? QStringLiteral("/v1/mods/238222") : QStringLiteral("/v2/project/238222");
        fake(flame).route("GET", projectPath, FakeReply::statusOnly(404));
        fake(flame).route("GET", searchPath(flame), [flame](const RecordedRequest &request) {
            return request.query.queryItemValue(flame ? "index" : "offset") == "0" ? page(flame, 0, 25) : page(flame, 25, 3);
        });
        // The fall-back has to be silent. Should a box appear, the recorder closes it, and the
        // comparison at the end fails instead of the test hanging.
        BoxRecorder boxes;
        auto list = model(flame);
        list->searchWithTerm(QStringLiteral("#238222"), 0, nullptr, false);
        // Waits for rows first, because settle() alone could return between the failed lookup and
        // the text search. The lookup fails, so 25 rows can come only from the search.
        QTRY_COMPARE_WITH_TIMEOUT(list->rowCount(), 25, 20000);
        QVERIFY(settle(*list));
        QCOMPARE(fake(flame).requests("GET", searchPath(flame)).first().query.queryItemValue(flame ? "searchFilter" : "query"),
                 QStringLiteral("#238222"));
        list->fetchMore({});
        // 25 rows of the first page and 3 of the second.
        QTRY_COMPARE_WITH_TIMEOUT(list->rowCount(), 28, 20000);
        QCOMPARE(fake(flame).requests("GET", projectPath).size(), 1);
        QCOMPARE(boxes.texts, QStringList());
    }

    // A new term while a search runs aborts it and searches the new one; when that search
    // fails too, the model settles instead of restarting for ever.
    void restartsOnce()
    {
        FakeReply slow = page(true, 0, 1);
        // Long enough for "first" to be still running when the next term arrives; every other term
        // gets a 500 without this delay.
        slow.delayMs = 3000;
        m_services->curseForge.route("GET", "/v1/mods/search", [slow](const RecordedRequest &request) {
            return request.query.queryItemValue("searchFilter") == "first" ? slow : FakeReply::statusOnly(500);
        });
        Flame::ListModel list(nullptr);
        list.searchWithTerm(QStringLiteral("first"), 0, nullptr, false);
        // Lets the first request reach the fake, so that the new term interrupts a request in
        // flight and not one that is still to be sent.
        QTRY_VERIFY(!m_services->curseForge.requests().isEmpty());
        list.searchWithTerm(QStringLiteral("#5"), 0, nullptr, false);
        // Finished is expected although the last search failed: the model must not stay in a state
        // that asks for more.
        QTRY_COMPARE_WITH_TIMEOUT(list.pagingState(), PlatformPackListModel::Finished, 20000);
        QVERIFY(!list.runningSearchJob());
        // The restart searched the new term as text.
        QCOMPARE(m_services->curseForge.requests("GET", "/v1/mods/5").size(), 0);
        QVERIFY(!m_services->curseForge.requests("GET", "/v1/mods/search").isEmpty());
        QCOMPARE(m_services->curseForge.requests("GET", "/v1/mods/search").last().query.queryItemValue("searchFilter"),
                 QStringLiteral("#5"));
    }

    // A page that closes while its search runs takes the search job along, without a call back
    // into the model that is going.
    void modelGoneWhileSearching()
    {
        FakeReply slow = page(true, 0, 3);
        slow.delayMs = 300;
        m_services->curseForge.route("GET", "/v1/mods/search", slow);
        auto list = model(true);
        list->searchWithTerm(QStringLiteral("x"), 0, nullptr, false);
        QVERIFY(list->runningSearchJob());
        // The reply is held back for 300 ms, so once the request is recorded the model is
        // destroyed with its job under way.
        QTRY_COMPARE(m_services->curseForge.requests("GET", "/v1/mods/search").size(), 1);
        list.reset();
        // Carries out pending deleteLater() calls here, so a job that still reached for the model
        // would do so within this test. There is nothing to compare: getting to the end is the
        // result.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    // Modrinth tells a too old API version and a broken reply; other failures stay silent.
    void modrinthFailureMessages_data()
    {
        QTest::addColumn<int>("status");  // 0: a reply that is no JSON
        QTest::addColumn<QString>("text");
        QTest::newRow("409") << 409 << "Modrinth API version too old!\nPlease update " + BuildConfig.productDisplayName + "!";
        QTest::newRow("not json") << 0 << "A network error occurred. Could not load modpacks.";
        QTest::newRow("500") << 500 << "";
    }
    void modrinthFailureMessages()
    {
        QFETCH(int, status);
        QFETCH(QString, text);
        // Status 0 is no HTTP status but picks the reply whose body is not JSON.
        m_services->modrinth.route("GET", "/v2/search", status ? FakeReply::statusOnly(status) : FakeReply::text(PlatformFakes::notJson));
        BoxRecorder boxes;
        auto list = model(false);
        list->searchWithTerm(QStringLiteral("x"), 0, nullptr, false);
        QTRY_COMPARE_WITH_TIMEOUT(list->pagingState(), PlatformPackListModel::Finished, 30000);
        if (!text.isEmpty()) {
            // The recorder looks only every 10 ms, so the text may come after the model has
            // finished. Comparing the whole list also rules out a second box.
            QTRY_COMPARE(boxes.texts, QStringList{text});
            return;
        }
        // Catches a box that the recorder has not seen yet or that is not modal; the list below
        // covers those already answered.
        for (QWidget *window : QApplication::topLevelWidgets())
            QVERIFY(!qobject_cast<QMessageBox *>(window) || !window->isVisible());
        QCOMPARE(boxes.texts, QStringList());
    }

    // The roles the item delegate paints, the tool-tip cut and what an index outside the list
    // gives.
    void rolesAndToolTips_data()
    {
        QTest::addColumn<QString>("description");
        QTest::addColumn<QString>("toolTip");
        // The limit is 100 characters. 101 of them become 97 and three dots, which makes 100
        // again.
        const QString hundred = QString(100, u'a');
        QTest::newRow("100 whole") << hundred << hundred;
        QTest::newRow("101 cut") << hundred + "b" << QString(97, u'a') + "...";
        // 60 + 1 + 40 = 101 characters, one too many, so the cut falls back to the blank at
        // position 60.
        const QString words = QString(60, u'a') + " " + QString(40, u'b');
        QTest::newRow("cut at blank") << words << QString(60, u'a') + "...";
        // 50 + 4 + 20 + 1 + 40 = 115 characters. The blank at position 74 would also fit, but the
        // text ends at the earlier line break, at 50.
        const QString broken = QString(50, u'a') + "<br>" + QString(20, u'c') + " " + QString(40, u'd');
        QTest::newRow("cut at break") << broken << QString(50, u'a') + "...";
    }
    void rolesAndToolTips()
    {
        QFETCH(QString, description);
        QFETCH(QString, toolTip);
        QJsonObject pack = flamePack(3);
        pack.insert("summary", description);
        m_services->curseForge.route("GET", "/v1/mods/search", FakeReply::json(QJsonDocument(QJsonObject{{"data", QJsonArray{pack}}})));
        Flame::ListModel list(nullptr);
        list.searchWithTerm(QStringLiteral("x"), 0, nullptr, false);
        QTRY_COMPARE_WITH_TIMEOUT(list.rowCount(), 1, 20000);
        const QModelIndex row = list.index(0, 0);
        QCOMPARE(row.data(Qt::ToolTipRole).toString(), toolTip);
        QCOMPARE(row.data(Qt::UserRole + 1).toString(), QStringLiteral("Pack 3"));
        // The role gives the full description; only the tool tip is cut.
        QCOMPARE(row.data(Qt::UserRole + 2).toString(), description);
        QCOMPARE(row.data(Qt::UserRole + 3), QVariant(false));
        QCOMPARE(row.data(Qt::SizeHintRole).toSize(), QSize(0, 58));
        QVERIFY(row.data(Qt::DisplayRole).isNull());
        QVERIFY(row.data(Qt::UserRole).value<ModPlatform::IndexedPack::Ptr>());
        // An index of row 7 that a bigger model made.
        QStandardItemModel bigger(8, 1);
        // A valid index whose row the one-row list does not have, so the model's own range check
        // has to answer.
        const QModelIndex seventh = bigger.index(7, 0);
        QCOMPARE(list.data(seventh, Qt::UserRole).toString(), QStringLiteral("INVALID INDEX 7"));
        QCOMPARE(list.data(seventh, Qt::DecorationRole).toString(), QStringLiteral("INVALID INDEX 7"));
        // The same value is refused for row 7 and taken for row 0, so the refusal comes from the
        // index and not from the value.
        QVERIFY(!list.setData(seventh, row.data(Qt::UserRole), Qt::UserRole));
        QVERIFY(list.setData(row, row.data(Qt::UserRole), Qt::UserRole));
    }
};

// With Qt Widgets in use this main creates a QApplication, which the owner widget and the message
// boxes need. The moc file is included because the Q_OBJECT class is defined in this source file.
QTEST_MAIN(PlatformPackListModelTest)
#include "tst_PlatformPackListModel.moc"
