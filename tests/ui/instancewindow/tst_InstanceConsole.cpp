#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QMenu>
#include <QPointer>
#include <QPushButton>
#include <QScrollBar>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <QTextBlock>
#include <QToolButton>

#include "accounts/AccountList.h"
#include "accounts/MinecraftAccount.h"
#include "app/Application.h"
#include "core/Config.h"
#include "core/SettingsObject.h"
#include "instances/InstanceList.h"
#include "launch/EnsureAvailableMemory.h"
#include "launch/LaunchTask.h"
#include "launch/LogModel.h"
#include "support/StandInGame.h"
#include "support/SystemJava.h"
#include "support/TestFiles.h"
#include "support/ui/UiShots.h"
#include "ui/branded/VarnoWindow.h"
#include "ui/instancewindow/InstanceWindow.h"
#include "ui/instancewindow/ViewLogWindow.h"
#include "ui/pages/BasePage.h"
#include "ui/pages/PageContainer.h"
#include "ui/pages/instance/LogPage.h"
#include "ui/themes/ThemeManager.h"
#include "ui/widgets/LogView.h"

// The game console as the program ships it: the instance window of a stand-in game instance,
// in the program's own application object, whose Launch button starts a real Java with an
// offline account. The lines arrive while the game runs, coloured by their level, and stay
// after it has ended; the next launch takes the console's check boxes.
namespace {

const QByteArray Nowhere = "http://127.0.0.1:1";

QTextBlock blockHolding(const LogView *view, const QString &text)
{
    for (QTextBlock block = view->document()->begin(); block.isValid(); block = block.next()) {
        if (block.text().contains(text))
            return block;
    }
    return {};
}

}  // namespace

class InstanceConsoleTest : public QObject {
    Q_OBJECT

    std::unique_ptr<StandInGame> m_game;
    BaseInstance *m_instance = nullptr;

private slots:
    void initTestCase()
    {
        if (systemJava().isEmpty())
            QSKIP("no Java on this machine");
        EnsureAvailableMemory::setPressureSource([] { return quint8(1); });
        m_game = std::make_unique<StandInGame>();
        QVERIFY(m_game->start());
        m_game->exportEnvironment();
        Config::reloadOverrides();
        APPLICATION->settings()->set("JavaPath", systemJava());

        const QString root = QDir(APPLICATION->instances()->instanceDir()).filePath(QStringLiteral("standin"));
        QVERIFY(QDir().mkpath(root));
        QVERIFY(TestFiles::write(root + QStringLiteral("/instance.cfg"), "name=Stand In\nInstanceType=OneSix\n"));
        QVERIFY(m_game->writeComponents(root));
        APPLICATION->instances()->loadList();
        m_instance = APPLICATION->instances()->getInstanceById(QStringLiteral("standin"));
        QVERIFY(m_instance);

        auto account = MinecraftAccount::createOffline(QStringLiteral("Stand_In"));
        APPLICATION->accounts()->addAccount(account);
        APPLICATION->accounts()->setDefaultAccount(account);
    }

