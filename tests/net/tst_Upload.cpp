/*
 * Checks uploads and the headers that ApiHeaderProxy adds for the mod services. Upload tests send
 * real requests to a fake service on this computer and read back what it recorded, while the
 * per-host tests call headers() directly and need no network. The last test joins both ways: it
 * points the Modrinth address at the fake service through the environment and runs ApiDownload and
 * ApiUpload against it.
 */
#include <QNetworkAccessManager>
#include <QTest>

#include <QJsonDocument>
#include <QJsonObject>
#include <QNetworkRequest>

#include "NetTestSupport.h"
#include "core/Config.h"
#include "net/ApiDownload.h"
#include "net/ApiHeaderProxy.h"
#include "net/ApiUpload.h"
#include "net/RawHeaderProxy.h"
#include "net/Upload.h"
#include "support/FakeWebService.h"

using Net::Upload;

namespace {

// Needs a full address with a scheme, as the API values of BuildConfig are; the CDN values are
// bare host names and are used without it.
QString hostOf(const QString &url)
{
    return QUrl(url).host();
}

}  // namespace

// Posting data, and the service headers of API requests: which key, token or download metadata
// goes to which host, and never in the clear.
class UploadTest : public QObject {
    Q_OBJECT

private:
    QNetworkAccessManager m_network;
    std::unique_ptr<FakeWebService> m_service;

private slots:
    void init()
    {
        // A new service for each test and data row, so routes and recorded requests of an earlier
        // one cannot affect the counts.
        m_service = std::make_unique<FakeWebService>();
        QVERIFY(m_service->start());
    }

    void cleanup()
    {
        // The variable must go before the reload, which would otherwise read it again and leave
        // the next test pointed at a service that has ended.
        qunsetenv("TORVELLAHOLD_MODRINTH_API_URL");
        Config::reloadOverrides();
        m_service.reset();
    }

    void postsWithTheRightContentType_data()
    {
        QTest::addColumn<QByteArray>("proxyType");
        QTest::addColumn<QByteArray>("sentType");
        // An empty proxyType means that the test adds no header proxy, so the type sent is the
        // default of Upload.
        QTest::newRow("json by default") << QByteArray() << QByteArray("application/json");
        QTest::newRow("proxy decides") << QByteArray("application/x-www-form-urlencoded") << QByteArray("application/x-www-form-urlencoded");
    }

    void postsWithTheRightContentType()
    {
        QFETCH(QByteArray, proxyType);
        QFETCH(QByteArray, sentType);
        // Answers 201 instead of 200, so the test also shows that an upload counts this status as
        // success.
        m_service->route("POST", "/api", FakeReply::json(QByteArray("{\"ok\":true}"), 201));
        auto [upload, output] = Upload::makeByteArray(m_service->url("/api"), "{\"name\":\"x\"}");
        upload->setNetwork(&m_network);
        if (!proxyType.isEmpty())
            upload->addHeaderProxy(new Net::RawHeaderProxy({ { "Content-Type", proxyType } }));

        QVERIFY(runToEnd(upload.get()));
        QVERIFY(upload->wasSuccessful());
        QCOMPARE(*output, QByteArray("{\"ok\":true}"));
        // value(0) gives an empty record when nothing arrived, so the comparisons fail instead of
        // reading past the end.
        const RecordedRequest sent = m_service->requests("POST", "/api").value(0);
        QCOMPARE(sent.body, QByteArray("{\"name\":\"x\"}"));
        QCOMPARE(sent.header("Content-Type"), sentType);
    }

