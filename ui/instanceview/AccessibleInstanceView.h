#pragma once

#include <QAccessibleObject>
#include <QHash>

class QAbstractItemView;
class QAccessibleInterface;
class QObject;
class QString;

// The instance grid as assistive technology sees it: a list of one column with one cell per
// model row; the groups on the screen are not part of it.
class AccessibleInstanceView : public QAccessibleTableInterface, public QAccessibleObject {
public:
    explicit AccessibleInstanceView(QWidget *widget);
    ~AccessibleInstanceView() override;

    bool isValid() const override;
    QAccessible::Role role() const override;
    QAccessible::State state() const override;
    QString text(QAccessible::Text t) const override;
    QRect rect() const override;
    QAccessibleInterface *childAt(int x, int y) const override;
    int childCount() const override;
    int indexOfChild(const QAccessibleInterface *iface) const override;
    QAccessibleInterface *parent() const override;
    QAccessibleInterface *child(int index) const override;
    void *interface_cast(QAccessible::InterfaceType t) override;

    QAccessibleInterface *caption() const override { return nullptr; }
    QAccessibleInterface *summary() const override { return nullptr; }
    QAccessibleInterface *cellAt(int row, int column) const override;
    int selectedCellCount() const override;
    QList<QAccessibleInterface *> selectedCells() const override;
    QString columnDescription(int column) const override;
    QString rowDescription(int row) const override;
    int selectedColumnCount() const override;
    int selectedRowCount() const override;
    int columnCount() const override;
    int rowCount() const override;
    QList<int> selectedColumns() const override;
    QList<int> selectedRows() const override;
    bool isColumnSelected(int column) const override;
    bool isRowSelected(int row) const override;
    bool selectRow(int row) override;
    bool selectColumn(int column) override;
    bool unselectRow(int row) override;
    bool unselectColumn(int column) override;
    void modelChange(QAccessibleTableModelChangeEvent *event) override;

    // Null when the object is not an item view.
    QAbstractItemView *view() const;

private:
    int logicalIndex(const QModelIndex &index) const;

    mutable QHash<int, QAccessible::Id> childToId;
};

// The factory the application installs: the table of the grid for the class "InstanceView",
// none for everything else.
QAccessibleInterface *groupViewAccessibleFactory(const QString &classname, QObject *object);
