#include <QCoreApplication>
#include <QLoggingCategory>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

#include "core/INISettingsObject.h"
#include "core/SettingKey.h"
#include "support/ChildRun.h"

// Every test executable fails a test function that reads, writes or resets a setting nobody
// registered (support/startup/UnregisteredSettingFails.cpp). This executable is one of them:
// it runs its own probe functions as a child, one at a time, and reads the child's verdict.
namespace {

constexpr SettingKey<int> unregisteredKey{"NobodyRegisteredThisKey", 3};

Q_LOGGING_CATEGORY(probeLogC, "probe")

// The test functions the child runs; each would pass if the guard were missing.
class Probe : public QObject {
    Q_OBJECT

    QTemporaryDir m_dir;
    std::unique_ptr<INISettingsObject> m_settings;

private slots:
    void init() { m_settings = std::make_unique<INISettingsObject>(m_dir.filePath(QStringLiteral("probe.cfg"))); }

    void readsById() { QVERIFY(!m_settings->get(QStringLiteral("NobodyRegisteredThis")).isValid()); }
    void readsByKey() { QCOMPARE(m_settings->get(unregisteredKey), 0); }
    void writes() { QVERIFY(!m_settings->set(QStringLiteral("NobodyRegisteredThis"), 5)); }
    void resets() { m_settings->reset(unregisteredKey); }
    void readsAnExpectedOne()
    {
        QTest::ignoreMessage(QtWarningMsg, "Read of the setting NobodyRegisteredThis, which nobody registered.");
        QVERIFY(!m_settings->get(QStringLiteral("NobodyRegisteredThis")).isValid());
    }
    void readsARegisteredOne()
    {
        m_settings->registerSetting(unregisteredKey);
        QCOMPARE(m_settings->get(unregisteredKey), 3);
        QVERIFY(m_settings->set(unregisteredKey, 4));
        m_settings->reset(unregisteredKey);
    }
    // A handler of the test's own that records messages: one installed before the guard came in
    // front keeps the warning from it (QTest still prints it, and CTest fails on that line); one
    // installed after passes the warning on to the guard.
    void readsWhileRecordingMessages()
    {
        const QStringList heard = recordWhileReading();
        QCOMPARE(heard, QStringList{QStringLiteral("Read of the setting NobodyRegisteredThis, which nobody registered.")});
    }
    void readsWhileRecordingMessagesLater()
    {
        qCDebug(probeLogC) << "a category comes into use";
        const QStringList heard = recordWhileReading();
        QCOMPARE(heard, QStringList{QStringLiteral("Read of the setting NobodyRegisteredThis, which nobody registered.")});
    }

private:
    QStringList recordWhileReading()
    {
        static QStringList heard;
        static QtMessageHandler previous = nullptr;
        heard.clear();
        previous = qInstallMessageHandler([](QtMsgType type, const QMessageLogContext &context, const QString &message) {
            heard << message;
            previous(type, context, message);
        });
        m_settings->get(QStringLiteral("NobodyRegisteredThis"));
        qInstallMessageHandler(previous);
        return heard;
    }
};

}  // namespace

class UnregisteredSettingTest : public QObject {
    Q_OBJECT

    struct Outcome {
        int exitCode = -1;
        QProcess::ExitStatus status = QProcess::CrashExit;
        QString output;
    };

    static Outcome runChild(const QString &part)
    {
        const auto child = ChildRun::start({part}, QProcess::MergedChannels);
        Outcome outcome;
        if (!child->waitForFinished(60000)) {
            child->kill();
            child->waitForFinished();
            return outcome;
        }
        outcome.exitCode = child->exitCode();
        outcome.status = child->exitStatus();
        outcome.output = QString::fromUtf8(child->readAll());
        return outcome;
    }

private slots:
    void initTestCase() { QStandardPaths::setTestModeEnabled(true); }

    // The child's exit code is its number of failed test functions; `caught` says whether CTest
    // fails the test on the child's output even so.
    void probe_data()
    {
        QTest::addColumn<QString>("function");
        QTest::addColumn<bool>("fails");
        QTest::addColumn<bool>("caught");
        QTest::addColumn<QString>("id");

        QTest::newRow("read by id") << "readsById" << true << false << "NobodyRegisteredThis";
        QTest::newRow("read by key") << "readsByKey" << true << false << "NobodyRegisteredThisKey";
        QTest::newRow("write") << "writes" << true << false << "NobodyRegisteredThis";
        QTest::newRow("reset") << "resets" << true << false << "NobodyRegisteredThisKey";
        QTest::newRow("read the test expects") << "readsAnExpectedOne" << false << false << "";
        QTest::newRow("registered key") << "readsARegisteredOne" << false << false << "";
        QTest::newRow("recorded before the guard") << "readsWhileRecordingMessages" << false << true << "NobodyRegisteredThis";
        QTest::newRow("recorded after the guard") << "readsWhileRecordingMessagesLater" << true << false << "NobodyRegisteredThis";
    }

    void probe()
    {
        QFETCH(QString, function);
        QFETCH(bool, fails);
        QFETCH(bool, caught);
        QFETCH(QString, id);

        const Outcome outcome = runChild(function);
        QCOMPARE(outcome.status, QProcess::NormalExit);
        QVERIFY2(outcome.output.contains(QStringLiteral("Totals: ")), qPrintable(outcome.output));
        QCOMPARE(outcome.exitCode, fails ? 1 : 0);
        const QString failure = QStringLiteral("FAIL!  : Probe::%1() Received a warning that resulted in a failure:\n").arg(function);
        QCOMPARE(outcome.output.contains(failure), fails);
        static const QRegularExpression printed(QStringLiteral(TH_SETTINGS_WARNING_OUTPUT));
        QCOMPARE(outcome.output.contains(printed), caught);
        if (fails || caught)
            QVERIFY2(outcome.output.contains(QRegularExpression(QStringLiteral("setting %1[,.]").arg(id))), qPrintable(outcome.output));
    }

    // Before the test functions run there is no test to fail: the process ends.
    void outsideTheTestFunctions()
    {
        const Outcome outcome = runChild(QStringLiteral("outside"));
        QCOMPARE(outcome.status, QProcess::CrashExit);
        QVERIFY2(outcome.output.contains(QStringLiteral("A setting nobody registered was used outside the test functions.")),
                 qPrintable(outcome.output));
    }
};

int main(int argc, char **argv)
{
    QCoreApplication application(argc, argv);
    QStandardPaths::setTestModeEnabled(true);
    const QStringList part = ChildRun::part();
    if (part.value(0) == QLatin1String("outside")) {
        QTemporaryDir dir;
        INISettingsObject settings(dir.filePath(QStringLiteral("probe.cfg")));
        settings.get(unregisteredKey);
        return 0;
    }
    if (!part.isEmpty()) {
        Probe probe;
        return QTest::qExec(&probe, {QCoreApplication::applicationFilePath(), part.value(0)});
    }
    UnregisteredSettingTest test;
    return QTest::qExec(&test, argc, argv);
}
#include "tst_UnregisteredSetting.moc"
