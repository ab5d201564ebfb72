/*
 * Opens ViewLogWindow over a live log and a logs folder that each test fills itself, then reads
 * the result from the text view, the combo box and the buttons. Lines go in through launcherLog
 * and files through writeLog(). In the combo box entry 0 is the live log and entry 1 the file a
 * test wrote, and switching between them changes what the reload button does. init() makes new
 * services for each test, so the live log starts empty, and each window is gone before cleanup()
 * drops the services.
 */
#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QLineEdit>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTest>
#include <QTextBlock>
#include <QTranslator>

#include "core/GZip.h"
#include "net/NetTestSupport.h"
#include "support/ui/UiShots.h"
#include "support/ui/WhenModal.h"
#include "ui/instancewindow/ViewLogWindow.h"
#include "ui/pages/instance/LogPagesFixture.h"
#include "ui/widgets/LogView.h"

#include <fcntl.h>
#include <sys/resource.h>
#include <unistd.h>

// The launcher's log window, as the branded window's log button and failure messages open it:
// at the newest line of the live log, following it, coloured, searchable, over the files of the
// logs folder too, and closed by keys.
namespace {

// Finds a widget by object name. The result is null unless both the name and the type match a
// widget in the window.
template <typename T>
T *child(QWidget *window, const char *name)
{
    return window->findChild<T *>(QLatin1String(name));
}

// Gives the text colour of the first line that equals the text as a whole, taken from the line's
// first fragment, so a line in several colours is judged by its beginning. When no line matches,
// the colour is invalid and equals no valid theme colour.
QColor colourOf(const LogView *view, const QString &text)
{
    for (QTextBlock block = view->document()->begin(); block.isValid(); block = block.next()) {
        if (block.text() == text)
            return block.begin().fragment().charFormat().foreground().color();
    }
    return {};
}

// The maximum must be above 0: when the text fits into the view, value and maximum are both 0, and
// a view that cannot scroll would count as being at the bottom.
bool atBottom(const LogView *view)
{
    const QScrollBar *bar = view->verticalScrollBar();
    return bar->maximum() > 0 && bar->value() == bar->maximum();
}

}  // namespace

class ViewLogWindowTest : public QObject {
    Q_OBJECT

    std::unique_ptr<LogPagesServices> m_services;

    // The file is flushed and closed when it goes out of scope, so its content is on disk on
    // return. A failing QVERIFY marks the test as failed but leaves only this helper, not the test
    // that called it.
    void writeLog(const QString &name, const QByteArray &content)
    {
        QDir().mkpath(m_services->path(QStringLiteral("logs")));
        QFile file(m_services->path(QStringLiteral("logs/") + name));
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(content);
    }

    // The fixed height of 500 keeps the view much shorter than the 300 lines of the scrolling
    // test, so there is a range to scroll through.
    ViewLogWindow *open()
    {
        auto *window = new ViewLogWindow;
        window->resize(800, 500);
        if (!QTest::qWaitForWindowExposed(window))
            qWarning() << "not exposed";
        return window;
    }

private slots:
    void init() { m_services = std::make_unique<LogPagesServices>(); }
    void cleanup() { m_services.reset(); }

