/*
 * Checks how the update manifest is fetched and judged, when a launcher update is offered, and how
 * the server's status line is made. The check tests set a reply on a fake site, run one check to
 * its finished signal and compare the outcome and the manifest kept by the check. What counts as a
 * good reply depends on the installed revision, which the check asks for through a callback, so
 * m_installed steers it. The launcher rule and the status text are tested as static functions
 * without any request.
 */
#include <QJsonDocument>
#include <QJsonObject>
#include <QSignalSpy>
#include <QTest>

#include "BrandedTestSupport.h"
#include "branded/VarnoServerStatus.h"
#include "branded/VarnoUpdateCheck.h"

using Outcome = VarnoUpdateCheck::Outcome;

namespace {

const QString manifestPath = QStringLiteral("/updates/releases.json");

// Builds a manifest the check accepts. Revision 0 gets no files and so stands for an empty pack; a
// higher one lists a single file.
QByteArray manifestWithRevision(int revision, int launcherRevision = 0)
{
    // 64 hex digits, the length of a SHA-256. No pack file is downloaded in these tests, so no
    // content has to match it.
    const QString digest = QStringLiteral("b").repeated(64);
    QJsonObject files;
    if (revision > 0)
        files.insert(QStringLiteral("mods/a.jar"), digest);
    return QJsonDocument(QJsonObject{{QStringLiteral("schema"), 1},
                                     {QStringLiteral("macArm64LauncherRevision"), launcherRevision},
                                     {QStringLiteral("game"), QJsonObject{{QStringLiteral("revision"), revision},
                                                                          {QStringLiteral("files"), files},
                                                                          {QStringLiteral("remove"), QJsonArray{}}}}})
        .toJson();
}

}  // namespace

class VarnoUpdateCheckTest : public QObject {
    Q_OBJECT

    std::unique_ptr<FakeSite> m_site;
    // What the callback reports as installed: 0 is nothing, a positive number a finished revision,
    // and a negative one an interrupted update, so -7 means that the update to 7 was broken off.
    int m_installed = 0;

    std::unique_ptr<VarnoUpdateCheck> makeCheck()
    {
        // The lambda reads m_installed when it is called, so a test may change the number after
        // the check has been built.
        return std::make_unique<VarnoUpdateCheck>(&m_site->network, [this] { return m_installed; });
    }
    // One check to its end.
    Outcome checkOnce(VarnoUpdateCheck &check, bool manual = false)
    {
        // wait() looks for a signal sent after check() has returned. This relies on finished
        // coming from the event loop even when no request is made, or a check would be taken for a
        // timeout.
        QSignalSpy finished(&check, &VarnoUpdateCheck::finished);
        check.check(manual);
        if (!finished.wait(15000))
            return {};
        return finished.first().first().value<Outcome>();
    }

private slots:
    void init()
    {
        m_site = std::make_unique<FakeSite>();
        QVERIFY(m_site->isListening());
        m_installed = 0;
    }
    void cleanup() { m_site.reset(); }

    void manifestIsFetchedAndKept()
    {
        m_site->service.route("GET", manifestPath, FakeReply::json(manifestWithRevision(4, 12)));
        auto check = makeCheck();
        QVERIFY(!check->manifest());
        const Outcome outcome = checkOnce(*check);
        QVERIFY(outcome.succeeded);
        // Nothing was stored before, so the first manifest counts as a change.
        QVERIFY(outcome.manifestChanged);
        QVERIFY(!outcome.manual);
        QVERIFY(check->manifest());
        QCOMPARE(check->manifest()->revision, 4);
        QCOMPARE(check->manifest()->launcherRevision, 12);
        QVERIFY(check->newerLauncherExists());

        // The same revision again is no change.
        const Outcome again = checkOnce(*check);
        QVERIFY(again.succeeded);
        QVERIFY(!again.manifestChanged);
        // Two requests for two checks: the second one did go to the site, and "no change" came
        // from comparing the manifests.
        QCOMPARE(m_site->service.requests("GET", manifestPath).size(), 2);
    }

