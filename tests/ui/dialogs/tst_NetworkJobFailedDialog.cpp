/*
 * Checks the failed downloads dialog in two settings: built directly with made-up counts and
 * addresses, and opened by a running NetJob whose requests go to a local fake service. Each
 * data-driven slot takes its rows from the _data method of the same name, and Qt Test runs init
 * and cleanup around each row, so the service and the application are made anew each time. In the
 * batch test the job opens the dialog itself, so the test waits for it to appear, answers it with
 * real clicks and keys, then checks the job's outcome and how often the service was asked.
 */
#include <QApplication>
#include <QClipboard>
#include <QDialogButtonBox>
#include <QHeaderView>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QStyle>
#include <QTest>
#include <QTreeWidget>

#include "net/Download.h"
#include "net/NetJob.h"
#include "net/NetTestSupport.h"
#include "support/FakeWebService.h"
#include "support/ui/RussianTexts.h"
#include "support/ui/UiShots.h"
#include "ui/InterfaceSeams.h"
#include "ui/dialogs/NetworkJobFailedDialog.h"

namespace {

// The job creates its dialog without handing it to the test, so it is searched for among the
// top-level widgets. A dialog that is closed but not yet deleted does not count, because hidden
// ones are passed over. Null means none is open.
NetworkJobFailedDialog *openRetryDialog()
{
    for (QWidget *widget : QApplication::topLevelWidgets()) {
        if (auto *dialog = qobject_cast<NetworkJobFailedDialog *>(widget); dialog && dialog->isVisible())
            return dialog;
    }
    return nullptr;
}

// Matches the text the button shows, so callers must pass the translated text. The dialog must
// have a button box; a text that no button carries gives null.
QPushButton *buttonNamed(QDialog *dialog, const QString &text)
{
    for (auto *button : dialog->findChild<QDialogButtonBox *>()->findChildren<QPushButton *>()) {
        if (button->text() == text)
            return button;
    }
    return nullptr;
}

}  // namespace

// The failed downloads dialog: its counts line, the copied addresses, and as the retry prompt
// of a real batch against a local web service.
class NetworkJobFailedDialogTest : public QObject {
    Q_OBJECT

    QNetworkAccessManager m_network;
    // Made before the application and destroyed after it, so the service is there for the
    // application's whole life.
    std::unique_ptr<FakeWebService> m_service;
    // Holds the settings through which the batch test sets how many manual retries are allowed.
    std::unique_ptr<TestApplication> m_app;

private slots:
    void initTestCase()
    {
        // Sends QStandardPaths to test directories, so the run does not touch the user's own
        // files. It has to come before anything asks for a path.
        QStandardPaths::setTestModeEnabled(true);
        InterfaceSeams::install({});
        // The jobs and the errors of the fixture, as the network layer would name them.
        RussianTexts::allowNames({QStringLiteral("Game files"), QStringLiteral("Assets"), QStringLiteral("Timed out"), QStringLiteral("Server replied 500"),
                                  QStringLiteral("Connection refused"),
                                  QStringLiteral("The server resources.example.invalid did not answer within thirty seconds, so the download was given up")});
    }
    void cleanupTestCase() { InterfaceSeams::remove(); }

    // A failed check here makes Qt Test skip the test function for this row, so the tests can rely
    // on a started service.
    void init()
    {
        m_service = std::make_unique<FakeWebService>();
        QVERIFY(m_service->start());
        m_app = std::make_unique<TestApplication>();
    }
    void cleanup()
    {
        m_app.reset();
        m_service.reset();
        // The clipboard belongs to the whole desktop session, not to a test. Text left by one test
        // could otherwise satisfy the next one's comparison.
        QApplication::clipboard()->clear();
    }

