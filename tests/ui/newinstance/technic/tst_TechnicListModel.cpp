/*
 * Checks how the Technic search turns a term into an address and how its list model turns replies
 * into rows. Two data-driven tests call the static searchAddress and compare the encoded address
 * and the mode it reports. The other two run a model against a fake web service and look at its
 * rows, its roles and the requests the service recorded. The application, server and fixture are
 * rebuilt around each data row, so request counts start from zero. A reply has to be routed before
 * the term that asks for it is given to the model.
 */
#include <QAbstractItemModelTester>
#include <QIcon>
#include <QNetworkAccessManager>
#include <QScopeGuard>
#include <QSignalSpy>
#include <QStandardItemModel>
#include <QStandardPaths>
#include <QTest>
#include <QUrlQuery>

#include "TechnicFixture.h"
#include "core/Config.h"
#include "core/GlobalSettingKeys.h"
#include "net/NetJob.h"
#include "net/NetTestSupport.h"
#include "ui/newinstance/technic/TechnicListModel.h"
#include "ui/widgets/ProjectItemDelegate.h"

using Mode = Technic::ListModel::SearchMode;

// The Technic searches: the address each term asks for, the replies read into rows, and a term
// typed while a search runs.
class TechnicListModelTest : public QObject {
    Q_OBJECT

    std::unique_ptr<TestApplication> m_app;
    // Owned here while the application is given its address in init, so it has to outlive the
    // models that send requests through it. The tests keep their models in locals, which are gone
    // before cleanup runs.
    std::unique_ptr<QNetworkAccessManager> m_network;
    std::unique_ptr<FakeWebService> m_server;
    std::unique_ptr<TechnicFixture> m_technic;

    // Joins the display texts from top to bottom, so that one comparison covers the number of
    // rows, their order and their text.
    static QStringList names(const QAbstractItemModel &model)
    {
        QStringList out;
        for (int row = 0; row < model.rowCount(); ++row)
            out << model.index(row, 0).data().toString();
        return out;
    }

    // Relies on searchWithTerm starting its job before it returns: with a later start the wait
    // would pass at once on the old rows. A job that failed ends the wait as well, so callers
    // check the rows themselves. On a timeout the macro leaves this helper, not the calling test.
    static void search(Technic::ListModel &model, const QString &term)
    {
        model.searchWithTerm(term);
        QTRY_VERIFY_WITH_TIMEOUT(!model.runningSearchJob(), 10000);
    }

private slots:
    // Sends QStandardPaths to test locations, away from the settings and data of the user who runs
    // the tests.
    void initTestCase() { QStandardPaths::setTestModeEnabled(true); }

    void init()
    {
        m_app = std::make_unique<TestApplication>();
        // The client id is read when a search address is built, so the key is registered before a
        // model exists. It holds no id until readsTheReplies sets one.
        m_app->settings()->registerSetting(GlobalSettingKeys::TechnicClientID);
        m_network = std::make_unique<QNetworkAccessManager>();
        m_app->networkManager = m_network.get();
        m_server = std::make_unique<FakeWebService>();
        // A failure here leaves init with m_technic still null. Resetting a null pointer in
        // cleanup does nothing, so that path needs no extra check.
        QVERIFY(m_server->start());
        m_technic = std::make_unique<TechnicFixture>(*m_server);
    }

    void cleanup()
    {
        // Taken down in the reverse of the order in init, because the fixture was built on the
        // server.
        m_technic.reset();
        m_server.reset();
        m_network.reset();
        m_app.reset();
    }

