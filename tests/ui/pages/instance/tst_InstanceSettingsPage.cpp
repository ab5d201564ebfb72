#include <QCheckBox>
#include <QCommandLinkButton>
#include <QDialogButtonBox>
#include <QGroupBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTabWidget>
#include <QTest>
#include <QTreeWidget>

#include "accounts/AuthSession.h"
#include "accounts/MinecraftAccount.h"
#include "core/GlobalSettingKeys.h"
#include "game/MinecraftInstance.h"
#include "instances/InstanceSettingKeys.h"
#include "java/JavaUtils.h"
#include "launch/EnsureAvailableMemory.h"
#include "launch/LaunchTask.h"
#include "launch/LauncherPartLaunch.h"
#include "launch/LaunchTestInstance.h"
#include "support/StandInGame.h"
#include "support/SystemJava.h"
#include "support/TestFiles.h"
#include "support/ui/GroupBoxClicks.h"
#include "support/ui/InstanceSettingsInput.h"
#include "support/ui/SettingsPagesFixture.h"
#include "support/ui/UiShots.h"
#include "support/ui/WhenModal.h"
#include "ui/pageframework/PageContainer.h"
#include "ui/pageframework/PageDialog.h"
#include "ui/pages/global/MinecraftPage.h"
#include "ui/pages/instance/InstanceSettingsPage.h"

namespace Global = GlobalSettingKeys;
namespace Instance = InstanceSettingKeys;

namespace {

// Counts the writes of one settings file, from the settings layer's own log line.
class FileWrites {
public:
    explicit FileWrites(QString path) : m_path(std::move(path))
    {
        current() = this;
        m_previous = qInstallMessageHandler(&FileWrites::handle);
    }
    ~FileWrites()
    {
        qInstallMessageHandler(m_previous);
        current() = nullptr;
    }
    int count = 0;

private:
    static FileWrites *&current()
    {
        static FileWrites *writes = nullptr;
        return writes;
    }
    static void handle(QtMsgType type, const QMessageLogContext &context, const QString &message)
    {
        FileWrites *self = current();
        if (message.startsWith(QLatin1String("Saving INI settings to")) && message.contains(self->m_path))
            ++self->count;
        self->m_previous(type, context, message);
    }
    QString m_path;
    QtMessageHandler m_previous = nullptr;
};

using InstanceSettingsInput::find;
using InstanceSettingsInput::typeInto;

}  // namespace

// The instance window's settings page over a real game instance: one write of instance.cfg per
// apply, the round trip through the global settings dialog, and a launch of the stand-in game
// that reads what was set on the page.
class InstanceSettingsPageTest : public QObject {
    Q_OBJECT

    std::unique_ptr<SettingsPagesFixture> m_env;
    std::unique_ptr<MinecraftInstance> m_instance;

    QString configPath() const { return m_instance->instanceRoot() + QStringLiteral("/instance.cfg"); }

private slots:
    void init()
    {
        m_env = std::make_unique<SettingsPagesFixture>();
        m_env->pages.addPage<MinecraftPage>();
        m_instance = m_env->makeInstance();
    }
    void cleanup()
    {
        m_instance.reset();
        m_env.reset();
    }

    void isAPage()
    {
        InstanceSettingsPage page(m_instance.get());
        // The page container finds the page interface behind the widget.
        auto *asPage = dynamic_cast<BasePage *>(static_cast<QWidget *>(&page));
        QVERIFY(asPage);
        QCOMPARE(asPage->id(), QStringLiteral("settings"));
        QCOMPARE(asPage->helpPage(), QStringLiteral("Instance-settings"));
        QVERIFY(asPage->shouldDisplay());
        QCOMPARE(QString::fromLatin1(page.metaObject()->className()), QStringLiteral("InstanceSettingsPage"));
    }

    // However many keys change, apply writes instance.cfg once; an apply with nothing changed
    // writes nothing.
    void applyWritesOnce()
    {
        InstanceSettingsPage page(m_instance.get());
        page.show();
        QVERIFY(QTest::qWaitForWindowExposed(&page));
        clickGroupCheck(find<QGroupBox>(&page, "windowSizeGroupBox"));
        typeInto(find<QSpinBox>(&page, "windowWidthSpinBox"), QStringLiteral("1280"));
        clickGroupCheck(find<QGroupBox>(&page, "consoleSettingsBox"));
        clickIndicator(find<QCheckBox>(&page, "showConsoleCheck"));
        find<QTabWidget>(&page, "settingsTabs")->setCurrentIndex(1);
        clickGroupCheck(find<QGroupBox>(&page, "memoryGroupBox"));
        typeInto(find<QSpinBox>(&page, "maxMemSpinBox"), QStringLiteral("3072"));
        {
            FileWrites writes(configPath());
            QVERIFY(page.apply());
            QCOMPARE(writes.count, 1);
        }
        QCOMPARE(m_instance->settings()->get(Global::MinecraftWinWidth), 1280);
        QVERIFY(m_instance->settings()->get(Global::ShowConsole));
        QCOMPARE(m_instance->settings()->get(Global::MaxMemAlloc), 3072);
        FileWrites again(configPath());
        QVERIFY(page.apply());
        QCOMPARE(again.count, 0);
    }

