#include <QApplication>
#include <QLabel>
#include <QPointer>
#include <QProgressBar>
#include <QScopeGuard>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QTest>
#include <QTimer>

#include <climits>
#include <functional>

#include "core/ConcurrentTask.h"
#include "core/SequentialTask.h"
#include "support/HeldTask.h"
#include "support/ui/RussianTexts.h"
#include "support/ui/UiShots.h"
#include "ui/dialogs/ProgressDialog.h"
#include "ui/widgets/SubTaskProgressBar.h"

namespace {

using StepTask = HeldTask;
using StepPtr = shared_qobject_ptr<StepTask>;

QList<StepPtr> makeSteps(const QStringList &names)
{
    QList<StepPtr> steps;
    for (const QString &name : names)
        steps << makeShared<StepTask>(name);
    return steps;
}

ProgressDialog *shownDialog()
{
    return qobject_cast<ProgressDialog *>(QApplication::activeModalWidget());
}

// The rows of the dialog by their status text; hidden ones too.
QList<SubTaskProgressBar *> rowsOf(const ProgressDialog *dialog)
{
    return dialog->findChildren<SubTaskProgressBar *>();
}

SubTaskProgressBar *rowShowing(const ProgressDialog *dialog, const QString &status)
{
    for (auto *row : rowsOf(dialog)) {
        if (row->findChild<QLabel *>(QStringLiteral("statusLabel"))->text() == status)
            return row;
    }
    return nullptr;
}

QProgressBar *barOf(QWidget *row)
{
    return row->findChild<QProgressBar *>(QStringLiteral("progressBar"));
}

// The key as a person types it: to the widget that has the focus.
void typeKey(QWidget *dialog, Qt::Key key)
{
    QWidget *target = QApplication::focusWidget();
    if (!target || target->window() != dialog)
        target = dialog;
    QTest::keyClick(target, key);
}

}  // namespace

// The progress dialog over real composite tasks: a row per step, the skip button and its keys,
// and the dialog codes a caller reads.
class ProgressDialogTest : public QObject {
    Q_OBJECT

    // Runs `body` inside the dialog's modal loop, then ends whatever steps still run, so a
    // failed check never leaves the dialog open.
    void duringRun(const QList<StepPtr> &steps, std::function<void(ProgressDialog *)> body)
    {
        QTimer::singleShot(0, this, [steps, body] {
            const auto endSteps = qScopeGuard([&steps] {
                for (const auto &step : steps)
                    step->succeed();
            });
            QTRY_VERIFY(shownDialog() != nullptr);
            body(shownDialog());
        });
    }

private slots:
    void initTestCase()
    {
        QStandardPaths::setTestModeEnabled(true);
        // The steps of the fixture's tasks, named as the game's tasks would name them.
        RussianTexts::allowNames({QStringLiteral("Downloading libraries"), QStringLiteral("Downloading assets"), QStringLiteral("Extracting natives"),
                                  QStringLiteral("Copying the instance"), QStringLiteral("Stop"), QStringLiteral("Downloading the pack")});
    }

    void immediateResults_data()
    {
        QTest::addColumn<int>("ending");  // -1 none (null task), 0 succeeded, 1 failed, 2 aborted
        QTest::addColumn<int>("code");
        QTest::newRow("null task") << -1 << 1;
        QTest::newRow("succeeded") << 0 << 1;
        QTest::newRow("failed") << 1 << 0;
        QTest::newRow("aborted") << 2 << 0;
    }

    // A task that ended before, or none at all, gives its code at once and shows nothing.
    void immediateResults()
    {
        QFETCH(int, ending);
        QFETCH(int, code);
        ProgressDialog dialog;
        if (ending < 0) {
            QCOMPARE(dialog.execWithTask(static_cast<Task *>(nullptr)), code);
            return;
        }
        StepTask task(QStringLiteral("done"));
        QSignalSpy started(&task, &Task::started);
        task.start();
        if (ending == 0)
            task.succeed();
        else if (ending == 1)
            task.fail(QStringLiteral("broken"));
        else
            QVERIFY(task.abort());
        QCOMPARE(dialog.execWithTask(&task), code);
        QVERIFY(!dialog.isVisible());
        QCOMPARE(started.size(), 1);
        QCOMPARE(dialog.getTask(), &task);
        QDialog::DialogCode immediate = QDialog::Accepted;
        QVERIFY(dialog.handleImmediateResult(immediate));
        QCOMPARE(int(immediate), code);
    }

