/*
 * Runs whole pack updates against a fake web site and a throwaway game folder, then checks the
 * result, the signals, the installed revision and the state of the lock file. A test serves file
 * bodies, builds a manifest with the same contents and drives a run through prepare, which takes
 * the lock, and then run, which downloads and applies. The program also has a second role: started
 * with a part argument, main holds or takes a lock instead of testing, so that the lock tests have
 * a real process to kill.
 */
#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QLockFile>
#include <QNetworkAccessManager>
#include <QProcess>
#include <QRandomGenerator>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include "BrandedTestSupport.h"
#include "branded/VarnoPackUpdateRun.h"
#include "support/ChildRun.h"

using Result = VarnoPackUpdateRun::Result;

class VarnoPackUpdateRunTest : public QObject {
    Q_OBJECT

    QTemporaryDir m_dir;
    // Set afresh by init for each test and each data row, so no lock, cache or revision carries
    // over from one to the next.
    QString m_game;
    std::unique_ptr<FakeSite> m_site;

    QString game(const QString &path) const { return m_game + QLatin1Char('/') + path; }
    QString lockPath() const { return game(QString::fromLatin1(VarnoPackUpdateRun::LockFileName)); }
    // Objects are addressed by the SHA-256 of their bytes, in hex. A manifest entry with the same
    // content therefore finds this route without any name being shared, and content that was not
    // served has no route.
    void serve(const QByteArray &body)
    {
        m_site->service.route("GET", QStringLiteral("/updates/objects/") + QString::fromLatin1(sha256(body).toHex()),
                              FakeReply::text(body, 200, "application/octet-stream"));
    }
    // The run from prepare to its end; the signals it sent, in order.
    QStringList runToEnd(VarnoPackUpdateRun &run, Result &result)
    {
        QStringList events;
        // Both connections are made before prepare and run, because a run with nothing to download
        // may send its signals while run() is still on the stack.
        connect(&run, &VarnoPackUpdateRun::applying, this, [&events] { events << QStringLiteral("applying"); });
        QSignalSpy finished(&run, &VarnoPackUpdateRun::finished);
        // A refused prepare is told by its return value and not by finished, so the reason is read
        // from result() and run() is not called.
        if (!run.prepare(&m_site->network)) {
            result = run.result();
            return {QStringLiteral("not prepared")};
        }
        run.run();
        // The spy is looked at first: if finished came inside run(), wait() would look for another
        // one and give up after 30 seconds.
        if (finished.isEmpty() && !finished.wait(30000))
            return {QStringLiteral("timed out")};
        result = finished.first().first().value<Result>();
        events << QStringLiteral("finished");
        return events;
    }
    bool lockIsFree() const
    {
        // A second QLockFile on the same path meets the lock as another launcher would, even
        // inside this process. The zero timeout makes it a plain question, and a lock it gets is
        // given back at once.
        QLockFile other(lockPath());
        if (!other.tryLock(0))
            return false;
        other.unlock();
        return true;
    }

private slots:
    void init()
    {
        // init runs before each data row too, so the random number keeps their folders apart
        // inside the one temporary folder.
        m_game = m_dir.filePath(QStringLiteral("game-%1").arg(QRandomGenerator::global()->generate()));
        QVERIFY(QDir().mkpath(m_game));
        m_site = std::make_unique<FakeSite>();
        QVERIFY(m_site->isListening());
    }
    // The run under test is a local of the test function, so it is gone before the network it was
    // given is destroyed here.
    void cleanup() { m_site.reset(); }

    void updateRunsToTheRevision()
    {
        serve("alpha");
        serve("beta");
        VarnoPackUpdateRun run(manifestOf(3, {{QStringLiteral("mods/a.jar"), "alpha"}, {QStringLiteral("config/b.cfg"), "beta"}}), m_game);
        QSignalSpy progress(&run, &VarnoPackUpdateRun::progress);
        QVERIFY(!run.runningTask());
        Result result{};
        QVERIFY(run.prepare(&m_site->network));
        // The lock is taken by prepare already, before run() starts any download.
        QVERIFY(!lockIsFree());
        run.run();
        QVERIFY(run.runningTask());
        // These spies may be connected after run() since two files still have to be fetched, and
        // that needs the event loop, which first turns in the wait below.
        QSignalSpy applying(&run, &VarnoPackUpdateRun::applying);
        QSignalSpy finished(&run, &VarnoPackUpdateRun::finished);
        QVERIFY(finished.wait(30000));
        result = finished.first().first().value<Result>();
        QCOMPARE(result, Result::Applied);
        QCOMPARE(applying.size(), 1);
        QVERIFY(!progress.isEmpty());
        QVERIFY(!run.runningTask());
        QCOMPARE(VarnoPackUpdate::installedRevision(m_game), 3);
        QVERIFY(lockIsFree());
        QVERIFY(!QFile::exists(lockPath()));
    }

