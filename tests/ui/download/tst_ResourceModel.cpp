/*
 * Drives the search result models of the download dialogs against local fake web services and
 * checks what they request, show and report. A test first sets up canned replies on the fixture,
 * then builds a model, starts a search and lets the event loop carry it through before it compares
 * rows, recorded requests or dialog texts. Replies have to be routed before the search that needs
 * them. The fixture, model and filter are shared members, but QtTest runs init and cleanup around
 * every data row, so recorded requests never pass from one run to the next.
 */
#include <QAbstractItemModelTester>
#include <QBuffer>
#include <QImage>
#include <QPixmapCache>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QTest>
#include <QTimer>

#include "DownloadFixture.h"
#include "content/ModFolderModel.h"
#include "modindex/Packwiz.h"
#include "modplatform/flame/FlameAPI.h"
#include "modplatform/modrinth/ModrinthAPI.h"
#include "support/ui/ModalAnswerer.h"
#include "ui/InterfaceServices.h"
#include "ui/download/ModModel.h"
#include "ui/download/TexturePackResourceModel.h"

using namespace DownloadFixture;
using ResourceDownload::ModModel;
using Phase = ResourceDownload::ResourceModel::SearchPhase;

namespace {

// Id, title and slug all come from n, so tests can name a project without reading the reply:
// hit(7) is "p7", "Project 7", "project-7".
QJsonObject hit(int n, const QString &clientSide = "required", const QString &serverSide = "optional")
{
    return QJsonObject{{"project_id", QString("p%1").arg(n)}, {"title", QString("Project %1").arg(n)}, {"slug", QString("project-%1").arg(n)},
                       {"client_side", clientSide}, {"server_side", serverSide}};
}

// The reply has no total, so a model can tell the end of the results only from the number of hits.
// A later page passes from to avoid repeating ids: hits(3, 25) holds p25 to p27.
FakeReply hits(int count, int from = 0, const QString &clientSide = "required", const QString &serverSide = "optional")
{
    QJsonArray array;
    for (int i = 0; i < count; ++i)
        array.append(hit(from + i, clientSide, serverSide));
    return FakeReply::json(QJsonDocument(QJsonObject{{"hits", array}}));
}

// One plain colour lets the icon test check a single pixel. The fill is needed because a new
// QImage has uninitialised pixels.
QByteArray png()
{
    QImage image(8, 8, QImage::Format_ARGB32);
    image.fill(Qt::red);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

}  // namespace

class ResourceModelTest : public QObject {
    Q_OBJECT

    std::unique_ptr<Fixture> m_fixture;
    std::unique_ptr<ModModel> m_model;
    std::unique_ptr<QAbstractItemModelTester> m_tester;
    // Kept beside the model so that a test can still change the filter after setFilter, as
    // pagesOfResults does with the side.
    std::shared_ptr<ModFilterWidget::Filter> m_filter;

    // The returned pointer is borrowed: m_model owns the model, so it dies at cleanup, at an
    // explicit reset, or when this is called again.
    ModModel *modrinthModel()
    {
        m_model = std::make_unique<ModModel>(*m_fixture->instance, new ModrinthAPI(), "Modrinth", "ModrinthPacks");
        m_filter = std::make_shared<ModFilterWidget::Filter>();
        m_model->setFilter(m_filter);
        return m_model.get();
    }

    // Counts text searches only. Lookups of a single project go to another path and do not show up
    // here.
    QList<RecordedRequest> searches() const { return m_fixture->services.modrinth.requests("GET", "/v2/search"); }

    // Waits until the model's last search has ended.
    bool settled() const
    {
        // Looks only at the job the model holds now, so an earlier, finished job satisfies it at
        // once. Where a second request is expected to follow, wait for that request first and call
        // this afterwards. With no job yet it keeps waiting, and returns false after 20 seconds.
        return QTest::qWaitFor([this] { return m_model->activeSearchJob() && !m_model->activeSearchJob()->isRunning(); }, 20000);
    }

private slots:
    // Test mode moves the standard locations to separate test directories, so a run leaves the
    // user's own data alone. It has to be on before the first fixture is made.
    void initTestCase() { QStandardPaths::setTestModeEnabled(true); }
    void init()
    {
        m_fixture = std::make_unique<Fixture>();
        QVERIFY(m_fixture->services.listening());
        QVERIFY(m_fixture->makeInstance("net.fabricmc.fabric-loader"));
    }
    void cleanup()
    {
        m_tester.reset();
        // The model goes before the fixture, because it was built on the fixture's instance.
        // Resetting an empty pointer does nothing, so tests that made no shared model, or dropped
        // it themselves, need no special case.
        m_model.reset();
        m_fixture.reset();
    }