    void addressOfATerm_data()
    {
        QTest::addColumn<QString>("term");
        QTest::addColumn<QString>("address");
        QTest::addColumn<int>("mode");
        const int list = int(Mode::ListQuery);
        const int single = int(Mode::SinglePack);
        // The fake stands where the platform's host would be; "<host>" is its authority.
        QTest::newRow("empty: trending") << "" << "http://<host>/technic/trending?build=ostrevo" << list;
        QTest::newRow("#slug: one pack") << "#samplepack" << "http://<host>/modpack/samplepack?build=ostrevo" << single;
        // The slashes become %2F and the question mark %3F, so the text after "#" can neither
        // climb to a parent path nor begin the query.
        QTest::newRow("#slug is one path segment") << "#a/../b?c" << "http://<host>/modpack/a%2F..%2Fb%3Fc?build=ostrevo" << single;
        // The expected scheme differs from the fake's own http. That works because this test
        // builds the address and does not request it.
        QTest::newRow("a pasted address in the clear is asked over TLS")
            << "http://<host>/modpack/samplepack" << "https://<host>/modpack/samplepack?build=ostrevo" << single;
        QTest::newRow("a pasted https address stays")
            << "https://<host>/modpack/samplepack" << "https://<host>/modpack/samplepack?build=ostrevo" << single;
        // With the scheme in capitals the text is not taken for a pasted address. It becomes an
        // ordinary search text, its colons and slashes escaped.
        QTest::newRow("the prefix is case-sensitive")
            << "HTTP://<host>/modpack/x" << "http://<host>/technic/search?build=ostrevo&q=HTTP%3A%2F%2F<qhost>%2Fmodpack%2Fx" << list;
        // Left as it is, "&" would end the value of q and "stone=1" would become a parameter of
        // its own.
        QTest::newRow("text with blanks and separators")
            << "sky & stone=1" << "http://<host>/technic/search?build=ostrevo&q=sky%20%26%20stone%3D1" << list;
    }
    void addressOfATerm()
    {
        QFETCH(QString, term);
        QFETCH(QString, address);
        QFETCH(int, mode);
        const QString host = m_server->url().authority();
        // Starts as the list mode, so a row that expects SinglePack passes only if searchAddress
        // wrote to it.
        Mode given = Mode::ListQuery;
        const QUrl url = Technic::ListModel::searchAddress(QString(term).replace("<host>", host), &given);
        QCOMPARE(url.toString(QUrl::FullyEncoded),
                 QString(address).replace("<qhost>", QString(host).replace(":", "%3A")).replace("<host>", host));
        QCOMPARE(int(given), mode);
    }

    // A base on the platform's own host, at another port or path, leaves the pack addresses
    // where the platform has them.
    void packAddressesStayOnThePlatformsHost_data()
    {
        QTest::addColumn<QString>("base");
        QTest::addColumn<QString>("term");
        QTest::addColumn<QString>("address");
        QTest::addColumn<int>("mode");
        const int single = int(Mode::SinglePack);
        // The base carries a port and a path of its own. The list row below keeps both, while the
        // pack rows show neither :8443 nor /v2/.
        const QString port = QStringLiteral("https://api.technicpack.net:8443/v2/");
        QTest::newRow("pasted, base at another port") << port << "https://api.technicpack.net/modpack/tekkit"
                                                      << "https://api.technicpack.net/modpack/tekkit?build=%1" << single;
        QTest::newRow("#slug, base at another port") << port << "#tekkit" << "https://api.technicpack.net/modpack/tekkit?build=%1" << single;
        QTest::newRow("#slug, the platform's base") << "https://api.technicpack.net/" << "#tekkit"
                                                    << "https://api.technicpack.net/modpack/tekkit?build=%1" << single;
        QTest::newRow("a list still follows the base") << port << "tekkit" << "https://api.technicpack.net:8443/v2/search?build=%1&q=tekkit"
                                                       << int(Mode::ListQuery);
    }
    void packAddressesStayOnThePlatformsHost()
    {
        QFETCH(QString, base);
        QFETCH(QString, term);
        QFETCH(QString, address);
        QFETCH(int, mode);
        // Holds the value in place before this test changes it, for the guard below to put back.
        const QByteArray fake = qgetenv("TORVELLAHOLD_TECHNIC_API_BASE_URL");
        qputenv("TORVELLAHOLD_TECHNIC_API_BASE_URL", base.toUtf8());
        // The changed variable takes effect through this reload, which is why the guard reloads
        // too after restoring it.
        Config::reloadOverrides();
        // A guard rather than closing lines, because a failed comparison returns from the function
        // early. The old value is captured by copy.
        const auto restore = qScopeGuard([fake] {
            qputenv("TORVELLAHOLD_TECHNIC_API_BASE_URL", fake);
            Config::reloadOverrides();
        });
        Mode given = Mode::ListQuery;
        const QUrl url = Technic::ListModel::searchAddress(term, &given);
        QCOMPARE(url.toString(QUrl::FullyEncoded), address.arg(BuildConfig.technicBuildName));
        QCOMPARE(int(given), mode);
    }

