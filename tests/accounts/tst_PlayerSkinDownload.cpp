/*
 * Runs PlayerSkinDownload against a fake web server that plays the lookup, the session server and
 * the texture host at once. Each test gets a fresh application, server and temporary directory
 * from init, which also points the service addresses at the fake and sets up replies with which
 * the whole chain succeeds. A test then replaces a single reply, starts the job through run and
 * looks at the job's result, the requests the fake recorded and the file that was written. The two
 * reply readers are also tested directly, without a job.
 */
#include <QJsonDocument>
#include <QJsonObject>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

#include "accounts/AuthFixture.h"
#include "accounts/SkinFixtures.h"
#include "accounts/skins/PlayerSkinDownload.h"
#include "support/TestFiles.h"

using namespace SkinFixtures;

namespace {

const QString lookupPath = QStringLiteral("/minecraft/profile/lookup/name/Notch");
// Ends in the id that the lookup reply in init gives out, so the request gets its answer only if
// the job carries the id over from the first reply.
const QString sessionPath = QStringLiteral("/session/minecraft/profile/") + notchId;
const QString texturePath = QStringLiteral("/textures/notch");

// Gives the recorded requests as "GET /path" in the order they arrived, so one comparison covers
// number, order and addresses.
QStringList paths(const FakeWebService &web)
{
    QStringList out;
    for (const RecordedRequest &request : web.requests())
        out << request.method + " " + request.path;
    return out;
}

}  // namespace

// The three requests that fetch another player's skin by name, against the game services and
// the session server on one fake.
class PlayerSkinDownloadTest : public QObject {
    Q_OBJECT

    std::unique_ptr<TestApplication> m_app;
    std::unique_ptr<FakeWebService> m_web;
    std::unique_ptr<QTemporaryDir> m_dir;

    // Lies in the directory of the current test, so the file does not exist before the job writes
    // it.
    QString target() const { return m_dir->filePath(".import-1.part"); }

    // Starts a job and waits until it has finished, whether well or badly. A null result means it
    // did not finish within ten seconds, so callers check the pointer before they ask for the
    // outcome.
    PlayerSkinDownload::Ptr run(const QString &name)
    {
        auto job = PlayerSkinDownload::make(name, target(), m_app->network());
        // The spy is connected before the start, since a job may finish inside start().
        QSignalSpy finished(job.get(), &Task::finished);
        job->start();
        // The list is looked at first because wait() only notices signals that come after it is
        // called; a job already finished would otherwise cost the full ten seconds and count as
        // lost.
        if (finished.isEmpty() && !finished.wait(10000))
            return nullptr;
        return job;
    }

private slots:
    // Keeps the standard locations away from the user's real folders; it has to happen before init
    // makes the first application object.
    void initTestCase() { QStandardPaths::setTestModeEnabled(true); }
    void init()
    {
        m_app = std::make_unique<TestApplication>();
        m_web = std::make_unique<FakeWebService>();
        m_dir = std::make_unique<QTemporaryDir>();
        // The server is started before its base address goes into the environment and into the
        // profile reply.
        QVERIFY(m_web->start());
        QVERIFY(m_dir->isValid());
        qputenv("TORVELLAHOLD_GAME_SERVICES_URL", m_web->baseUrl().toUtf8());
        qputenv("TORVELLAHOLD_SESSION_SERVER_URL", m_web->baseUrl().toUtf8());
        m_web->route("GET", lookupPath, FakeReply::json(QJsonDocument(QJsonObject{{"id", notchId}, {"name", "Notch"}})));
        // The skin address in the profile points back at the fake, so the third request arrives
        // there too.
        m_web->route("GET", sessionPath, FakeReply::json(sessionProfile(m_web->baseUrl() + texturePath, "slim")));
        m_web->route("GET", texturePath, FakeReply::text(png(blank(64, 64, 0xff405060)), 200, "image/png"));
    }
    void cleanup()
    {
        // The variables belong to the whole process and are removed so they do not outlive the
        // server they name. The objects then go in the reverse of the order in which init made
        // them.
        qunsetenv("TORVELLAHOLD_GAME_SERVICES_URL");
        qunsetenv("TORVELLAHOLD_SESSION_SERVER_URL");
        m_dir.reset();
        m_web.reset();
        m_app.reset();
    }