    // The file on disk already has the content the manifest asks for. No request may reach the
    // site, yet the run still goes through applying and records revision 2.
    void nothingToDownloadAppliesAtOnce()
    {
        QFile file(game(QStringLiteral("mods/a.jar")));
        QDir().mkpath(game(QStringLiteral("mods")));
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write("current");
        file.close();
        VarnoPackUpdateRun run(manifestOf(2, {{QStringLiteral("mods/a.jar"), "current"}}), m_game);
        Result result{};
        QCOMPARE(runToEnd(run, result), (QStringList{QStringLiteral("applying"), QStringLiteral("finished")}));
        QCOMPARE(result, Result::Applied);
        QCOMPARE(m_site->service.requestCount(), 0);
        QCOMPARE(VarnoPackUpdate::installedRevision(m_game), 2);
    }

    // A lock whose owner lives is respected, also one its owner has not written yet; one whose
    // owner is gone is taken over at once, also one left empty by a kill while it was taken.
    void lockHeldOrLeft_data()
    {
        // The owner text also picks the set-up in the test: its exact words choose the branch, and
        // an ending of "empty" is passed on to the child process.
        QTest::addColumn<QString>("owner");
        QTest::addColumn<bool>("held");
        QTest::newRow("held in this process") << "here" << true;
        QTest::newRow("held by a running launcher") << "running" << true;
        QTest::newRow("held by a running launcher, not written yet") << "running, empty" << true;
        QTest::newRow("left by a killed launcher") << "killed" << false;
        QTest::newRow("left empty by a launcher killed while taking it") << "killed while taking" << false;
        // Qt takes a lock of its own beside a dead owner's lock while it clears it.
        QTest::newRow("its clearing left by a launcher killed then") << "killed while clearing" << false;
    }
    void lockHeldOrLeft()
    {
        QFETCH(QString, owner);
        QFETCH(bool, held);
        // Locks nothing by itself. In the first row it holds the lock until the test function
        // ends, so it is still held during the run.
        QLockFile here(lockPath());
        std::unique_ptr<QProcess> holder;
        if (owner == "here") {
            QVERIFY(here.tryLock(0));
        } else if (owner == "killed while taking") {
            // The child is this same program in its "take" part. The two checks after it make sure
            // that the kill really left a lock file with no content, or the row would test
            // something else.
            QVERIFY(ChildRun::runUntilKilled({QStringLiteral("take"), m_game}));
            QVERIFY(QFileInfo::exists(lockPath()));
            QCOMPARE(QFileInfo(lockPath()).size(), 0);
            QTest::ignoreMessage(QtWarningMsg, QRegularExpression("Took over the lock .* that no running process holds \\(left empty\\)"));
        } else {
            // This held is a path and hides the bool of the same name inside the block; the checks
            // after the run read the bool again.
            const QString held = owner == "killed while clearing" ? lockPath() + QStringLiteral(".rmlock") : lockPath();
            holder = ChildRun::start({QStringLiteral("hold"), held, owner.endsWith("empty") ? "empty" : ""});
            // Without this wait the run could reach the lock before the child does and find it
            // free.
            QVERIFY(ChildRun::waitUntilHeld(*holder));
            if (owner == "killed while clearing") {
                holder->kill();
                QVERIFY(holder->waitForFinished());
                QTest::ignoreMessage(QtWarningMsg, QRegularExpression("Took over the lock .*\\.rmlock\" that no running process holds"));
            }
            // The "running" rows pass by both kills, so their child is still alive and holding the
            // lock while the run tries to prepare.
            if (owner == "killed") {
                holder->kill();
                QVERIFY(holder->waitForFinished());
            }
        }
        serve("x");
        VarnoPackUpdateRun run(manifestOf(1, {{QStringLiteral("mods/a.jar"), "x"}}), m_game);
        Result result{};
        const QStringList events = runToEnd(run, result);
        // Stopped after the run, which must meet a living owner in the held rows, but before the
        // checks, since a failed check leaves the function at once.
        if (holder) {
            holder->kill();
            holder->waitForFinished();
        }
        if (held) {
            QCOMPARE(events, QStringList{QStringLiteral("not prepared")});
            QCOMPARE(result, Result::LockHeld);
            // A refused run must not have begun its work in the game folder: the cache folder has
            // not even been made.
            QVERIFY(!QFileInfo::exists(game(QString::fromLatin1(VarnoPackUpdate::CacheFolderName))));
        } else {
            QCOMPARE(result, Result::Applied);
            QCOMPARE(VarnoPackUpdate::installedRevision(m_game), 1);
            QVERIFY(lockIsFree());
            QVERIFY(!QFileInfo::exists(lockPath() + QStringLiteral(".rmlock")));
        }
    }