    // A full page of 25 allows more, at offset 25; 24 ends the search. A full page that the
    // filter empties inserts nothing but still allows more.
    void pagesOfResults_data()
    {
        QTest::addColumn<int>("count");
        QTest::addColumn<bool>("serverOnly");
        QTest::addColumn<int>("rows");
        QTest::addColumn<bool>("more");
        QTest::newRow("25") << 25 << false << 25 << true;
        QTest::newRow("24") << 24 << false << 24 << false;
        QTest::newRow("25 filtered away") << 25 << true << 0 << true;
    }

    void pagesOfResults()
    {
        QFETCH(int, count);
        QFETCH(bool, serverOnly);
        QFETCH(int, rows);
        QFETCH(bool, more);
        // The serverOnly hits are unsupported on the client, so the client side filter set below
        // rejects all 25 of them.
        m_fixture->services.modrinth.route("GET", "/v2/search", serverOnly ? hits(count, 0, "unsupported", "required") : hits(count));
        ModModel *model = modrinthModel();
        QSignalSpy inserted(model, &QAbstractItemModel::rowsInserted);
        // The comma expression sets the side on the shared filter before the call is made and then
        // yields true as the third argument. The other rows pass false and leave the filter as it
        // was created.
        model->searchWithTerm("x", 0, serverOnly ? (m_filter->side = ModPlatform::ClientSide, true) : false);
        QVERIFY(settled());
        QCOMPARE(model->rowCount(), rows);
        // A page arrives as one insertion, not one per row, and a page without rows must not
        // signal an insertion at all.
        QCOMPARE(inserted.size(), rows > 0 ? 1 : 0);
        QCOMPARE(model->canFetchMore({}), more);
        QCOMPARE(model->searchPhase(), more ? Phase::MoreAvailable : Phase::Done);

        // After the last page this must do nothing: the old job has already ended, settled returns
        // at once and the count stays at 1.
        model->fetchMore({});
        QVERIFY(settled());
        QCOMPARE(searches().size(), more ? 2 : 1);
        // The offset counts hits received, not rows kept. The row filtered down to 0 also expects
        // 25; an offset taken from rowCount would fetch the first page again.
        if (more)
            QCOMPARE(searches().last().query.queryItemValue("offset"), QString("25"));
    }

    // "#" and an id look one project up, the id as one path segment; "#" alone is text.
    void projectLookups_data()
    {
        QTest::addColumn<QString>("term");
        QTest::addColumn<QString>("lookupPath");
        QTest::newRow("id") << "#p7" << "/v2/project/p7";
        QTest::newRow("id with separators") << "#a/b?c=1" << "/v2/project/a/b?c=1";
        // The empty path marks the row that expects a text search and no lookup.
        QTest::newRow("hash alone") << "#" << QString();
    }

    void projectLookups()
    {
        QFETCH(QString, term);
        QFETCH(QString, lookupPath);
        m_fixture->services.modrinth.route("GET", "/v2/search", hits(3));
        // The wildcard answers any id with project 7, so both lookup rows can expect the same
        // title.
        m_fixture->services.modrinth.route("GET", "/v2/project/*", FakeReply::json(QJsonDocument(hit(7))));
        ModModel *model = modrinthModel();
        model->searchWithTerm(term, 0, false);
        QVERIFY(settled());
        if (lookupPath.isEmpty()) {
            QCOMPARE(searches().size(), 1);
            // A bare "#" would start the URL's fragment, so the term travels escaped and has to be
            // fully decoded before it is compared.
            QCOMPARE(searches().first().query.queryItemValue("query", QUrl::FullyDecoded), term);
            return;
        }
        QVERIFY(searches().isEmpty());
        const auto lookups = m_fixture->services.modrinth.requests("GET", lookupPath);
        QCOMPARE(lookups.size(), 1);
        // Sent unescaped, "a/b?c=1" would arrive as a path ending in "b" with c=1 as its query. An
        // empty query shows that the whole id stayed in the path.
        QVERIFY(lookups.first().query.isEmpty());
        QCOMPARE(model->rowCount(), 1);
        // The custom roles used in these tests count up from Qt::UserRole: the pack itself, then
        // +1 title, +2 description and +3 installed.
        QCOMPARE(model->data(model->index(0), Qt::UserRole + 1).toString(), QString("Project 7"));
        QVERIFY(!model->canFetchMore({}));
    }

