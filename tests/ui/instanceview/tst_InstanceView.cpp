/*
 * Checks how InstanceView places, hit-tests, collapses and moves instances by comparing its
 * answers with positions worked out here. Before each test and data row, init writes twelve
 * instances to disk, loads them and then deals them into groups. Tests of the view next call
 * showView, which must come before m_view is asked for tiles, headers or scroll values. Clicks use
 * viewport coordinates while group positions are content coordinates, so headerPoint converts
 * between them. Collapses and drops made in the view reach m_instances, where the tests read them
 * back.
 */
#include <QApplication>
#include <QDrag>
#include <QMimeData>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTimer>

#include "InstanceGridFixture.h"
#include "support/ui/UiShots.h"

// The instance grid over a real instance list: three named groups and ungrouped instances,
// shown offscreen at fixed sizes and driven by mouse and keys.
class InstanceViewTest : public QObject, InstanceGridFixture {
    Q_OBJECT

    // Two ungrouped, seven in "Building", two in "Survival", one in "Adventure".
    void makeInstances()
    {
        const QList<QPair<QString, QString>> rows{
            {"u1", ""},         {"u2", ""},         {"b1", "Building"}, {"b2", "Building"}, {"b3", "Building"}, {"b4", "Building"},
            {"b5", "Building"}, {"b6", "Building"}, {"b7", "Building"}, {"s1", "Survival"}, {"s2", "Survival"}, {"a1", "Adventure"}};
        for (const auto &row : rows)
            QVERIFY(TestInstances::writeInstance(instDir(), row.first, "name=" + row.first.toUtf8() + "\n"));
        loadInstances();
        for (const auto &row : rows) {
            if (!row.second.isEmpty())
                m_instances->setInstanceGroup(row.first, row.second);
        }
    }

    void showView(int width, int height)
    {
        // Joins both directions of the collapsed state: the view asks the list through
        // groupCollapsedQuery and reports a toggle through groupStateChanged. Without the second,
        // isGroupCollapsed would not follow a click.
        QVERIFY(showGrid(nullptr, width, height, [this](InstanceView *view) {
            view->groupCollapsedQuery = [this](const QString &name) { return m_instances->isGroupCollapsed(name); };
            connect(view, &InstanceView::groupStateChanged, m_instances.get(), &InstanceList::on_GroupStateChanged);
        }));
    }

    // Searches the proxy row by row, because its order need not be that of the table in
    // makeInstances. The index is not persistent, so take a new one after rows may have moved. An
    // unknown id gives an invalid index.
    QModelIndex tile(const QString &id) const
    {
        for (int row = 0; row < m_proxy->rowCount(); ++row) {
            const QModelIndex index = m_proxy->index(row, 0);
            if (index.data(InstanceList::InstanceIDRole).toString() == id)
                return index;
        }
        return QModelIndex();
    }

    // Gives the viewport point halfway down the header. verticalPosition counts from the top of
    // the content, so the scroll value comes off: a header centred at 310 with the bar at 120 is
    // clicked at 190. x 40 lies in the toggle area, x 6 would not. The group must exist, as its
    // pointer is used at once.
    QPoint headerPoint(const QString &group) const
    {
        VisualGroup *g = m_view->category(group);
        return QPoint(40, g->verticalPosition() + VisualGroup::headerHeight() / 2 - m_view->verticalScrollBar()->value());
    }

    QStringList groupNames() const
    {
        QStringList names;
        for (VisualGroup *group : m_view->groups())
            names << group->text;
        return names;
    }

private slots:
    void initTestCase() { setUpOnce(); }

    void init()
    {
        setUp();
        makeInstances();
    }

    void cleanup() { tearDown(); }