    void checksFoldIntoTheRequestInFlight()
    {
        FakeReply slow = FakeReply::json(manifestWithRevision(1));
        // The delay keeps the first request open while the two other checks come in.
        slow.delayMs = 300;
        m_site->service.route("GET", manifestPath, slow);
        auto check = makeCheck();
        QSignalSpy finished(check.get(), &VarnoUpdateCheck::finished);
        check->check(false);
        QVERIFY(check->inFlight());
        // The manual check joins a request started by an automatic one, and the automatic check
        // after it must not clear the flag: the single outcome is manual.
        check->check(true);
        check->check(false);
        QVERIFY(finished.wait(15000));
        QCOMPARE(finished.size(), 1);
        QVERIFY(finished.first().first().value<Outcome>().manual);
        QCOMPARE(m_site->service.requests("GET", manifestPath).size(), 1);

        // The manual flag was taken by that reply.
        QVERIFY(!checkOnce(*check).manual);
    }

    void replies_data()
    {
        QTest::addColumn<int>("storedRevision");  // -1: nothing stored before
        QTest::addColumn<int>("installed");
        QTest::addColumn<FakeReply>("reply");
        QTest::addColumn<bool>("succeeded");
        QTest::addColumn<int>("revisionAfter");  // of the stored manifest; -1: none
        // Before the first release a missing manifest is normal. With nothing installed and
        // nothing stored, a 404 counts as an empty manifest, so revision 0 is stored.
        QTest::newRow("404 before the first install") << -1 << 0 << FakeReply::statusOnly(404) << true << 0;
        QTest::newRow("404 with a stored empty manifest") << 0 << 0 << FakeReply::statusOnly(404) << true << 0;
        // With a pack installed the same 404 is a failure, as revision 3 must have come from a
        // manifest. No manifest is stored.
        QTest::newRow("404 with a pack at revision 3") << -1 << 3 << FakeReply::statusOnly(404) << false << -1;
        // A stored manifest with content is reason enough to reject the 404, even with nothing
        // installed; revision 2 is kept.
        QTest::newRow("404 after a manifest of revision 2") << 2 << 0 << FakeReply::statusOnly(404) << false << 2;
        // An interrupted update is not "nothing installed", so the 404 fails here too.
        QTest::newRow("404 after an interrupted update") << -1 << -1 << FakeReply::statusOnly(404) << false << -1;
        QTest::newRow("500") << 2 << 2 << FakeReply::statusOnly(500) << false << 2;
        // The body would pass with status 200. It is the 203 that makes the check fail.
        QTest::newRow("203 with a manifest") << -1 << 0 << FakeReply::json(manifestWithRevision(1), 203) << false << -1;
        QTest::newRow("redirect") << -1 << 0 << FakeReply::statusOnly(302).header("Location", "/updates/other.json") << false << -1;
        QTest::newRow("invalid manifest") << 2 << 2 << FakeReply::json(QByteArray(R"({"schema":2})")) << false << 2;
        // The three rows with -7 show the limit: files of 7 may already be in the folder, so 6 is
        // refused as a step back, while 7 itself or a newer one is accepted.
        QTest::newRow("older than an interrupted 7") << -1 << -7 << FakeReply::json(manifestWithRevision(6)) << false << -1;
        QTest::newRow("the interrupted 7 itself") << -1 << -7 << FakeReply::json(manifestWithRevision(7)) << true << 7;
        QTest::newRow("newer than an interrupted 7") << -1 << -7 << FakeReply::json(manifestWithRevision(8)) << true << 8;
        // The same rule with a finished pack: 2 is below the installed 3, so the check fails and
        // the stored 3 stays.
        QTest::newRow("older than installed") << 3 << 3 << FakeReply::json(manifestWithRevision(2)) << false << 3;
        FakeReply silent;
        silent.delivery = FakeReply::Delivery::Dropped;
        QTest::newRow("dropped") << -1 << 0 << silent << false << -1;
    }
    void replies()
    {
        QFETCH(int, storedRevision);
        QFETCH(int, installed);
        QFETCH(FakeReply, reply);
        QFETCH(bool, succeeded);
        QFETCH(int, revisionAfter);
        auto check = makeCheck();
        // The earlier manifest is stored through a real check, while m_installed is still 0 from
        // init. The row's own number is set after it, so it can't make this first check fail.
        if (storedRevision >= 0) {
            m_site->service.route("GET", manifestPath, FakeReply::json(manifestWithRevision(storedRevision)));
            QVERIFY(checkOnce(*check).succeeded);
        }
        m_installed = installed;
        m_site->service.route("GET", manifestPath, reply);
        // Starts after the preparing check, so the log holds messages of the check under test and
        // not of the one before.
        LogCapture log;
        const Outcome outcome = checkOnce(*check);
        QCOMPARE(outcome.succeeded, succeeded);
        // The outcome carries the number as the callback gave it, with its sign, also when the
        // check fails.
        QCOMPARE(outcome.installedRevision, installed);
        QCOMPARE(check->manifest() ? check->manifest()->revision : -1, revisionAfter);
        // The redirect row must fail without its target being asked for; in the other rows this
        // holds anyway.
        QCOMPARE(m_site->service.requests("GET", QStringLiteral("/updates/other.json")).size(), 0);
        // Standing in for a missing manifest is never silent.
        if (reply.status == 404 && succeeded)
            QVERIFY(log.contains(QStringLiteral("404")));
    }

