/*
 * Checks external tools in two ways: whether a path is accepted as an install of the tool, and
 * what a profiler reports once it is attached to a launch. The launch tasks are never started; a
 * test sets a process id by hand where one is needed, calls beginProfiling() and reads the answer
 * from the readyToLaunch or abortLaunch signal. Tool paths go through the global settings of a
 * LaunchTestSetup that init() makes anew for each test, after the factory has registered its
 * settings there.
 */
#include <QSignalSpy>
#include <QTest>

#include "LaunchTestInstance.h"
#include "launch/LaunchTask.h"
#include "launch/tools/GenericProfilerFactory.h"
#include "launch/tools/JProfilerFactory.h"
#include "launch/tools/JVisualVMFactory.h"
#include "launch/tools/MCEditTool.h"

namespace {
// Creates the parent folders too, so a test can name "bin/agent.jar" in an empty directory.
void makeFile(const QString &path, const QByteArray &content = {}, bool executable = false)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(content);
    // Closed before anything runs it: the content must be on disk, and Linux refuses to execute a
    // file that is still open for writing.
    file.close();
    if (executable)
        file.setPermissions(file.permissions() | QFileDevice::ExeOwner);
}
}  // namespace

class ExternalToolsTest : public QObject {
    Q_OBJECT

    std::unique_ptr<LaunchTestSetup> m_setup;

private slots:
    void init() { m_setup = std::make_unique<LaunchTestSetup>(); }
    void cleanup() { m_setup.reset(); }

    void jprofilerCheck_data()
    {
        QTest::addColumn<QStringList>("files");
        QTest::addColumn<bool>("ok");
        QTest::addColumn<QString>("error");
        // The .exe name is accepted on whatever system the test runs.
        QTest::newRow("windows install") << QStringList{"bin/jprofiler.exe", "bin/agent.jar"} << true << "";
        // The program is there, but without bin/agent.jar beside it the install is refused.
        QTest::newRow("no agent") << QStringList{"bin/jprofiler"} << false << "Invalid JProfiler install";
        QTest::newRow("no bin") << QStringList{"readme"} << false << "Invalid JProfiler install";
    }
    void jprofilerCheck()
    {
        QFETCH(QStringList, files);
        QFETCH(bool, ok);
        QFETCH(QString, error);
        QTemporaryDir dir;
        for (const QString &file : files)
            makeFile(dir.filePath(file));
        JProfilerFactory factory;
        factory.registerSettings(m_setup->global);
        QString message;
        QCOMPARE(factory.check(dir.path(), &message), ok);
        QCOMPARE(message, error);
        // The same message variable is reused on purpose, so each refusal must overwrite the text
        // of the one before.
        QVERIFY(!factory.check(QString(), &message));
        QCOMPARE(message, QStringLiteral("Empty path"));
        QVERIFY(!factory.check(dir.filePath(QStringLiteral("missing")), &message));
        QCOMPARE(message, QStringLiteral("Path does not exist"));
    }