    void countLine_data()
    {
        QTest::addColumn<int>("requests");
        QTest::addColumn<int>("failed");
        QTest::addColumn<int>("attempts");
        QTest::addColumn<QString>("text");
        // The expected texts go through tr, so the rows hold in whatever language the dialog
        // speaks.
        QTest::newRow("all failed") << 2 << 2 << 3 << NetworkJobFailedDialog::tr("All %1 requests have failed after %2 attempts").arg(2).arg(3);
        QTest::newRow("fewer than half") << 10 << 4 << 1 << NetworkJobFailedDialog::tr("Out of %1 requests, %2 have failed after %3 attempts").arg(10).arg(4).arg(1);
        // At exactly half the wording turns from failures to successes: 4 failed of 10 reads as 4
        // failed, while 5 failed of 10 reads as only 10 - 5 = 5 succeeded.
        QTest::newRow("half") << 10 << 5 << 2 << NetworkJobFailedDialog::tr("Out of %1 requests, only %2 succeeded after %3 attempts").arg(10).arg(5).arg(2);
        // One of three is below half, yet the successes are counted, 3 - 1 = 2. That fits a
        // comparison in whole numbers: 3 / 2 is 1, and 1 failure is not less than 1.
        QTest::newRow("one of three") << 3 << 1 << 3 << NetworkJobFailedDialog::tr("Out of %1 requests, only %2 succeeded after %3 attempts").arg(3).arg(2).arg(3);
        QTest::newRow("one of one") << 1 << 1 << 1 << NetworkJobFailedDialog::tr("All %1 requests have failed after %2 attempts").arg(1).arg(1);
    }

    void countLine()
    {
        QFETCH(int, requests);
        QFETCH(int, failed);
        QFETCH(int, attempts);
        QFETCH(QString, text);
        // The constructor takes attempts before requests and failed, unlike the columns above. All
        // three are plain integers, so a mixed-up order would still compile.
        NetworkJobFailedDialog dialog(QStringLiteral("Game <b>files</b>"), attempts, requests, failed);
        QCOMPARE(dialog.findChild<QLabel *>(QStringLiteral("requestCountLabel"))->text(), text);
        auto *failLabel = dialog.findChild<QLabel *>(QStringLiteral("failLabel"));
        QCOMPARE(failLabel->text(), NetworkJobFailedDialog::tr("A network operation has failed: %1").arg("Game <b>files</b>"));
        // A QLabel left to detect the format itself could take the tags in the job's name for
        // markup. Plain text shows them letter by letter.
        QCOMPARE(failLabel->textFormat(), Qt::PlainText);
        QCOMPARE(dialog.windowTitle(), NetworkJobFailedDialog::tr("Network error"));
    }

