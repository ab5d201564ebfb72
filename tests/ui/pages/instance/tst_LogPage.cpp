/*
 * Drives the log page through its real widgets and checks what comes out in the view, the
 * clipboard, the log model or a local web service. Most slots follow one path: build a page over
 * the shared instance, start a launch, feed it lines with onLogLine(), click, then read back.
 * Settings that a slot needs are stored before its page and launch are made. The proxy model is
 * also tested alone, over a bare log without any page.
 */
#include <QAbstractItemModelTester>
#include <QCheckBox>
#include <QClipboard>
#include <QGuiApplication>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>
#include <QTextBlock>

#include <QNetworkAccessManager>

#include "LogPagesFixture.h"
#include "support/FakeWebService.h"
#include "support/ui/ModalAnswerer.h"
#include "support/ui/UiShots.h"
#include "support/ui/WhenModal.h"
#include "ui/pages/instance/LogPage.h"
#include "ui/widgets/LogFormatProxyModel.h"
#include "ui/widgets/LogView.h"

// The console page over launch logs made by hand: it follows each launch, its check boxes
// travel with the log, and copy, upload, clear and find act as the player sees them.
namespace {

// Splitting leaves an empty last element when the text ends in a line break, and also when the
// view is empty. Only one such element is dropped: "a\nb\n" gives a and b, an empty view gives an
// empty list, and a real blank line at the end is kept.
QStringList lines(const LogView *view)
{
    QStringList out = view->toPlainText().split(QLatin1Char('\n'));
    if (!out.isEmpty() && out.last().isEmpty())
        out.removeLast();
    return out;
}

// Takes the colour of the first run of characters in the first line that matches exactly. The text
// must be non-empty and free of line breaks, since an empty block has no run to read and each
// break starts a new block. When nothing matches the colour is invalid, so two missing lines would
// compare as equal.
QColor lineColour(const LogView *view, const QString &text)
{
    for (QTextBlock block = view->document()->begin(); block.isValid(); block = block.next()) {
        if (block.text() == text)
            return block.begin().fragment().charFormat().foreground().color();
    }
    return {};
}

}  // namespace

class LogPageTest : public QObject {
    Q_OBJECT

    std::unique_ptr<LogPagesServices> m_services;
    // Built from the services, so it is declared after them and destroyed before them; cleanup()
    // keeps the same order.
    std::unique_ptr<ConsoleInstance> m_instance;

    // Searches the whole widget tree by object name and gives null when no T has that name.
    // Callers use the result unchecked, so the names must match those in the page.
    template <typename T>
    static T *child(QWidget *page, const char *name)
    {
        return page->findChild<T *>(QLatin1String(name));
    }

private slots:
    // Runs before every slot and every data row, so settings changed by one don't reach the next.
    void init()
    {
        m_services = std::make_unique<LogPagesServices>();
        m_instance = makeConsoleInstance(*m_services);
    }
    void cleanup()
    {
        m_instance.reset();
        m_services.reset();
        // The clipboard belongs to the whole application and not to the services, so it has to be
        // emptied separately.
        QGuiApplication::clipboard()->clear();
    }

    // Made before the first launch the page is empty; each launch then shows its own log, which
    // takes the page's check boxes, and the last log stays after its launch is gone.
    void followsEachLaunch()
    {
        LogPage page(m_instance.get());
        auto *view = child<LogView>(&page, "text");
        QVERIFY(lines(view).isEmpty());

        LaunchTask *first = m_instance->newLaunch();
        first->onLogLine(QStringLiteral("first game"));
        QCOMPARE(lines(view), QStringList{QStringLiteral("first game")});

        QTest::mouseClick(child<QCheckBox>(&page, "wrapCheckbox"), Qt::LeftButton);
        QTest::mouseClick(child<QCheckBox>(&page, "trackLogCheckbox"), Qt::LeftButton);
        // Arrives while tracking is off and is dropped for good: the view checked below goes
        // straight from "first game" to "after the pause".
        first->onLogLine(QStringLiteral("while paused"));
        QTest::mouseClick(child<QCheckBox>(&page, "trackLogCheckbox"), Qt::LeftButton);
        first->onLogLine(QStringLiteral("after the pause"));
        QCOMPARE(lines(view), (QStringList{QStringLiteral("first game"), QStringLiteral("after the pause")}));

        LaunchTask *second = m_instance->newLaunch();
        // Wrapping was switched off on the page during the first launch, so the new log must have
        // got it from there. Colouring was never touched and stays on.
        QVERIFY(!second->getLogModel()->wrapLines());
        QVERIFY(second->getLogModel()->colorLines());
        second->onLogLine(QStringLiteral("second game"));
        QCOMPARE(lines(view), QStringList{QStringLiteral("second game")});
        // A third log, which takes the unticked wrap box from the first page; the page made next
        // can then read it from that log.
        m_instance->newLaunch();
        // A page made while a log exists takes its check boxes from that log.
        LogPage later(m_instance.get());
        QVERIFY(!child<QCheckBox>(&later, "wrapCheckbox")->isChecked());
    }