    // Each step of a concurrent task gets its own row, fed by its own status and progress; a
    // step that ends keeps its row but hides it, and the composite's end closes the dialog.
    void rowPerStepOfAConcurrentTask()
    {
        const auto steps = makeSteps({QStringLiteral("Downloading libraries"), QStringLiteral("Downloading assets"),
                                      QStringLiteral("Extracting natives")});
        auto composite = makeShared<ConcurrentTask>(QStringLiteral("game files"), 2);
        for (const auto &step : steps)
            composite->addTask(step);

        ProgressDialog dialog;
        duringRun(steps, [&](ProgressDialog *shown) {
            QCOMPARE(shown, &dialog);
            QTRY_VERIFY(rowShowing(shown, QStringLiteral("Downloading assets")) != nullptr);
            QVERIFY(shown->findChild<QScrollArea *>(QStringLiteral("taskProgressScrollArea"))->isVisible());
            QCOMPARE(rowsOf(shown).size(), 2);
            QVERIFY(!rowShowing(shown, QStringLiteral("Extracting natives")));

            steps[1]->setProgress(1, 4);
            steps[1]->setDetails(QStringLiteral("1 of 4"));
            SubTaskProgressBar *assets = rowShowing(shown, QStringLiteral("Downloading assets"));
            QTRY_COMPARE(assets->findChild<QLabel *>(QStringLiteral("statusDetailsLabel"))->text(), QStringLiteral("1 of 4"));
            QCOMPARE(barOf(assets)->maximum(), INT_MAX);
            QCOMPARE(barOf(assets)->value(), INT_MAX / 4);
            // Names from packs and servers are never read as markup.
            for (auto *label : assets->findChildren<QLabel *>())
                QCOMPARE(label->textFormat(), Qt::PlainText);
            QCOMPARE(shown->findChild<QLabel *>(QStringLiteral("globalStatusLabel"))->textFormat(), Qt::PlainText);
            // A step that has not reported a total yet is busy.
            SubTaskProgressBar *libraries = rowShowing(shown, QStringLiteral("Downloading libraries"));
            QCOMPARE(barOf(libraries)->maximum(), 0);
            // The step box fits the rows it shows: no scroll bar over rows that would fit and
            // no band under them as high as a row.
            auto *area = shown->findChild<QScrollArea *>(QStringLiteral("taskProgressScrollArea"));
            QTRY_VERIFY(!area->verticalScrollBar()->isVisible());
            const int band = area->viewport()->height() - area->widget()->layout()->minimumSize().height();
            QVERIFY2(band < libraries->height(), qPrintable(QString::number(band)));
            QCoreApplication::processEvents();
            UiShots::save(shown, QStringLiteral("dialogs"), QStringLiteral("ProgressDialog-steps"));

            steps[0]->succeed();
            QTRY_VERIFY(rowShowing(shown, QStringLiteral("Extracting natives")) != nullptr);
            QTRY_VERIFY(libraries->isHidden());
            QCOMPARE(rowsOf(shown).size(), 3);
            QCOMPARE(shown->findChild<QProgressBar *>(QStringLiteral("globalProgressBar"))->maximum(), 3);
        });
        QCOMPARE(dialog.execWithTask(composite), 1);
        QVERIFY(!dialog.isVisible());
        QCOMPARE(rowsOf(&dialog).size(), 3);
    }

