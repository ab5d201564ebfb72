/*
 * Checks how PackLogoCache fetches, stores and hands out the logos of a pack list. Before each
 * test init() sets up a new cache folder, image server and application, and cleanup() takes them
 * down. A test gives rows to a LogoModel, then either reads the decoration of a row, which is what
 * starts a download in a view, or calls getLogo() with a callback. It waits for logoLoaded or
 * logoFailed and compares the requests the server counted, the paths given to callbacks and the
 * rows announced through dataChanged. The last test needs no model and checks only how a key and
 * an address become a file name.
 */
#include <QAbstractItemModelTester>
#include <QAbstractListModel>
#include <QCryptographicHash>
#include <QFileInfo>
#include <QImage>
#include <QImageReader>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

#include "net/HttpMetaCache.h"
#include "net/NetTestSupport.h"
#include "support/FakeWebService.h"
#include "support/ZipFixture.h"
#include "ui/newinstance/PackLogoCache.h"

// The logo cache under a small list model, the way the pack list models use it, against a
// fake image server.
namespace {

// The name under which init() registers the folder and settings() points the cache at it; the two
// must agree.
const QString base = QStringLiteral("TestPacks");

// A plain 8 by 8 picture, so one pixel is enough to tell which logo was drawn. The delay keeps a
// download under way long enough for a test to act before the answer comes.
FakeReply png(QColor colour = Qt::red, int delayMs = 0)
{
    FakeReply reply = FakeReply::text(ZipFixture::png(8, 8, colour), 200, "image/png");
    reply.delayMs = delayMs;
    return reply;
}

// A flat list that owns its rows and leaves every logo to the cache. Key and address travel
// together, as the cache is asked with both.
class LogoModel final : public QAbstractListModel {
public:
    explicit LogoModel(PackLogoCache::Settings settings)
    {
        // The function reads the rows when it is called, so the cache sees the rows of the latest
        // setRows(). It must be given a row within the list, since at() does no range handling of
        // its own.
        logos = new PackLogoCache(this, std::move(settings), [this](int row) { return rows.at(row); });
    }
    int rowCount(const QModelIndex &parent = {}) const override { return parent.isValid() ? 0 : int(rows.size()); }
    QVariant data(const QModelIndex &index, int role) const override
    {
        // An invalid index or one of another model would otherwise reach rows.at() with a row that
        // does not fit the list.
        if (!checkIndex(index, CheckIndexOption::IndexIsValid))
            return {};
        const PackLogoCache::Logo &logo = rows.at(index.row());
        if (role == Qt::DisplayRole)
            return logo.key;
        // Reading this role has a side effect: for a logo not yet known it starts the download and
        // answers with the placeholder for now.
        if (role == Qt::DecorationRole)
            return logos->decoration(logo.key, logo.url);
        return {};
    }
    void setRows(QList<PackLogoCache::Logo> logos)
    {
        beginResetModel();
        // The parameter hides the member of the same name here, so it is the list that is moved
        // and not the cache pointer.
        rows = std::move(logos);
        endResetModel();
    }

    QList<PackLogoCache::Logo> rows;
    PackLogoCache *logos = nullptr;
};

// The tests run without an icon theme: the placeholder draws nothing, a logo its colour.
bool isPlaceholder(const QVariant &decoration, const PackLogoCache &)
{
    return decoration.value<QIcon>().pixmap(8, 8).isNull();
}

// The rows whose decoration changed, from a spy on dataChanged.
QList<int> decoratedRows(const QSignalSpy &spy)
{
    // A row is added once for each signal that covers it, so a logo announced twice shows up as a
    // duplicate. A change from row 0 to row 2 gives 0, 1, 2.
    QList<int> rows;
    for (const QList<QVariant> &change : spy) {
        // The third argument of dataChanged holds the roles. A signal with an empty list, which in
        // Qt means that all roles may have changed, is not counted here.
        const auto roles = change.at(2).value<QList<int>>();
        if (!roles.contains(Qt::DecorationRole))
            continue;
        const int first = change.at(0).toModelIndex().row();
        const int last = change.at(1).toModelIndex().row();
        for (int row = first; row <= last; ++row)
            rows << row;
    }
    return rows;
}

}  // namespace

class PackLogoCacheTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void rowsSharingALogoShareOneDownload();
    // QTest calls a slot ending in _data to fill the table for the test of the same name, then
    // runs init(), the test and cleanup() for each row.
    void aFailedLogoIsNeverAskedAgain_data();
    void aFailedLogoIsNeverAskedAgain();
    void addressesThatAreNotFetched_data();
    void addressesThatAreNotFetched();
    void aLoadedLogoCallsBackAtOnce();
    void aWaitingCallbackRunsOnlyForTheLatestSuggestion_data();
    void aWaitingCallbackRunsOnlyForTheLatestSuggestion();
    void aModelWithoutKeptCallbacksNeverCallsBackLater();
    void aLogoWithAnUnsafeNameIsStoredUnderItsAddressDigest();
    void fileKeys_data();
    void fileKeys();

private:
    // The key "null" is set as one that stands for no logo, which addressesThatAreNotFetched()
    // relies on. With keepsCallbacks off, a callback given during a download is not kept for
    // later.
    PackLogoCache::Settings settings(bool keepsCallbacks = true) const
    {
        PackLogoCache::Settings s{base, QStringLiteral("Test Icon Download %1")};
        s.keepsCallbacks = keepsCallbacks;
        s.keysWithoutLogo = {QStringLiteral("null")};
        return s;
    }
    // A model over the rows, checked by the model tester.
    std::unique_ptr<LogoModel> model(QList<PackLogoCache::Logo> rows, bool keepsCallbacks = true)
    {
        auto made = std::make_unique<LogoModel>(settings(keepsCallbacks));
        // The tester is attached before the rows are set, so it also watches the reset. The model
        // is its parent and deletes it.
        new QAbstractItemModelTester(made.get(), QAbstractItemModelTester::FailureReportingMode::QtTest, made.get());
        made->setRows(std::move(rows));
        return made;
    }
    QUrl logoUrl(const QString &name) const { return m_server->url(QStringLiteral("/logos/") + name); }
    // Counts what reached the server, which is how the tests tell a shared or remembered logo from
    // one fetched again.
    int requestsFor(const QString &name) const { return int(m_server->requests("GET", QStringLiteral("/logos/") + name).size()); }

    std::unique_ptr<QTemporaryDir> m_dir;
    std::unique_ptr<FakeWebService> m_server;
    std::unique_ptr<QNetworkAccessManager> m_network;
    std::unique_ptr<HttpMetaCache> m_metacache;
    std::unique_ptr<TestApplication> m_application;
};

void PackLogoCacheTest::initTestCase()
{
    QStandardPaths::setTestModeEnabled(true);
}

void PackLogoCacheTest::init()
{
    // The folder comes first because the index file and the logo folder are both placed inside it.
    m_dir = std::make_unique<QTemporaryDir>();
    m_server = std::make_unique<FakeWebService>();
    QVERIFY(m_server->start());
    m_network = std::make_unique<QNetworkAccessManager>();
    m_metacache = std::make_unique<HttpMetaCache>(m_dir->filePath(QStringLiteral("metacache")));
    m_metacache->addBase(base, m_dir->filePath(QStringLiteral("cache/TestPacks")));
    m_application = std::make_unique<TestApplication>();
    // The application gets plain pointers while the fixture keeps the ownership, so both objects
    // must outlive their use there.
    m_application->networkManager = m_network.get();
    m_application->cache = m_metacache.get();
}

void PackLogoCacheTest::cleanup()
{
    // Reverse order of init(): the application goes before the network and the cache it points to,
    // and the folder goes last.
    m_application.reset();
    m_metacache.reset();
    m_network.reset();
    m_server.reset();
    m_dir.reset();
}