    // Error and warning lines take the theme's colours; without colouring none.
    void linesAreColouredByLevel()
    {
        LogPage page(m_instance.get());
        page.resize(700, 400);
        LaunchTask *task = m_instance->newLaunch();
        task->onLogLine(QStringLiteral("an error"), MessageLevel::Error);
        task->onLogLine(QStringLiteral("a warning"), MessageLevel::Warning);
        task->onLogLine(QStringLiteral("plain"), MessageLevel::Info);
        auto *view = child<LogView>(&page, "text");
        const LogColors &colours = m_services->themes->getLogColors();
        // Checked first, because lineColour() returns an invalid colour for a missing line, and
        // that would equal an invalid theme colour.
        QVERIFY(colours.foreground.value(MessageLevel::Error).isValid());
        QCOMPARE(lineColour(view, QStringLiteral("an error")), colours.foreground.value(MessageLevel::Error));
        QCOMPARE(lineColour(view, QStringLiteral("a warning")), colours.foreground.value(MessageLevel::Warning));
        // Gives the last check its meaning: the two colours differ now, so their being equal later
        // comes from the check box.
        QVERIFY(lineColour(view, QStringLiteral("an error")) != lineColour(view, QStringLiteral("plain")));
        page.show();
        QVERIFY(UiShots::save(&page, QStringLiteral("instance-window"), QStringLiteral("LogPage-coloured")));
        QTest::mouseClick(child<QCheckBox>(&page, "colorCheckbox"), Qt::LeftButton);
        // No line was added since the click, so the lines already shown must have been recoloured.
        QCOMPARE(lineColour(view, QStringLiteral("an error")), lineColour(view, QStringLiteral("plain")));
    }

    void proxyPassesTheModelTester()
    {
        LogModel log;
        LogFormatProxyModel proxy;
        // Attached before the source model is set, so it also watches that reset, the appends and
        // the final clear. In this mode a broken model rule fails the test.
        QAbstractItemModelTester tester(&proxy, QAbstractItemModelTester::FailureReportingMode::QtTest);
        proxy.setSourceModel(&log);
        log.append(MessageLevel::Error, QStringLiteral("Alpha"));
        log.append(MessageLevel::Info, QStringLiteral("beta"));
        log.append(MessageLevel::Info, QStringLiteral("ALPHA again"));
        QCOMPARE(proxy.index(0, 0).data(Qt::ForegroundRole).value<QColor>(),
                 m_services->themes->getLogColors().foreground.value(MessageLevel::Error));
        // Find: case-insensitive, never the start row, wrapping around once.
        QCOMPARE(proxy.find(proxy.index(0, 0), QStringLiteral("alpha")).row(), 2);
        // The matches are rows 0 and 2. From row 2 downwards the search passes the end and finds
        // row 0; the upward search below starts at row 0, passes the top and finds row 2.
        QCOMPARE(proxy.find(proxy.index(2, 0), QStringLiteral("alpha")).row(), 0);
        QCOMPARE(proxy.find(proxy.index(0, 0), QStringLiteral("alpha"), true).row(), 2);
        // Row 1 is the only match and also the start row, so the result is an invalid index.
        QVERIFY(!proxy.find(proxy.index(1, 0), QStringLiteral("beta")).isValid());
        log.clear();
    }

    void consoleFontSize_data()
    {
        QTest::addColumn<QVariant>("stored");
        QTest::addColumn<int>("points");
        QTest::newRow("a number") << QVariant(14) << 14;
        // Text that is no number falls back to 11 points.
        QTest::newRow("text") << QVariant(QStringLiteral("large")) << 11;
    }

