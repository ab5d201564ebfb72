/*
 * Reads the shown instance grid through Qt's accessibility interfaces and compares what they
 * report with the model and the selection. The factory is installed once, before any test asks for
 * an interface; each test then gets a fresh fixture, shows a grid and queries it. Most tests go
 * through real instance folders, the list and the sort proxy, so rows are in sorted order. The
 * cache test shows a plain item model instead, so that it decides each row change itself. Cells
 * are reached as children of the table or by row and column.
 */
#include <QAccessible>
#include <QLabel>
#include <QStandardItemModel>

#include "InstanceGridFixture.h"
#include "ui/instanceview/AccessibleInstanceView.h"

// The instance grid as assistive technology reads it, through the interfaces the application's
// factory gives for a shown grid.
class AccessibleInstanceViewTest : public QObject, InstanceGridFixture {
    Q_OBJECT

    void showOver(QAbstractItemModel *model) { QVERIFY(showGrid(model, 640, 240)); }

    // Qt keeps one interface per object and owns it, so repeated calls give the same one and the
    // tests must not delete it. A grid must have been shown first.
    QAccessibleInterface *table() const { return QAccessible::queryAccessibleInterface(m_view.get()); }

    // Folder ids come from the position (i0, i1, ...), so they stay distinct whatever the names
    // are. The folders must be on disk before loadInstances() reads them.
    void showInstances(const QStringList &names)
    {
        for (int i = 0; i < names.size(); ++i)
            QVERIFY(TestInstances::writeInstance(instDir(), QStringLiteral("i%1").arg(i), "name=" + names.at(i).toUtf8() + "\n"));
        loadInstances();
        // A null model makes the fixture show its proxy, which loadInstances() has just built.
        showOver(nullptr);
    }

private slots:
    void initTestCase()
    {
        setUpOnce();
        // Installed factories apply to the whole process, so once is enough. It must come before
        // the first query, since Qt remembers the interface it has made for an object.
        QAccessible::installFactory(groupViewAccessibleFactory);
    }

    void init() { setUp(); }

    void cleanup() { tearDown(); }

    void theFactoryDescribesOnlyTheGrid()
    {
        QLabel label;
        QObject plain;
        // The class name and the object must both fit: the first call has a wrong name, the second
        // the right name on an object that is no grid, and the third a name that only begins like
        // the right one.
        QVERIFY(!groupViewAccessibleFactory(QStringLiteral("QLabel"), &label));
        QVERIFY(!groupViewAccessibleFactory(QStringLiteral("InstanceView"), &plain));
        QVERIFY(!groupViewAccessibleFactory(QStringLiteral("InstanceViewX"), &label));
        showInstances({QStringLiteral("Alpha")});
        QAccessibleInterface *iface = table();
        QVERIFY(iface);
        QCOMPARE(iface->role(), QAccessible::List);
        QVERIFY(iface->tableInterface());
        // The tiles may wrap over the width, but to assistive technology each instance is one row
        // of a single column.
        QCOMPARE(iface->tableInterface()->columnCount(), 1);
    }

    void cellsAreTheInstancesInModelOrder()
    {
        // The names are written out of order to show that children follow the proxy: sorted they
        // are Alpha, Bravo, Charlie, so child 1 is Bravo.
        showInstances({QStringLiteral("Charlie"), QStringLiteral("Alpha"), QStringLiteral("Bravo")});
        QAccessibleInterface *iface = table();
        QCOMPARE(iface->childCount(), 3);
        QCOMPARE(iface->tableInterface()->rowCount(), 3);
        QAccessibleInterface *second = iface->child(1);
        QVERIFY(second);
        QCOMPARE(second->role(), QAccessible::ListItem);
        QCOMPARE(second->text(QAccessible::Name), QStringLiteral("Bravo Instance"));
        QCOMPARE(second->text(QAccessible::Description), QString());
        // Asking twice must give the same object; indexOfChild() and the cache test below also
        // compare cells by identity.
        QCOMPARE(iface->child(1), second);
        QCOMPARE(iface->indexOfChild(second), 1);
        QCOMPARE(second->parent(), iface);
        QCOMPARE(iface->tableInterface()->cellAt(2, 0)->text(QAccessible::Name), QStringLiteral("Charlie Instance"));

        // The expected message has to be announced before the call that causes it. The numbers in
        // it are row 5 and column 0.
        QTest::ignoreMessage(QtWarningMsg, "AccessibleInstanceView::child: Invalid index at: 5 0");
        QVERIFY(!iface->child(5));

        // The cell under a tile's point on the screen, and the cell's own rectangle there.
        const QModelIndex alpha = m_proxy->index(0, 0);
        // visualRect() is in viewport coordinates while accessibility works in screen coordinates,
        // hence the mapping.
        const QPoint onScreen = m_view->viewport()->mapToGlobal(m_view->visualRect(alpha).center());
        QCOMPARE(iface->childAt(onScreen.x(), onScreen.y()), iface->child(0));
        QVERIFY(iface->child(0)->rect().contains(onScreen));
    }