void PackLogoCacheTest::rowsSharingALogoShareOneDownload()
{
    // The 100 ms delay keeps this logo on its way while rows 0 and 2 ask for it in all three
    // passes. Only the first pass insists on the placeholder.
    m_server->route("GET", QStringLiteral("/logos/shared.png"), png(Qt::red, 100));
    m_server->route("GET", QStringLiteral("/logos/own.png"), png(Qt::blue));
    auto packs = model({{QStringLiteral("shared.png"), logoUrl(QStringLiteral("shared.png"))},
                        {QStringLiteral("own.png"), logoUrl(QStringLiteral("own.png"))},
                        {QStringLiteral("shared.png"), logoUrl(QStringLiteral("shared.png"))}});
    QSignalSpy changed(packs.get(), &QAbstractItemModel::dataChanged);
    QSignalSpy loaded(packs->logos, &PackLogoCache::logoLoaded);

    // A view paints every row, and again while the logos are on their way.
    for (int pass = 0; pass < 3; ++pass)
        for (int row = 0; row < 3; ++row)
            QVERIFY(isPlaceholder(packs->index(row).data(Qt::DecorationRole), *packs->logos) || pass > 0);
    QVERIFY(packs->logos->isLoading(QStringLiteral("shared.png"), logoUrl(QStringLiteral("shared.png"))));
    // Two signals for three rows: the cache reports each logo once, not each row that shows it.
    QTRY_COMPARE_WITH_TIMEOUT(loaded.size(), 2, 20000);

    QCOMPARE(requestsFor(QStringLiteral("shared.png")), 1);
    QCOMPARE(requestsFor(QStringLiteral("own.png")), 1);
    QList<int> notified = decoratedRows(changed);
    // The two downloads may end in either order, so the rows are sorted first. The shared logo
    // announces rows 0 and 2, the other one row 1.
    std::sort(notified.begin(), notified.end());
    QCOMPARE(notified, (QList<int>{0, 1, 2}));
    for (int row = 0; row < 3; ++row) {
        const QIcon icon = packs->index(row).data(Qt::DecorationRole).value<QIcon>();
        QCOMPARE(icon.pixmap(8, 8).toImage().pixelColor(4, 4), row == 1 ? QColor(Qt::blue) : QColor(Qt::red));
    }
    QVERIFY(QFileInfo::exists(m_dir->filePath(QStringLiteral("cache/TestPacks/logos/shared.png"))));
    // Counted again because the loop above has just read the decorations of finished logos, which
    // must not ask the server anew.
    QCOMPARE(requestsFor(QStringLiteral("shared.png")), 1);
}

void PackLogoCacheTest::aFailedLogoIsNeverAskedAgain_data()
{
    QTest::addColumn<QString>("answer");
    QTest::newRow("not found") << "404";
    QTest::newRow("server error") << "500";
    QTest::newRow("connection dropped") << "dropped";
    QTest::newRow("an error page that is no picture") << "html";
}

void PackLogoCacheTest::aFailedLogoIsNeverAskedAgain()
{
    QFETCH(QString, answer);
    // The default is a successful answer whose body is no picture, so the status alone cannot
    // reveal the failure. The other rows drop this reply's connection or replace it with a bare
    // status.
    FakeReply reply = FakeReply::text("<html>busy</html>", 200, "text/html");
    if (answer == QLatin1String("dropped"))
        reply.delivery = FakeReply::Delivery::Dropped;
    else if (answer != QLatin1String("html"))
        reply = FakeReply::statusOnly(answer.toInt());
    m_server->route("GET", QStringLiteral("/logos/broken.png"), reply);
    const QUrl url = logoUrl(QStringLiteral("broken.png"));
    auto packs = model({{QStringLiteral("broken.png"), url}});
    QSignalSpy failed(packs->logos, &PackLogoCache::logoFailed);
    QSignalSpy changed(packs.get(), &QAbstractItemModel::dataChanged);
    int calls = 0;
    packs->logos->getLogo(QStringLiteral("broken.png"), url, [&calls](const QString &) { ++calls; });
    QVERIFY(packs->logos->isLoading(QStringLiteral("broken.png"), url));
    QTRY_COMPARE_WITH_TIMEOUT(failed.size(), 1, 30000);
    // The number of tries for one download is left open; it only serves as the mark that later
    // requests must not exceed.
    const int attempts = requestsFor(QStringLiteral("broken.png"));
    QVERIFY(attempts >= 1);

    QVERIFY(packs->logos->hasFailed(QStringLiteral("broken.png"), url));
    QVERIFY(isPlaceholder(packs->index(0).data(Qt::DecorationRole), *packs->logos));
    packs->logos->getLogo(QStringLiteral("broken.png"), url, [&calls](const QString &) { ++calls; });
    packs->logos->requestLogo(QStringLiteral("broken.png"), url);
    QVERIFY(!packs->logos->isLoading(QStringLiteral("broken.png"), url));
    // Lets queued work run, so that a late request or callback would show in the checks below. The
    // count of zero covers both the callback given before the failure and the one given after it.
    QCoreApplication::processEvents();
    QCOMPARE(requestsFor(QStringLiteral("broken.png")), attempts);
    QCOMPARE(calls, 0);
    QCOMPARE(decoratedRows(changed), QList<int>{});
}