    void rowsOfTiles_data()
    {
        QTest::addColumn<QList<int>>("heights");
        QTest::addColumn<int>("perRow");
        QTest::addColumn<QList<int>>("counts");
        QTest::addColumn<QList<int>>("tops");
        // A row takes the height of its tallest tile plus a 5 px gap: the first three peak at 30,
        // so the second row starts at 35; the next three peak at 60, so the last starts at 35 + 60
        // + 5 = 100.
        QTest::newRow("seven at three") << QList<int>{10, 20, 30, 40, 50, 60, 70} << 3 << QList<int>{3, 3, 1} << QList<int>{0, 35, 100};
        QTest::newRow("thirteen at six") << QList<int>(13, 80) << 6 << QList<int>{6, 6, 1} << QList<int>{0, 85, 170};
        // A perRow of -1 puts all thirteen tiles into one row, while 0 in the next case acts as
        // one tile a row.
        QTest::newRow("before the first resize, one row") << QList<int>(13, 80) << -1 << QList<int>{13} << QList<int>{0};
        QTest::newRow("narrow view, one a row") << QList<int>{80, 90} << 0 << QList<int>{1, 1} << QList<int>{0, 85};
        QTest::newRow("no tiles, one empty row") << QList<int>{} << 4 << QList<int>{0} << QList<int>{0};
    }
    void rowsOfTiles()
    {
        QFETCH(QList<int>, heights);
        QFETCH(int, perRow);
        QFETCH(QList<int>, counts);
        QFETCH(QList<int>, tops);
        const QList<VisualGroup::RowPlan> plan = VisualGroup::planRows(heights, perRow);
        QList<int> gotCounts;
        QList<int> gotTops;
        for (const auto &row : plan) {
            gotCounts << row.count;
            gotTops << row.top;
        }
        QCOMPARE(gotCounts, counts);
        QCOMPARE(gotTops, tops);
    }

    void placesGroupsAndTiles_data()
    {
        QTest::addColumn<int>("width");
        QTest::addColumn<int>("perRow");
        // Tiles are 100 px wide and 105 px apart from x 5, so a sixth one covers 530 to 629. The
        // cases 640 and 639 pin the exact width at which it fits: 10 px must stay free after it.
        QTest::newRow("640 px holds six") << 640 << 6;
        QTest::newRow("639 px holds five") << 639 << 5;
        QTest::newRow("330 px holds three") << 330 << 3;
        QTest::newRow("under one tile still one") << 90 << 1;
    }
    void placesGroupsAndTiles()
    {
        QFETCH(int, width);
        QFETCH(int, perRow);
        showView(width, 400);
        QCOMPARE(m_view->currentItemsPerRow(), perRow);
        QCOMPARE(groupNames(), (QStringList{"", "Adventure", "Building", "Survival"}));

        // Groups stack 5 px apart from 5 px below the top; tiles start 5 px under the header,
        // their columns at 5, 110, 215 ...
        int y = 5;
        // y carries the expected top of each group, so a gap or height that is off fails at the
        // next one. After the loop it stands 5 px below the last group; the scroll range adds 5 px
        // more, and a grid that fits gives 0.
        for (VisualGroup *group : m_view->groups()) {
            QCOMPARE(group->verticalPosition(), y);
            y += group->totalHeight() + 5;
        }
        QCOMPARE(m_view->verticalScrollBar()->maximum(), std::max(0, y + 5 - m_view->height()));
        VisualGroup *building = m_view->category(QStringLiteral("Building"));
        const int header = VisualGroup::headerHeight();
        QCOMPARE(building->numRows(), (7 + perRow - 1) / perRow);
        // geometryRect is compared in content coordinates, so scrolling plays no part. At three a
        // row b5 has i = 4: column 1 at x 110, and row 1, whose top comes from the group's plan.
        // This relies on the proxy keeping b1 to b7 in order.
        for (int i = 0; i < 7; ++i) {
            const QRect rect = m_view->geometryRect(tile(QStringLiteral("b%1").arg(i + 1)));
            QCOMPARE(rect.left(), 5 + (i % perRow) * 105);
            QCOMPARE(rect.width(), 100);
            const int row = i / perRow;
            QCOMPARE(rect.top(), building->verticalPosition() + header + 5 + building->rows.at(row).top);
        }
        UiShots::save(m_view.get(), QStringLiteral("mainwindow"), QStringLiteral("grid-grouped-%1px").arg(width));
    }

