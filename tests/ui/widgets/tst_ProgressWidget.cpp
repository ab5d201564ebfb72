#include <QLabel>
#include <QPointer>
#include <QProgressBar>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QTest>
#include <QTimer>
#include <QVBoxLayout>

#include "support/HeldTask.h"
#include "support/ui/RussianTexts.h"
#include "support/ui/UiShots.h"
#include "ui/widgets/ProgressWidget.h"

namespace {

// A search job: "Searching..." while it runs, until the test ends it.
class SearchJob final : public HeldTask {
public:
    SearchJob() : HeldTask(QStringLiteral("Searching...")) {}
};

QLabel *labelOf(ProgressWidget &widget)
{
    return widget.findChild<QLabel *>(QStringLiteral("statusLabel"));
}

QLabel *failureMarkOf(ProgressWidget &widget)
{
    return widget.findChild<QLabel *>(QStringLiteral("failureMark"));
}

QProgressBar *barOf(ProgressWidget &widget)
{
    return widget.findChild<QProgressBar *>();
}

}  // namespace

// The inline progress bar that follows one task at a time.
class ProgressWidgetTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase()
    {
        QStandardPaths::setTestModeEnabled(true);
        // The fixture's task and its reason, as a search would give them.
        RussianTexts::allowNames({QStringLiteral("Searching..."), QStringLiteral("No connection to the server.")});
    }

    void endings_data()
    {
        QTest::addColumn<int>("ending");  // 0 success, 1 failure, 2 abort
        QTest::addColumn<bool>("hideWhenInactive");
        QTest::addColumn<QString>("label");
        QTest::newRow("success, hiding") << 0 << true << "Searching...";
        QTest::newRow("failure, hiding") << 1 << true << "No connection to the server.";
        QTest::newRow("abort, hiding") << 2 << true << Task::tr("Aborted");
        QTest::newRow("success, staying") << 0 << false << "Searching...";
        QTest::newRow("failure, staying") << 1 << false << "No connection to the server.";
    }

    // Shown from the task's start; after its end hidden only with hide-when-inactive, and a
    // failure's reason in the label either way.
    void endings()
    {
        QFETCH(int, ending);
        QFETCH(bool, hideWhenInactive);
        QFETCH(QString, label);
        QWidget page;
        auto *layout = new QVBoxLayout(&page);
        auto *widget = new ProgressWidget(&page, true);
        layout->addWidget(widget);
        widget->setHideWhenInactive(hideWhenInactive);
        widget->hide();
        page.resize(400, 90);
        page.show();

        SearchJob job;
        widget->watch(&job);
        QVERIFY(widget->isHidden());
        job.start();
        QVERIFY(widget->isVisible());
        // Busy until a part of a known whole is done.
        QCOMPARE(barOf(*widget)->maximum(), 0);
        job.setProgress(0, 8);
        QCOMPARE(barOf(*widget)->maximum(), 0);
        job.setProgress(2, 8);
        QCOMPARE(barOf(*widget)->maximum(), 8);
        QCOMPARE(barOf(*widget)->value(), 2);
        QCOMPARE(labelOf(*widget)->text(), QStringLiteral("Searching..."));
        QCoreApplication::processEvents();
        if (ending == 0 && !hideWhenInactive)
            UiShots::save(&page, QStringLiteral("dialogs"), QStringLiteral("ProgressWidget"));

        if (ending == 0)
            job.succeed();
        else if (ending == 1)
            job.fail(QStringLiteral("No connection to the server."));
        else
            QVERIFY(job.abort());
        QCOMPARE(widget->isHidden(), hideWhenInactive);
        QCOMPARE(labelOf(*widget)->text(), label);
        QCOMPARE(labelOf(*widget)->textFormat(), Qt::PlainText);
        // A task that did not finish leaves no bar that looks like work a quarter done; a
        // failure is marked as one.
        QCOMPARE(barOf(*widget)->isHidden(), ending != 0);
        QCOMPARE(!failureMarkOf(*widget)->isHidden(), ending == 1);
        QCoreApplication::processEvents();
        if (ending == 1 && !hideWhenInactive)
            UiShots::save(&page, QStringLiteral("dialogs"), QStringLiteral("ProgressWidget-failed"));

        // The next task shows its progress again.
        SearchJob next;
        widget->watch(&next);
        next.start();
        QVERIFY(widget->isVisible());
        QVERIFY(!barOf(*widget)->isHidden());
        QVERIFY(failureMarkOf(*widget)->isHidden());
        QCOMPARE(labelOf(*widget)->text(), QStringLiteral("Searching..."));
        next.succeed();
    }

    // A null task keeps the one watched; after moving to a second task the first no longer
    // reaches the widget; a watched task that is destroyed is forgotten.
    void watchingMovesOn()
    {
        ProgressWidget widget(nullptr, true);
        auto first = std::make_unique<SearchJob>();
        first->start();
        widget.watch(first.get());
        QVERIFY(widget.isVisible());
        widget.watch(nullptr);
        first->setProgress(1, 3);
        QCOMPARE(barOf(widget)->value(), 1);

        // The bar shows the task watched now: the second one has counted nothing yet.
        SearchJob second;
        widget.watch(&second);
        QCOMPARE(barOf(widget)->maximum(), 0);
        first->setProgress(2, 3);
        first->setStatus(QStringLiteral("old"));
        QCOMPARE(barOf(widget)->maximum(), 0);
        QVERIFY(labelOf(widget)->text() != QStringLiteral("old"));

        auto third = std::make_unique<SearchJob>();
        third->setProgress(1, 4);
        widget.watch(third.get());
        QCOMPARE(barOf(widget)->maximum(), 4);
        QCOMPARE(barOf(widget)->value(), 1);
        third.reset();
        second.start();
        second.setProgress(3, 3);
        QCOMPARE(barOf(widget)->value(), 1);
        first.reset();
    }

    void progressFormat_data()
    {
        QTest::addColumn<QString>("format");
        QTest::addColumn<bool>("textShown");
        QTest::newRow("empty") << "" << false;
        QTest::newRow("percent") << "%p%" << true;
        QTest::newRow("counts") << "%v of %m" << true;
    }

    void progressFormat()
    {
        QFETCH(QString, format);
        QFETCH(bool, textShown);
        ProgressWidget widget(nullptr, false);
        QVERIFY(!labelOf(widget));
        widget.progressFormat(format);
        QCOMPARE(barOf(widget)->isTextVisible(), textShown);
        if (textShown)
            QCOMPARE(barOf(widget)->format(), format);
    }

    void exec_data()
    {
        QTest::addColumn<bool>("succeeds");
        QTest::newRow("succeeds") << true;
        QTest::newRow("fails") << false;
    }

    // exec starts the task inside its own loop and returns only after the end, with its result.
    void exec()
    {
        QFETCH(bool, succeeds);
        ProgressWidget widget(nullptr, false);
        widget.setHideWhenInactive(true);
        auto job = makeShared<SearchJob>();
        QTimer::singleShot(0, this, [job, succeeds] {
            QTRY_VERIFY(job->isRunning());
            if (succeeds)
                job->succeed();
            else
                job->fail(QStringLiteral("broken"));
        });
        QCOMPARE(widget.exec(job), succeeds);
        QVERIFY(job->isFinished());
        QVERIFY(widget.isHidden());
    }
};

QTEST_MAIN(ProgressWidgetTest)
#include "tst_ProgressWidget.moc"
