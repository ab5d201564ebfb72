/*
 * Runs single uploads and album creations to their end and checks both sides: the fields written
 * to the ScreenShot or the album Result, and the raw request that the local server recorded.
 * init() starts that server and puts its address into the configuration, so it has to run before a
 * request is made. A test then registers a reply with route(), builds the request with make(),
 * hands it the network manager through prepare() and drives it with runToEnd(). cleanup() takes
 * the address out again before the server goes away.
 */
#include <QFile>
#include <QNetworkAccessManager>
#include <QTemporaryDir>
#include <QTest>

#include "NetTestSupport.h"
#include "core/Config.h"
#include "net/ImgurAlbumCreation.h"
#include "net/ImgurUpload.h"
#include "support/FakeWebService.h"

// Screenshot uploads and albums at the image host, against a local fake of its API.
class ImgurUploadTest : public QObject {
    Q_OBJECT

private:
    QNetworkAccessManager m_network;
    std::unique_ptr<FakeWebService> m_service;
    std::unique_ptr<QTemporaryDir> m_dir;

    // Writes a real file into the test's own folder, because the upload sends the bytes found on
    // disk. A failed open is not reported here; the returned ScreenShot would then name a file
    // that does not exist. In the default content the P ends the hex escape, so the first byte is
    // 0x89; a hex digit in its place would be read as part of the escape.
    ScreenShot::Ptr screenshot(const QString &name, const QByteArray &png = "\x89PNG fake image")
    {
        const QString path = m_dir->filePath(name);
        QFile file(path);
        if (file.open(QIODevice::WriteOnly))
            file.write(png);
        return std::make_shared<ScreenShot>(QFileInfo(path));
    }

    template <typename Request>
    void prepare(const Request &request)
    {
        request->setNetwork(&m_network);
    }

private slots:
    void init()
    {
        m_service = std::make_unique<FakeWebService>();
        QVERIFY(m_service->start());
        m_dir = std::make_unique<QTemporaryDir>();
        // The address comes from the server just started, and the variable has to be set before
        // reloadOverrides() is called. The "/3/" prefix must match the paths the tests route, such
        // as /3/image.
        qputenv("TORVELLAHOLD_IMAGE_UPLOAD_BASE_URL", (m_service->baseUrl() + "/3/").toUtf8());
        Config::reloadOverrides();
    }

    void cleanup()
    {
        // Unset first and reload second, or the configuration would go on naming a server that is
        // about to be destroyed.
        qunsetenv("TORVELLAHOLD_IMAGE_UPLOAD_BASE_URL");
        Config::reloadOverrides();
        m_dir.reset();
        m_service.reset();
    }

    void uploadsAScreenshot()
    {
        m_service->route("POST", "/3/image",
                         FakeReply::json(QByteArray("{\"success\":true,\"data\":{\"id\":\"abc\",\"link\":\"https://i.example.invalid/abc.png\",\"deletehash\":\"del1\"}}")));
        auto shot = screenshot("2026-12-16_20.01.02.png");
        auto upload = ImgurUpload::make(shot);
        prepare(upload);
        // A true result here means only that the request came to an end; the tests of failing
        // uploads expect it as well. Success is checked separately.
        QVERIFY(runToEnd(upload.get()));
        QVERIFY2(upload->wasSuccessful(), qPrintable(upload->failReason()));
        QCOMPARE(shot->m_imgurId, QStringLiteral("abc"));
        QCOMPARE(shot->m_url, QStringLiteral("https://i.example.invalid/abc.png"));
        QCOMPARE(shot->m_imgurDeleteHash, QStringLiteral("del1"));

        // value(0) gives an empty record when nothing arrived, so the comparisons below fail
        // instead of reading past the end of the list.
        const RecordedRequest sent = m_service->requests("POST", "/3/image").value(0);
        QCOMPARE(sent.header("Authorization"), ("Client-ID " + BuildConfig.imageUploadClientId).toUtf8());
        QCOMPARE(sent.header("Accept"), QByteArray("application/json"));
        QVERIFY(sent.body.contains("form-data; name=\"image\"; filename=\"2026-12-16_20.01.02.png\""));
        QVERIFY2(!sent.body.contains(m_dir->path().toUtf8()), "the folder of the file reached the host");
        QVERIFY(sent.body.contains("\x89PNG fake image"));
        // The title is the file name up to its first dot: 2026-12-16_20.01.02.png becomes
        // 2026-12-16_20.
        QVERIFY(sent.body.contains("form-data; name=\"title\"\r\n\r\n2026-12-16_20\r\n"));
        QVERIFY(sent.body.contains("form-data; name=\"type\"\r\n\r\nfile\r\n"));
    }

    // The verdict depends on a JSON boolean true. The text "true" is refused, and so is a false
    // that comes with a filled data object. The reason in the first row is a filler, since it is
    // compared for failures alone.
    void judgesTheAnswerByItsSuccessMember_data()
    {
        QTest::addColumn<QByteArray>("reply");
        QTest::addColumn<bool>("succeeds");
        QTest::addColumn<QString>("reason");
        QTest::newRow("success without data") << QByteArray("{\"success\":true}") << true << "";
        QTest::newRow("refused") << QByteArray("{\"success\":false,\"data\":{\"id\":\"x\"}}") << false << "Screenshot was not uploaded successfully";
        QTest::newRow("success as text") << QByteArray("{\"success\":\"true\"}") << false << "Screenshot was not uploaded successfully";
        QTest::newRow("not json") << QByteArray("<html>") << false << "Invalid json reply";
    }