    void headerHitsAndTheToggleArea()
    {
        showView(640, 600);
        VisualGroup *group = m_view->category(QStringLiteral("Survival"));
        const int top = group->verticalPosition();
        const int header = VisualGroup::headerHeight();
        // The points sit on both sides of the borders: nothing at top - 1, header without toggle
        // at top + 1, both at top + 2. The body begins exactly at the header height, and
        // totalHeight itself is already outside the group.
        QCOMPARE(group->hitScan(QPoint(40, top - 1)), VisualGroup::HitResults(VisualGroup::HitNone));
        QCOMPARE(group->hitScan(QPoint(40, top + 1)), VisualGroup::HitResults(VisualGroup::HitHeader));
        QCOMPARE(group->hitScan(QPoint(40, top + 2)), VisualGroup::HitHeader | VisualGroup::HitToggle);
        QCOMPARE(group->hitScan(QPoint(6, top + 5)), VisualGroup::HitResults(VisualGroup::HitHeader));
        QCOMPARE(group->hitScan(QPoint(40, top + header)), VisualGroup::HitResults(VisualGroup::HitBody));
        QCOMPARE(group->hitScan(QPoint(40, top + group->totalHeight())), VisualGroup::HitResults(VisualGroup::HitNone));
    }

    void collapsesByPressAndReleaseOnOneGroup()
    {
        showView(640, 600);
        QSignalSpy states(m_view.get(), &InstanceView::groupStateChanged);
        const QModelIndex b1 = tile(QStringLiteral("b1"));
        QVERIFY(!m_view->visualRect(b1).isEmpty());

        // A click is a press and a release on one header, the pair that toggles. The signal
        // carries the group's name and its new collapsed state.
        QTest::mouseClick(m_view->viewport(), Qt::LeftButton, {}, headerPoint(QStringLiteral("Building")));
        QCOMPARE(states.size(), 1);
        QCOMPARE(states.at(0), (QVariantList{QStringLiteral("Building"), true}));
        QVERIFY(m_view->category(QStringLiteral("Building"))->collapsed);
        QVERIFY(m_view->visualRect(b1).isEmpty());
        QVERIFY(!m_view->indexAt(QPoint(50, m_view->category(QStringLiteral("Building"))->verticalPosition() + 40)).isValid());
        QVERIFY(m_instances->isGroupCollapsed(QStringLiteral("Building")));
        UiShots::save(m_view.get(), QStringLiteral("mainwindow"), QStringLiteral("grid-collapsed"));

        // A press on one header and a release over another group toggles nothing.
        QTest::mousePress(m_view->viewport(), Qt::LeftButton, {}, headerPoint(QStringLiteral("Building")));
        QTest::mouseRelease(m_view->viewport(), Qt::LeftButton, {}, headerPoint(QStringLiteral("Survival")));
        QCOMPARE(states.size(), 1);
        QVERIFY(m_view->category(QStringLiteral("Building"))->collapsed);

        QTest::mouseClick(m_view->viewport(), Qt::LeftButton, {}, headerPoint(QStringLiteral("Building")));
        QCOMPARE(states.size(), 2);
        QCOMPARE(states.at(1), (QVariantList{QStringLiteral("Building"), false}));
        QVERIFY(!m_view->visualRect(b1).isEmpty());
    }

    void aStoredStateCollapsesAGroupAtItsFirstLayout()
    {
        // Stored before showView and without a click, so the state has to reach the group through
        // groupCollapsedQuery. Building, with nothing stored, shows that the answer is taken per
        // group.
        m_instances->on_GroupStateChanged(QStringLiteral("Survival"), true);
        showView(640, 600);
        QVERIFY(m_view->category(QStringLiteral("Survival"))->collapsed);
        QVERIFY(!m_view->category(QStringLiteral("Building"))->collapsed);
    }