    void stepBars_data()
    {
        QTest::addColumn<qint64>("current");
        QTest::addColumn<qint64>("total");
        QTest::addColumn<int>("maximum");
        QTest::addColumn<int>("value");
        QTest::newRow("fresh step") << qint64(0) << qint64(-1) << 0 << 0;
        QTest::newRow("zero total") << qint64(5) << qint64(0) << 0 << 0;
        QTest::newRow("a quarter") << qint64(1) << qint64(4) << INT_MAX << 536870911;
        QTest::newRow("done") << qint64(3) << qint64(3) << INT_MAX << INT_MAX;
        QTest::newRow("past 4 GiB") << (qint64(1) << 40) << (qint64(1) << 41) << INT_MAX << 1073741823;
        QTest::newRow("over the total") << qint64(9) << qint64(3) << INT_MAX << INT_MAX;
    }

    // A single task's steps: the step area is hidden until the first step report shows it,
    // which also grows the dialog; the bar is busy without a total.
    void stepBars()
    {
        QFETCH(qint64, current);
        QFETCH(qint64, total);
        QFETCH(int, maximum);
        QFETCH(int, value);
        auto task = makeShared<StepTask>(QStringLiteral("Copying the instance"));
        ProgressDialog dialog;
        duringRun({task}, [&](ProgressDialog *shown) {
            auto *area = shown->findChild<QScrollArea *>(QStringLiteral("taskProgressScrollArea"));
            QTRY_VERIFY(task->isRunning());
            QVERIFY(area->isHidden());
            const int heightBefore = shown->minimumHeight();
            TaskStepProgress step;
            step.update(current, total);
            step.status = QStringLiteral("saves/world");
            task->reportStep(step);
            QVERIFY(!area->isHidden());
            QVERIFY(shown->minimumHeight() > heightBefore);
            QTRY_COMPARE(rowsOf(shown).size(), 1);
            QProgressBar *bar = barOf(rowsOf(shown).first());
            QCOMPARE(bar->maximum(), maximum);
            if (maximum > 0)
                QCOMPARE(bar->value(), value);

            // The same step again updates the one row; its end hides it, running shows it again.
            step.state = TaskStepState::Succeeded;
            task->reportStep(step);
            QTRY_VERIFY(rowsOf(shown).first()->isHidden());
            QCOMPARE(rowsOf(shown).size(), 1);
            step.state = TaskStepState::Running;
            task->reportStep(step);
            QTRY_VERIFY(!rowsOf(shown).first()->isHidden());
        });
        QCOMPARE(dialog.execWithTask(task.get()), 1);
    }

    // The skip button aborts a sequential task; its label is the caller's.
    void skipButtonAbortsTheTask()
    {
        const auto steps = makeSteps({QStringLiteral("first"), QStringLiteral("second")});
        auto sequence = makeShared<SequentialTask>(QStringLiteral("install"));
        for (const auto &step : steps)
            sequence->addTask(step);
        ProgressDialog dialog;
        dialog.setSkipButton(true, ProgressDialog::tr("Abort"));
        duringRun(steps, [&](ProgressDialog *shown) {
            auto *skip = shown->findChild<QPushButton *>(QStringLiteral("skipButton"));
            QTRY_VERIFY(steps[0]->isRunning());
            QCOMPARE(skip->text(), ProgressDialog::tr("Abort"));
            QVERIFY(skip->isVisible());
            QCoreApplication::processEvents();
            UiShots::save(shown, QStringLiteral("dialogs"), QStringLiteral("ProgressDialog-skip"));
            QTest::mouseClick(skip, Qt::LeftButton);
        });
        QCOMPARE(dialog.execWithTask(sequence), 0);
        QCOMPARE(sequence->getState(), Task::State::AbortedByUser);
        QCOMPARE(steps[1]->getState(), Task::State::Inactive);
    }

    void keys_data()
    {
        QTest::addColumn<bool>("skipShown");
        QTest::addColumn<bool>("abortable");
        QTest::addColumn<QList<int>>("keys");
        QTest::addColumn<bool>("aborts");
        QTest::newRow("Escape aborts") << true << true << QList<int>{Qt::Key_Escape} << true;
        QTest::newRow("Escape with a disabled button") << true << false << QList<int>{Qt::Key_Escape} << false;
        QTest::newRow("Escape with the task's own button") << false << true << QList<int>{Qt::Key_Escape} << true;
        QTest::newRow("Escape without a button") << false << false << QList<int>{Qt::Key_Escape} << false;
        QTest::newRow("Tab then Return presses the button") << true << true << QList<int>{Qt::Key_Tab, Qt::Key_Return} << true;
        QTest::newRow("Return alone does not") << true << true << QList<int>{Qt::Key_Return} << false;
    }