    void judgesTheAnswerByItsSuccessMember()
    {
        QFETCH(QByteArray, reply);
        QFETCH(bool, succeeds);
        QFETCH(QString, reason);
        m_service->route("POST", "/3/image", FakeReply::json(reply));
        auto shot = screenshot("a.png");
        // A value set beforehand shows whether the upload wrote to the ScreenShot. A success
        // without data overwrites it with an empty string, while a refused or unreadable reply
        // leaves "kept" in place.
        shot->m_url = "kept";
        auto upload = ImgurUpload::make(shot);
        prepare(upload);
        QVERIFY(runToEnd(upload.get()));
        QCOMPARE(upload->wasSuccessful(), succeeds);
        QCOMPARE(shot->m_url, succeeds ? QString() : QStringLiteral("kept"));
        if (!succeeds)
            QCOMPARE(upload->failReason(), reason);
    }

    void failsBeforeSendingWhenTheFileIsGone()
    {
        auto shot = screenshot("gone.png");
        // The file goes away after the ScreenShot was built, so m_file still holds the path that
        // the failure message has to contain.
        QVERIFY(QFile::remove(shot->m_file.absoluteFilePath()));
        auto upload = ImgurUpload::make(shot);
        prepare(upload);
        QVERIFY(runToEnd(upload.get()));
        QVERIFY(!upload->wasSuccessful());
        QVERIFY(upload->failReason().contains(shot->m_file.absoluteFilePath()));
        QCOMPARE(m_service->requestCount(), 0);
    }

    // The commas between hashes stay literal while each hash is percent-encoded on its own. Thus
    // a&privacy=public is sent as a%26privacy%3Dpublic and cannot add a second privacy field, and
    // two empty hashes leave a lone comma.
    void createsAnAlbum_data()
    {
        QTest::addColumn<QStringList>("hashes");
        QTest::addColumn<QByteArray>("body");
        QTest::newRow("two") << QStringList{ "h1", "h2" } << QByteArray("deletehashes=h1,h2&title=Minecraft%20Screenshots&privacy=hidden");
        QTest::newRow("one") << QStringList{ "only" } << QByteArray("deletehashes=only&title=Minecraft%20Screenshots&privacy=hidden");
        QTest::newRow("no hashes yet") << QStringList{ "", "" } << QByteArray("deletehashes=,&title=Minecraft%20Screenshots&privacy=hidden");
        QTest::newRow("hostile hash") << QStringList{ "a&privacy=public" } << QByteArray("deletehashes=a%26privacy%3Dpublic&title=Minecraft%20Screenshots&privacy=hidden");
    }

    void createsAnAlbum()
    {
        QFETCH(QStringList, hashes);
        QFETCH(QByteArray, body);
        m_service->route("POST", "/3/album", FakeReply::json(QByteArray("{\"success\":true,\"data\":{\"id\":\"album1\",\"deletehash\":\"adel\"}}")));
        QList<ScreenShot::Ptr> shots;
        for (const QString &hash : hashes) {
            // The added x keeps the file name usable when the hash is empty.
            auto shot = screenshot(hash + "x.png");
            shot->m_imgurDeleteHash = hash;
            shots << shot;
        }
        // The test and the request share this object; the request fills it from the reply, so it
        // is read after the run.
        auto result = std::make_shared<ImgurAlbumCreation::Result>();
        auto album = ImgurAlbumCreation::make(result, shots);
        prepare(album);
        QVERIFY(runToEnd(album.get()));
        QVERIFY(album->wasSuccessful());
        QCOMPARE(result->albumId, QStringLiteral("album1"));
        QCOMPARE(result->deleteHash, QStringLiteral("adel"));
        const RecordedRequest sent = m_service->requests("POST", "/3/album").value(0);
        QCOMPARE(sent.body, body);
        QCOMPARE(sent.header("Content-Type"), QByteArray("application/x-www-form-urlencoded"));
    }

    void albumRefusalKeepsTheResultEmpty()
    {
        m_service->route("POST", "/3/album", FakeReply::json(QByteArray("{\"success\":false}")));
        auto result = std::make_shared<ImgurAlbumCreation::Result>();
        auto album = ImgurAlbumCreation::make(result, { screenshot("a.png") });
        prepare(album);
        QVERIFY(runToEnd(album.get()));
        QVERIFY(!album->wasSuccessful());
        QCOMPARE(album->failReason(), QStringLiteral("Failed to create album"));
        QVERIFY(result->albumId.isEmpty());
    }
};

// The tests need an event loop but no windows, so a core application is enough. The moc output is
// included below because the Q_OBJECT class is defined in this source file.
QTEST_GUILESS_MAIN(ImgurUploadTest)
#include "tst_ImgurUpload.moc"