void PackLogoCacheTest::addressesThatAreNotFetched_data()
{
    QTest::addColumn<QString>("key");
    QTest::addColumn<QString>("url");
    // Tells two refusals apart: with no key, no address or the no-logo key there is nothing to
    // fetch and nothing counts as failed, while an address of a kind that is refused is marked as
    // failed.
    QTest::addColumn<bool>("failed");
    QTest::newRow("empty address") << "pack.png" << "" << false;
    QTest::newRow("the platform's no-logo key") << "null" << "LOCAL/logos/null" << false;
    QTest::newRow("no key") << "" << "LOCAL/logos/x.png" << false;
    QTest::newRow("plain http to another host") << "pack.png" << "http://logos.invalid/pack.png" << true;
    QTest::newRow("a local file") << "pack.png" << "file:///etc/hostname" << true;
    QTest::newRow("another scheme") << "pack.png" << "ftp://logos.invalid/pack.png" << true;
}

void PackLogoCacheTest::addressesThatAreNotFetched()
{
    QFETCH(QString, key);
    QFETCH(QString, url);
    QFETCH(bool, failed);
    // The server would answer with a good picture, so a missing request comes from the cache and
    // not from a missing route.
    m_server->route("GET", QStringLiteral("/logos/*"), png());
    // The table is filled before init() has started the server, so its rows carry the word LOCAL
    // and the real address is put in here.
    const QUrl address(url.replace(QStringLiteral("LOCAL"), m_server->baseUrl()));
    auto packs = model({{key, address}});
    int calls = 0;
    QVERIFY(isPlaceholder(packs->index(0).data(Qt::DecorationRole), *packs->logos));
    packs->logos->getLogo(key, address, [&calls](const QString &) { ++calls; });
    QVERIFY(!packs->logos->isLoading(key, address));
    QCOMPARE(packs->logos->hasFailed(key, address), failed);
    QCoreApplication::processEvents();
    QCOMPARE(m_server->requestCount(), 0);
    QCOMPARE(calls, 0);
}

void PackLogoCacheTest::aLoadedLogoCallsBackAtOnce()
{
    m_server->route("GET", QStringLiteral("/logos/pack.png"), png());
    const QUrl url = logoUrl(QStringLiteral("pack.png"));
    auto packs = model({{QStringLiteral("pack.png"), url}});
    QSignalSpy loaded(packs->logos, &PackLogoCache::logoLoaded);
    packs->index(0).data(Qt::DecorationRole);
    QVERIFY(loaded.wait(20000));

    QStringList paths;
    // The comparison follows without the event loop running in between, so the callback must have
    // run inside getLogo().
    packs->logos->getLogo(QStringLiteral("pack.png"), url, [&paths](const QString &path) { paths << path; });
    QCOMPARE(paths, QStringList{m_dir->filePath(QStringLiteral("cache/TestPacks/logos/pack.png"))});
    QVERIFY(QFileInfo(paths.first()).isFile());
    QCOMPARE(requestsFor(QStringLiteral("pack.png")), 1);
}

void PackLogoCacheTest::aWaitingCallbackRunsOnlyForTheLatestSuggestion_data()
{
    QTest::addColumn<QString>("then");
    QTest::addColumn<bool>("called");
    QTest::newRow("nothing else happens") << "" << true;
    QTest::newRow("the page asks again for the same pack") << "same" << true;
    QTest::newRow("another pack is chosen") << "other" << false;
    QTest::newRow("the suggestion is withdrawn") << "drop" << false;
    QTest::newRow("the page is gone") << "receiver gone" << false;
}

