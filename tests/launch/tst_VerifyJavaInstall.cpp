/*
 * Runs the Java check as the only step of a launch task and compares its verdict, fail reason and
 * log with a table. Each row stores its Java values in the settings, writes a local game that
 * lists the allowed majors and resolves it offline before the task starts. The step finishes
 * within start(), so the outcome is read straight away without an event loop.
 */
#include <QTest>

#include "LaunchTestInstance.h"
#include "game/GameTestSupport.h"
#include "game/InstanceTestSupport.h"
#include "game/MinecraftInstance.h"
#include "launch/LaunchTask.h"
#include "launch/VerifyJavaInstall.h"

// The Java check against what the game's components allow, over a real game instance whose
// game names its Java majors; the Java itself is what the settings recorded of it.
class VerifyJavaInstallTest : public QObject {
    Q_OBJECT

private slots:
    void verdicts_data()
    {
        QTest::addColumn<QString>("javaVersion");
        QTest::addColumn<QString>("architecture");
        QTest::addColumn<int>("maxMemory");
        QTest::addColumn<QList<int>>("majors");
        QTest::addColumn<bool>("ignore");
        QTest::addColumn<bool>("succeeds");
        QTest::addColumn<QStringList>("rows");
        QTest::addColumn<QList<int>>("levels");
        // A single log row with line breaks inside it, so it counts once in rows and needs one
        // entry in levels.
        const QString memory = QStringLiteral(
            "Max memory allocation exceeds the supported value.\nThe selected installation of Java is 32-bit and doesn't "
            "support more than 2048MiB of RAM.\nThe instance may not start due to this.");
        const QString goTo = QStringLiteral("Go to instance Java settings to change your Java version or disable the Java "
                                            "compatibility check if you know what you're doing.");
        const QList<int> none;
        QTest::newRow("allowed major") << "17.0.2" << "64" << 4096 << QList<int>{17, 21} << false << true << QStringList{} << none;
        // An empty list of majors restricts nothing, so any version passes.
        QTest::newRow("no majors named") << "1.8.0_402" << "64" << 4096 << QList<int>{} << false << true << QStringList{} << none;
        // In the old numbering the major is the second number: 1.8.0_402 counts as 8.
        QTest::newRow("old-style version") << "1.8.0_402" << "64" << 4096 << QList<int>{8} << false << true << QStringList{} << none;
        QTest::newRow("32-bit at the limit") << "17" << "32" << 2048 << QList<int>{17} << false << true << QStringList{} << none;
        // The limit itself is still allowed: 2048 logs nothing, 2049 logs this error. It is only a
        // message, and the launch goes on.
        QTest::newRow("32-bit over the limit") << "17" << "32" << 2049 << QList<int>{17} << false << true << QStringList{memory}
                                               << QList<int>{MessageLevel::Error};
        // The memory limit hangs on the architecture text "32"; "x86" with 8192 logs nothing.
        QTest::newRow("other architecture text") << "17" << "x86" << 8192 << QList<int>{17} << false << true << QStringList{} << none;
        // The ignore setting turns the mismatch into one warning and lets the task succeed.
        QTest::newRow("incompatible, ignored") << "21.0.1" << "64" << 4096 << QList<int>{17} << true << true
                                               << QStringList{"Java major version is incompatible. Things might break.\n"}
                                               << QList<int>{MessageLevel::Warning};
        // Each allowed major gets a log row of its own, so two majors give 1 + 2 + 1 = 4 rows, all
        // errors.
        QTest::newRow("incompatible")
            << "21.0.1" << "64" << 4096 << QList<int>{8, 17} << false << false
            << QStringList{"This instance is not compatible with Java version 21.\nPlease switch to one of the following Java "
                           "versions for this instance:",
                           "Java version 8", "Java version 17", goTo}
            << QList<int>{MessageLevel::Error, MessageLevel::Error, MessageLevel::Error, MessageLevel::Error};
        // Text without a number counts as major 0, which is not in the list, so the check fails
        // like any other mismatch.
        QTest::newRow("no major in the version text")
            << "unknown" << "64" << 4096 << QList<int>{17} << false << false
            << QStringList{"This instance is not compatible with Java version 0.\nPlease switch to one of the following Java "
                           "versions for this instance:",
                           "Java version 17", goTo}
            << QList<int>{MessageLevel::Error, MessageLevel::Error, MessageLevel::Error};
    }
    void verdicts()
    {
        QFETCH(QString, javaVersion);
        QFETCH(QString, architecture);
        QFETCH(int, maxMemory);
        QFETCH(QList<int>, majors);
        QFETCH(bool, ignore);
        QFETCH(bool, succeeds);
        QFETCH(QStringList, rows);
        QFETCH(QList<int>, levels);

        GameTestEnvironment env;
        GameInstanceTests::registerGameSettings(*env.settings());
        env.set(QStringLiteral("JavaVersion"), javaVersion);
        env.set(QStringLiteral("JavaArchitecture"), architecture);
        env.set(QStringLiteral("MaxMemAlloc"), maxMemory);
        env.set(QStringLiteral("IgnoreJavaCompatibility"), ignore);
        const QString root = env.path(QStringLiteral("instances/inst"));
        QDir().mkpath(root);
        // The instance takes ownership of its own settings file object. The environment is
        // declared earlier, so it outlives the instance.
        MinecraftInstance instance(env.settings(), std::make_unique<INISettingsObject>(root + "/instance.cfg"), root);
        QJsonArray list;
        // With no majors the key is still written, holding an empty array.
        for (int major : majors)
            list.append(major);
        GameInstanceTests::writeLocalGame(instance, {{"compatibleJavaMajors", list}});
        // Checked on its own so that a game that fails to resolve is not mistaken for a verdict of
        // the Java check.
        QVERIFY(GameInstanceTests::resolveOffline(instance));

        // The task gets a plain pointer to the instance on the stack, so it must not be used
        // beyond this function.
        auto task = LaunchTask::create(&instance);
        task->appendStep(makeShared<VerifyJavaInstall>(task.get()));
        task->start();
        // Nothing here waits for a signal, so a step that finished later would fail at this line.
        QVERIFY(task->isFinished());
        QCOMPARE(task->wasSuccessful(), succeeds);
        if (!succeeds)
            QCOMPARE(task->failReason(), QStringLiteral("Incompatible Java major version"));
        // The whole log is compared, so rows that expect no messages also prove that the step
        // stayed silent.
        QCOMPARE(logRows(*task->getLogModel()), rows);
        QCOMPARE(logLevels(*task->getLogModel()), levels);
    }
};

QTEST_GUILESS_MAIN(VerifyJavaInstallTest)
#include "tst_VerifyJavaInstall.moc"
