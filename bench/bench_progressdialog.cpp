// A composite task of 2,000 short steps shown in the progress dialog, a row per step, against
// a plain QProgressDialog driven through the same steps by the same task. Prints both times
// and the rows the dialog keeps alive.
#include <QApplication>
#include <QEventLoop>
#include <QProgressDialog>

#include <functional>

#include "BenchUtil.h"
#include "core/ConcurrentTask.h"
#include "ui/dialogs/ProgressDialog.h"
#include "ui/widgets/SubTaskProgressBar.h"

namespace {

// The names of the printed figures contain this number, so the two change together.
constexpr int steps = 2000;

// A step that reports twice and ends, each on its own event-loop turn.
class QuickStep final : public Task {
public:
    explicit QuickStep(int number) : Task(false), m_number(number) {}

protected:
    // Only posts the first report and returns. The second is posted from inside the first, which
    // keeps the order, and Qt drops a queued call whose step has been destroyed.
    void executeTask() override
    {
        QMetaObject::invokeMethod(
            this,
            [this] {
                setStatus(QStringLiteral("Downloading library %1").arg(m_number));
                setProgress(1, 2);
                QMetaObject::invokeMethod(
                    this,
                    [this] {
                        setProgress(2, 2);
                        emitSucceeded();
                    },
                    Qt::QueuedConnection);
            },
            Qt::QueuedConnection);
    }

private:
    int m_number;
};

// Both timings call this before starting their clock, so building the steps is not measured, and
// each run gets a fresh composite.
shared_qobject_ptr<ConcurrentTask> makeComposite()
{
    auto composite = makeShared<ConcurrentTask>(QStringLiteral("libraries"), 6);
    for (int i = 0; i < steps; ++i)
        composite->addTask(makeShared<QuickStep>(i));
    return composite;
}

// Covers building the dialog and running the task, but not tearing the dialog down.
double timeOurs(int &rowsAlive, bool &ok)
{
    auto composite = makeComposite();
    QElapsedTimer timer;
    timer.start();
    ProgressDialog dialog;
    // The call stands left of `&&`, so the dialog runs even after an earlier failure, and `ok`
    // once false stays false.
    ok = dialog.execWithTask(composite) == 1 && ok;
    const double ms = timer.nsecsElapsed() / 1e6;
    // Counted after the clock is read but while the dialog, which owns the rows, still exists.
    rowsAlive = int(dialog.findChildren<SubTaskProgressBar *>().size());
    return ms;
}

double timePlain(bool &ok)
{
    auto composite = makeComposite();
    QElapsedTimer timer;
    timer.start();
    QProgressDialog dialog;
    // Without this QProgressDialog holds back its appearance for four seconds by default.
    dialog.setMinimumDuration(0);
    // In a modal QProgressDialog setValue() also processes pending events, so that cost is part of
    // the comparison.
    dialog.setModal(true);
    QObject::connect(composite.get(), &Task::progress, &dialog, [&dialog](qint64 current, qint64 total) {
        // The maximum goes first, because a value that reaches the old maximum would reset the
        // dialog.
        dialog.setMaximum(int(total));
        dialog.setValue(int(current));
    });
    QObject::connect(composite.get(), &Task::status, &dialog, &QProgressDialog::setLabelText);
    QObject::connect(composite.get(), &Task::stepProgress, &dialog,
                     [&dialog](const TaskStepProgress &step) { dialog.setLabelText(step.status); });
    QEventLoop loop;
    QObject::connect(composite.get(), &Task::finished, &loop, &QEventLoop::quit);
    dialog.show();
    // Queued so that the task starts inside loop.exec(). A quit() sent before the loop runs would
    // be lost and exec() would not return.
    QMetaObject::invokeMethod(composite.get(), &Task::start, Qt::QueuedConnection);
    loop.exec();
    ok = composite->wasSuccessful() && ok;
    return timer.nsecsElapsed() / 1e6;
}

}  // namespace

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    bool ok = true;
    int rows = 0;
    Bench::Pair pair;
    for (int run = 0; run < 3; ++run) {
        int rowsNow = 0;
        const double mine = timeOurs(rowsNow, ok);
        const double theirs = timePlain(ok);
        Bench::addRound(pair, mine, theirs, ok);
        // The row count printed is that of the last run.
        rows = rowsNow;
    }
    // One failed run of either dialog is enough to print no figures at all and exit with 1.
    if (!ok) {
        std::fprintf(stderr, "bench_progressdialog: a run failed\n");
        return 1;
    }
    Bench::print("progressdialog_2000_steps", pair.oursMs, "ms");
    Bench::print("progressdialog_rows_alive", rows, "rows");
    Bench::print("qprogressdialog_2000_steps", pair.toolMs, "ms");
    Bench::printRatio("progressdialog_ratio_qprogressdialog", pair);
    return 0;
}