    void arrowKeysWalkRowsAndGroups()
    {
        // 330 px: three a row, so Building holds rows of 3, 3 and 1.
        showView(330, 800);
        m_view->setFocus();
        const auto press = [this](const QModelIndex &index) {
            QTest::mouseClick(m_view->viewport(), Qt::LeftButton, {}, m_view->visualRect(index).center());
        };
        const auto current = [this]() { return m_view->currentIndex().data(InstanceList::InstanceIDRole).toString(); };
        press(tile(QStringLiteral("b3")));
        QCOMPARE(current(), QStringLiteral("b3"));
        QTest::keyClick(m_view.get(), Qt::Key_Down);
        QCOMPARE(current(), QStringLiteral("b6"));
        QTest::keyClick(m_view.get(), Qt::Key_Down);
        QCOMPARE(current(), QStringLiteral("b7"));  // the short last row: its last tile
        QTest::keyClick(m_view.get(), Qt::Key_Down);
        QCOMPARE(current(), QStringLiteral("s2"));  // the remembered third column, cut to the row
        QTest::keyClick(m_view.get(), Qt::Key_Up);
        QCOMPARE(current(), QStringLiteral("b7"));
        QTest::keyClick(m_view.get(), Qt::Key_Up);
        QCOMPARE(current(), QStringLiteral("b6"));  // the column came back
        QTest::keyClick(m_view.get(), Qt::Key_Home);
        QCOMPARE(current(), QStringLiteral("b4"));
        QTest::keyClick(m_view.get(), Qt::Key_End);
        QCOMPARE(current(), QStringLiteral("b6"));
        // Left and Right cross the borders of rows and groups: b6 leads to b7 on the next row, b7
        // to s1 in the next group, and Left goes back. PageUp in between leaves the current tile
        // alone.
        QTest::keyClick(m_view.get(), Qt::Key_Right);
        QCOMPARE(current(), QStringLiteral("b7"));
        QTest::keyClick(m_view.get(), Qt::Key_Right);
        QCOMPARE(current(), QStringLiteral("s1"));
        QTest::keyClick(m_view.get(), Qt::Key_PageUp);
        QCOMPARE(current(), QStringLiteral("s1"));
        QTest::keyClick(m_view.get(), Qt::Key_Left);
        QCOMPARE(current(), QStringLiteral("b7"));

        // A collapsed group is skipped: from Adventure down lands in Survival.
        QTest::mouseClick(m_view->viewport(), Qt::LeftButton, {}, headerPoint(QStringLiteral("Building")));
        press(tile(QStringLiteral("a1")));
        QTest::keyClick(m_view.get(), Qt::Key_Down);
        QCOMPARE(current(), QStringLiteral("s1"));
        // u1 is in the top row of the top group, so Up must keep it current rather than clear the
        // index.
        press(tile(QStringLiteral("u1")));
        QTest::keyClick(m_view.get(), Qt::Key_Up);
        QCOMPARE(current(), QStringLiteral("u1"));
    }

    void pressOnEmptySpaceKeepsTheSelection()
    {
        showView(640, 600);
        const QModelIndex s1 = tile(QStringLiteral("s1"));
        QTest::mouseClick(m_view->viewport(), Qt::LeftButton, {}, m_view->visualRect(s1).center());
        QCOMPARE(m_view->selectionModel()->selectedIndexes(), QModelIndexList{s1});
        // Survival has two tiles, so x 630 at their height is on none of them. Both the selection
        // and the current index have to outlive the click.
        QTest::mouseClick(m_view->viewport(), Qt::LeftButton, {}, QPoint(630, m_view->visualRect(s1).center().y()));
        QCOMPARE(m_view->selectionModel()->selectedIndexes(), QModelIndexList{s1});
        QCOMPARE(m_view->currentIndex(), s1);
    }

