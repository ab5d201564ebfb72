#pragma once

#include <QAbstractListModel>
#include <QIcon>
#include <QListView>
#include <QSortFilterProxyModel>
#include <QStyledItemDelegate>

#include "ui/pageframework/BasePage.h"

// The rows of a page container's side list: every page, listed or not, in the provider's order.
class PageModel final : public QAbstractListModel {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(PageModel)

public:
    explicit PageModel(QObject *parent = nullptr);
    ~PageModel() override = default;

    void setPages(const QList<BasePage *> &pages);
    const QList<BasePage *> &pages() const { return m_pages; }

    int rowCount(const QModelIndex &parent = QModelIndex()) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;

private:
    QList<BasePage *> m_pages;
    // Keeps the rows of pages without an icon as tall as the others.
    QIcon m_emptyIcon;
};

// Lists only the pages that want to be displayed.
class PageEntryFilterModel final : public QSortFilterProxyModel {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(PageEntryFilterModel)

public:
    explicit PageEntryFilterModel(QObject *parent = nullptr) : QSortFilterProxyModel(parent) {}
    ~PageEntryFilterModel() override = default;

protected:
    bool filterAcceptsRow(int sourceRow, const QModelIndex &sourceParent) const override;
};

class PageViewDelegate final : public QStyledItemDelegate {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(PageViewDelegate)

public:
    explicit PageViewDelegate(QObject *parent = nullptr) : QStyledItemDelegate(parent) {}
    ~PageViewDelegate() override = default;

    QSize sizeHint(const QStyleOptionViewItem &option, const QModelIndex &index) const override;
};

// The side list: as wide as its widest title, wider by the scroll bar while that shows.
class PageView final : public QListView {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(PageView)

public:
    explicit PageView(QWidget *parent = nullptr);
    ~PageView() override = default;

    QSize sizeHint() const override;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
};