    // Escape aborts through the skip button only when it is shown and enabled, and never just
    // closes the dialog while its task runs; Tab moves to the button and makes it the default.
    void keys()
    {
        QFETCH(bool, skipShown);
        QFETCH(bool, abortable);
        QFETCH(QList<int>, keys);
        QFETCH(bool, aborts);
        const auto steps = makeSteps({QStringLiteral("only"), QStringLiteral("other")});
        auto composite = makeShared<ConcurrentTask>(QStringLiteral("keys"), 2);
        for (const auto &step : steps)
            composite->addTask(step);
        ProgressDialog dialog;
        dialog.setSkipButton(skipShown, ProgressDialog::tr("Abort"));
        bool stillOpen = false;
        duringRun(steps, [&](ProgressDialog *shown) {
            QTRY_VERIFY(steps[1]->isRunning());
            if (!abortable)
                composite->setAbortable(false);
            for (int key : keys) {
                typeKey(shown, Qt::Key(key));
                if (key == Qt::Key_Tab) {
                    auto *skip = shown->findChild<QPushButton *>(QStringLiteral("skipButton"));
                    QCOMPARE(shown->focusWidget(), skip);
                    QVERIFY(skip->isDefault());
                    QCoreApplication::processEvents();
                    UiShots::save(shown, QStringLiteral("dialogs"), QStringLiteral("ProgressDialog-tab"));
                }
            }
            QCoreApplication::processEvents();
            stillOpen = shown->isVisible();
        });
        const int code = dialog.execWithTask(composite);
        QCOMPARE(code, aborts ? 0 : 1);
        QCOMPARE(composite->getState(), aborts ? Task::State::AbortedByUser : Task::State::Succeeded);
        QCOMPARE(stillOpen, !aborts);
    }

    void abortButtonWhileTheTaskRuns_data()
    {
        QTest::addColumn<bool>("callerButton");
        QTest::addColumn<bool>("abortable");
        QTest::addColumn<bool>("shown");
        QTest::newRow("abortable task") << false << true << true;
        QTest::newRow("task that cannot abort") << false << false << false;
        QTest::newRow("caller's button, task that cannot abort") << true << false << true;
        QTest::newRow("caller's button, abortable task") << true << true << true;
    }
    // Long work can be stopped: a task that can abort gets the Abort button whether or not the
    // caller asked for one; a task that cannot gets none unless the caller wants it shown.
    void abortButtonWhileTheTaskRuns()
    {
        QFETCH(bool, callerButton);
        QFETCH(bool, abortable);
        QFETCH(bool, shown);
        auto task = makeShared<StepTask>(QStringLiteral("Downloading the pack"));
        task->setAbortable(abortable);
        ProgressDialog dialog;
        if (callerButton)
            dialog.setSkipButton(true, QStringLiteral("Stop"));
        bool visible = false;
        bool enabled = false;
        QString text;
        duringRun({task}, [&](ProgressDialog *running) {
            QTRY_VERIFY(task->isRunning());
            auto *skip = running->findChild<QPushButton *>(QStringLiteral("skipButton"));
            visible = skip->isVisible();
            enabled = skip->isEnabled();
            text = skip->text();
            QCoreApplication::processEvents();
            if (!callerButton && abortable)
                UiShots::save(running, QStringLiteral("dialogs"), QStringLiteral("ProgressDialog-abort"));
            if (visible && enabled)
                QTest::mouseClick(skip, Qt::LeftButton);
        });
        const int code = dialog.execWithTask(task.get());
        QCOMPARE(visible, shown);
        if (shown) {
            QCOMPARE(enabled, abortable);
            QCOMPARE(text, callerButton ? QStringLiteral("Stop") : ProgressDialog::tr("Abort"));
        }
        QCOMPARE(code, abortable ? 0 : 1);
        QCOMPARE(task->getState(), abortable ? Task::State::AbortedByUser : Task::State::Succeeded);
    }