    // A lookup that finds nothing turns into a text search for the whole term, silently, and
    // its further pages stay text searches.
    void failedLookupStaysText()
    {
        // Only the search path is routed, so the lookup of "nothing" has no project to return.
        m_fixture->services.modrinth.route("GET", "/v2/search", hits(25));
        ModalAnswerer answerer({});
        ModModel *model = modrinthModel();
        model->searchWithTerm("#nothing", 0, false);
        // The lookup is a job too. Waiting for the search request first keeps settled from
        // returning between the end of the lookup and the start of the text search.
        QTRY_COMPARE(searches().size(), 1);
        QVERIFY(settled());
        QCOMPARE(searches().first().query.queryItemValue("query", QUrl::FullyDecoded), QString("#nothing"));
        QCOMPARE(model->rowCount(), 25);
        model->fetchMore({});
        QTRY_COMPARE(searches().size(), 2);
        QVERIFY(settled());
        QCOMPARE(searches().last().query.queryItemValue("offset"), QString("25"));
        // Still one lookup after two pages: fetching more must not try the id again.
        QCOMPARE(m_fixture->services.modrinth.requests("GET", "/v2/project/nothing").size(), 1);
        QVERIFY(answerer.texts.isEmpty());
    }

    // Failures: 404 says nothing, 409 asks for an update, the rest is a network error. A
    // failing search while a restart is pending restarts once and then stops.
    void failures_data()
    {
        QTest::addColumn<QString>("term");
        QTest::addColumn<int>("status");
        QTest::addColumn<QStringList>("texts");
        // A negative number turns the count check off.
        QTest::addColumn<int>("searchRequests");
        QTest::newRow("404") << "x" << 404 << QStringList() << 1;
        // The network layer retries server errors by itself: the requests are not counted there.
        QTest::newRow("409") << "x" << 409 << QStringList{"API version too old!\nPlease update " + BuildConfig.productDisplayName + "!"} << -1;
        QTest::newRow("500") << "x" << 500 << QStringList{"A network error occurred. Could not load mods."} << -1;
        // The project path has no route, so the lookup fails first and the text search after it
        // gets the 500. The user must see one message for both, not two.
        QTest::newRow("lookup, then 500") << "#gone" << 500 << QStringList{"A network error occurred. Could not load mods."} << -1;
    }

    void failures()
    {
        QFETCH(QString, term);
        QFETCH(int, status);
        QFETCH(QStringList, texts);
        QFETCH(int, searchRequests);
        m_fixture->services.modrinth.route("GET", "/v2/search", FakeReply::statusOnly(status));
        ModalAnswerer answerer({});
        ModModel *model = modrinthModel();
        model->searchWithTerm(term, 0, false);
        QTRY_COMPARE(model->searchPhase(), Phase::Done);
        QCOMPARE(answerer.texts, texts);
        QVERIFY(settled());
        // Compared again once the job has ended, so that a message shown late or a second time
        // also fails the test.
        QCOMPARE(answerer.texts, texts);
        if (searchRequests >= 0)
            QCOMPARE(searches().size(), searchRequests);
    }

    void toolTips_data()
    {
        QTest::addColumn<QString>("description");
        QTest::addColumn<QString>("toolTip");
        // Five characters times 20 is exactly 100, the longest text shown whole, trailing blank
        // included.
        const QString hundred = QString("word ").repeated(20);
        QTest::newRow("100 whole") << hundred << hundred;
        // 60 + 1 + 40 = 101 characters, one too many. The cut falls at the blank, so the tip is 60
        // letters and the dots.
        const QString long101 = QString("a").repeated(60) + " " + QString("b").repeated(40);
        QTest::newRow("101 cut at the blank") << long101 << QString("a").repeated(60) + "...";
        // 105 characters with the break at 30 and the blank at 64. The cut at the break wins, so
        // no part of the markup or of what follows it is left in the tip.
        const QString withBreak = QString("c").repeated(30) + "<br>" + QString("d").repeated(30) + " " + QString("e").repeated(40);
        QTest::newRow("break before the blank") << withBreak << QString("c").repeated(30) + "...";
        // With nowhere to cut, 97 letters and three dots bring the tip to exactly 100 characters.
        const QString noCut = QString("f").repeated(101);
        QTest::newRow("no blank, no break") << noCut << QString("f").repeated(97) + "...";
    }