    // The reason of a failure is the last thing the launcher logged: the window opens there,
    // and keeps following while the reader stays at the bottom.
    void opensAtTheNewestLineAndFollows()
    {
        // Enough lines to overflow the view, with the two that matter last. Without the overflow
        // atBottom() could not hold.
        for (int i = 0; i < 300; ++i)
            m_services->launcherLog->append(MessageLevel::Info, QStringLiteral("start-up noise %1").arg(i));
        m_services->launcherLog->append(MessageLevel::Error, QStringLiteral("the reason it failed"));
        m_services->launcherLog->append(MessageLevel::Warning, QStringLiteral("a warning"));
        QPointer<ViewLogWindow> window = open();
        QCOMPARE(window->windowTitle(), QCoreApplication::translate("ViewLogWindow", "View Launcher Logs"));
        QCOMPARE(child<QComboBox>(window, "selectLogBox")->currentText(), QCoreApplication::translate("OtherLogsPage", "Current logs"));
        auto *view = child<LogView>(window, "text");
        QVERIFY(view->isEnabled());
        // Retried, because the scroll to the end may need a turn of the event loop after the
        // window appears.
        QTRY_VERIFY(atBottom(view));
        // The text ends in a line break because the view closes each line with one, the last
        // included.
        QVERIFY(view->toPlainText().endsWith(QStringLiteral("the reason it failed\na warning\n")));
        const LogColors &colours = m_services->themes->getLogColors();
        QCOMPARE(colourOf(view, QStringLiteral("the reason it failed")), colours.foreground.value(MessageLevel::Error));
        QCOMPARE(colourOf(view, QStringLiteral("a warning")), colours.foreground.value(MessageLevel::Warning));
        QVERIFY(UiShots::save(window, QStringLiteral("instance-window"), QStringLiteral("ViewLogWindow-current-logs")));

        // These lines arrive while the window is open and at the bottom: 50 of them, numbered 0 to
        // 49, so "later 49" must end up last.
        for (int i = 0; i < 50; ++i)
            m_services->launcherLog->append(MessageLevel::Info, QStringLiteral("later %1").arg(i));
        QTRY_VERIFY(view->toPlainText().endsWith(QStringLiteral("later 49\n")));
        QTRY_VERIFY(atBottom(view));

        // Read higher up, the view stays where the reader is.
        view->verticalScrollBar()->setValue(0);
        m_services->launcherLog->append(MessageLevel::Info, QStringLiteral("while reading"));
        // Gives a queued scroll the chance to run; without it the value could still be 0 only
        // because nothing had happened yet.
        QCoreApplication::processEvents();
        QCOMPARE(view->verticalScrollBar()->value(), 0);
        delete window;
    }

