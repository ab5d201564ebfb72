// The main window's instance grid over 200 instances in 4 groups, 2,000 in 40 and 20,000 in
// 400, all with about 50 tiles a group: a full layout, a full paint of the viewport, one scroll step with its
// repaint, and `indexAt` for 10,000 points of the viewport. The same proxy and tile delegate
// under a QListView in icon mode, measured in the same run, is the yardstick. Per-instance
// figures at both sizes show the growth: a layout should cost the same per instance at both,
// and a paint, a scroll step or a hit test should not cost more the more instances lie off
// screen.
#include <QApplication>
#include <QListView>
#include <QLoggingCategory>
#include <QRandomGenerator>
#include <QScrollBar>

#include <algorithm>
#include <array>
#include <memory>

#include "BenchUtil.h"
#include "GeneratedInstances.h"
#include "ui/instanceview/InstanceGridFixture.h"

namespace {

constexpr int viewWidth = 800;
constexpr int viewHeight = 600;
constexpr int points = 10000;

struct Figures {
    double layoutMs = 0;
    double paintMs = 0;
    double scrollMs = 0;
    double indexAtMs = 0;
    int hits = 0;
};

// Scrolls to the middle of the content, then times one step down and its repaint, stepping
// back and forth so every run scrolls.
double scrollStep(QAbstractItemView &view, int step)
{
    QScrollBar *bar = view.verticalScrollBar();
    const int middle = bar->maximum() / 2;
    bar->setValue(middle);
    view.viewport()->repaint();
    bool down = true;
    return Bench::bestOf(9, [&] {
        bar->setValue(down ? middle + step : middle);
        view.viewport()->repaint();
        down = !down;
    });
}

Figures measure(QAbstractItemView &view, int step, const QList<QPoint> &targets)
{
    Figures figures;
    QApplication::processEvents();
    figures.layoutMs = Bench::bestOf(5, [&] { view.doItemsLayout(); });
    view.verticalScrollBar()->setValue(0);
    view.viewport()->repaint();
    figures.paintMs = Bench::bestOf(5, [&] { view.viewport()->repaint(); });
    figures.scrollMs = scrollStep(view, step);
    view.verticalScrollBar()->setValue(view.verticalScrollBar()->maximum() / 2);
    figures.indexAtMs = Bench::bestOf(3, [&] {
        int hits = 0;
        for (const QPoint &point : targets)
            hits += view.indexAt(point).isValid() ? 1 : 0;
        figures.hits = hits;
    });
    return figures;
}

// Each figure the smaller of the two.
Figures best(const Figures &a, const Figures &b)
{
    return {std::min(a.layoutMs, b.layoutMs), std::min(a.paintMs, b.paintMs), std::min(a.scrollMs, b.scrollMs),
            std::min(a.indexAtMs, b.indexAtMs), b.hits};
}

void printFigures(const QByteArray &prefix, const Figures &figures, int count)
{
    Bench::print((prefix + "_layout_ms").constData(), figures.layoutMs, "ms");
    Bench::print((prefix + "_layout_per_instance").constData(), figures.layoutMs * 1000.0 / count, "us");
    Bench::print((prefix + "_full_paint_ms").constData(), figures.paintMs, "ms");
    Bench::print((prefix + "_full_paint_per_instance").constData(), figures.paintMs * 1000.0 / count, "us");
    Bench::print((prefix + "_scroll_step_ms").constData(), figures.scrollMs, "ms");
    Bench::print((prefix + "_scroll_step_per_instance").constData(), figures.scrollMs * 1000.0 / count, "us");
    Bench::print((prefix + "_indexat_10000_ms").constData(), figures.indexAtMs, "ms");
    Bench::print((prefix + "_indexat_10000_per_instance").constData(), figures.indexAtMs * 1000.0 / count, "us");
}

}  // namespace

