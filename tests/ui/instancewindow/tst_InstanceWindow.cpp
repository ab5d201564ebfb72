#include <QPointer>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include "core/INISettingsObject.h"
#include "instances/TestInstanceFixtures.h"
#include "launch/LaunchTask.h"
#include "launch/LogModel.h"
#include "support/ui/UiShots.h"
#include "ui/instancewindow/InstanceWindow.h"
#include "ui/instancewindow/ViewLogWindow.h"
#include "ui/pages/BasePage.h"
#include "ui/pages/PageContainer.h"
#include "ui/widgets/LogView.h"

namespace {

// Makes launch tasks the way a game instance does: stored as the current one, then announced.
class ConsoleInstance final : public TestInstances::GameLikeInstance {
public:
    using GameLikeInstance::GameLikeInstance;

    LaunchTask *newLaunch()
    {
        auto task = LaunchTask::create(this);
        setLaunchTask(task);
        emit launchTaskChanged(task.get());
        return task.get();
    }
    void dropLaunch() { setLaunchTask({}); }
};

// The lines as the console shows them: each row of its log model is one line of text.
QStringList shownLines(const InstanceWindow &window)
{
    const auto *view = window.findChild<LogView *>();
    if (!view || !view->model())
        return {};
    QStringList lines = view->toPlainText().split(QLatin1Char('\n'));
    // Every line ends with a line break, so the text ends with an empty line.
    if (lines.last().isEmpty())
        lines.removeLast();
    return lines;
}

}  // namespace

class InstanceWindowTest : public QObject {
    Q_OBJECT

    QTemporaryDir m_dir;
    std::shared_ptr<SettingsObject> m_global;
    std::unique_ptr<ConsoleInstance> m_instance;

private slots:
    void init()
    {
        QVERIFY(m_dir.isValid());
        m_global = TestInstances::makeGlobalSettings(m_dir.filePath(QStringLiteral("global.cfg")));
        const QString root = m_dir.filePath(QStringLiteral("inst"));
        QDir().mkpath(root);
        m_instance = std::make_unique<ConsoleInstance>(
            m_global, std::make_unique<INISettingsObject>(FS::PathCombine(root, QStringLiteral("instance.cfg"))), root);
    }
    void cleanup()
    {
        m_instance.reset();
        m_global.reset();
    }

    // The console follows each new launch and still shows the last game's log once the launch
    // that wrote it is gone, so a crash can be read after the fact.
    void consoleFollowsTheLatestLaunch()
    {
        m_instance->newLaunch()->onLogLine(QStringLiteral("first game"));
        QPointer<InstanceWindow> window = new InstanceWindow(m_instance.get());
        QCOMPARE(window->instanceId(), m_instance->id());
        QCOMPARE(shownLines(*window), QStringList{QStringLiteral("first game")});

        LaunchTask *second = m_instance->newLaunch();
        second->onLogLine(QStringLiteral("second game"));
        QCOMPARE(shownLines(*window), QStringList{QStringLiteral("second game")});

        m_instance->dropLaunch();
        QCOMPARE(shownLines(*window), QStringList{QStringLiteral("second game")});
        UiShots::save(window, QStringLiteral("dialogs"), QStringLiteral("InstanceWindow-console"));
        QVERIFY(window->saveAll());
        delete window;
    }

    // The console is a page of the window's container; a page's close request closes the window.
    void consoleIsAPage()
    {
        QPointer<InstanceWindow> window = new InstanceWindow(m_instance.get());
        QSignalSpy closing(window.data(), &InstanceWindow::isClosing);
        QVERIFY(window->selectPage(QStringLiteral("no-such-page")));
        BasePage *console = window->selectedPage();
        QVERIFY(console);
        QCOMPARE(console->id(), QStringLiteral("console"));
        QVERIFY(console->isOpened());
        QCOMPARE(window->getPage(QStringLiteral("console")), console);
        QVERIFY(window->findChild<PageContainer *>()->isAncestorOf(window->findChild<LogView *>()));
        QVERIFY(QTest::qWaitForWindowExposed(window.data()));
        QVERIFY(UiShots::save(window.data(), QStringLiteral("dialogs"), QStringLiteral("InstanceWindow-console")));
        QVERIFY(console->parentContainer()->requestClose());
        QCOMPARE(closing.size(), 1);
        QTRY_VERIFY(window.isNull());
    }

    void closingAnnouncesAndDeletes()
    {
        QPointer<InstanceWindow> window = new InstanceWindow(m_instance.get());
        QPointer<ViewLogWindow> log = new ViewLogWindow();
        QSignalSpy instanceClosing(window.data(), &InstanceWindow::isClosing);
        QSignalSpy logClosing(log.data(), &ViewLogWindow::isClosing);
        QVERIFY(window->isVisible());
        QVERIFY(log->isVisible());
        window->close();
        log->close();
        QCOMPARE(instanceClosing.size(), 1);
        QCOMPARE(logClosing.size(), 1);
        QTRY_VERIFY(window.isNull() && log.isNull());
    }
};

QTEST_MAIN(InstanceWindowTest)
#include "tst_InstanceWindow.moc"