    // One model goes through a trending list, a repeated term, a text search and two single packs
    // in turn. The order matters, since later checks rest on the rows that an earlier reply left.
    void readsTheReplies()
    {
        Technic::ListModel model;
        // Watches the model through its resets and row changes, and reports broken indexes or
        // signals as test failures.
        QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::QtTest);
        // Four entries are served and three rows are expected: the one with the slug "vanilla" is
        // left out.
        m_technic->serveTrending({TechnicFixture::entry("Sample Pack", "samplepack", "https://cdn.example.invalid/a/icon.png"),
                                  TechnicFixture::entry("Vanilla", "vanilla"),
                                  TechnicFixture::entry("No Icon", "noicon", QJsonValue::Null),
                                  TechnicFixture::entry("Dotless", "dotless", "https://cdn.example.invalid/icon")});
        // The field's empty text, which is no null term.
        search(model, QStringLiteral(""));
        QCOMPARE(names(model), QStringList({"Sample Pack", "No Icon", "Dotless"}));
        QCOMPARE(m_server->requests("GET", "/technic/trending").size(), qsizetype(1));
        QVERIFY(m_server->requests("GET", "/technic/trending").first().query.queryItemValue("cid").isEmpty());

        // Reads the row at the time of the call, so it serves the later replies too.
        const auto pack = [&](int row) { return model.index(row, 0).data(Qt::UserRole).value<Technic::Modpack>(); };
        // The logo's name is the slug plus the extension of the icon's file: "samplepack" and
        // ".png" from a/icon.png.
        QCOMPARE(pack(0).logoName, QStringLiteral("samplepack.png"));
        QCOMPARE(pack(0).logoUrl, QStringLiteral("https://cdn.example.invalid/a/icon.png"));
        QVERIFY(!pack(0).broken);
        // A JSON null for the icon is kept as the text "null" in both fields, not as an empty
        // string.
        QCOMPARE(pack(1).logoName, QStringLiteral("null"));
        QCOMPARE(pack(1).logoUrl, QStringLiteral("null"));
        // The file "icon" has no extension, so nothing follows the dot. The dots in the host's
        // name do not count.
        QCOMPARE(pack(2).logoName, QStringLiteral("dotless."));
        const QModelIndex first = model.index(0, 0);
        QCOMPARE(first.data(ProjectItemDelegate::TitleRole).toString(), QStringLiteral("Sample Pack"));
        QCOMPARE(first.data(ProjectItemDelegate::DescriptionRole).toString(), QString());
        QCOMPARE(first.data(Qt::ToolTipRole).toString(), QString());
        QCOMPARE(first.data(ProjectItemDelegate::InstalledRole), QVariant(false));
        QCOMPARE(first.data(Qt::SizeHintRole).toSize(), QSize(0, 58));
        // Asks for the type of the value and not for the logo, which need not have arrived.
        QVERIFY(first.data(Qt::DecorationRole).canConvert<QIcon>());
        // Row 7 of a foreign model lies beyond the three rows here. The answer is the same text
        // for known roles and for the unknown role 1000.
        QStandardItemModel other(8, 1);
        for (int role : {int(Qt::DisplayRole), int(Qt::DecorationRole), int(Qt::UserRole), 1000})
            QCOMPARE(model.data(other.index(7, 0), role).toString(), QStringLiteral("INVALID INDEX 7"));

        // The same term again asks nothing and keeps the rows.
        model.searchWithTerm(QString(""));
        // Checked without running the event loop, so a job started by the repeated term would
        // still be seen here.
        QVERIFY(!model.runningSearchJob());
        QCOMPARE(model.rowCount(), 3);

