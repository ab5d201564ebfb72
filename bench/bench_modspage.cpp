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

    double perModAt100 = 0;
    for (int count : {100, 1000}) {
        QTemporaryDir dir;
        const QString folder = dir.filePath(QStringLiteral("mods"));
        if (!GeneratedMods::makeMods(folder, count)) {
            std::printf("could not write the generated mods\n");
            return 1;
        }
        // The page and the model alone in turns; the page's time is measured inside its run.
        bool complete = true;
        PageTimes best;
        Bench::Pair pair;
        for (int run = 0; run < 3; ++run) {
            const PageTimes times = loadPage(folder, count);
            complete = times.complete && complete;
            if (best.parsedMs < 0 || times.parsedMs < best.parsedMs)
                best = times;
            const double modelMs = Bench::bestOf(1, [&] {
                ModFolderModel model(QDir(folder), nullptr, false, false);
                complete = waitParsed(model, count) && complete;
            });
            Bench::addRound(pair, times.parsedMs, modelMs, complete);
        }
        if (!complete)
            std::printf("modspage_%d: not every mod was parsed\n", count);

        const QByteArray prefix = "modspage_" + QByteArray::number(count);
        Bench::print((prefix + "_first_paint_ms").constData(), best.firstPaintMs, "ms");
        Bench::print((prefix + "_all_parsed_ms").constData(), best.parsedMs, "ms");
        Bench::print((prefix + "_all_parsed_per_mod").constData(), best.parsedMs * 1000.0 / count, "us");
        Bench::print((prefix + "_model_alone_ms").constData(), pair.toolMs, "ms");
        Bench::printRatio((prefix + "_ratio_to_model").constData(), pair);
        const double perMod = best.parsedMs / count;
        if (count == 100)
            perModAt100 = perMod;
        else
            // Per mod at 1,000 against per mod at 100: 1 is linear.
            Bench::print("modspage_growth", perMod / perModAt100, "x");
    }
    return 0;
}
