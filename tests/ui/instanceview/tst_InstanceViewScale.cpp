#include <QScrollBar>
#include <QStandardPaths>
#include <QStandardItemModel>
#include <QStyledItemDelegate>
#include <QTest>

#include <set>

#include "instances/InstanceList.h"
#include "ui/instanceview/InstanceView.h"

namespace {

// Rows in named groups, noting how often the grid asks a row for its group.
class CountingModel final : public QStandardItemModel {
public:
    mutable int groupReads = 0;
    QVariant data(const QModelIndex &index, int role) const override
    {
        if (role == InstanceList::GroupRole)
            ++groupReads;
        return QStandardItemModel::data(index, role);
    }
};

// Tiles of three heights, noting what it is asked to measure and to paint.
class CountingDelegate final : public QStyledItemDelegate {
public:
    mutable int sizeHints = 0;
    mutable std::set<int> paintedRows;
    QSize sizeHint(const QStyleOptionViewItem &, const QModelIndex &index) const override
    {
        ++sizeHints;
        return QSize(100, 60 + (index.row() % 3) * 10);
    }
    void paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const override
    {
        paintedRows.insert(index.row());
        QStyledItemDelegate::paint(painter, option, index);
    }
};

}  // namespace

// The grid over lists far larger than its screen and its tile cache: what it answers must be
// what a walk over every row gives, and its work must follow what is on screen, not the list.
class InstanceViewScaleTest : public QObject {
    Q_OBJECT

    std::unique_ptr<CountingModel> m_model;
    std::unique_ptr<InstanceView> m_view;
    CountingDelegate *m_delegate = nullptr;

    // `count` rows dealt over `groups` groups (the last one nameless) in turn, so that no group's
    // rows stand together in the model.
    void showGrid(int count, int groups, int width, const QStringList &collapsed = {})
    {
        m_model = std::make_unique<CountingModel>();
        for (int row = 0; row < count; ++row) {
            auto *item = new QStandardItem(QStringLiteral("Instance %1").arg(row));
            const int g = row % groups;
            item->setData(g == groups - 1 ? QString() : QStringLiteral("Group %1").arg(g), InstanceList::GroupRole);
            m_model->appendRow(item);
        }
        m_view = std::make_unique<InstanceView>();
        m_delegate = new CountingDelegate;
        m_delegate->setParent(m_view.get());
        m_view->setItemDelegate(m_delegate);
        m_view->groupCollapsedQuery = [collapsed](const QString &name) { return collapsed.contains(name); };
        m_view->setModel(m_model.get());
        m_view->resize(width, 500);
        m_view->show();
        QVERIFY(QTest::qWaitForWindowExposed(m_view.get()));
    }

    // What indexAt answers by its definition: the first row whose tile holds the point.
    QModelIndex firstTileAt(const QPoint &point) const
    {
        for (int row = 0; row < m_model->rowCount(); ++row) {
            const QModelIndex index = m_model->index(row, 0);
            if (m_view->visualRect(index).contains(point))
                return index;
        }
        return QModelIndex();
    }

    std::set<int> tilesIn(const QRect &area) const
    {
        std::set<int> rows;
        for (int row = 0; row < m_model->rowCount(); ++row) {
            if (m_view->visualRect(m_model->index(row, 0)).intersects(area))
                rows.insert(row);
        }
        return rows;
    }

private slots:
    void initTestCase() { QStandardPaths::setTestModeEnabled(true); }
    void cleanup()
    {
        m_view.reset();
        m_model.reset();
    }

    void hitTestAnswersTheFirstTileUnderThePoint_data()
    {
        QTest::addColumn<int>("count");
        QTest::addColumn<int>("groups");
        QTest::addColumn<int>("width");
        QTest::addColumn<QStringList>("collapsed");
        QTest::newRow("six a row") << 150 << 4 << 640 << QStringList{};
        QTest::newRow("one a row") << 150 << 4 << 100 << QStringList{};
        QTest::newRow("a group collapsed") << 150 << 4 << 640 << QStringList{"Group 1"};
        QTest::newRow("one tile a group") << 12 << 12 << 330 << QStringList{};
    }
    void hitTestAnswersTheFirstTileUnderThePoint()
    {
        QFETCH(int, count);
        QFETCH(int, groups);
        QFETCH(int, width);
        QFETCH(QStringList, collapsed);
        showGrid(count, groups, width, collapsed);
        QScrollBar *bar = m_view->verticalScrollBar();
        QVERIFY(bar->maximum() > 0);
        // Every fifth pixel, which lands in tiles, in the gaps between columns and rows, on
        // headers and below the last row of each group, at the top, the middle and the end.
        int hits = 0;
        for (const int value : {0, bar->maximum() / 2, bar->maximum()}) {
            bar->setValue(value);
            for (int y = 0; y < m_view->viewport()->height(); y += 5) {
                for (int x = 0; x < m_view->viewport()->width(); x += 5) {
                    const QPoint point(x, y);
                    const QModelIndex expected = firstTileAt(point);
                    QCOMPARE(m_view->indexAt(point), expected);
                    hits += expected.isValid() ? 1 : 0;
                }
            }
        }
        QVERIFY(hits > 0);
    }

    void paintDrawsTheTilesOnScreenOnly()
    {
        showGrid(600, 6, 640, {"Group 2"});
        QScrollBar *bar = m_view->verticalScrollBar();
        bar->setValue(bar->maximum() / 2);
        m_delegate->paintedRows.clear();
        m_view->viewport()->repaint();
        const std::set<int> onScreen = tilesIn(m_view->viewport()->rect());
        QVERIFY(!onScreen.empty());
        QVERIFY(m_delegate->paintedRows == onScreen);

        // A band exposed by a scroll, here across the bottom of one row of tiles, paints the
        // tiles that reach into it.
        m_delegate->paintedRows.clear();
        const QRect band(0, m_view->visualRect(m_model->index(*onScreen.begin(), 0)).bottom() - 3, m_view->viewport()->width(), 20);
        m_view->viewport()->repaint(band);
        QVERIFY(!m_delegate->paintedRows.empty());
        QVERIFY(m_delegate->paintedRows == tilesIn(band));
    }

    // A layout reads every row's group a bounded number of times and measures each tile once,
    // whatever the number of groups; hit tests then measure nothing again.
    void workFollowsTheListOnce_data()
    {
        QTest::addColumn<int>("count");
        QTest::addColumn<int>("groups");
        QTest::newRow("300 in 3") << 300 << 3;
        QTest::newRow("3000 in 60") << 3000 << 60;
    }
    void workFollowsTheListOnce()
    {
        QFETCH(int, count);
        QFETCH(int, groups);
        showGrid(count, groups, 640);
        m_model->groupReads = 0;
        m_delegate->sizeHints = 0;
        m_view->doItemsLayout();
        QVERIFY2(m_model->groupReads <= 2 * count, qPrintable(QString::number(m_model->groupReads)));
        QCOMPARE(m_delegate->sizeHints, count);

        m_delegate->sizeHints = 0;
        for (int y = 0; y < m_view->viewport()->height(); y += 7) {
            for (int x = 0; x < m_view->viewport()->width(); x += 7)
                m_view->indexAt(QPoint(x, y));
        }
        QCOMPARE(m_delegate->sizeHints, 0);
    }
};

QTEST_MAIN(InstanceViewScaleTest)
#include "tst_InstanceViewScale.moc"