    // The first failure is selected; Copy URL and the Copy keys put the selected addresses on
    // the clipboard one per line, without a final line feed; with nothing selected the
    // clipboard keeps what it had.
    void copiesTheSelectedAddresses()
    {
        // The counts are given here and the rows are added one by one below; the dialog gets them
        // separately.
        NetworkJobFailedDialog dialog(QStringLiteral("Assets"), 2, 5, 3);
        dialog.addFailedRequest(QUrl(QStringLiteral("https://a.example.invalid/one")), QStringLiteral("Timed out"));
        dialog.addFailedRequest(QUrl(QStringLiteral("https://a.example.invalid/two")), QStringLiteral("Server replied 500"));
        dialog.addFailedRequest(QUrl(QStringLiteral("https://a.example.invalid/three")), QStringLiteral("Connection refused"));
        dialog.show();
        dialog.activateWindow();
        // Keyboard focus, which the Copy keys below depend on, needs an active window.
        QVERIFY(QTest::qWaitForWindowActive(&dialog));
        auto *table = dialog.findChild<QTreeWidget *>(QStringLiteral("detailsTable"));
        QCOMPARE(table->topLevelItemCount(), 3);
        QCOMPARE(table->selectedItems().size(), 1);
        QCOMPARE(table->selectedItems().first()->text(0), QStringLiteral("https://a.example.invalid/one"));
        QCOMPARE(table->topLevelItem(1)->text(1), QStringLiteral("Server replied 500"));
        // An error longer than the window wraps in the room the address leaves: no column
        // reaches behind the list's edge, and each error's lines fit its row.
        dialog.addFailedRequest(QUrl(QStringLiteral("https://resources.example.invalid/assets/objects/ab/abcdef0123456789")),
                                QStringLiteral("The server resources.example.invalid did not answer within thirty seconds, so the "
                                               "download was given up"));
        // Returns descriptions of what does not fit instead of a bool, so a failed comparison
        // prints the measured sizes.
        const auto unreadable = [table] {
            QStringList rows;
            if (table->header()->length() > table->viewport()->width())
                rows << QStringLiteral("columns %1 wide in %2").arg(table->header()->length()).arg(table->viewport()->width());
            // Item views keep the focus frame margin plus one pixel free on both sides of a cell's
            // text. With a margin of 2, a column of 300 leaves 300 - 2 * (2 + 1) = 294 for the
            // text.
            const int textWidth = table->header()->sectionSize(1) - 2 * (table->style()->pixelMetric(QStyle::PM_FocusFrameHMargin) + 1);
            for (int row = 0; row < table->topLevelItemCount(); ++row) {
                const int cellHeight = table->visualItemRect(table->topLevelItem(row)).height();
                // The height of 10000 is just room to grow, so the width alone decides where lines
                // break. A single word wider than the column cannot wrap and shows up as a width
                // that is too large.
                const QRect needed = table->fontMetrics().boundingRect(QRect(0, 0, textWidth, 10000), Qt::TextWordWrap, table->topLevelItem(row)->text(1));
                if (needed.width() > textWidth || needed.height() > cellHeight)
                    rows << QStringLiteral("row %1: %2x%3 in %4x%5").arg(row).arg(needed.width()).arg(needed.height()).arg(textWidth).arg(cellHeight);
            }
            return rows;
        };
        // Column widths and row heights may settle only after events are processed, so the
        // measurement is repeated until nothing is reported or the time runs out.
        QTRY_COMPARE(unreadable(), QStringList());
        UiShots::save(&dialog, QStringLiteral("dialogs"), QStringLiteral("NetworkJobFailedDialog"));
        table->topLevelItem(3)->setSelected(false);
        // Taking an item out of the tree passes its ownership to the caller, hence the delete. The
        // copy checks below count on the three short rows alone.
        delete table->takeTopLevelItem(3);

        QTest::mouseClick(buttonNamed(&dialog, NetworkJobFailedDialog::tr("Copy URL")), Qt::LeftButton);
        QCOMPARE(QApplication::clipboard()->text(), QStringLiteral("https://a.example.invalid/one"));

        table->setFocus();
        // Ctrl+A goes to the table itself, so it must select the three rows and not text in some
        // other widget.
        QTest::keyClick(table, Qt::Key_A, Qt::ControlModifier);
        QCOMPARE(table->selectedItems().size(), 3);
        QTest::keySequence(table, QKeySequence::Copy);
        const QStringList lines = QApplication::clipboard()->text().split(QLatin1Char('\n'));
        // Checked before the set is built: a final line feed would give a fourth, empty piece, and
        // a set would hide a repeated address. The set is used because the order of the lines is
        // not fixed here.
        QCOMPARE(lines.size(), 3);
        QCOMPARE(QSet<QString>(lines.begin(), lines.end()),
                 (QSet<QString>{"https://a.example.invalid/one", "https://a.example.invalid/two", "https://a.example.invalid/three"}));

        table->clearSelection();
        // A known text shows that copying with no selection leaves the clipboard alone, rather
        // than clearing it.
        QApplication::clipboard()->setText(QStringLiteral("kept"));
        QTest::mouseClick(buttonNamed(&dialog, NetworkJobFailedDialog::tr("Copy URL")), Qt::LeftButton);
        QCOMPARE(QApplication::clipboard()->text(), QStringLiteral("kept"));
    }

    void answersTheBatch_data()
    {
        QTest::addColumn<int>("allowed");
        QTest::addColumn<QString>("answer");  // Retry, Abort, close, Escape; empty: never asked
        QTest::addColumn<bool>("succeeds");
        QTest::newRow("retry") << 1 << "Retry" << true;
        QTest::newRow("abort") << 1 << "Abort" << false;
        QTest::newRow("window closed") << 1 << "close" << false;
        QTest::newRow("Escape") << 1 << "Escape" << false;
        // Zero allowed retries goes with an empty answer, which takes the early branch of the
        // test: the job must fail and no dialog may be open.
        QTest::newRow("start-up value") << 0 << "" << false;
    }