    void toolTips()
    {
        QFETCH(QString, description);
        QFETCH(QString, toolTip);
        QJsonObject project = hit(1);
        project.insert("description", description);
        m_fixture->services.modrinth.route("GET", "/v2/search", FakeReply::json(QJsonDocument(QJsonObject{{"hits", QJsonArray{project}}})));
        ModModel *model = modrinthModel();
        model->searchWithTerm("x", 0, false);
        QTRY_COMPARE(model->rowCount(), 1);
        QCOMPARE(model->data(model->index(0), Qt::ToolTipRole).toString(), toolTip);
        // Only the tooltip is shortened; the description role keeps the full text.
        QCOMPARE(model->data(model->index(0), Qt::UserRole + 2).toString(), description);
        // The model has one row, so index(5) yields an invalid index whose row is -1, and that is
        // the number in the text.
        QCOMPARE(model->data(model->index(5), Qt::DisplayRole).toString(), QString("INVALID INDEX -1"));
    }

    // Icons come through the platform's header rules: the CurseForge key goes to its API host
    // and not to an icon on another host.
    void iconsCarryNoKeyToOtherHosts()
    {
        LauncherInterface launcher;
        // The pixmap cache is shared by the whole process. Emptying it keeps an earlier pixmap
        // from standing in for the request counted below.
        QPixmapCache::clear();
        FakeWebService &curseForge = m_fixture->services.curseForge;
        // The icon is served by the same fake service under the name localhost, so one request log
        // covers both the API call and the icon.
        const QString iconUrl = QString("http://localhost:%1/icons/a.png").arg(curseForge.port());
        QJsonObject project = flameProject(5, "Five", "five");
        project.insert("logo", QJsonObject{{"thumbnailUrl", iconUrl}, {"url", iconUrl}});
        curseForge.route("GET", "/v1/mods/search", FakeReply::json(QJsonDocument(QJsonObject{{"data", QJsonArray{project}}})));
        curseForge.route("GET", "/icons/a.png", FakeReply::text(png(), 200, "image/png"));

        // Local because modrinthModel builds for the other platform. It is destroyed on return,
        // before cleanup drops the fixture, and the tester declared after it goes first.
        ModModel model(*m_fixture->instance, new FlameAPI(), "Flame", "FlameMods");
        model.setFilter(std::make_shared<ModFilterWidget::Filter>());
        QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::QtTest);
        model.searchWithTerm("x", 0, false);
        QTRY_COMPARE(model.rowCount(), 1);
        // The spy has to exist before the decoration is asked for, since that request starts the
        // download whose end it waits for.
        QSignalSpy changed(&model, &QAbstractItemModel::dataChanged);
        (void)model.data(model.index(0), Qt::DecorationRole);  // the placeholder while the icon comes
        QVERIFY(changed.wait(20000));
        // Argument 2 of dataChanged is the list of roles. Naming just the decoration tells views
        // that nothing else in the row changed.
        QCOMPARE(changed.first().at(2).value<QList<int>>(), QList<int>{Qt::DecorationRole});

        const auto icons = curseForge.requests("GET", "/icons/a.png");
        QCOMPARE(icons.size(), 1);
        QVERIFY(!icons.first().hasHeader("x-api-key"));
        QCOMPARE(curseForge.requests("GET", "/v1/mods/search").first().header("x-api-key"), flameKey);
        const QIcon icon = model.data(model.index(0), Qt::DecorationRole).value<QIcon>();
        QCOMPARE(icon.pixmap(8, 8).toImage().pixelColor(4, 4), QColor(Qt::red));
    }