    // Ctrl+F must move the focus to the search bar, and Return must put the text cursor on the
    // match. Typing "NEEDLE" for "needle here" shows that case is ignored. The match is the middle
    // of three lines, so a cursor left at the start or the end of the text does not pass.
    void searchesThroughItsOwnBar()
    {
        m_services->launcherLog->append(MessageLevel::Info, QStringLiteral("first"));
        m_services->launcherLog->append(MessageLevel::Error, QStringLiteral("needle here"));
        m_services->launcherLog->append(MessageLevel::Info, QStringLiteral("last"));
        QPointer<ViewLogWindow> window = open();
        window->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(window));
        // Sent to the window handle of an active window, since the shortcut would not fire
        // otherwise.
        QTest::keyClick(window->windowHandle(), Qt::Key_F, Qt::ControlModifier);
        auto *bar = child<QLineEdit>(window, "searchBar");
        QTRY_VERIFY(bar->hasFocus());
        QTest::keyClicks(bar, QStringLiteral("NEEDLE"));
        QTest::keyClick(bar, Qt::Key_Return);
        QCOMPARE(child<LogView>(window, "text")->textCursor().block().text(), QStringLiteral("needle here"));
        delete window;
    }

    // Escape and Ctrl+W close the window; it stops watching the logs folder before it goes.
    void closesByKeys_data()
    {
        // Key and modifiers travel as plain ints, which test data can hold without registering a
        // type; the test casts them back.
        QTest::addColumn<int>("key");
        QTest::addColumn<int>("modifiers");
        QTest::newRow("Escape") << int(Qt::Key_Escape) << int(Qt::NoModifier);
        QTest::newRow("Ctrl+W") << int(Qt::Key_W) << int(Qt::ControlModifier);
    }

    void closesByKeys()
    {
        QFETCH(int, key);
        QFETCH(int, modifiers);
        // Made before the window opens, so there is a folder to watch and the message about
        // stopping can appear.
        QDir().mkpath(m_services->path(QStringLiteral("logs")));
        QPointer<ViewLogWindow> window = open();
        QVERIFY(window->minimumSize().width() > 0);
        window->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(window));
        QSignalSpy closing(window.data(), &ViewLogWindow::isClosing);
        // Started after opening, so the message can only come from the closing.
        LogCapture log;
        QTest::keyClick(window->windowHandle(), Qt::Key(key), Qt::KeyboardModifiers(modifiers));
        QTRY_VERIFY(window.isNull());
        // The spy keeps its count after the window is deleted, so it can be read here.
        QCOMPARE(closing.size(), 1);
        QVERIFY(log.contains(QStringLiteral("Stopped watching")));
    }

    // A file of the logs folder, plain or packed, with each line's level from the launcher's own
    // format; back on "Current logs" Reload is Clear again and "Keep updating" works.
    void filesOfTheLogsFolder_data()
    {
        QTest::addColumn<QString>("name");
        QTest::newRow("plain") << QStringLiteral("quarnlauncher-1.log");
        QTest::newRow("gzip") << QStringLiteral("quarnlauncher-2.log.gz");
    }

    // Both rows must show the same text, so a packed file has to be unpacked before it is shown.
    // Afterwards the test goes back to the live log and tries pausing and clearing it.
    void filesOfTheLogsFolder()
    {
        QFETCH(QString, name);
        const QByteArray text = "  0.100 Info: [launcher.start] starting (start:1)\n  0.200 Critical: [launcher.net] it broke (fetch:2)\n";
        // Starts as the plain text and is replaced by the packed bytes only for a name ending in
        // ".gz".
        QByteArray content = text;
        if (name.endsWith(QLatin1String(".gz")))
            QVERIFY(GZip::zip(text, content));
        writeLog(name, content);
        m_services->launcherLog->append(MessageLevel::Info, QStringLiteral("live line"));
        QPointer<ViewLogWindow> window = open();
        auto *box = child<QComboBox>(window, "selectLogBox");
        auto *reload = child<QPushButton>(window, "btnReload");
        auto *view = child<LogView>(window, "text");
        QCOMPARE(reload->text(), QCoreApplication::translate("OtherLogsPage", "Clear"));
        // The file is the only one in the folder, so it comes right after "Current logs" at 0.
        QCOMPARE(box->findText(QStringLiteral("logs/") + name), 1);
        box->setCurrentIndex(1);
        // The whole text is compared, so no live line may remain in the view.
        QCOMPARE(view->toPlainText(), QString::fromUtf8(text));
        // The level is read from the word in the line itself: "Critical" in the file gets the
        // colour of MessageLevel::Error.
        QCOMPARE(colourOf(view, QStringLiteral("  0.200 Critical: [launcher.net] it broke (fetch:2)")),
                 m_services->themes->getLogColors().foreground.value(MessageLevel::Error));
        QCOMPARE(reload->text(), QCoreApplication::translate("OtherLogsPage", "&Reload"));
        // A file is not followed, so the box for keeping it updated is off until the live log is
        // back.
        QVERIFY(!child<QCheckBox>(window, "trackLogCheckbox")->isEnabled());
        QVERIFY(UiShots::save(window, QStringLiteral("instance-window"), QStringLiteral("ViewLogWindow-file")));

        box->setCurrentIndex(0);
        QCOMPARE(reload->text(), QCoreApplication::translate("OtherLogsPage", "Clear"));
        QVERIFY(child<QCheckBox>(window, "trackLogCheckbox")->isEnabled());
        QCOMPARE(view->toPlainText(), QStringLiteral("live line\n"));
        // The first click unticks the box and suspends the live log; the second ticks it again.
        QTest::mouseClick(child<QCheckBox>(window, "trackLogCheckbox"), Qt::LeftButton);
        QVERIFY(m_services->launcherLog->suspended());
        QTest::mouseClick(child<QCheckBox>(window, "trackLogCheckbox"), Qt::LeftButton);
        // On the live log this same button clears: the one line added above goes and the row count
        // falls from 1 to 0.
        QTest::mouseClick(reload, Qt::LeftButton);
        QCOMPARE(m_services->launcherLog->rowCount(), 0);
        delete window;
    }

    // A file that fails to open is kept: Reload tries it again, and never clears the live log
    // although the page is in the launcher's mode.
    void failedOpenRetriesTheFile()
    {
        writeLog(QStringLiteral("old.log"), "  0.100 Warning: [launcher.x] from the file (f:1)\n");
        m_services->launcherLog->append(MessageLevel::Info, QStringLiteral("live line"));
        QPointer<ViewLogWindow> window = open();
        auto *box = child<QComboBox>(window, "selectLogBox");
        QString text;
        // Has to be arranged before the file is chosen: the modal message holds up
        // setCurrentIndex() until its button is clicked. The text is copied out so that it can be
        // checked afterwards.
        whenModal<QMessageBox>(this, [&text](QMessageBox *message) {
            text = message->text();
            QTest::mouseClick(message->button(QMessageBox::Ok), Qt::LeftButton);
        });
        {
            // Makes the open fail by leaving no free file descriptor. A new descriptor gets the
            // lowest free number, so opening and closing /dev/null tells which one comes next. The
            // limit is one above the highest number allowed: with 0 to 19 in use, next is 20, and
            // a limit of 20 permits nothing beyond 19.
            rlimit old{};
            getrlimit(RLIMIT_NOFILE, &old);
            const int next = ::open("/dev/null", O_RDONLY);
            ::close(next);
            rlimit low = old;
            // Only the soft limit is lowered, so the process may raise it again without special
            // rights.
            low.rlim_cur = rlim_t(next);
            setrlimit(RLIMIT_NOFILE, &low);
            box->setCurrentIndex(1);
            // Restored before any check, because a failing check would leave the test with the
            // whole process still limited.
            setrlimit(RLIMIT_NOFILE, &old);
        }
        // The second argument is empty, so the expected text ends just before the system's reason,
        // which is free to differ.
        QVERIFY2(text.startsWith(QCoreApplication::translate("OtherLogsPage", "Unable to open %1 for reading: %2").arg(QStringLiteral("logs/old.log"), QString())), qPrintable(text));
        auto *reload = child<QPushButton>(window, "btnReload");
        QCOMPARE(reload->text(), QCoreApplication::translate("OtherLogsPage", "&Reload"));
        QVERIFY(reload->isEnabled());
        QTest::mouseClick(reload, Qt::LeftButton);
        // Still 1 after the click, so the button acted on the file and did not clear the live log.
        QCOMPARE(m_services->launcherLog->rowCount(), 1);
        // The limit is back, so the second try succeeds and the file's text is shown.
        QCOMPARE(child<LogView>(window, "text")->toPlainText(), QStringLiteral("  0.100 Warning: [launcher.x] from the file (f:1)\n"));
        delete window;
    }

    // The branded build runs in Russian: the window's own texts come from the shipped translation.
    void chromeInRussian()
    {
        QTranslator russian;
        QVERIFY(russian.load(QStringLiteral(":/varno/i18n/ru.qm")));
        // Installed before open(), so the window is built with the translation in place.
        QCoreApplication::installTranslator(&russian);
        QPointer<ViewLogWindow> window = open();
        // Asked of the translator directly, which gives an empty text for an entry it lacks. A
        // title that fell back to English would therefore not match.
        QCOMPARE(window->windowTitle(), russian.translate("ViewLogWindow", "View Launcher Logs"));
        // Guards against an entry whose translation is the same as its source text.
        QVERIFY(window->windowTitle() != QStringLiteral("View Launcher Logs"));
        QCOMPARE(child<QComboBox>(window, "selectLogBox")->currentText(), russian.translate("OtherLogsPage", "Current logs"));
        QCOMPARE(child<QPushButton>(window, "btnReload")->text(), russian.translate("OtherLogsPage", "Clear"));
        QVERIFY(child<QPushButton>(window, "btnCopy")->text() != QStringLiteral("&Copy"));
        QVERIFY(UiShots::save(window, QStringLiteral("instance-window"), QStringLiteral("ViewLogWindow-russian")));
        delete window;
        // Translators apply to the whole application, so this one is taken out again before its
        // local object goes.
        QCoreApplication::removeTranslator(&russian);
    }
};

// Runs the private slots as tests, with init() and cleanup() around each one and each data row.
QTEST_MAIN(ViewLogWindowTest)
#include "tst_ViewLogWindow.moc"