    // A batch with one failed request out of three, after its own two passes, opens the
    // dialog; Retry runs the failed request again and the batch succeeds, every other ending
    // fails it with its reason. With no manual retries allowed it fails without asking.
    void answersTheBatch()
    {
        QFETCH(int, allowed);
        QFETCH(QString, answer);
        QFETCH(bool, succeeds);
        m_app->settings()->set(QStringLiteral("NumberOfManualRetries"), allowed);
        // The route below captures this flag by reference and reads it at each request, so one
        // assignment later turns the 500 replies into good ones. It is declared before the job and
        // so outlives it.
        bool serverBack = false;
        m_service->route("GET", "/ok*", FakeReply::text("fine"));
        m_service->route("GET", "/flaky", [&](const RecordedRequest &) {
            return serverBack ? FakeReply::text("back") : FakeReply::text("down", 500);
        });

        NetJob job(QStringLiteral("Game files"), &m_network);
        for (const char *path : {"/ok1", "/flaky", "/ok2"})
            job.addNetAction(Net::Download::makeByteArray(m_service->url(QString::fromLatin1(path))).first);
        // The spy is connected before the start, so that no early finish is missed.
        QSignalSpy finished(&job, &Task::finished);
        job.start();

        if (answer.isEmpty()) {
            QVERIFY(finished.wait(20000));
            QVERIFY(!job.wasSuccessful());
            QVERIFY(!openRetryDialog());
            return;
        }
        // The retrying check runs the event loop, which is what lets the job go through its passes
        // and open the dialog.
        QTRY_VERIFY_WITH_TIMEOUT(openRetryDialog() != nullptr, 20000);
        // Becomes null when the dialog is deleted, which the last check of this test waits for.
        QPointer<NetworkJobFailedDialog> dialog = openRetryDialog();
        QVERIFY(job.isRunning());
        // The failing address has been asked three times before the player is, and the label must
        // name the same three attempts, with 2 of the 3 requests done.
        QCOMPARE(m_service->requests("GET", "/flaky").size(), 3);
        QCOMPARE(dialog->findChild<QLabel *>(QStringLiteral("requestCountLabel"))->text(),
                 NetworkJobFailedDialog::tr("Out of %1 requests, only %2 succeeded after %3 attempts").arg(3).arg(2).arg(3));
        auto *table = dialog->findChild<QTreeWidget *>(QStringLiteral("detailsTable"));
        QCOMPARE(table->topLevelItemCount(), 1);
        QCOMPARE(table->topLevelItem(0)->text(0), m_service->url(QStringLiteral("/flaky")).toString());
        // The player reads the request's own sentence, in the interface language, not Qt's text.
        QCOMPARE(table->topLevelItem(0)->text(1), Net::NetRequest::tr("The transfer of %1 failed: the server failed to answer (HTTP %2).")
                                                      .arg(m_service->url(QStringLiteral("/flaky")).toString())
                                                      .arg(500));
        UiShots::save(dialog, QStringLiteral("dialogs"), QStringLiteral("NetworkJobFailedDialog-job"));

        // The server recovers before each kind of answer. A job that still fails after Abort,
        // close or Escape therefore fails because of the answer, not because of the server.
        serverBack = true;
        // The other two answers, Retry and Abort, double as the source texts that tr turns into
        // the button's caption.
        if (answer == QLatin1String("close"))
            dialog->close();
        else if (answer == QLatin1String("Escape"))
            QTest::keyClick(dialog, Qt::Key_Escape);
        else
            QTest::mouseClick(buttonNamed(dialog, NetworkJobFailedDialog::tr(answer.toUtf8().constData())), Qt::LeftButton);
        QTRY_COMPARE_WITH_TIMEOUT(finished.size(), 1, 20000);
        QCOMPARE(job.wasSuccessful(), succeeds);
        // Retry adds a single request, 3 + 1 = 4; the other endings leave the count at 3.
        QCOMPARE(m_service->requests("GET", "/flaky").size(), succeeds ? 4 : 3);
        // A request that has succeeded is not sent again, neither in the job's own passes nor by
        // Retry.
        QCOMPARE(m_service->requests("GET", "/ok1").size(), 1);
        if (!succeeds)
            QVERIFY(!job.failReason().isEmpty());
        // The deletion may be left to the event loop, so it is waited for rather than expected at
        // once.
        QTRY_VERIFY(dialog.isNull());
    }
};

QTEST_MAIN(NetworkJobFailedDialogTest)
#include "tst_NetworkJobFailedDialog.moc"