int main(int argc, char **argv)
{
    Bench::offscreenUnlessNamed();
    QApplication app(argc, argv);
    QLoggingCategory::setFilterRules(QStringLiteral("*.debug=false\n*.info=false\ndefault.warning=false"));
    InstanceGridFixture::setUpOnce();

    QRandomGenerator random(42);
    QList<QPoint> targets;
    for (int i = 0; i < points; ++i)
        targets << QPoint(random.bounded(viewWidth), random.bounded(viewHeight));

    // Both sizes stand side by side and are measured in turns, several rounds, each figure the
    // best of its rounds: a slow moment of the machine then falls on one round of one size,
    // not on the one measurement that a growth or a ratio is made of.
    struct Size {
        int count;
        int groups;
        InstanceGridFixture fixture;
        std::unique_ptr<QListView> list;
        int step = 0;
        Figures grid;
        Figures reference;
        // This round's figures, which the growths compare across sizes.
        Figures roundGrid;
        Figures roundReference;
        // The grid against the list view, figure by figure, with the spread of their rounds.
        Bench::Pair layout;
        Bench::Pair paint;
        Bench::Pair scroll;
        Bench::Pair indexAt;
    };
    std::array<Size, 3> sizes{Size{200, 4, {}, {}}, Size{2000, 40, {}, {}}, Size{20000, 400, {}, {}}};
    for (Size &size : sizes) {
        InstanceGridFixture &fixture = size.fixture;
        fixture.setUp();
        if (!GeneratedInstances::make(fixture.instDir(), size.count, size.groups)) {
            std::printf("could not write the generated instances\n");
            return 1;
        }
        fixture.loadInstances();
        if (!fixture.showGrid(nullptr, viewWidth, viewHeight) || fixture.m_view->groups().size() != size.groups) {
            std::printf("the grid did not show %d groups\n", size.groups);
            return 1;
        }
        size.step = fixture.m_view->verticalScrollBar()->singleStep();

        size.list = std::make_unique<QListView>();
        QListView &list = *size.list;
        list.setViewMode(QListView::IconMode);
        list.setMovement(QListView::Static);
        list.setResizeMode(QListView::Adjust);
        list.setSpacing(5);
        list.setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
        list.setSelectionMode(QAbstractItemView::SingleSelection);
        list.setItemDelegate(new ListViewDelegate(&list));
        list.setModel(fixture.m_proxy.get());
        list.resize(viewWidth, viewHeight);
        list.show();
        if (!QTest::qWaitForWindowExposed(&list)) {
            std::printf("the reference list was not shown\n");
            return 1;
        }
    }
    // Per instance at a larger size against per instance at a smaller, round by round, for one
    // figure of one view. From 200 to 2,000: 1 is linear, below 1 is a cost that follows what is
    // on screen rather than what is in the list. From 2,000 to 20,000, where a walk over the
    // groups would show: a hit test that searches them costs about the same for each point at
    // both sizes. A layout's growth is taken there too, where one that costs the rows times the
    // groups shows tenfold: from 200, whose whole model sits in the processor's caches, a linear
    // layout grows by half and more, the list view's as much as the grid's.
    struct Growth {
        const char *name;
        double Figures::*figure;
        bool listView;
        // Indices into the sizes.
        int large;
        int small;
        Bench::Pair pair;
    };
    std::array growths{
        Growth{"instancegrid_layout_growth", &Figures::layoutMs, false, 2, 1, {}},
        Growth{"instancegrid_layout_growth_from_200", &Figures::layoutMs, false, 1, 0, {}},
        Growth{"instancegrid_full_paint_growth", &Figures::paintMs, false, 1, 0, {}},
        Growth{"instancegrid_scroll_step_growth", &Figures::scrollMs, false, 1, 0, {}},
        Growth{"instancegrid_indexat_growth", &Figures::indexAtMs, false, 1, 0, {}},
        Growth{"instancegrid_listview_layout_growth", &Figures::layoutMs, true, 2, 1, {}},
        Growth{"instancegrid_listview_layout_growth_from_200", &Figures::layoutMs, true, 1, 0, {}},
        Growth{"instancegrid_listview_indexat_growth", &Figures::indexAtMs, true, 1, 0, {}},
        Growth{"instancegrid_indexat_growth_20000", &Figures::indexAtMs, false, 2, 1, {}},
        Growth{"instancegrid_listview_indexat_growth_20000", &Figures::indexAtMs, true, 2, 1, {}},
    };

    // A figure's own runs in a round last from a few milliseconds to a second, so one busy
    // moment of the machine can take all of them; the rounds come some two seconds apart, and
    // nine of them outlast several such moments, so each size has calm rounds to give its best.
    constexpr int rounds = 9;
    for (int round = 0; round < rounds; ++round) {
        for (Size &size : sizes) {
            size.roundGrid = measure(*size.fixture.m_view, size.step, targets);
            size.roundReference = measure(*size.list, size.step, targets);
            const Figures &grid = size.roundGrid;
            const Figures &reference = size.roundReference;
            size.grid = round == 0 ? grid : best(size.grid, grid);
            size.reference = round == 0 ? reference : best(size.reference, reference);
            Bench::addRound(size.layout, grid.layoutMs, reference.layoutMs);
            Bench::addRound(size.paint, grid.paintMs, reference.paintMs);
            Bench::addRound(size.scroll, grid.scrollMs, reference.scrollMs);
            Bench::addRound(size.indexAt, grid.indexAtMs, reference.indexAtMs);
        }
        for (Growth &growth : growths) {
            const Size &large = sizes[growth.large];
            const Size &small = sizes[growth.small];
            const Figures &atLarge = growth.listView ? large.roundReference : large.roundGrid;
            const Figures &atSmall = growth.listView ? small.roundReference : small.roundGrid;
            Bench::addGrowthRound(growth.pair, atLarge.*growth.figure, large.count, atSmall.*growth.figure, small.count);
        }
    }

    for (const Size &size : sizes) {
        if (size.grid.hits == 0 || size.reference.hits == 0)
            std::printf("instancegrid_%d: a view found no tile under any point\n", size.count);
        const QByteArray count = QByteArray::number(size.count);
        printFigures("instancegrid_" + count, size.grid, size.count);
        printFigures("instancegrid_listview_" + count, size.reference, size.count);
    }
    for (const Growth &growth : growths)
        Bench::printRatio(growth.name, growth.pair);
    Bench::printRatio("instancegrid_layout_ratio_listview", sizes[1].layout);
    Bench::printRatio("instancegrid_full_paint_ratio_listview", sizes[1].paint);
    Bench::printRatio("instancegrid_scroll_step_ratio_listview", sizes[1].scroll);
    Bench::printRatio("instancegrid_indexat_ratio_listview", sizes[1].indexAt);
    Bench::printRatio("instancegrid_indexat_ratio_listview_20000", sizes[2].indexAt);
    return 0;
}
