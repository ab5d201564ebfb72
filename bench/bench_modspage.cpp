// The mods page over a folder of 100 and 1,000 generated jars: the time from building the page
// to its first paint with rows, and to every mod parsed and painted, against the mod folder
// model alone loading the same folder in the same run (the page's own cost is the ratio), and
// the growth per mod, which should stay flat from 100 to 1,000.
#include <QApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QLoggingCategory>
#include <QTemporaryDir>
#include <QTimer>
#include <QTreeView>

#include <array>

#include "BenchUtil.h"
#include "GeneratedMods.h"
#include "content/ModFolderModel.h"
#include "ui/pages/instance/ModFolderPage.h"

namespace {

// Notes the time of the first paint of the list that shows rows, and of each paint after.
class PaintClock final : public QObject {
public:
    PaintClock(QTreeView *tree, const QElapsedTimer &clock) : m_tree(tree), m_clock(clock) {}
    double firstRowsMs = -1;
    double lastMs = -1;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::Paint && watched == m_tree->viewport() && m_tree->model()->rowCount() > 0) {
            const double now = m_clock.nsecsElapsed() / 1e6;
            if (firstRowsMs < 0)
                firstRowsMs = now;
            lastMs = now;
        }
        return false;
    }

private:
    QTreeView *m_tree;
    const QElapsedTimer &m_clock;
};

using GeneratedMods::waitParsed;

struct PageTimes {
    double firstPaintMs = -1;
    double parsedMs = -1;
    bool complete = false;
};

PageTimes loadPage(const QString &folder, int count)
{
    QElapsedTimer clock;
    clock.start();
    ModFolderModel model(QDir(folder), nullptr, false, false);
    ModFolderPage page(nullptr, &model);
    auto *tree = page.findChild<QTreeView *>(QStringLiteral("treeView"));
    PaintClock paints(tree, clock);
    tree->viewport()->installEventFilter(&paints);
    page.resize(1000, 600);
    page.show();
    PageTimes times;
    times.complete = waitParsed(model, count);
    // The rows that changed last are drawn on the next turns of the loop.
    const double parsedAt = clock.nsecsElapsed() / 1e6;
    tree->viewport()->update();
    QEventLoop settle;
    QTimer::singleShot(0, &settle, &QEventLoop::quit);
    settle.exec();
    QApplication::processEvents();
    times.firstPaintMs = paints.firstRowsMs;
    times.parsedMs = std::max(parsedAt, paints.lastMs);
    return times;
}

}  // namespace

int main(int argc, char **argv)
{
    Bench::offscreenUnlessNamed();
    QApplication app(argc, argv);
    QLoggingCategory::setFilterRules(QStringLiteral("*.debug=false\n*.info=false\ndefault.warning=false"));

    // Both sizes stand side by side and are measured in turns, the page and the model alone at
    // each size in every round, each figure the best of its rounds: a slow moment of the machine
    // then falls on one round of one side, not on the one measurement a growth is made of. A
    // round of all four takes under half a second, about as long as a busy moment of a shared
    // machine lasts: fifteen of them, so that each side has calm rounds to give its best.
    struct Size {
        int count;
        QTemporaryDir dir;
        QString folder;
        PageTimes best;
        Bench::Pair toModel;
        double lastParsedMs = 0;
    };
    std::array<Size, 2> sizes{Size{100}, Size{1000}};
    for (Size &size : sizes) {
        size.folder = size.dir.filePath(QStringLiteral("mods"));
        if (!GeneratedMods::makeMods(size.folder, size.count)) {
            std::printf("could not write the generated mods\n");
            return 1;
        }
    }

    // Per mod at 1,000 against per mod at 100, round by round: 1 is linear.
    Bench::Pair growth;
    for (int round = 0; round < 15; ++round) {
        for (Size &size : sizes) {
            // The page's time is measured inside its run.
            const PageTimes times = loadPage(size.folder, size.count);
            if (size.best.parsedMs < 0 || times.parsedMs < size.best.parsedMs)
                size.best = times;
            bool complete = times.complete;
            const double modelMs = Bench::bestOf(1, [&] {
                ModFolderModel model(QDir(size.folder), nullptr, false, false);
                complete = waitParsed(model, size.count) && complete;
            });
            Bench::addRound(size.toModel, times.parsedMs, modelMs, complete);
            size.lastParsedMs = times.parsedMs;
        }
        Bench::addGrowthRound(growth, sizes[1].lastParsedMs, sizes[1].count, sizes[0].lastParsedMs, sizes[0].count);
    }

    for (const Size &size : sizes) {
        const QByteArray prefix = "modspage_" + QByteArray::number(size.count);
        // A round that did not see every mod parsed measured its time-out: no ratio.
        if (!size.toModel.ok)
            std::printf("%s: not every mod was parsed\n", prefix.constData());
        Bench::print((prefix + "_first_paint_ms").constData(), size.best.firstPaintMs, "ms");
        Bench::print((prefix + "_all_parsed_ms").constData(), size.best.parsedMs, "ms");
        Bench::print((prefix + "_all_parsed_per_mod").constData(), size.best.parsedMs * 1000.0 / size.count, "us");
        Bench::print((prefix + "_model_alone_ms").constData(), size.toModel.toolMs, "ms");
        Bench::printRatio((prefix + "_ratio_to_model").constData(), size.toModel);
    }
    growth.ok = sizes[0].toModel.ok && sizes[1].toModel.ok;
    Bench::printRatio("modspage_growth", growth);
    return 0;
}