    void visualVmCheck_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("executable");
        QTest::addColumn<bool>("ok");
        QTest::newRow("jvisualvm") << "jvisualvm" << true << true;
        QTest::newRow("not executable") << "jvisualvm" << false << false;
        // This file is executable, so it is refused for its name alone: the capitals matter.
        QTest::newRow("capitals only") << "VisualVM" << true << false;
    }
    void visualVmCheck()
    {
        QFETCH(QString, name);
        QFETCH(bool, executable);
        QFETCH(bool, ok);
        QTemporaryDir dir;
        makeFile(dir.filePath(name), "#!/bin/sh\n", executable);
        JVisualVMFactory factory;
        factory.registerSettings(m_setup->global);
        QString message;
        QCOMPARE(factory.check(dir.filePath(name), &message), ok);
        if (!ok)
            QCOMPARE(message, QStringLiteral("Invalid path to VisualVM"));
    }

    void mceditCheck()
    {
        QTemporaryDir dir;
        MCEditTool tool(m_setup->global);
        QString error;
        QVERIFY(!tool.check(dir.path(), error));
        QCOMPARE(error, QStringLiteral("Path does not seem to be a MCEdit path"));
        // The folder was refused while empty; an empty "Contents" folder is enough to have it
        // accepted.
        QDir(dir.path()).mkdir(QStringLiteral("Contents"));
        QVERIFY(tool.check(dir.path(), error));
        tool.setPath(dir.path());
        QCOMPARE(tool.getProgramPath(), dir.path());
    }

    void genericProfilerReportsPid()
    {
        auto task = LaunchTask::create(m_setup->instance.get());
        task->setPid(4242);
        GenericProfilerFactory factory;
        QString error;
        QVERIFY(factory.check(&error));
        std::unique_ptr<BaseProfiler> profiler(factory.createProfiler(m_setup->instance.get()));
        QSignalSpy ready(profiler.get(), &BaseProfiler::readyToLaunch);
        profiler->beginProfiling(task.get());
        // Checked without waiting, so the signal has to be emitted before beginProfiling()
        // returns.
        QCOMPARE(ready.size(), 1);
        QCOMPARE(ready.first().first().toString(), QStringLiteral("Started process: 4242"));
    }

    // A stand-in attach program records its arguments; the default port is used.
    void jprofilerAttaches()
    {
        QTemporaryDir dir;
        const QString record = dir.filePath(QStringLiteral("args"));
        // The script writes its arguments to the record file. The path stands in single quotes so
        // that the shell takes it as one word.
        makeFile(dir.filePath(QStringLiteral("bin/jpenable")), QStringLiteral("#!/bin/sh\necho \"$@\" > '%1'\n").arg(record).toUtf8(), true);
        JProfilerFactory factory;
        factory.registerSettings(m_setup->global);
        m_setup->global->set(QStringLiteral("JProfilerPath"), dir.path());
        auto task = LaunchTask::create(m_setup->instance.get());
        task->setPid(77);
        std::unique_ptr<BaseProfiler> profiler(factory.createProfiler(m_setup->instance.get()));
        QSignalSpy ready(profiler.get(), &BaseProfiler::readyToLaunch);
        QSignalSpy aborted(profiler.get(), &BaseProfiler::abortLaunch);
        profiler->beginProfiling(task.get());
        QVERIFY(ready.wait(30000));
        // No port was set in this test, so 42042 is the default that registerSettings() brought
        // in; it must also reach the program's arguments below.
        QCOMPARE(ready.first().first().toString(), QStringLiteral("Listening on port: 42042"));
        // The ready signal may come before the script has written. The shell creates the file
        // first and fills it afterwards, so the test waits for a size above zero and not for the
        // file to exist.
        QTRY_VERIFY_WITH_TIMEOUT(QFileInfo(record).size() > 0, 30000);
        QFile file(record);
        QVERIFY(file.open(QIODevice::ReadOnly));
        QCOMPARE(file.readAll().trimmed(), QByteArray("-d 77 --gui -p 42042"));
        QVERIFY(aborted.isEmpty());
    }

    void profilerThatCannotStartAbortsLaunch()
    {
        JVisualVMFactory factory;
        factory.registerSettings(m_setup->global);
        // check() is not called here, so the bad path gets as far as starting the program and the
        // failure has to arrive as a signal.
        m_setup->global->set(QStringLiteral("JVisualVMPath"), QStringLiteral("/nonexistent/jvisualvm"));
        auto task = LaunchTask::create(m_setup->instance.get());
        std::unique_ptr<BaseProfiler> profiler(factory.createProfiler(m_setup->instance.get()));
        QSignalSpy aborted(profiler.get(), &BaseProfiler::abortLaunch);
        profiler->beginProfiling(task.get());
        QVERIFY(aborted.wait(30000));
        QCOMPARE(aborted.first().first().toString(), QStringLiteral("Profiler aborted"));
    }
};

QTEST_GUILESS_MAIN(ExternalToolsTest)
#include "tst_ExternalTools.moc"