    void dragsAnInstanceOntoAnotherGroup_data()
    {
        QTest::addColumn<QString>("target");
        QTest::addColumn<bool>("onHeader");
        QTest::addColumn<QString>("group");
        QTest::newRow("onto a header") << "Survival" << true << "Survival";
        QTest::newRow("onto a body") << "Adventure" << false << "Adventure";
        QTest::newRow("onto the ungrouped header") << "" << true << "";
    }
    void dragsAnInstanceOntoAnotherGroup()
    {
        QFETCH(QString, target);
        QFETCH(bool, onHeader);
        QFETCH(QString, group);
        showView(640, 700);
        const QModelIndex b2 = tile(QStringLiteral("b2"));
        const QPoint start = m_view->visualRect(b2).center();
        VisualGroup *targetGroup = m_view->category(target);
        // Adventure holds one tile at the left, so x 600 below its header is free space: the group
        // must be found without a tile under the pointer.
        const QPoint end = onHeader ? headerPoint(target)
                                    : QPoint(600, targetGroup->verticalPosition() + VisualGroup::headerHeight() + 20);

        // The events go to the QWindow in window coordinates, because a running drag picks up the
        // pointer at window level, before widgets see it.
        QWindow *window = m_view->window()->windowHandle();
        const auto inWindow = [this](const QPoint &point) { return m_view->viewport()->mapTo(m_view->window(), point); };
        QTest::mousePress(window, Qt::LeftButton, {}, inWindow(start));
        // The drag runs its own loop; once it is running, the pointer moves and lets go.
        QTimer dropper;
        // The move that starts the drag does not return until the drag ends, so the release has to
        // come from this timer. It polls for the QDrag under the view and stops itself first, so
        // that the release is sent once.
        dropper.setInterval(10);
        connect(&dropper, &QTimer::timeout, this, [this, end, &dropper]() {
            if (!m_view->findChild<QDrag *>())
                return;
            dropper.stop();
            QWindow *window = m_view->window()->windowHandle();
            const QPoint at = m_view->viewport()->mapTo(m_view->window(), end);
            QTest::mouseMove(window, at);
            QTest::mouseRelease(window, Qt::LeftButton, {}, at);
        });
        dropper.start();
        QTest::mouseMove(window, inWindow(start + QPoint(10, 0)));
        QTest::mouseMove(window, inWindow(start + QPoint(30, 0)));
        QTRY_COMPARE(m_instances->getInstanceGroup(QStringLiteral("b2")), group);
    }

    void linksFromOutsideAreHandedOn()
    {
        showView(640, 400);
        QSignalSpy dropped(m_view.get(), &InstanceView::droppedURLs);
        QMimeData data;
        const QList<QUrl> urls{QUrl::fromLocalFile(m_dir->filePath(QStringLiteral("pack.zip"))), QUrl(QStringLiteral("https://127.0.0.1/pack.mrpack"))};
        data.setUrls(urls);
        // The events are sent straight to the viewport, without a drag loop, so the enter event
        // has to come first by hand. data lives on the stack and must outlast both events.
        QDragEnterEvent enter(QPoint(50, 50), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(m_view->viewport(), &enter);
        QVERIFY(enter.isAccepted());
        QDropEvent drop(QPointF(50, 50), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(m_view->viewport(), &drop);
        QCOMPARE(dropped.size(), 1);
        QCOMPARE(dropped.at(0).at(0).value<QList<QUrl>>(), urls);
        QCOMPARE(m_instances->getInstanceGroup(QStringLiteral("b1")), QStringLiteral("Building"));
    }

    void anEmptyListShowsTheWelcome()
    {
        // init has already loaded twelve instances, so they go first, the proxy before the list it
        // reads. The folder is emptied and made again, so that the reload finds it present with
        // nothing inside.
        m_proxy.reset();
        m_instances.reset();
        QDir(instDir()).removeRecursively();
        QDir().mkpath(instDir());
        loadInstances();
        showView(640, 400);
        QVERIFY(m_view->groups().isEmpty());
        QCOMPARE(m_view->verticalScrollBar()->maximum(), 0);
        const QImage picture = m_view->grab().toImage();
        // The welcome sits in the middle, on a panel of the window's own colour (no dark slab in
        // a light window).
        QVERIFY(picture.pixelColor(320, 200).rgb() != picture.pixelColor(5, 5).rgb() ||
                picture.pixelColor(320, 190).rgb() != picture.pixelColor(5, 5).rgb());
        const QRgb window = m_view->palette().color(QPalette::Window).rgb();
        // Counts exact matches of the window colour in a field of 440 by 200, so 88,000 pixels.
        // The 2000 asked for is a little over two percent, which leaves room for text and edges.
        int panel = 0;
        for (int y = 100; y < 300; ++y)
            for (int x = 100; x < 540; ++x)
                panel += picture.pixel(x, y) == window ? 1 : 0;
        QVERIFY2(panel > 2000, qPrintable(QString::number(panel)));
        UiShots::save(m_view.get(), QStringLiteral("mainwindow"), QStringLiteral("grid-empty"));
    }
};

QTEST_MAIN(InstanceViewTest)
#include "tst_InstanceView.moc"