    void lookupReplies_data()
    {
        QTest::addColumn<QByteArray>("reply");
        QTest::addColumn<QString>("id");
        QTest::addColumn<QString>("problem");
        // Two reasons are told apart: JSON without a usable id gives "user id is empty", while
        // broken JSON or an id of the wrong form gives this one.
        const QString unreadable = QStringLiteral("failed to parse get user UUID response");
        QTest::newRow("id") << QByteArray(R"({"id":"069a79f444e94726a5befca90e38aaf5","name":"Notch"})")
                            << "069a79f444e94726a5befca90e38aaf5" << "";
        // Upper-case digits are accepted and handed on unchanged, not turned to lower case.
        QTest::newRow("upper-case id") << QByteArray(R"({"id":"069A79F444E94726A5BEFCA90E38AAF5"})")
                                       << "069A79F444E94726A5BEFCA90E38AAF5" << "";
        QTest::newRow("no id") << QByteArray(R"({"name":"Notch"})") << "" << "user id is empty";
        QTest::newRow("empty id") << QByteArray(R"({"id":""})") << "" << "user id is empty";
        // A number is not converted to text; it counts as no id.
        QTest::newRow("id not a string") << QByteArray(R"({"id":42})") << "" << "user id is empty";
        // The id is there, but as an array element and not as a member, so it is not found.
        QTest::newRow("not an object") << QByteArray(R"(["069a79f444e94726a5befca90e38aaf5"])") << "" << "user id is empty";
        // The id becomes a path segment of the next address: nothing but 32 hex digits gets there.
        QTest::newRow("id not hex") << QByteArray(R"({"id":"../../../x"})") << "" << unreadable;
        // This row and the next stand on either side of the required length of 32.
        QTest::newRow("31 digits") << QByteArray(R"({"id":"069a79f444e94726a5befca90e38aaf"})") << "" << unreadable;
        QTest::newRow("33 digits") << QByteArray(R"({"id":"069a79f444e94726a5befca90e38aaf50"})") << "" << unreadable;
        QTest::newRow("one letter past f") << QByteArray(R"({"id":"069a79f444e94726a5befca90e38aafg"})") << "" << unreadable;
        QTest::newRow("with a slash") << QByteArray(R"({"id":"069a79f444e94726/5befca90e38aaf5"})") << "" << unreadable;
        QTest::newRow("not JSON") << QByteArray("<html>") << "" << unreadable;
        // The id is complete and only the closing brace is missing, yet nothing is taken from a
        // reply that does not parse.
        QTest::newRow("truncated") << QByteArray(R"({"id":"069a79f444e94726a5befca90e38aaf5")") << "" << unreadable;
        QTest::newRow("empty") << QByteArray() << "" << unreadable;
    }
    void lookupReplies()
    {
        QFETCH(QByteArray, reply);
        QFETCH(QString, id);
        QFETCH(QString, problem);
        QString found;
        // Each row fills just one of the two: an accepted reply gives an id and an empty problem,
        // a refused one an empty id and its reason.
        QCOMPARE(PlayerSkinDownload::parseLookup(reply, &found), id);
        QCOMPARE(found, problem);
    }

    void profileReplies()
    {
        // The address goes in with http and is expected back with https.
        const auto profile = PlayerSkinDownload::parseProfile(sessionProfile("http://textures.minecraft.net/texture/1", "slim"));
        QVERIFY(profile);
        QCOMPARE(profile->id, QString(notchId));
        QCOMPARE(profile->name, QString("Notch"));
        QCOMPARE(profile->skin.variant, QString("slim"));
        QCOMPARE(profile->skin.url, QString("https://textures.minecraft.net/texture/1"));

        QVERIFY(!PlayerSkinDownload::parseProfile("nonsense"));
        // Valid JSON but no object: the reader throws, and the reply is refused all the same.
        QVERIFY(!PlayerSkinDownload::parseProfile("[1]"));
    }

    // The lookup, the profile it names and its texture, in that order; the profile read is kept.
    void fetchesTheSkinByName()
    {
        auto job = run("Notch");
        QVERIFY(job);
        QVERIFY2(job->wasSuccessful(), qPrintable(job->failReason()));
        QCOMPARE(job->problem(), QString());
        // Comparing the whole list also shows that nothing was asked twice and nothing besides
        // these three.
        QCOMPARE(paths(*m_web), (QStringList{"GET " + lookupPath, "GET " + sessionPath, "GET " + texturePath}));
        QCOMPARE(TestFiles::read(target()), png(blank(64, 64, 0xff405060)));
        QCOMPARE(job->profile().skin.variant, QString("slim"));
        // The fake's own address comes back as it was given, unlike the one in profileReplies,
        // which is raised to https.
        QCOMPARE(job->profile().skin.url, m_web->baseUrl() + texturePath);
    }