    // Closing the window while the task runs does nothing; the task's end still counts.
    void closingWhileRunningIsIgnored()
    {
        auto task = makeShared<StepTask>(QStringLiteral("busy"));
        ProgressDialog dialog;
        bool stillOpen = false;
        duringRun({task}, [&](ProgressDialog *shown) {
            QTRY_VERIFY(task->isRunning());
            shown->close();
            QCoreApplication::processEvents();
            stillOpen = shown->isVisible();
        });
        QCOMPARE(dialog.execWithTask(task.get()), 1);
        QVERIFY(stillOpen);
    }

    // A failing step fails the dialog; the reason is left to the caller.
    void failureGivesZero()
    {
        const auto steps = makeSteps({QStringLiteral("one"), QStringLiteral("two")});
        auto sequence = makeShared<SequentialTask>(QStringLiteral("failing"));
        for (const auto &step : steps)
            sequence->addTask(step);
        ProgressDialog dialog;
        duringRun(steps, [&](ProgressDialog *) {
            QTRY_VERIFY(steps[0]->isRunning());
            steps[0]->fail(QStringLiteral("The server refused the file."));
        });
        QCOMPARE(dialog.execWithTask(sequence), 0);
        QCOMPARE(sequence->failReason(), QStringLiteral("The server refused the file."));
        QVERIFY(!dialog.findChild<QLabel *>(QStringLiteral("globalStatusLabel"))->text().contains(QStringLiteral("refused")));
    }

    // A task that already runs is not started again, and what it reported shows at once.
    void runningTaskShowsItsStateAtOnce()
    {
        auto task = makeShared<StepTask>(QStringLiteral("Uploading"));
        QSignalSpy started(task.get(), &Task::started);
        task->start();
        task->setDetails(QStringLiteral("12 KiB"));
        task->setProgress(3, 10);
        ProgressDialog dialog;
        duringRun({task}, [&](ProgressDialog *shown) {
            QCOMPARE(shown->findChild<QLabel *>(QStringLiteral("globalStatusLabel"))->text(), QStringLiteral("Uploading"));
            QCOMPARE(shown->findChild<QLabel *>(QStringLiteral("globalStatusDetailsLabel"))->text(), QStringLiteral("12 KiB"));
            auto *bar = shown->findChild<QProgressBar *>(QStringLiteral("globalProgressBar"));
            QCOMPARE(bar->maximum(), 10);
            QCOMPARE(bar->value(), 3);
            // Byte counts past the 32-bit range keep their share on the bar.
            task->setProgress(qint64(3) << 32, qint64(4) << 32);
            QCOMPARE(double(bar->value()) / bar->maximum(), 0.75);
            QCOMPARE(shown->windowTitle(), ProgressDialog::tr("Please wait..."));
            QCoreApplication::processEvents();
            UiShots::save(shown, QStringLiteral("dialogs"), QStringLiteral("ProgressDialog-single"));
        });
        QCOMPARE(dialog.execWithTask(task.get()), 1);
        QCOMPARE(started.size(), 1);
    }

    // Status texts of a busy composite come faster than frames; the dialog still fits the
    // last of them, a short line after a long wrapped one as well as the long one.
    void dialogFitsTheLatestStatus()
    {
        auto task = makeShared<StepTask>(QStringLiteral("Uploading"));
        ProgressDialog dialog;
        duringRun({task}, [&](ProgressDialog *shown) {
            QTRY_VERIFY(task->isRunning());
            auto *label = shown->findChild<QLabel *>(QStringLiteral("globalStatusLabel"));
            const QString longStatus = QStringLiteral("Uploading saves/world/region/r.0.0.mca ").repeated(12);
            for (int i = 0; i < 50; ++i)
                task->setStatus(longStatus + QString::number(i));
            QCOMPARE(label->text(), longStatus + QStringLiteral("49"));
            QTRY_VERIFY(label->height() >= label->heightForWidth(label->width()));
            const int longHeight = shown->height();
            task->setStatus(QStringLiteral("Uploading"));
            QTRY_VERIFY(shown->height() < longHeight);
            QCOMPARE(label->text(), QStringLiteral("Uploading"));
        });
        QCOMPARE(dialog.execWithTask(task.get()), 1);
    }