    void statesFollowSelectionAndFocus()
    {
        showInstances({QStringLiteral("Alpha"), QStringLiteral("Bravo")});
        QAccessibleInterface *iface = table();
        // One real click makes the tile both selected and current, so both states are checked from
        // the same action.
        QTest::mouseClick(m_view->viewport(), Qt::LeftButton, {}, m_view->visualRect(m_proxy->index(1, 0)).center());
        const QAccessible::State picked = iface->child(1)->state();
        QVERIFY(picked.selected);
        QVERIFY(picked.focused);
        QVERIFY(picked.selectable);
        QVERIFY(picked.focusable);
        // The fixture puts the view in single selection mode.
        QVERIFY(!picked.multiSelectable);
        QVERIFY(!picked.invisible);
        const QAccessible::State other = iface->child(0)->state();
        QVERIFY(!other.selected);
        QVERIFY(!other.focused);
        QCOMPARE(iface->tableInterface()->selectedCellCount(), 1);
        QCOMPARE(iface->tableInterface()->selectedCells(), (QList<QAccessibleInterface *>{iface->child(1)}));
    }

    void selectingRowsAndTogglingCells()
    {
        showInstances({QStringLiteral("Alpha"), QStringLiteral("Bravo"), QStringLiteral("Charlie")});
        QAccessibleTableInterface *grid = table()->tableInterface();
        QVERIFY(grid->selectRow(0));
        QVERIFY(grid->selectRow(2));
        QCOMPARE(grid->selectedRows(), QList<int>{2});  // single selection: the earlier row went
        QVERIFY(!grid->unselectRow(2));  // the only selected row stays
        QCOMPARE(grid->selectedRows(), QList<int>{2});

        QAccessibleActionInterface *toggle = table()->child(2)->actionInterface();
        QVERIFY(toggle);
        QCOMPARE(toggle->actionNames(), QStringList{QAccessibleActionInterface::toggleAction()});
        toggle->doAction(QAccessibleActionInterface::toggleAction());
        QVERIFY(table()->child(2)->tableCellInterface()->isSelected());  // the only one stays selected
        // Toggling an unselected cell selects it, and single selection then drops row 2.
        table()->child(0)->actionInterface()->doAction(QAccessibleActionInterface::toggleAction());
        QVERIFY(table()->child(0)->tableCellInterface()->isSelected());
        QVERIFY(!table()->child(2)->tableCellInterface()->isSelected());
    }

    // The framework hands model changes to the table only while assistive technology listens,
    // which a test display never does: the test hands them on as the framework would.
    void theCacheFollowsResetsAndInsertions()
    {
        // Nothing sorts this model, so an inserted row stays exactly where the test puts it.
        QStandardItemModel model;
        for (const char *name : {"Alpha", "Bravo", "Charlie"})
            model.appendRow(new QStandardItem(QString::fromLatin1(name)));
        showOver(&model);
        QAccessibleInterface *iface = table();
        QAccessibleInterface *bravo = iface->child(1);
        // The id is kept because the pointer would dangle once the cell is deleted; looking up the
        // id of a deleted interface gives null.
        const QAccessible::Id bravoId = QAccessible::uniqueId(bravo);
        // Only the kind of change is set and the row range keeps its default, so the checks below
        // can't depend on a range. Call it after the model has changed, as the framework would.
        const auto change = [this, iface](QAccessibleTableModelChangeEvent::ModelChangeType type) {
            QAccessibleTableModelChangeEvent event(m_view.get(), type);
            iface->tableInterface()->modelChange(&event);
        };

        // Bravo moves from row 1 to row 2, and Alpha from 0 to 1.
        model.insertRow(0, new QStandardItem(QStringLiteral("Aardvark")));
        change(QAccessibleTableModelChangeEvent::RowsInserted);
        QCOMPARE(iface->child(2), bravo);  // the cached cell moved with its row
        QCOMPARE(iface->child(2)->text(QAccessible::Name), QStringLiteral("Bravo"));
        QCOMPARE(iface->child(1)->text(QAccessible::Name), QStringLiteral("Alpha"));
        QCOMPARE(iface->childCount(), 4);

        // Taking the new row away brings Bravo back to row 1, still as the same cell object.
        model.removeRow(0);
        change(QAccessibleTableModelChangeEvent::RowsRemoved);
        QCOMPARE(iface->child(1), bravo);

        model.clear();
        change(QAccessibleTableModelChangeEvent::ModelReset);
        QVERIFY(!QAccessible::accessibleInterface(bravoId));  // the reset deleted it
        QCOMPARE(iface->childCount(), 0);
    }
};

QTEST_MAIN(AccessibleInstanceViewTest)
#include "tst_AccessibleInstanceView.moc"