    // "Open Global Settings" saves the page's edits before the dialog shows; when the dialog's
    // pages are applied the page reads again and shows the new global values where it follows
    // them. A cancelled dialog leaves the page as it was.
    void globalSettingsRoundTrip()
    {
        InstanceSettingsPage page(m_instance.get());
        page.show();
        QVERIFY(QTest::qWaitForWindowExposed(&page));
        clickGroupCheck(find<QGroupBox>(&page, "consoleSettingsBox"));
        clickIndicator(find<QCheckBox>(&page, "showConsoleCheck"));

        bool savedBeforeOpening = false;
        whenModal<PageDialog>(this, [&](PageDialog *dialog) {
            savedBeforeOpening = m_instance->settings()->get(Global::ShowConsole);
            auto *globalPage = dialog->findChild<MinecraftPage *>();
            UiShots::save(dialog, QStringLiteral("settings"), QStringLiteral("MinecraftPage"));
            typeInto(find<QSpinBox>(globalPage, "windowWidthSpinBox"), QStringLiteral("1111"));
            QTest::mouseClick(dialog->findChild<QDialogButtonBox *>()->button(QDialogButtonBox::Ok), Qt::LeftButton);
        });
        QTest::mouseClick(find<QCommandLinkButton>(&page, "openGlobalSettingsButton"), Qt::LeftButton);
        QCOMPARE(m_env->dialogsOpened, 1);
        QCOMPARE(m_env->lastPageId, QStringLiteral("minecraft-settings"));
        QVERIFY(savedBeforeOpening);
        QCOMPARE(m_env->global().get(Global::MinecraftWinWidth), 1111);
        QCOMPARE(find<QSpinBox>(&page, "windowWidthSpinBox")->value(), 1111);

        // From the Java tab the dialog opens at the Java page; Cancel applies nothing.
        find<QTabWidget>(&page, "settingsTabs")->setCurrentIndex(1);
        auto *width = find<QSpinBox>(&page, "windowWidthSpinBox");
        width->setValue(1234);
        whenModal<PageDialog>(this, [](PageDialog *dialog) {
            QTest::mouseClick(dialog->findChild<QDialogButtonBox *>()->button(QDialogButtonBox::Cancel), Qt::LeftButton);
        });
        QTest::mouseClick(find<QCommandLinkButton>(&page, "openGlobalSettingsButton"), Qt::LeftButton);
        QCOMPARE(m_env->lastPageId, QStringLiteral("java-settings"));
        QCOMPARE(width->value(), 1234);
        QCOMPARE(m_env->global().get(Global::MinecraftWinWidth), 1111);
    }

    // What the page sets reaches a launch: the window size, the heap size, the JVM arguments,
    // an environment variable and the pre-launch command, with a real Java running the stand-in game.
    void launchReadsThePage()
    {
        if (systemJava().isEmpty())
            QSKIP("no Java on this machine");
        StandInGame game;
        QVERIFY(game.start());
        game.useIn(m_env->global());
        m_env->global().set(Global::JavaPath, systemJava());
        m_env->global().set(Global::AutomaticJavaSwitch, false);
        m_env->global().set(Global::AutomaticJavaDownload, false);
        JavaUtils::setStandaloneLocations(QStringLiteral(TH_JARS_DIR "/JavaCheck.jar"), m_env->path(QStringLiteral("java")));
        LauncherPartLaunch::setStandaloneJarsFolder(QStringLiteral(TH_JARS_DIR));
        EnsureAvailableMemory::setPressureSource([] { return quint8(1); });
        QVERIFY(game.writeComponents(m_instance->instanceRoot()));

        {
            InstanceSettingsPage page(m_instance.get());
            page.show();
            QVERIFY(QTest::qWaitForWindowExposed(&page));
            InstanceSettingsInput::setLaunchValues(&page);
            if (QTest::currentTestFailed())
                return;
            UiShots::save(&page, QStringLiteral("settings"), QStringLiteral("InstanceSettingsPage-environment"));
            QVERIFY(page.apply());
        }

        auto session = std::make_shared<AuthSession>();
        session->launchMode = 0;
        session->networkAllowed = true;
        MinecraftAccount::createOffline(QStringLiteral("Stand_In"))->fillSession(session);
        const LaunchOutcome outcome = driveLaunch(m_instance->createLaunchTask(session, nullptr), [](LaunchTask *task) { task->proceed(); });
        QVERIFY(outcome.finished);
        QCOMPARE(outcome.state, Task::State::Succeeded);
        InstanceSettingsInput::verifyLaunchValues(m_instance->gameRoot());
    }
};

QTEST_MAIN(InstanceSettingsPageTest)
#include "tst_InstanceSettingsPage.moc"