    // A reply that cannot be read ends the job with its reason, and nothing after it is asked. A
    // refused request does not end it: the steps after it fail for want of an address, and the
    // last of their reasons stands.
    void failures_data()
    {
        // The route is a word that failures() turns into a path. The last column counts the
        // requests that reached the fake, and so tells how far the job got.
        QTest::addColumn<QString>("route");
        QTest::addColumn<QByteArray>("reply");
        QTest::addColumn<int>("status");
        QTest::addColumn<QString>("problem");
        QTest::addColumn<int>("requests");
        // The steps after the refused lookup send nothing, so the count stays at 1, while the
        // message is that of the last step.
        QTest::newRow("lookup refused") << "lookup" << QByteArray() << 404 << "failed to download skin" << 1;
        QTest::newRow("no id") << "lookup" << QByteArray(R"({"name":"Notch"})") << 200 << "user id is empty" << 1;
        QTest::newRow("id not hex") << "lookup" << QByteArray(R"({"id":"../../../x"})") << 200 << "failed to parse get user UUID response" << 1;
        QTest::newRow("lookup not JSON") << "lookup" << QByteArray("<html>") << 200 << "failed to parse get user UUID response" << 1;
        QTest::newRow("profile refused") << "session" << QByteArray() << 404 << "failed to download skin" << 2;
        QTest::newRow("profile not JSON") << "session" << QByteArray("nonsense") << 200 << "failed to parse get user profile response" << 2;
        // A skin address from the reply is fetched only over https (or from this machine).
        QTest::newRow("insecure skin address") << "session" << sessionProfile("http://198.51.100.7/textures/notch", "") << 200
                                               << "failed to download skin" << 2;
        QTest::newRow("insecure skin address by name") << "session" << sessionProfile("http://skins.example.invalid/notch", "") << 200
                                                       << "failed to download skin" << 2;
        // A file address has to be refused too, or a reply could have a local file copied into the
        // target.
        QTest::newRow("local skin file") << "session" << sessionProfile("file:///etc/hostname", "") << 200
                                         << "failed to download skin" << 2;
        // Only here do all three requests go out, and the last one fails.
        QTest::newRow("texture refused") << "texture" << QByteArray() << 404 << "failed to download skin" << 3;
    }
    void failures()
    {
        QFETCH(QString, route);
        QFETCH(QByteArray, reply);
        QFETCH(int, status);
        QFETCH(QString, problem);
        QFETCH(int, requests);
        const QString path = route == "lookup" ? lookupPath : route == "session" ? sessionPath : texturePath;
        // Replaces one of the replies that init set up and leaves the other two. Rows with status
        // 200 send their bytes, the others a bare status.
        m_web->route("GET", path, status == 200 ? FakeReply::json(reply) : FakeReply::statusOnly(status));
        auto job = run("Notch");
        QVERIFY(job);
        QVERIFY(!job->wasSuccessful());
        QCOMPARE(job->problem(), problem);
        QCOMPARE(m_web->requestCount(), requests);
        // A refused address was never asked for, not even to fail.
        QCOMPARE(m_app->requests().requestedElsewhere(), QList<QUrl>());
        // QFileInfo gives size 0 for a missing file as well, so either no file or an empty one
        // passes.
        QCOMPARE(QFileInfo(target()).size(), 0);
    }

    // A texture that is no image is still fetched: judging the file is the caller's part.
    void anyTextureIsFetched()
    {
        // The reply is plain text, and the job still succeeds and writes the bytes as they came.
        m_web->route("GET", texturePath, FakeReply::text("nonsense"));
        auto job = run("Notch");
        QVERIFY(job);
        QVERIFY(job->wasSuccessful());
        QCOMPARE(job->problem(), QString());
        QCOMPARE(TestFiles::read(target()), QByteArray("nonsense"));
    }

    // The typed name is one path segment of the lookup, whatever it holds.
    void nameIsOnePathSegment()
    {
        // Unescaped, the question mark would start a query and the hash sign a fragment, cutting
        // the name down to "a". The job's outcome is not checked here, only the path that was
        // asked for.
        auto job = run("a?b#c d");
        QVERIFY(job);
        QStringList lookups;
        // Only the lookups are collected, and exactly one is expected, with the name whole and the
        // fake giving the path in its decoded form.
        for (const RecordedRequest &request : m_web->requests())
            if (request.path.startsWith("/minecraft/profile/lookup/"))
                lookups << request.path;
        QCOMPARE(lookups, QStringList{"/minecraft/profile/lookup/name/a?b#c d"});
    }
};

// The job is run without a window system; QCoreApplication provides the event loop that the spy
// waits on.
QTEST_GUILESS_MAIN(PlayerSkinDownloadTest)
#include "tst_PlayerSkinDownload.moc"