        // A text search with the client id; one entry without a name spoils the whole reply.
        m_app->settings()->set(GlobalSettingKeys::TechnicClientID, QStringLiteral("client 1"));
        QJsonObject broken = TechnicFixture::entry("x", "y");
        broken.remove("name");
        // The sound entry comes first, yet no row is expected: entries read before the broken one
        // are not kept.
        m_technic->serveSearch({TechnicFixture::entry("Fine", "fine"), broken});
        search(model, QStringLiteral("fine pack"));
        QCOMPARE(model.rowCount(), 0);
        const RecordedRequest request = m_server->requests("GET", "/technic/search").first();
        // Both values contain a space, which travels escaped, so they are compared in decoded
        // form.
        QCOMPARE(request.query.queryItemValue("q", QUrl::FullyDecoded), QStringLiteral("fine pack"));
        QCOMPARE(request.query.queryItemValue("cid", QUrl::FullyDecoded), QStringLiteral("client 1"));
        QCOMPARE(request.query.queryItemValue("build"), QStringLiteral("ostrevo"));

        // One pack by its slug, with and without an error.
        m_server->route("GET", "/modpack/samplepack",
                        FakeReply::json(QJsonDocument(QJsonObject{{"displayName", "Sample Pack"}, {"name", "samplepack"},
                                                                  {"icon", QJsonObject{{"url", "https://cdn.example.invalid/s.jpg"}}}})));
        search(model, QStringLiteral("#samplepack"));
        QCOMPARE(names(model), QStringList{"Sample Pack"});
        QCOMPARE(pack(0).logoName, QStringLiteral("samplepack.jpg"));
        // The error arrives in a reply that itself succeeds. It has to end as an empty list in the
        // Finished state, with the previous pack's row gone.
        m_server->route("GET", "/modpack/gone", FakeReply::json(QByteArray(R"({"error": "Modpack does not exist"})")));
        search(model, QStringLiteral("#gone"));
        QCOMPARE(model.rowCount(), 0);
        QCOMPARE(model.searchState(), Technic::ListModel::SearchState::Finished);
    }

    void aTermTypedWhileSearchingRestarts()
    {
        Technic::ListModel model;
        QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::QtTest);
        m_technic->serveTrending({TechnicFixture::entry("Old", "old")});
        search(model, QStringLiteral(""));
        QCOMPARE(names(model), QStringList{"Old"});

        FakeReply slow = FakeReply::json(QJsonDocument(QJsonObject{{"modpacks", QJsonArray{TechnicFixture::entry("Slow", "slow")}}}));
        slow.delivery = FakeReply::Delivery::Silent;
        // The handler holds "slow" by reference, so it may be called only while this function is
        // running.
        m_server->route("GET", "/technic/search", [&](const RecordedRequest &request) {
            if (request.query.queryItemValue("q") == "first")
                return slow;
            return FakeReply::json(QJsonDocument(QJsonObject{{"modpacks", QJsonArray{TechnicFixture::entry("Second", "second")}}}));
        });
        model.searchWithTerm(QStringLiteral("first"));
        // Waits until the server has seen the first request. Otherwise the second term could come
        // before the first was sent, and no running search would be interrupted.
        QTRY_COMPARE_WITH_TIMEOUT(m_server->requests("GET", "/technic/search").size(), qsizetype(1), 10000);
        model.searchWithTerm(QStringLiteral("second"));
        // The exact list shows that the old row is gone and that the unanswered first search added
        // nothing.
        QTRY_COMPARE_WITH_TIMEOUT(names(model), QStringList{"Second"}, 10000);
        QTRY_VERIFY_WITH_TIMEOUT(!model.runningSearchJob(), 10000);
        QCOMPARE(model.searchState(), Technic::ListModel::SearchState::Finished);
    }
};

// Builds a QApplication, as widgets are in use. The moc file is included below because the
// Q_OBJECT class is declared in a source file.
QTEST_MAIN(TechnicListModelTest)
#include "tst_TechnicListModel.moc"