    // The model as views see it, through a search, its next page and a lookup.
    void modelPassesTheTester()
    {
        // The reply depends on the offset: p0 to p24 first, then p25 to p27. The short second page
        // ends the search at 28 rows.
        m_fixture->services.modrinth.route("GET", "/v2/search", [](const RecordedRequest &request) {
            const int offset = request.query.queryItemValue("offset").toInt();
            return hits(offset == 0 ? 25 : 3, offset);
        });
        m_fixture->services.modrinth.route("GET", "/v2/project/*", FakeReply::json(QJsonDocument(hit(7))));
        ModModel *model = modrinthModel();
        QAbstractItemModelTester tester(model, QAbstractItemModelTester::FailureReportingMode::QtTest);
        model->searchWithTerm("x", 0, false);
        // The tester asks for more itself, as a view scrolled to the end does.
        QTRY_COMPARE(model->rowCount(), 28);
        QVERIFY(!model->canFetchMore({}));
        // Goes from 28 rows to 1 with the tester still attached, so the signals for clearing the
        // old results are checked as well.
        model->searchWithTerm("#p7", 0, false);
        QTRY_COMPARE(model->rowCount(), 1);
        QList<QByteArray> roles = model->roleNames().values();
        // roleNames returns a hash with no fixed order, so the names are sorted before they are
        // compared.
        std::sort(roles.begin(), roles.end());
        QCOMPARE(roles, (QList<QByteArray>{"decoration", "description", "installed", "pack", "sizeHint", "title", "toolTip"}));
        QCOMPARE(model->data(model->index(0), Qt::SizeHintRole).toSize(), QSize(0, 58));
        QCOMPARE(model->data(model->index(0), Qt::UserRole + 3).toBool(), false);
    }

    // The installed mark follows the mods folder: a mod with metadata of the same platform and
    // project counts, once the folder has read it.
    void installedFollowsTheFolder()
    {
        m_fixture->services.modrinth.route("GET", "/v2/search", hits(2));
        ModModel *model = modrinthModel();
        model->searchWithTerm("x", 0, false);
        QTRY_COMPARE(model->rowCount(), 2);
        QCOMPARE(model->data(model->index(1), Qt::UserRole + 3).toBool(), false);

        ModFolderModel *mods = m_fixture->instance->loaderModList();
        // The order matters. The first round installs a CurseForge mod with another project id,
        // which must leave p1 unmarked; the second installs Modrinth's p1, and the mark must
        // appear without a new search.
        for (const auto provider : {ModPlatform::ResourceProvider::FLAME, ModPlatform::ResourceProvider::MODRINTH}) {
            const bool flame = provider == ModPlatform::ResourceProvider::FLAME;
            Packwiz::V1::Mod record = installedRecord(provider, flame ? "other" : "p1", flame ? QVariant(1) : QVariant("p1"),
                                                      flame ? QVariant(10) : QVariant("file-1"), "sha1", "x", ModPlatform::Fabric);
            // A zip end record with no entries, 4 + 18 = 22 bytes, is a complete empty archive,
            // which is enough of a mod file here.
            TestFiles::write(mods->dir().filePath(record.filename), QByteArray("PK\x05\x06", 4) + QByteArray(18, '\0'));
            // The metadata is written before update, so that this scan already finds it next to
            // the file.
            QVERIFY(Packwiz::V1::updateModIndex(mods->indexDir(), record));
            QSignalSpy updated(mods, &ResourceFolderModel::updateFinished);
            QVERIFY(mods->update());
            QVERIFY(updated.wait(20000));
            const bool modrinth = provider == ModPlatform::ResourceProvider::MODRINTH;
            QCOMPARE(model->data(model->index(1), Qt::UserRole + 3).toBool(), modrinth);
            // The installed version is the file id from the metadata, and an invalid QVariant when
            // the project is not installed.
            QCOMPARE(model->getInstalledPackVersion(model->data(model->index(1), Qt::UserRole).value<ModPlatform::IndexedPack::Ptr>()),
                     modrinth ? QVariant("file-1") : QVariant());
        }
        // p0 was never installed, so the mark must not have spread to its row.
        QCOMPARE(model->data(model->index(0), Qt::UserRole + 3).toBool(), false);
    }

