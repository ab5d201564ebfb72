#include <QRegularExpression>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include "LaunchFakes.h"
#include "accounts/MinecraftAccount.h"
#include "app/LaunchRegistry.h"
#include "core/GlobalSettingKeys.h"
#include "core/INISettingsObject.h"
#include "game/MinecraftSettingKeys.h"
#include "instances/InstanceSettingKeys.h"
#include "ui/InterfaceSeams.h"
#include "ui/instancewindow/InstanceWindow.h"

// The launches of the program's instances: one controller per instance, the count of running
// instances with its update signal, and the window of an instance that cannot launch now.
class LaunchRegistryTest : public QObject {
    Q_OBJECT

    QTemporaryDir m_dir;
    std::shared_ptr<SettingsObject> m_global;
    std::unique_ptr<FakeInstance> m_instance;
    GameServices::ProfilerMap m_profilers;
    std::unique_ptr<LaunchRegistry> m_registry;

    // A managed offline launch with an account of its own asks nothing and shows no console.
    bool launch(const QString &name = QStringLiteral("Notch"))
    {
        return m_registry->launch(m_instance.get(), LaunchMode::Offline, nullptr, MinecraftAccount::createOffline(name), QString(), true);
    }

private slots:
    void initTestCase() { InterfaceSeams::install({}); }

    void init()
    {
        QVERIFY(m_dir.isValid());
        m_global = TestInstances::makeGlobalSettings(m_dir.filePath(QStringLiteral("global.cfg")));
        auto settings = std::make_unique<INISettingsObject>(m_dir.filePath(QStringLiteral("instance.cfg")));
        settings->registerSetting(MinecraftSettingKeys::InstanceAccountId);
        settings->registerSetting(InstanceSettingKeys::Profiler);
        settings->registerSetting(GlobalSettingKeys::AutoCloseConsole);
        m_instance = std::make_unique<FakeInstance>(m_global, std::move(settings), m_dir.filePath(QStringLiteral("Test Instance")));
        m_registry = std::make_unique<LaunchRegistry>(m_profilers);
    }

    void cleanup()
    {
        m_registry.reset();
        m_instance.reset();
        m_global.reset();
    }

    void launchRunsToItsEnd_data()
    {
        QTest::addColumn<int>("outcome");
        QTest::addColumn<bool>("succeeded");
        QTest::addColumn<QString>("reason");
        QTest::newRow("game ends well") << int(LaunchOutcome::Succeed) << true << QString();
        QTest::newRow("game crashes") << int(LaunchOutcome::Fail) << false << QStringLiteral("The game crashed.");
    }

    void launchRunsToItsEnd()
    {
        QFETCH(int, outcome);
        QFETCH(bool, succeeded);
        QFETCH(QString, reason);
        m_instance->outcome = LaunchOutcome(outcome);
        QSignalSpy allowed(m_registry.get(), &LaunchRegistry::updateAllowedChanged);
        QSignalSpy ended(m_registry.get(), &LaunchRegistry::launchEnded);
        QSignalSpy finished(m_registry.get(), &LaunchRegistry::managedLaunchFinished);

        QVERIFY(launch());
        QCOMPARE(m_registry->runningInstances(), 1);
        QVERIFY(!m_registry->updatesAreAllowed());
        // One controller per instance: a second launch while the first runs does nothing.
        QVERIFY(!launch(QStringLiteral("Jeb")));
        QCOMPARE(m_registry->runningInstances(), 1);

        QVERIFY(ended.wait(10000));
        QCOMPARE(ended.first().first().toBool(), succeeded);
        QCOMPARE(m_registry->runningInstances(), 0);
        QCOMPARE(allowed.size(), 2);
        QCOMPARE(allowed.at(0).first().toBool(), false);
        QCOMPARE(allowed.at(1).first().toBool(), true);
        QTRY_COMPARE(finished.size(), 1);
        QCOMPARE(finished.first().first().toString(), reason);
        QCOMPARE(m_instance->lastSession->playerName, QStringLiteral("Notch"));

        // The record is free again for the next launch.
        QVERIFY(launch());
        QVERIFY(ended.wait(10000));
    }

    void nothingLaunchesWhileAnUpdateRuns()
    {
        QSignalSpy allowed(m_registry.get(), &LaunchRegistry::updateAllowedChanged);
        m_registry->setUpdateRunning(true);
        QVERIFY(!launch());
        QCOMPARE(m_registry->runningInstances(), 0);
        QVERIFY(allowed.isEmpty());
        m_registry->setUpdateRunning(false);
        QVERIFY(launch());
        QTRY_COMPARE(m_registry->runningInstances(), 0);
    }

    void killNeedsARunningInstance()
    {
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("Attempted to kill instance .*, which isn't running.")));
        QVERIFY(!m_registry->kill(m_instance.get()));
    }

    // An instance that cannot launch but can be edited gets its window instead; the window
    // counts as open until it closes, and showing it again brings the same window back.
    void brokenInstanceShowsItsWindow()
    {
        m_instance->setBroken(true);
        QSignalSpy opened(m_registry.get(), &LaunchRegistry::instanceWindowOpened);
        QSignalSpy closed(m_registry.get(), &LaunchRegistry::instanceWindowClosed);
        QVERIFY(launch());
        QCOMPARE(opened.size(), 1);
        QCOMPARE(m_registry->runningInstances(), 0);
        InstanceWindow *window = m_registry->showInstanceWindow(m_instance.get());
        QVERIFY(window);
        QCOMPARE(opened.size(), 1);
        window->close();
        QCOMPARE(closed.size(), 1);
        QVERIFY(!m_registry->showInstanceWindow(nullptr));
    }
};

QTEST_MAIN(LaunchRegistryTest)
#include "tst_LaunchRegistry.moc"
