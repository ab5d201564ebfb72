/*
 * Runs SkinChange jobs against one fake that answers both the profile service and the sign-in
 * chain, and checks which requests are sent, in which order and with what content. For each test
 * init prepares an account that owns two capes and wears the first. The jobs act on that account,
 * and the refresh at their end writes the new profile back into it. What the tests compare is the
 * list of recorded calls, the job's success and its changed() flag, which are separate answers.
 */
#include <QSignalSpy>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

#include "accounts/AuthFixture.h"
#include "accounts/SkinFixtures.h"
#include "accounts/skins/SkinChange.h"
#include "support/TestFiles.h"

using namespace SkinFixtures;

namespace {

using Call = QPair<QByteArray, QString>;

// Reduces the recorded requests to method and path, in order of arrival, for comparison with the
// expected steps.
QList<Call> calls(const FakeWebService &web)
{
    QList<Call> out;
    for (const RecordedRequest &request : web.requests())
        out.append({request.method, request.path});
    return out;
}

// The request that opens the refresh; in the list of calls it marks where the changes end.
const Call refreshToken{"POST", "/consumers/oauth2/v2.0/token"};

}  // namespace

// The change of the player's skin and cape, or its reset, and the refresh of the account after
// it, against the sign-in chain and the profile service on one fake.
class SkinChangeTest : public QObject {
    Q_OBJECT

    std::unique_ptr<TestApplication> m_app;
    std::unique_ptr<FakeAuthServices> m_services;
    std::unique_ptr<QTemporaryDir> m_dir;
    MinecraftAccount::Ptr m_account;

    FakeWebService &web() { return m_services->web; }

    // Writes a valid skin and gives its path, or an empty string if the file could not be written.
    // The name differs from "skin.png" on purpose of the check on the upload's file name.
    QString skinFile()
    {
        const QString path = m_dir->filePath("fancy.png");
        return TestFiles::write(path, png(regionSkin())) ? path : QString();
    }

    // True only if the job finished within twenty seconds and succeeded, so false stands for a
    // timeout as well as for a failure. The list is tested before wait() because the job may
    // finish inside start().
    bool run(const SkinChange::Ptr &job)
    {
        QSignalSpy finished(job.get(), &Task::finished);
        job->start();
        return (!finished.isEmpty() || finished.wait(20000)) && job->wasSuccessful();
    }

private slots:
    void initTestCase() { QStandardPaths::setTestModeEnabled(true); }
    void init()
    {
        m_app = std::make_unique<TestApplication>();
        m_services = std::make_unique<FakeAuthServices>();
        m_dir = std::make_unique<QTemporaryDir>();
        QVERIFY(m_services->start());
        QVERIFY(m_dir->isValid());
        // The pattern covers both the upload path and the path of the active skin. The cape path
        // does not begin with an s after the profile part and gets its own two routes below.
        for (const QByteArray method : {"POST", "PUT", "DELETE"})
            web().route(method, "/minecraft/profile/s*", FakeReply::json(QByteArray("{}")));
        web().route("PUT", "/minecraft/profile/capes/active", FakeReply::json(QByteArray("{}")));
        web().route("DELETE", "/minecraft/profile/capes/active", FakeReply::json(QByteArray("{}")));

        // Wearing c1 while also owning c2 gives the cape tests their three cases: the same cape,
        // another one and none.
        m_account = FakeAuthServices::storedAccount();
        AccountData *data = m_account->accountDataForSignIn();
        data->profile.capes.insert("c1", ProfileCape{"c1", "", "Migrator", {}});
        data->profile.capes.insert("c2", ProfileCape{"c2", "", "Vanilla", {}});
        data->profile.cape = "c1";
    }
    void cleanup()
    {
        // The account and the fake go before the application, which is made first and released
        // last.
        m_account.reset();
        m_services.reset();
        m_dir.reset();
        m_app.reset();
    }