    void cacheThatCannotBeUsed()
    {
        // A plain file under the cache folder's name keeps the folder from being made, so prepare
        // fails after the lock question is settled.
        QFile blocker(game(QString::fromLatin1(VarnoPackUpdate::CacheFolderName)));
        QVERIFY(blocker.open(QIODevice::WriteOnly));
        blocker.close();
        VarnoPackUpdateRun run(manifestOf(1, {{QStringLiteral("mods/a.jar"), "x"}}), m_game);
        Result result{};
        QCOMPARE(runToEnd(run, result), QStringList{QStringLiteral("not prepared")});
        QCOMPARE(result, Result::PrepareFailed);
        // The run is still in scope here, so the lock was given up by the failed prepare itself
        // and not by the destructor.
        QVERIFY(lockIsFree());
    }

    void failedDownloadReleasesTheLock()
    {
        // Nothing is served for this content, so the download fails. The missing "applying" in the
        // events shows that the game files were not touched, and the revision stays 0.
        VarnoPackUpdateRun run(manifestOf(1, {{QStringLiteral("mods/a.jar"), "never served"}}), m_game);
        Result result{};
        QCOMPARE(runToEnd(run, result), QStringList{QStringLiteral("finished")});
        QCOMPARE(result, Result::DownloadFailed);
        QVERIFY(lockIsFree());
        QCOMPARE(VarnoPackUpdate::installedRevision(m_game), 0);
    }

    void abortedDownload()
    {
        FakeReply silent;
        silent.delivery = FakeReply::Delivery::Silent;
        // The wildcard takes the request whatever its digest. The reply has to leave it open,
        // because the run must still be downloading when abort comes.
        m_site->service.route("GET", QStringLiteral("/updates/objects/*"), silent);
        VarnoPackUpdateRun run(manifestOf(1, {{QStringLiteral("mods/a.jar"), "slow"}}), m_game);
        QSignalSpy finished(&run, &VarnoPackUpdateRun::finished);
        QVERIFY(run.prepare(&m_site->network));
        run.run();
        // Waits until the site has seen the request, so that abort stops a download under way and
        // not one yet to start.
        QTRY_COMPARE_WITH_TIMEOUT(m_site->service.requestCount(), 1, 10000);
        run.abort();
        QVERIFY(finished.wait(10000));
        QCOMPARE(finished.first().first().value<Result>(), Result::DownloadAborted);
        QVERIFY(lockIsFree());
    }

    void failedApply()
    {
        serve("alpha");
        auto manifest = manifestOf(4, {{QStringLiteral("mods/a.jar"), "alpha"}});
        manifest.remove.append(QStringLiteral("config/folder"));
        // The manifest asks to remove a path that is a folder here, which makes the apply step
        // fail after a good download. So applying is still sent, and the revision stays 0 instead
        // of becoming 4.
        QVERIFY(QDir().mkpath(game(QStringLiteral("config/folder"))));
        VarnoPackUpdateRun run(manifest, m_game);
        Result result{};
        QCOMPARE(runToEnd(run, result), (QStringList{QStringLiteral("applying"), QStringLiteral("finished")}));
        QCOMPARE(result, Result::ApplyFailed);
        QVERIFY(lockIsFree());
        QCOMPARE(VarnoPackUpdate::installedRevision(m_game), 0);
    }
};

int main(int argc, char **argv)
{
    QCoreApplication application(argc, argv);
    // In a plain test run the part names neither role and the tests start. value() gives an empty
    // string for an index past the end, so a short list needs no check.
    const QStringList part = ChildRun::part();
    if (part.value(0) == QLatin1String("hold"))
        return ChildRun::holdLock(part.value(1), part.value(2) == QLatin1String("empty"));
    if (part.value(0) == QLatin1String("take")) {
        // Killed while it writes its details into the lock file it has just made.
        ChildRun::dieAtFirstByte();
        QNetworkAccessManager network;
        VarnoPackUpdateRun run(manifestOf(1, {{QStringLiteral("mods/a.jar"), "x"}}), part.value(1));
        run.prepare(&network);
        // Reached only when the kill did not happen during prepare.
        return 0;
    }
    VarnoPackUpdateRunTest test;
    return QTest::qExec(&test, argc, argv);
}
#include "tst_VarnoPackUpdateRun.moc"