    void attachesServiceHeadersPerHost_data()
    {
        QTest::addColumn<QString>("url");
        QTest::addColumn<QString>("flameKey");
        QTest::addColumn<QString>("modrinthToken");
        QTest::addColumn<QString>("reason");
        QTest::addColumn<QStringList>("expected");  // "name=value"
        const QString cf = "https://" + hostOf(BuildConfig.curseForgeApiUrl) + "/v1/mods/1";
        const QString mr = "https://" + hostOf(BuildConfig.modrinthApiUrl) + "/v2/project/x";
        const QString cdn = "https://" + BuildConfig.modrinthCdnHost + "/data/x.jar";
        QTest::newRow("curseforge with key") << cf << "cf-key" << "" << "" << QStringList{ "x-api-key=cf-key" };
        // A Modrinth token is set here, and it must not go to CurseForge in place of the missing
        // key.
        QTest::newRow("curseforge without key") << cf << "" << "mr-token" << "" << QStringList{};
        QTest::newRow("curseforge cdn") << "https://" + BuildConfig.curseForgeCdnHost + "/files/1/2/x.jar" << "cf-key" << "" << "" << QStringList{ "x-api-key=cf-key" };
        QTest::newRow("curseforge over http") << "http://" + hostOf(BuildConfig.curseForgeApiUrl) + "/v1" << "cf-key" << "" << "" << QStringList{};
        QTest::newRow("modrinth with token") << mr << "cf-key" << "mr-token" << "" << QStringList{ "Authorization=mr-token" };
        QTest::newRow("modrinth staging") << "https://" + hostOf(BuildConfig.modrinthStagingApiUrl) + "/v2/x" << "" << "mr-token" << "" << QStringList{ "Authorization=mr-token" };
        QTest::newRow("modrinth without token") << mr << "" << "" << "" << QStringList{};
        QTest::newRow("modrinth over http") << "http://" + hostOf(BuildConfig.modrinthApiUrl) + "/v2" << "" << "mr-token" << "" << QStringList{};
        // The host has to match exactly; a name that merely ends in the service's host gets
        // nothing.
        QTest::newRow("sub-domain") << "https://evil." + hostOf(BuildConfig.modrinthApiUrl) + "/v2" << "cf-key" << "mr-token" << "" << QStringList{};
        QTest::newRow("other host") << "https://files.example.invalid/x" << "cf-key" << "mr-token" << "dependency" << QStringList{};
        // The CDN gets the metadata but not the token, and the empty game version and loader are
        // left out of the JSON.
        QTest::newRow("cdn with reason only") << cdn << "" << "mr-token" << "dependency" << QStringList{ "modrinth-download-meta={\"reason\":\"dependency\"}" };
        QTest::newRow("cdn without reason") << cdn << "" << "mr-token" << "" << QStringList{};
    }

    void attachesServiceHeadersPerHost()
    {
        QFETCH(QString, url);
        QFETCH(QString, flameKey);
        QFETCH(QString, modrinthToken);
        QFETCH(QString, reason);
        QFETCH(QStringList, expected);
        TestApplication app;
        // The application object is not passed to the proxy, yet its key and token decide the
        // result, so they are set before headers() is called.
        app.flameKey = flameKey;
        // Hands an empty token over as a null QString, where the data row holds an empty one that
        // is not null.
        app.modrinthToken = modrinthToken.isEmpty() ? QString() : modrinthToken;
        const Net::ApiHeaderProxy proxy(Net::ModrinthDownloadMeta{ reason, QString(), QString() });
        QStringList sent;
        for (const auto &pair : proxy.headers(QNetworkRequest(QUrl(url))))
            sent << QString::fromUtf8(pair.headerName + "=" + pair.headerValue);
        // Compares the whole list, so a header too many fails as well as a missing one.
        QCOMPARE(sent, expected);
    }

    void describesModrinthDownloads()
    {
        TestApplication app;
        const Net::ApiHeaderProxy proxy(Net::ModrinthDownloadMeta{ "update", "1.20.1", "fabric" });
        const auto headers = proxy.headers(QNetworkRequest(QUrl("https://" + BuildConfig.modrinthCdnHost + "/x.jar")));
        // Checked first because first() below needs a list that is not empty.
        QCOMPARE(headers.size(), 1);
        // Parsed before comparing, so the order of the keys and the spacing in the header do not
        // matter.
        const QJsonObject meta = QJsonDocument::fromJson(headers.first().headerValue).object();
        // The extra parentheses keep the commas inside the braces from being read as further macro
        // arguments.
        QCOMPARE(meta, (QJsonObject{ { "reason", "update" }, { "game_version", "1.20.1" }, { "loader", "fabric" } }));
    }

    void sendsTheTokenToALocalService()
    {
        // The service's port is chosen at run time, so the override is set here and takes effect
        // with the reload. Its address is plain http, where the token is allowed because the host
        // is this computer.
        qputenv("TORVELLAHOLD_MODRINTH_API_URL", (m_service->baseUrl() + "/v2").toUtf8());
        Config::reloadOverrides();
        TestApplication app;
        app.modrinthToken = "mr-token";
        m_service->route("GET", "/v2/search", FakeReply::json(QByteArray("{}")));
        m_service->route("POST", "/v2/version_files", FakeReply::json(QByteArray("{}")));

        auto download = Net::ApiDownload::makeByteArray(m_service->url("/v2/search")).first;
        download->setNetwork(&m_network);
        QVERIFY(runToEnd(download.get()));
        auto upload = Net::ApiUpload::makeByteArray(m_service->url("/v2/version_files"), "{}").first;
        upload->setNetwork(&m_network);
        QVERIFY(runToEnd(upload.get()));

        // Both requests must have arrived; with none recorded the loop below would check nothing
        // and pass.
        QCOMPARE(m_service->requests().size(), 2);
        for (const auto &request : m_service->requests())
            QCOMPARE(request.header("Authorization"), QByteArray("mr-token"));
    }
};

QTEST_GUILESS_MAIN(UploadTest)
#include "tst_Upload.moc"