    void insecureSiteFailsWithoutRequest()
    {
        // An address that is not acceptable still ends in a finished signal, and the outcome keeps
        // the manual flag, so a user who asked can be answered.
        FakeSite::useInsecureAddress();
        auto check = makeCheck();
        const Outcome outcome = checkOnce(*check, true);
        QVERIFY(!outcome.succeeded);
        QVERIFY(outcome.manual);
        QVERIFY(!check->manifest());
    }

    void launcherUpdateRule_data()
    {
        QTest::addColumn<int>("build");
        QTest::addColumn<int>("launcher");
        QTest::addColumn<QString>("minimum");
        QTest::addColumn<QString>("system");
        QTest::addColumn<bool>("available");
        // Launcher 11 is newer than build 10, but 14.6 is below the minimum 15.0, so nothing is
        // offered.
        QTest::newRow("system too old") << 10 << 11 << "15.0" << "14.6" << false;
        QTest::newRow("system new enough") << 10 << 11 << "15.0" << "15.0.1" << true;
        QTest::newRow("exactly the minimum") << 10 << 11 << "15.0" << "15.0" << true;
        // QVersionNumber compares part by part and takes the shorter one as less when the rest is
        // equal, so 15 is below 15.0.
        QTest::newRow("shorter version is less") << 10 << 11 << "15.0" << "15" << false;
        // Without a stated minimum the limit is 27: 26.9 is refused and 27.0 accepted in the next
        // row.
        QTest::newRow("no minimum, macOS 26") << 10 << 11 << "" << "26.9" << false;
        QTest::newRow("no minimum, macOS 27") << 10 << 11 << "" << "27.0" << true;
        QTest::newRow("minimum without a number") << 10 << 11 << "beta" << "26.0" << false;
        // The launcher's number must be higher than the build's; 11 against 11 offers nothing,
        // however new the system.
        QTest::newRow("same build") << 11 << 11 << "" << "30.0" << false;
        QTest::newRow("newer build") << 12 << 11 << "" << "30.0" << false;
        // An empty text parses to a null version, and the update is refused although the minimum
        // is as low as 1.0.
        QTest::newRow("not macOS") << 10 << 11 << "1.0" << "" << false;
    }
    void launcherUpdateRule()
    {
        QFETCH(int, build);
        QFETCH(int, launcher);
        QFETCH(QString, minimum);
        QFETCH(QString, system);
        QFETCH(bool, available);
        VarnoPackUpdate::Manifest manifest;
        manifest.launcherRevision = launcher;
        manifest.minimumSystemVersion = minimum;
        QCOMPARE(VarnoUpdateCheck::launcherUpdateAvailable(manifest, build, QVersionNumber::fromString(system)), available);
    }