void PackLogoCacheTest::aWaitingCallbackRunsOnlyForTheLatestSuggestion()
{
    QFETCH(QString, then);
    QFETCH(bool, called);
    m_server->route("GET", QStringLiteral("/logos/slow.png"), png(Qt::green, 150));
    // Ten times slower than the first logo: when that one arrives after about 150 ms, this one is
    // still on its way. In the "other" row the list is therefore empty because the first callback
    // was replaced, and the second is not yet due.
    m_server->route("GET", QStringLiteral("/logos/other.png"), png(Qt::blue, 1500));
    const QUrl slow = logoUrl(QStringLiteral("slow.png"));
    auto packs = model({{QStringLiteral("slow.png"), slow}});
    QSignalSpy loaded(packs->logos, &PackLogoCache::logoLoaded);
    auto page = std::make_unique<QObject>();
    QStringList paths;
    const auto record = [&paths](const QString &path) { paths << path; };
    packs->logos->getLogo(QStringLiteral("slow.png"), slow, record, page.get());
    if (then == QLatin1String("same"))
        packs->logos->getLogo(QStringLiteral("slow.png"), slow, record, page.get());
    else if (then == QLatin1String("other"))
        packs->logos->getLogo(QStringLiteral("other.png"), logoUrl(QStringLiteral("other.png")), record, page.get());
    else if (then == QLatin1String("drop"))
        packs->logos->dropWaitingCallback();
    else if (then == QLatin1String("receiver gone"))
        page.reset();
    QCOMPARE(paths, QStringList{});  // nothing before the file is whole

    QVERIFY(loaded.wait(20000));
    QCOMPARE(loaded.first().first().toString(), QStringLiteral("slow.png"));
    // One path is expected even in the "same" row, where getLogo() was called twice: the later
    // callback takes the place of the earlier one instead of joining it.
    QCOMPARE(paths, called ? QStringList{m_dir->filePath(QStringLiteral("cache/TestPacks/logos/slow.png"))} : QStringList{});
    if (!paths.isEmpty())
        QVERIFY(QImageReader(paths.first()).canRead());
    QCOMPARE(requestsFor(QStringLiteral("slow.png")), 1);
}

void PackLogoCacheTest::aModelWithoutKeptCallbacksNeverCallsBackLater()
{
    m_server->route("GET", QStringLiteral("/logos/pack.png"), png(Qt::green, 100));
    const QUrl url = logoUrl(QStringLiteral("pack.png"));
    auto packs = model({{QStringLiteral("pack.png"), url}}, false);
    QSignalSpy loaded(packs->logos, &PackLogoCache::logoLoaded);
    int calls = 0;
    packs->logos->getLogo(QStringLiteral("pack.png"), url, [&calls](const QString &) { ++calls; });
    QVERIFY(loaded.wait(20000));
    QCoreApplication::processEvents();
    QCOMPARE(calls, 0);
    // With the logo already loaded nothing has to be kept, so the callback runs at once even in
    // this mode.
    packs->logos->getLogo(QStringLiteral("pack.png"), url, [&calls](const QString &) { ++calls; });
    QCOMPARE(calls, 1);
}