    void launchFromTheWindow()
    {
        InstanceWindow *window = APPLICATION->showInstanceWindow(m_instance);
        QVERIFY(window);
        QVERIFY(QTest::qWaitForWindowExposed(window));
        // The other logs page has a view of that name too.
        auto *console = window->findChild<LogPage *>();
        QVERIFY(console);
        auto *view = console->findChild<LogView *>(QStringLiteral("text"));
        auto *launch = window->findChild<QToolButton *>(QStringLiteral("launchButton"));
        QVERIFY(view && launch);
        // Seen while the launch still runs: the console shows its lines as they come.
        bool seenLive = false;
        connect(view->document(), &QTextDocument::contentsChanged, this, [&] {
            const LaunchTask *task = m_instance->getLaunchTask();
            if (task && task->isRunning() && view->toPlainText().contains(QStringLiteral("Setting user: standin")))
                seenLive = true;
        });

        // The launch menu is the instance's own: launch, launch offline and the profilers.
        QVERIFY(launch->menu());
        QVERIFY(!launch->menu()->actions().isEmpty());
        QTest::mouseClick(launch, Qt::LeftButton, {}, QPoint(10, launch->height() / 2));
        QTRY_VERIFY_WITH_TIMEOUT(m_instance->isRunning(), 120000);
        QTRY_VERIFY_WITH_TIMEOUT(!m_instance->isRunning() && launch->isEnabled(), 120000);
        QVERIFY2(seenLive, qPrintable(view->toPlainText()));
        QCOMPARE(window->selectedPage()->id(), QStringLiteral("console"));
        // The program chooses no icon theme at first: the page list still shows every icon.
        for (BasePage *page : window->findChild<PageContainer *>()->getPages()) {
            if (page->shouldDisplay())
                QVERIFY2(!page->icon().isNull(), qPrintable(page->id()));
        }

        // Kept after the game's end, each line in its level's colour.
        const LogColors &colours = APPLICATION->themeManager()->getLogColors();
        for (const auto &[line, level] : StandInGame::classifiedLines()) {
            const QTextBlock block = blockHolding(view, line);
            QVERIFY2(block.isValid(), qPrintable(line));
            const QColor expected = colours.foreground.value(level);
            if (expected.isValid())
                QCOMPARE(block.begin().fragment().charFormat().foreground().color(), expected);
        }
        QVERIFY(blockHolding(view, QStringLiteral("Process exited with code 0.")).isValid());
        QVERIFY(UiShots::save(window, QStringLiteral("instance-window"), QStringLiteral("InstanceWindow-game-log")));

        // The next launch's log starts without line wrap, as the console now asks.
        QTest::mouseClick(console->findChild<QCheckBox *>(QStringLiteral("wrapCheckbox")), Qt::LeftButton);
        LaunchTask *first = m_instance->getLaunchTask();
        QTest::mouseClick(launch, Qt::LeftButton, {}, QPoint(10, launch->height() / 2));
        QTRY_VERIFY_WITH_TIMEOUT(m_instance->getLaunchTask() && m_instance->getLaunchTask() != first, 120000);
        QVERIFY(!m_instance->getLaunchTask()->getLogModel()->wrapLines());
        QCOMPARE(view->lineWrapMode(), QPlainTextEdit::NoWrap);
        QTRY_VERIFY_WITH_TIMEOUT(!m_instance->isRunning() && launch->isEnabled(), 120000);
        QVERIFY(blockHolding(view, QStringLiteral("Setting user: standin")).isValid());
        window->close();
    }

    // The branded window's log button opens the launcher log window over the program's live log,
    // at its newest line; pressed again it brings the same window back.
    void brandedLogButtonOpensTheLogWindow()
    {
        VarnoWindow *varno = nullptr;
        for (QWidget *widget : QApplication::topLevelWidgets()) {
            if (auto *found = qobject_cast<VarnoWindow *>(widget))
                varno = found;
        }
        QVERIFY(varno);
        auto *button = varno->findChild<QPushButton *>(QStringLiteral("logButton"));
        QVERIFY(button);
        QTest::mouseClick(button, Qt::LeftButton);
        ViewLogWindow *window = nullptr;
        QTRY_VERIFY((window = findLogWindow()));
        QVERIFY(QTest::qWaitForWindowExposed(window));
        QCOMPARE(window->findChild<QComboBox *>(QStringLiteral("selectLogBox"))->currentIndex(), 0);
        auto *view = window->findChild<LogView *>(QStringLiteral("text"));
        QCOMPARE(view->model()->rowCount(), APPLICATION->logModel()->rowCount());
        QTRY_VERIFY(view->verticalScrollBar()->value() == view->verticalScrollBar()->maximum());
        QVERIFY(UiShots::save(window, QStringLiteral("instance-window"), QStringLiteral("ViewLogWindow-from-branded-window")));
        QTest::mouseClick(button, Qt::LeftButton);
        QCOMPARE(findLogWindow(), window);
        QPointer<ViewLogWindow> closing = window;
        window->close();
        QTRY_VERIFY(closing.isNull());
    }

private:
    static ViewLogWindow *findLogWindow()
    {
        for (QWidget *widget : QApplication::topLevelWidgets()) {
            if (auto *found = qobject_cast<ViewLogWindow *>(widget); found && found->isVisible())
                return found;
        }
        return nullptr;
    }
};

// The test runs inside the program's application object, in a data folder of its own.
int main(int argc, char **argv)
{
    QStandardPaths::setTestModeEnabled(true);
    QTemporaryDir data;
    if (!data.isValid())
        return 1;
    qputenv("TORVELLAHOLD_SITE_URL", Nowhere);
    qputenv("TORVELLAHOLD_TRANSLATIONS_BASE_URL", Nowhere + "/");
    qputenv("TORVELLAHOLD_SECRET_STORE", "file");
    Config::reloadOverrides();
    QByteArray program = argv[0];
    QByteArray dirOption = "-d";
    QByteArray dir = QFile::encodeName(data.path());
    char *applicationArguments[] = {program.data(), dirOption.data(), dir.data(), nullptr};
    int applicationArgc = 3;
    Application application(applicationArgc, applicationArguments);
    if (application.status() != Application::Initialized)
        return 1;
    InstanceConsoleTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_InstanceConsole.moc"