    void consoleFontSize()
    {
        QFETCH(QVariant, stored);
        QFETCH(int, points);
        // Stored by id as a QVariant, so that the row holding text fits too. It must be in place
        // before the page is made, as the font is read right after.
        m_services->global->set(GlobalSettingKeys::ConsoleFontSize.id(), stored);
        LogPage page(m_instance.get());
        QCOMPARE(child<LogView>(&page, "text")->font().pointSize(), points);
    }

    // "Clipboard copy at: %1" goes into the log first, so the copy ends with it.
    void copyAppendsItsLineFirst()
    {
        LogPage page(m_instance.get());
        LaunchTask *task = m_instance->newLaunch();
        task->onLogLine(QStringLiteral("the game said this"));
        QTest::mouseClick(child<QPushButton>(&page, "btnCopy"), Qt::LeftButton);
        const QStringList copied = QGuiApplication::clipboard()->text().split(QLatin1Char('\n'));
        // Two lines make three parts, because the copied text ends with a line break and the last
        // part is empty.
        QCOMPARE(copied.size(), 3);
        QCOMPARE(copied.at(0), QStringLiteral("the game said this"));
        QVERIFY2(copied.at(1).startsWith(QStringLiteral("Clipboard copy at: ")), qPrintable(copied.at(1)));
        QVERIFY(copied.at(2).isEmpty());

        // Clear, then copy: only the new marker line.
        QTest::mouseClick(child<QPushButton>(&page, "btnClear"), Qt::LeftButton);
        QTest::mouseClick(child<QPushButton>(&page, "btnCopy"), Qt::LeftButton);
        QVERIFY(QGuiApplication::clipboard()->text().startsWith(QStringLiteral("Clipboard copy at: ")));
        // One line break is the marker's own, so neither the cleared line nor the earlier marker
        // came back.
        QCOMPARE(QGuiApplication::clipboard()->text().count(QLatin1Char('\n')), 1);
    }

    // With a limit of 5 and stop-on-overflow: four lines and the overflow message; a copy then
    // adds no marker and copies exactly those five lines.
    void fullLogStops()
    {
        m_services->global->set(GlobalSettingKeys::ConsoleMaxLines, 5);
        m_services->global->set(GlobalSettingKeys::ConsoleOverflowStop, true);
        LogPage page(m_instance.get());
        LaunchTask *task = m_instance->newLaunch();
        for (int i = 1; i <= 8; ++i)
            task->onLogLine(QStringLiteral("line %1").arg(i));
        auto *view = child<LogView>(&page, "text");
        const QStringList shown = lines(view);
        QCOMPARE(shown.size(), 6);  // the overflow message has a line break of its own
        QCOMPARE(shown.mid(0, 4), (QStringList{"line 1", "line 2", "line 3", "line 4"}));
        // Looked up with the same context and source text as the message, so the comparison holds
        // in any language. The view shows its two halves as separate lines, hence only the part
        // before the break is compared.
        const QString overflow = QCoreApplication::translate("LaunchTask",
                                                             "Stopped watching the game log because the log length surpassed %1 lines.\n"
                                                             "You may have to fix your mods because the game is still logging to files and "
                                                             "likely wasting harddrive space at an alarming rate!")
                                     .arg(5);
        QCOMPARE(shown.at(4), overflow.section(u'\n', 0, 0));
        // Row 4 is the fifth and last row of the model, although the view shows six lines. The
        // level of a row is read through Qt::UserRole.
        QCOMPARE(task->getLogModel()->data(task->getLogModel()->index(4), Qt::UserRole).toInt(), int(MessageLevel::Fatal));
        QTest::mouseClick(child<QPushButton>(&page, "btnCopy"), Qt::LeftButton);
        QCOMPARE(QGuiApplication::clipboard()->text(), task->getLogModel()->toPlainText());
        QVERIFY(!QGuiApplication::clipboard()->text().contains(QStringLiteral("Clipboard copy at")));
    }