    // The skin with its arm model, then the cape it goes with, then the refresh, which reads the
    // changed profile back.
    void uploadWithAnotherCape()
    {
        const QString path = skinFile();
        QVERIFY(!path.isEmpty());
        auto job = SkinChange::upload(m_account, path, "SLIM", "c2", m_app->network());
        QVERIFY2(run(job), qPrintable(job->failReason()));
        QVERIFY(job->changed());

        const auto sent = calls(web());
        // Checked before the entries are read by index, since reading past the end of a QList is
        // not allowed.
        QVERIFY(sent.size() >= 3);
        QCOMPARE(sent[0], (Call{"POST", "/minecraft/profile/skins"}));
        QCOMPARE(sent[1], (Call{"PUT", "/minecraft/profile/capes/active"}));
        QCOMPARE(sent[2], refreshToken);
        // The last request fetches the skin image, so the refresh ran to its end.
        QCOMPARE(sent.last(), (Call{"GET", "/skin.png"}));
        const RecordedRequest upload = web().requests().at(0);
        QCOMPARE(upload.header("Authorization"), QByteArray("Bearer game-token"));
        // The upload carries a fixed file name, not the local "fancy.png".
        QVERIFY(upload.body.contains("filename=\"skin.png\""));
        QVERIFY(upload.body.contains(png(regionSkin())));
        // In a multipart body an empty line parts the headers from the value, so this matches the
        // field with its exact content.
        QVERIFY(upload.body.contains("name=\"variant\"\r\n\r\nSLIM\r\n"));
        const RecordedRequest cape = web().requests().at(1);
        QCOMPARE(cape.body, QByteArray("{\"capeId\":\"c2\"}"));
        QCOMPARE(cape.header("Authorization"), QByteArray("Bearer game-token"));
        // The address comes from the fake's profile reply, so it shows that the refreshed profile
        // reached the account.
        QCOMPARE(m_account->accountData().profile.skin.url, web().baseUrl() + "/skin.png");
    }

    // The worn cape is left alone when the skin goes with it; an empty one takes it off.
    void capeRequestOnlyForAnotherCape_data()
    {
        QTest::addColumn<QString>("capeId");
        QTest::addColumn<QByteArray>("method");
        // An empty method means that no cape request is expected, as c1 is already worn.
        QTest::newRow("worn cape") << "c1" << QByteArray();
        QTest::newRow("no cape") << "" << QByteArray("DELETE");
    }
    void capeRequestOnlyForAnotherCape()
    {
        QFETCH(QString, capeId);
        QFETCH(QByteArray, method);
        auto job = SkinChange::upload(m_account, skinFile(), "CLASSIC", capeId, m_app->network());
        QVERIFY(run(job));
        QList<QByteArray> capeCalls;
        for (const RecordedRequest &request : web().requests())
            if (request.path == "/minecraft/profile/capes/active")
                capeCalls << request.method;
        QCOMPARE(capeCalls, method.isEmpty() ? QList<QByteArray>{} : QList<QByteArray>{method});
    }

    // A failed change is no change; a failed refresh after the changes leaves them made.
    void failures_data()
    {
        QTest::addColumn<QByteArray>("method");
        QTest::addColumn<QString>("failing");
        QTest::addColumn<bool>("changed");
        QTest::newRow("upload refused") << QByteArray("POST") << "/minecraft/profile/skins" << false;
        // The skin has been uploaded by the time the cape is refused, yet the job as a whole does
        // not count as a change.
        QTest::newRow("cape refused") << QByteArray("PUT") << "/minecraft/profile/capes/active" << false;
        // Both changes are through when the token request fails: the job fails, but changed() is
        // true.
        QTest::newRow("refresh refused") << QByteArray("POST") << "/consumers/oauth2/v2.0/token" << true;
    }
    void failures()
    {
        QFETCH(QByteArray, method);
        QFETCH(QString, failing);
        QFETCH(bool, changed);
        // Takes the place of the good reply from init for this one method and path.
        web().route(method, failing, FakeReply::statusOnly(400));
        auto job = SkinChange::upload(m_account, skinFile(), "CLASSIC", "c2", m_app->network());
        QVERIFY(!run(job));
        QCOMPARE(job->changed(), changed);
    }

    void reset()
    {
        auto job = SkinChange::reset(m_account, m_app->network());
        QVERIFY2(run(job), qPrintable(job->failReason()));
        QVERIFY(job->changed());
        const auto sent = calls(web());
        QVERIFY(sent.size() >= 2);
        QCOMPARE(sent.first(), (Call{"DELETE", "/minecraft/profile/skins/active"}));
        QCOMPARE(web().requests().first().header("Authorization"), QByteArray("Bearer game-token"));
        // The token request comes straight after the reset of the skin, so no cape request lies
        // between them.
        QCOMPARE(sent.at(1), refreshToken);
    }
};

// Event loop without a window system, which the network jobs and the waiting spies need.
QTEST_GUILESS_MAIN(SkinChangeTest)
#include "tst_SkinChange.moc"