    // Picks: a pick's record comes back in later results; removal by name prunes every pick.
    void picksOutliveSearches()
    {
        m_fixture->services.modrinth.route("GET", "/v2/search", hits(2));
        ModModel *model = modrinthModel();
        model->searchWithTerm("x", 0, false);
        QTRY_COMPARE(model->rowCount(), 2);
        auto pack = model->data(model->index(0), Qt::UserRole).value<ModPlatform::IndexedPack::Ptr>();
        // Versions are filled in by hand, so the pack can be picked without a request for them.
        pack->versionsLoaded = true;
        pack->versions = {ModPlatform::IndexedVersion{}};
        model->addPack(pack, pack->versions[0], nullptr);
        // The same pack is picked twice on purpose: both entries are kept, and the single
        // removePack below has to clear both.
        model->addPack(pack, pack->versions[0], nullptr);
        QCOMPARE(model->selectedPacks().size(), 2);
        QCOMPARE(model->data(model->index(0), Qt::CheckStateRole).toInt(), int(Qt::Checked));

        model->searchWithTerm("y", 0, false);
        // The first search's job has already ended, so settled alone could return before the
        // second search is under way.
        QTRY_COMPARE(searches().size(), 2);
        QVERIFY(settled());
        // Compares pointers, not contents: the new result must reuse the picked record, with its
        // loaded versions, instead of a fresh copy.
        QCOMPARE(model->data(model->index(0), Qt::UserRole).value<ModPlatform::IndexedPack::Ptr>(), pack);
        QCOMPARE(model->data(model->index(0), Qt::CheckStateRole).toInt(), int(Qt::Checked));
        model->removePack("Project 0");
        QVERIFY(model->selectedPacks().isEmpty());
        QCOMPARE(model->data(model->index(0), Qt::CheckStateRole).toInt(), int(Qt::Unchecked));
    }

    // A model that goes while its search runs ends the search, so no reply reaches the
    // platform client it owned.
    void searchEndsWithItsModel()
    {
        FakeReply slow = hits(3);
        // Two seconds keep the reply outstanding while the model is destroyed below.
        slow.delayMs = 2000;
        m_fixture->services.modrinth.route("GET", "/v2/search", slow);
        ModModel *model = modrinthModel();
        model->searchWithTerm("x", 0, false);
        // Holding a shared pointer keeps the job alive past its model, so its final state can
        // still be read.
        Task::Ptr job = model->activeSearchJob();
        QVERIFY(job && job->isRunning());
        QTRY_COMPARE(searches().size(), 1);
        QSignalSpy finished(job.get(), &Task::finished);
        m_model.reset();
        // No event loop runs between the reset and this check, so the job has to finish inside the
        // model's destructor.
        QCOMPARE(finished.size(), 1);
        QVERIFY(!job->wasSuccessful());
    }

    // The wait for the game's versions runs the event loop: a search that comes in meanwhile
    // is dropped, and a model deleted meanwhile searches nothing afterwards.
    void texturePackWait_data()
    {
        QTest::addColumn<bool>("deleteDuringWait");
        QTest::newRow("search again") << false;
        QTest::newRow("model deleted") << true;
    }

    void texturePackWait()
    {
        QFETCH(bool, deleteDuringWait);
        FakeReply silent;
        // The service never answers, which keeps the model waiting for the version list long
        // enough for the timer to fire.
        silent.delivery = FakeReply::Delivery::Silent;
        m_fixture->metaWeb.route("GET", "/v1/*", silent);
        m_fixture->services.modrinth.route("GET", "/v2/search", hits(1));
        // A raw pointer instead of m_model, because in one row the timer deletes the model in the
        // middle of its own call.
        auto *model = new ResourceDownload::TexturePackResourceModel(*m_fixture->instance, new ModrinthAPI(), "Modrinth", "ModrinthPacks");
        // Becomes null when the model is deleted, so the test can check for that without touching
        // the dead object.
        QPointer<ResourceDownload::TexturePackResourceModel> guard(model);
        // Fires from the event loop that runs inside searchWithTerm, so the lambda acts while that
        // call is still on the stack.
        QTimer::singleShot(100, [model, deleteDuringWait] {
            if (deleteDuringWait)
                delete model;
            else
                model->search();
        });
        model->searchWithTerm("old", 0);
        if (deleteDuringWait) {
            QVERIFY(!guard);
            QVERIFY(searches().isEmpty());
            return;
        }
        QTRY_COMPARE(searches().size(), 1);
        QVERIFY(QTest::qWaitFor([model] { return !model->activeSearchJob()->isRunning(); }, 20000));
        // Checked again after the job has ended: the search made during the wait must not be
        // caught up on later.
        QCOMPARE(searches().size(), 1);
        // The list never came: all entries.
        QVERIFY(!searches().first().query.queryItemValue("facets", QUrl::FullyDecoded).contains("versions:"));
        delete model;
    }
};

// Supplies main with the application object. The moc include after it is needed because a class
// with Q_OBJECT is defined in a .cpp file.
QTEST_MAIN(ResourceModelTest)
#include "tst_ResourceModel.moc"