    void mainBarWaitsForAKnownTotal_data()
    {
        QTest::addColumn<qint64>("current");
        QTest::addColumn<qint64>("total");
        QTest::addColumn<int>("maximum");  // 0: busy
        QTest::addColumn<int>("value");
        QTest::newRow("nothing reported") << qint64(-1) << qint64(-1) << 0 << 0;
        QTest::newRow("no total") << qint64(4) << qint64(0) << 0 << 0;
        QTest::newRow("none of three done") << qint64(0) << qint64(3) << 0 << 0;
        QTest::newRow("one of three done") << qint64(1) << qint64(3) << 3 << 1;
    }

    // The main bar is busy until a part of a known whole is done: "0%" would read as stuck.
    void mainBarWaitsForAKnownTotal()
    {
        QFETCH(qint64, current);
        QFETCH(qint64, total);
        QFETCH(int, maximum);
        QFETCH(int, value);
        auto task = makeShared<StepTask>(QStringLiteral("Preparing"));
        ProgressDialog dialog;
        duringRun({task}, [&](ProgressDialog *shown) {
            QTRY_VERIFY(task->isRunning());
            if (current >= 0)
                task->setProgress(current, total);
            auto *bar = shown->findChild<QProgressBar *>(QStringLiteral("globalProgressBar"));
            QCOMPARE(bar->maximum(), maximum);
            QCOMPARE(bar->value(), value);
        });
        QCOMPARE(dialog.execWithTask(task.get()), 1);
    }

    // Never narrower than 480 or lower than 60, never placed at a negative position, also
    // when centred on a parent smaller than itself.
    void sizeAndPlace()
    {
        QWidget parent;
        parent.setGeometry(0, 0, 100, 40);
        ProgressDialog dialog(&parent);
        QCOMPARE(dialog.minimumWidth(), 480);
        QVERIFY(dialog.minimumHeight() >= 60);
        QVERIFY(dialog.width() >= 480);
        dialog.updateSize(true);
        QVERIFY(dialog.x() >= 0);
        QVERIFY(dialog.y() >= 0);
        const int withoutButton = dialog.minimumHeight();
        dialog.setSkipButton(true, ProgressDialog::tr("Abort"));
        dialog.show();
        dialog.updateSize();
        QVERIFY(dialog.minimumHeight() > withoutButton);
    }

    // With a task handed over, the dialog deletes it after itself; a task it does not own
    // no longer reaches a dialog that has gone.
    void ownershipAndDisconnection()
    {
        auto owned = std::make_unique<StepTask>(QStringLiteral("owned"));
        QPointer<StepTask> watch = owned.get();
        StepTask *raw = owned.get();
        {
            ProgressDialog dialog;
            QTimer::singleShot(0, this, [raw] {
                const auto end = qScopeGuard([raw] { raw->succeed(); });
                QTRY_VERIFY(raw->isRunning());
            });
            QCOMPARE(dialog.execWithTask(std::unique_ptr<Task>(std::move(owned))), 1);
        }
        QTRY_VERIFY(watch.isNull());

        auto shared = makeShared<StepTask>(QStringLiteral("shared"));
        {
            ProgressDialog dialog;
            QTimer::singleShot(0, this, [shared] {
                const auto end = qScopeGuard([shared] { shared->succeed(); });
                QTRY_VERIFY(shared->isRunning());
                shared->setStatus(QStringLiteral("still here"));
            });
            QCOMPARE(dialog.execWithTask(shared), 1);
        }
        // Would reach a deleted dialog if a connection had been left.
        shared->setStatus(QStringLiteral("after the dialog"));
        shared->setProgress(1, 2);
    }
};

QTEST_MAIN(ProgressDialogTest)
#include "tst_ProgressDialog.moc"