    void serverStatusLine_data()
    {
        using Reach = VarnoServerStatus::Reach;
        QTest::addColumn<bool>("networkError");
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<Reach>("reach");
        QTest::addColumn<QString>("text");
        const QString unknown = QStringLiteral("○  Статус неизвестен");
        QTest::newRow("online") << false << QByteArray(R"({"online":true,"players":12,"maxPlayers":100})") << Reach::Online
                                << QStringLiteral("●  Онлайн  ·  12 / 100 игроков");
        // Counts that are not whole numbers, here a text and 1.5, are shown as 0. They do not
        // spoil the online state, which stands on its own member.
        QTest::newRow("counts of other types") << false << QByteArray(R"({"online":true,"players":"12","maxPlayers":1.5})") << Reach::Online
                                               << QStringLiteral("●  Онлайн  ·  0 / 0 игроков");
        // When the server is offline the count is left out of the text, even though the reply has
        // one.
        QTest::newRow("offline") << false << QByteArray(R"({"online":false,"players":3})") << Reach::Offline << QStringLiteral("○  Сервер недоступен");
        // The member has to be a JSON boolean. A text such as "yes" is neither online nor offline
        // but unknown.
        QTest::newRow("online as text") << false << QByteArray(R"({"online":"yes"})") << Reach::Unknown << unknown;
        QTest::newRow("no online member") << false << QByteArray(R"({"players":3})") << Reach::Unknown << unknown;
        QTest::newRow("not JSON") << false << QByteArray("<html>") << Reach::Unknown << unknown;
        // The body alone would read as online; a network error outweighs it.
        QTest::newRow("network error") << true << QByteArray(R"({"online":true})") << Reach::Unknown << unknown;
    }
    void serverStatusLine()
    {
        QFETCH(bool, networkError);
        QFETCH(QByteArray, body);
        QFETCH(VarnoServerStatus::Reach, reach);
        QFETCH(QString, text);
        const auto status = VarnoServerStatus::fromReply(networkError, body);
        QCOMPARE(status.reach, reach);
        QCOMPARE(status.text, text);
    }

    void serverStatusRequest()
    {
        FakeReply slow = FakeReply::json(QByteArray(R"({"online":true,"players":1,"maxPlayers":20})"));
        // Keeps the first request open for the second refresh, which must join it: one request is
        // counted below.
        slow.delayMs = 200;
        m_site->service.route("GET", QStringLiteral("/api/status/"), slow);
        VarnoServerStatus status(&m_site->network);
        QSignalSpy updated(&status, &VarnoServerStatus::updated);
        status.refresh();
        status.refresh();
        QVERIFY(updated.wait(15000));
        QCOMPARE(updated.first().first().value<VarnoServerStatus::Status>().text, QStringLiteral("●  Онлайн  ·  1 / 20 игроков"));
        QVERIFY(!status.inFlight());
        QCOMPARE(m_site->service.requests("GET", QStringLiteral("/api/status/")).size(), 1);

        // The new route replaces the slow one. After the 503 the status goes back to unknown and
        // does not keep showing the earlier 1 of 20.
        m_site->service.route("GET", QStringLiteral("/api/status/"), FakeReply::statusOnly(503));
        status.refresh();
        QVERIFY(updated.wait(15000));
        // The spy has kept the first update too, so the second one is read from the end of its
        // list.
        QCOMPARE(updated.last().first().value<VarnoServerStatus::Status>().reach, VarnoServerStatus::Reach::Unknown);
        QCOMPARE(updated.last().first().value<VarnoServerStatus::Status>().text, QStringLiteral("○  Статус неизвестен"));
    }
};

QTEST_GUILESS_MAIN(VarnoUpdateCheckTest)
#include "tst_VarnoUpdateCheck.moc"