    // Declined upload: the marker line, then "Log upload canceled" at the error level.
    void declinedUpload()
    {
        LogPage page(m_instance.get());
        LaunchTask *task = m_instance->newLaunch();
        task->onLogLine(QStringLiteral("something"));
        QString asked;
        // Set up before the click, because the click doesn't return until the box is closed. That
        // is also why the lambda may write to a local variable and the check can wait until
        // afterwards.
        whenModal<QMessageBox>(this, [&asked](QMessageBox *box) {
            asked = box->windowTitle();
            QTest::mouseClick(box->button(QMessageBox::No), Qt::LeftButton);
        });
        QTest::mouseClick(child<QPushButton>(&page, "btnPaste"), Qt::LeftButton);
        QCOMPARE(asked, QCoreApplication::translate("GuiUtil", "Confirm Upload"));
        const auto log = task->getLogModel();
        QCOMPARE(log->rowCount(), 3);
        QVERIFY(log->index(1).data().toString().startsWith(QStringLiteral("Log upload triggered at: ")));
        QCOMPARE(log->index(1).data(Qt::UserRole).toInt(), int(MessageLevel::Launcher));
        QCOMPARE(log->index(2).data().toString(), QStringLiteral("Log upload canceled"));
        QCOMPARE(log->index(2).data(Qt::UserRole).toInt(), int(MessageLevel::Error));
    }

    // An upload to the configured paste service: the service receives the log with its marker
    // line, and the log ends with the link the service answered.
    void uploadAddsTheLink()
    {
        FakeWebService service;
        QVERIFY(service.start());
        service.route("POST", "/", FakeReply::text("https://paste.example.invalid/abc\n"));
        QNetworkAccessManager network;
        // The services only borrow this local object. The pointer is taken back right after the
        // click, before any check can leave the slot early.
        m_services->networkManager = &network;
        m_services->global->set(GlobalSettingKeys::PastebinType, 0);
        m_services->global->set(GlobalSettingKeys::PastebinCustomAPIBase, service.baseUrl() + QStringLiteral("/"));
        LogPage page(m_instance.get());
        LaunchTask *task = m_instance->newLaunch();
        task->onLogLine(QStringLiteral("the crash"));
        // Yes confirms the upload and Ok closes the box that follows it. Both answers are queued
        // before the click, which blocks while a box is open.
        ModalAnswerer answerer({QMessageBox::Yes, QMessageBox::Ok});
        QTest::mouseClick(child<QPushButton>(&page, "btnPaste"), Qt::LeftButton);
        m_services->networkManager = nullptr;
        // Besides ruling out a second upload, this guards first() below, which needs a non-empty
        // list.
        QCOMPARE(service.requests().size(), 1);
        const QByteArray sent = service.requests().first().body;
        QVERIFY2(sent.contains("the crash") && sent.contains("Log upload triggered at: "), sent.constData());
        const auto log = task->getLogModel();
        // The service's answer ends in a line break, which must be gone from the logged link.
        QCOMPARE(log->index(log->rowCount() - 1).data().toString(), QStringLiteral("Log uploaded to: https://paste.example.invalid/abc"));
        QCOMPARE(log->index(log->rowCount() - 1).data(Qt::UserRole).toInt(), int(MessageLevel::Launcher));
    }

    // Shift held on Find searches upwards and wraps around to the end.
    void findButtonWithShiftSearchesUp()
    {
        LogPage page(m_instance.get());
        page.show();
        QVERIFY(QTest::qWaitForWindowExposed(&page));
        LaunchTask *task = m_instance->newLaunch();
        for (const char *line : {"needle one", "hay", "needle two", "hay"})
            task->onLogLine(QString::fromLatin1(line));
        auto *view = child<LogView>(&page, "text");
        QTextCursor start(view->document());
        // Fixes the starting point at the first line, so the results don't depend on where the
        // cursor was left by the added lines.
        view->setTextCursor(start);
        QTest::keyClicks(child<QLineEdit>(&page, "searchBar"), QStringLiteral("needle"));
        QTest::mouseClick(child<QPushButton>(&page, "findButton"), Qt::LeftButton, Qt::ShiftModifier);
        QCOMPARE(view->textCursor().block().text(), QStringLiteral("needle two"));
        QTest::mouseClick(child<QPushButton>(&page, "findButton"), Qt::LeftButton);
        QCOMPARE(view->textCursor().block().text(), QStringLiteral("needle one"));
        // The Find key puts the focus into the search bar.
        view->setFocus();
        // Focus is moved to the view first, and the key goes to the window and not to the search
        // bar, so the shortcut itself has to move the focus. The change may come late, so the
        // check retries.
        QTest::keyClick(page.windowHandle(), Qt::Key_F, Qt::ControlModifier);
        QTRY_VERIFY(child<QLineEdit>(&page, "searchBar")->hasFocus());
    }
};

// The widgets need the application object that this main() creates before any slot runs.
QTEST_MAIN(LogPageTest)
#include "tst_LogPage.moc"
