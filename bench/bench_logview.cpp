// A game that writes fast: 100,000 log lines in batches of 50 per event-loop turn into a
// 10,000-line ring shown by the log view, against a plain QPlainTextEdit that appends the same
// lines with the same block limit. Prints the time, the longest stall (one batch and its
// repaint) and the blocks each keeps.
#include <QApplication>
#include <QElapsedTimer>
#include <QPlainTextEdit>
#include <QScrollBar>

#include <functional>

#include "BenchUtil.h"
#include "launch/LogModel.h"
#include "ui/widgets/LogView.h"

namespace {

constexpr int totalLines = 100000;
constexpr int batch = 50;
constexpr int ring = 10000;

QString lineAt(int i)
{
    return QStringLiteral("[12:%1:%2] [Render thread/INFO]: [net.example.mod/]: Loaded %3 recipes for pack number %4")
        .arg(i / 3600 % 60, 2, 10, QLatin1Char('0'))
        .arg(i / 60 % 60, 2, 10, QLatin1Char('0'))
        .arg(i * 7 % 1000)
        .arg(i);
}

struct Figures {
    double ms = 0;
    double worstStallMs = 0;
    int blocks = 0;
};

// Feeds every batch, then lets the event loop run once (layout, scroll, paint).
Figures feed(QWidget &shown, const std::function<void(int)> &append, const std::function<int()> &blocks)
{
    Figures figures;
    QElapsedTimer total;
    total.start();
    for (int start = 0; start < totalLines; start += batch) {
        QElapsedTimer turn;
        turn.start();
        for (int i = start; i < start + batch; ++i)
            append(i);
        QCoreApplication::processEvents();
        shown.repaint();
        figures.worstStallMs = qMax(figures.worstStallMs, turn.nsecsElapsed() / 1e6);
    }
    figures.ms = total.nsecsElapsed() / 1e6;
    figures.blocks = blocks();
    return figures;
}

Figures runLogView()
{
    LogModel log;
    log.setMaxLines(ring);
    LogView view;
    view.resize(900, 600);
    view.setModel(&log);
    view.show();
    QCoreApplication::processEvents();
    const Figures figures = feed(view, [&](int i) { log.append(MessageLevel::Info, lineAt(i)); },
                                 [&] { return view.document()->blockCount(); });
    if (view.verticalScrollBar()->value() != view.verticalScrollBar()->maximum())
        std::fprintf(stderr, "bench_logview: the view stopped following the log\n");
    return figures;
}

Figures runPlainText()
{
    QPlainTextEdit edit;
    edit.resize(900, 600);
    edit.setReadOnly(true);
    edit.setMaximumBlockCount(ring);
    edit.document()->setUndoRedoEnabled(false);
    edit.show();
    QCoreApplication::processEvents();
    return feed(edit, [&](int i) { edit.appendPlainText(lineAt(i)); }, [&] { return edit.document()->blockCount(); });
}

}  // namespace

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    // A run takes seconds: three rounds in turns, the figures of each side's best round.
    Figures ours;
    Figures plain;
    Bench::Pair pair;
    for (int round = 0; round < 3; ++round) {
        const Figures o = runLogView();
        const Figures p = runPlainText();
        Bench::addRound(pair, o.ms, p.ms);
        if (round == 0 || o.ms < ours.ms)
            ours = o;
        if (round == 0 || p.ms < plain.ms)
            plain = p;
    }
    Bench::print("logview_100k_lines", ours.ms, "ms");
    Bench::print("logview_worst_stall_ms", ours.worstStallMs, "ms");
    Bench::print("logview_blocks_kept", ours.blocks, "blocks");
    Bench::print("plaintext_100k_lines", plain.ms, "ms");
    Bench::print("plaintext_worst_stall_ms", plain.worstStallMs, "ms");
    Bench::print("plaintext_blocks_kept", plain.blocks, "blocks");
    Bench::printRatio("logview_ratio_plaintext", pair);
    return 0;
}