void PackLogoCacheTest::aLogoWithAnUnsafeNameIsStoredUnderItsAddressDigest()
{
    m_server->route("GET", QStringLiteral("/logos/evil"), png());
    const QUrl url = logoUrl(QStringLiteral("evil"));
    // Used as it stands, this key would climb from the logos folder to cache/outside.png, or from
    // the base folder to outside.png beside the cache. Both places are checked below.
    const QString key = QStringLiteral("../../outside.png");
    auto packs = model({{key, url}});
    QSignalSpy loaded(packs->logos, &PackLogoCache::logoLoaded);
    QStringList paths;
    packs->logos->getLogo(key, url, [&paths](const QString &path) { paths << path; });
    QVERIFY(loaded.wait(20000));
    // The expected name is worked out here independently: the SHA-1 of the fully encoded address
    // in hex, followed by the suffix.
    const QString digest = QString::fromLatin1(
        QCryptographicHash::hash(url.toString(QUrl::FullyEncoded).toUtf8(), QCryptographicHash::Sha1).toHex());
    QCOMPARE(paths, QStringList{m_dir->filePath(QStringLiteral("cache/TestPacks/logos/") + digest + QStringLiteral(".png"))});
    QVERIFY(!QFileInfo::exists(m_dir->filePath(QStringLiteral("outside.png"))));
    QVERIFY(!QFileInfo::exists(m_dir->filePath(QStringLiteral("cache/outside.png"))));
    QVERIFY(!isPlaceholder(packs->index(0).data(Qt::DecorationRole), *packs->logos));
}

void PackLogoCacheTest::fileKeys_data()
{
    QTest::addColumn<QString>("key");
    QTest::addColumn<QString>("expected");  // "HASH" stands for the address digest
    QTest::newRow("plain") << "mypack.png" << "mypack.png";
    QTest::newRow("every safe sign") << "My_Pack-1.2.jpg" << "My_Pack-1.2.jpg";
    QTest::newRow("no suffix") << "logo" << "logo";
    QTest::newRow("a blank") << "my pack.png" << "HASH.png";
    QTest::newRow("a slash") << "a/b.png" << "HASH.png";
    QTest::newRow("a backslash") << "a\\b.png" << "HASH.png";
    QTest::newRow("up a folder") << "../b.png" << "HASH.png";
    QTest::newRow("a dot alone") << "." << "HASH.png";
    QTest::newRow("two dots alone") << ".." << "HASH.png";
    QTest::newRow("a suffix without a stem") << ".png" << "HASH.png";
    QTest::newRow("a drive letter") << "C:x.png" << "HASH.png";
    QTest::newRow("a letter outside ASCII") << "pàck.jpeg" << "HASH.jpeg";
    // Only picture suffixes are carried over to a hashed name; here the result falls back to .png.
    QTest::newRow("a suffix that is no picture") << "x y.exe" << "HASH.png";
    QTest::newRow("upper-case suffix") << "x y.PNG" << "HASH.png";
    // The length is given because the text would otherwise end at the nul. The seven bytes are a,
    // nul, b and the four of the suffix.
    QTest::newRow("a nul") << QString::fromUtf8("a\0b.png", 7) << "HASH.png";
    // The limit counts the suffix: 124 letters and ".png" make 128 characters and are kept, while
    // one letter more makes 129 and is hashed.
    QTest::newRow("at the length limit") << QString(124, u'a') + ".png" << QString(124, u'a') + ".png";
    QTest::newRow("beyond the length limit") << QString(125, u'a') + ".png" << "HASH.png";
}

void PackLogoCacheTest::fileKeys()
{
    QFETCH(QString, key);
    QFETCH(QString, expected);
    const QUrl url(QStringLiteral("https://logos.example/x?id=1"));
    const QString digest = QString::fromLatin1(
        QCryptographicHash::hash(url.toString(QUrl::FullyEncoded).toUtf8(), QCryptographicHash::Sha1).toHex());
    // replace() changes the string it is called on, so it works on a copy; the untouched text is
    // still needed to see whether a hash was expected.
    QCOMPARE(PackLogoCache::fileKey(key, url), QString(expected).replace(QStringLiteral("HASH"), digest));
    // Another address gives another name to an unsafe key only.
    const bool hashed = expected.startsWith(QLatin1String("HASH"));
    // For "mypack.png" both addresses give the same name, so two different logos with one safe key
    // share a file name. For "my pack.png" the digests differ and so do the names.
    QCOMPARE(PackLogoCache::fileKey(key, QUrl(QStringLiteral("https://logos.example/y"))) != PackLogoCache::fileKey(key, url), hashed);
}

// Icons and pixmaps need a GUI application object, which this macro creates. The moc file is
// included below because the Q_OBJECT class is declared in this source file and not in a header.
QTEST_MAIN(PackLogoCacheTest)
#include "tst_PackLogoCache.moc"
