#include "VersionSelectWidget.h"

#include <QAbstractTableModel>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QSortFilterProxyModel>
#include <QStackedWidget>
#include <QTreeView>
#include <QVBoxLayout>

#include "game/meta/VersionList.h"

namespace {

QString headerFor(int role)
{
    switch (role) {
    case BaseVersionList::VersionRole: return VersionSelectWidget::tr("Version");
    case BaseVersionList::JavaMajorRole: return VersionSelectWidget::tr("Version");
    case BaseVersionList::TypeRole: return VersionSelectWidget::tr("Type");
    case BaseVersionList::PathRole: return VersionSelectWidget::tr("Path");
    case BaseVersionList::ArchitectureRole: return VersionSelectWidget::tr("Architecture");
    case BaseVersionList::JavaNameRole: return VersionSelectWidget::tr("Name");
    case Meta::VersionList::TimeRole: return VersionSelectWidget::tr("Released");
    default: return {};
    }
}

}  // namespace

// The version list as a table: one column per role the list shows, rows in the list's order.
class VersionTableModel final : public QAbstractTableModel {
public:
    explicit VersionTableModel(QObject *parent) : QAbstractTableModel(parent) {}

    void setList(BaseVersionList *list)
    {
        beginResetModel();
        if (m_list)
            disconnect(m_list, nullptr, this, nullptr);
        m_list = list;
        m_columns.clear();
        if (m_list) {
            for (const int role : m_list->providesRoles()) {
                if (!headerFor(role).isEmpty())
                    m_columns << role;
            }
            if (m_columns.isEmpty())
                m_columns << BaseVersionList::VersionRole;
            connect(m_list, &QAbstractItemModel::modelReset, this, &VersionTableModel::resetFromList);
            connect(m_list, &QAbstractItemModel::layoutChanged, this, &VersionTableModel::resetFromList);
            connect(m_list, &QAbstractItemModel::rowsInserted, this, &VersionTableModel::resetFromList);
            connect(m_list, &QAbstractItemModel::rowsRemoved, this, &VersionTableModel::resetFromList);
            connect(m_list, &QAbstractItemModel::dataChanged, this, &VersionTableModel::resetFromList);
        }
        endResetModel();
    }

    int rowCount(const QModelIndex &parent = {}) const override
    {
        return parent.isValid() || !m_list ? 0 : m_list->count();
    }
    int columnCount(const QModelIndex &parent = {}) const override { return parent.isValid() ? 0 : int(m_columns.size()); }

    QVariant data(const QModelIndex &index, int role) const override
    {
        if (!m_list || !index.isValid() || index.row() >= m_list->count())
            return {};
        const QModelIndex source = m_list->index(index.row(), 0);
        if (role == Qt::DisplayRole || role == Qt::ToolTipRole) {
            const QVariant value = m_list->data(source, m_columns.value(index.column()));
            if (value.userType() == QMetaType::QDateTime)
                return QLocale().toString(value.toDateTime(), QLocale::ShortFormat);
            return value;
        }
        if (role >= Qt::UserRole)
            return m_list->data(source, role);
        return {};
    }

    QVariant headerData(int section, Qt::Orientation orientation, int role) const override
    {
        if (orientation == Qt::Horizontal && role == Qt::DisplayRole)
            return headerFor(m_columns.value(section));
        return {};
    }

private:
    void resetFromList()
    {
        beginResetModel();
        endResetModel();
    }

    QPointer<BaseVersionList> m_list;
    QList<int> m_columns;
};

namespace {

class VersionFilterModel final : public QSortFilterProxyModel {
public:
    using QSortFilterProxyModel::QSortFilterProxyModel;

    void setRoleFilter(int role, PathFilter filter)
    {
        m_role = role;
        m_filter = std::move(filter);
        invalidateFilter();
    }
    void setSearch(const QString &text)
    {
        m_search = text;
        invalidateFilter();
    }

protected:
    bool filterAcceptsRow(int row, const QModelIndex &parent) const override
    {
        const QModelIndex index = sourceModel()->index(row, 0, parent);
        if (m_filter && !m_filter(index.data(m_role).toString()))
            return false;
        if (m_search.isEmpty())
            return true;
        for (int column = 0; column < sourceModel()->columnCount(parent); ++column) {
            if (sourceModel()->index(row, column, parent).data().toString().contains(m_search, Qt::CaseInsensitive))
                return true;
        }
        return false;
    }

    // Rows keep the list's own order: its sort key is minus the row number.
    bool lessThan(const QModelIndex &left, const QModelIndex &right) const override
    {
        return left.data(BaseVersionList::SortRole).toInt() < right.data(BaseVersionList::SortRole).toInt();
    }

private:
    int m_role = 0;
    PathFilter m_filter;
    QString m_search;
};

}  // namespace

VersionSelectWidget::VersionSelectWidget(QWidget *parent) : QWidget(parent)
{
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    m_search = new QLineEdit(this);
    m_search->setPlaceholderText(tr("Search"));
    m_search->setClearButtonEnabled(true);
    layout->addWidget(m_search);

    m_stack = new QStackedWidget(this);
    m_view = new QTreeView(m_stack);
    m_view->setRootIsDecorated(false);
    m_view->setUniformRowHeights(true);
    m_view->setAlternatingRowColors(true);
    m_view->setSelectionMode(QAbstractItemView::SingleSelection);
    m_view->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_message = new QLabel(m_stack);
    m_message->setAlignment(Qt::AlignCenter);
    m_message->setWordWrap(true);
    m_stack->addWidget(m_view);
    m_stack->addWidget(m_message);
    layout->addWidget(m_stack);

    m_table = new VersionTableModel(this);
    auto *proxy = new VersionFilterModel(this);
    proxy->setSourceModel(m_table);
    proxy->setDynamicSortFilter(true);
    m_proxy = proxy;
    m_view->setModel(m_proxy);
    m_view->setSortingEnabled(false);
    m_proxy->sort(0, Qt::DescendingOrder);

    connect(m_search, &QLineEdit::textChanged, this, [proxy](const QString &text) { proxy->setSearch(text); });
    connect(m_view->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            [this] { emit selectedVersionChanged(selectedVersion()); });
    connect(m_proxy, &QAbstractItemModel::modelReset, this, &VersionSelectWidget::showState);
    connect(m_proxy, &QAbstractItemModel::rowsInserted, this, &VersionSelectWidget::showState);
    connect(m_proxy, &QAbstractItemModel::rowsRemoved, this, &VersionSelectWidget::showState);
    showState();
}

VersionSelectWidget::~VersionSelectWidget() = default;

void VersionSelectWidget::initialize(BaseVersionList *vlist, bool forceLoad)
{
    m_vlist = vlist;
    m_failed = false;
    m_table->setList(vlist);
    m_view->header()->setSectionResizeMode(QHeaderView::ResizeToContents);
    if (!vlist) {
        showState();
        return;
    }
    if (!vlist->isLoaded() || forceLoad)
        loadList(forceLoad);
    else
        preselect();
    showState();
}

void VersionSelectWidget::loadList(bool forceLoad)
{
    if (!m_vlist)
        return;
    Task::Ptr task = m_vlist->getLoadTask(forceLoad);
    if (!task) {
        preselect();
        showState();
        return;
    }
    m_loadTask = task;
    m_loading = true;
    m_failed = false;
    connect(task.get(), &Task::succeeded, this, &VersionSelectWidget::onTaskSucceeded, Qt::UniqueConnection);
    connect(task.get(), &Task::failed, this, &VersionSelectWidget::onTaskFailed, Qt::UniqueConnection);
    showState();
    if (!task->isRunning() && !task->isFinished())
        task->start();
}

void VersionSelectWidget::onTaskSucceeded()
{
    m_loading = false;
    m_loadTask.reset();
    preselect();
    showState();
}

void VersionSelectWidget::onTaskFailed(const QString &reason)
{
    Q_UNUSED(reason)
    m_loading = false;
    m_failed = true;
    m_loadTask.reset();
    showState();
}

void VersionSelectWidget::showState()
{
    if (m_loading && m_proxy->rowCount() == 0) {
        m_message->setText(tr("Loading..."));
        m_stack->setCurrentWidget(m_message);
    } else if (m_proxy->rowCount() == 0) {
        m_message->setText(m_failed ? m_emptyErrorString : m_emptyString);
        m_stack->setCurrentWidget(m_message);
    } else {
        m_stack->setCurrentWidget(m_view);
    }
}

void VersionSelectWidget::preselect()
{
    if (!m_currentVersion.isEmpty())
        selectCurrent();
    if (!selectedVersion())
        selectRecommended();
}

BaseVersion::Ptr VersionSelectWidget::selectedVersion() const
{
    const QModelIndex current = m_view->selectionModel()->currentIndex();
    if (!current.isValid())
        return nullptr;
    return current.data(BaseVersionList::VersionPointerRole).value<BaseVersion::Ptr>();
}

void VersionSelectWidget::selectCurrent()
{
    if (m_currentVersion.isEmpty())
        return;
    for (int row = 0; row < m_proxy->rowCount(); ++row) {
        const QModelIndex index = m_proxy->index(row, 0);
        if (index.data(BaseVersionList::VersionIdRole).toString() == m_currentVersion) {
            m_view->setCurrentIndex(index);
            m_view->scrollTo(index);
            return;
        }
    }
}

void VersionSelectWidget::selectRecommended()
{
    for (int row = 0; row < m_proxy->rowCount(); ++row) {
        const QModelIndex index = m_proxy->index(row, 0);
        if (index.data(BaseVersionList::RecommendedRole).toBool()) {
            m_view->setCurrentIndex(index);
            return;
        }
    }
}

void VersionSelectWidget::setFilter(BaseVersionList::ModelRoles role, PathFilter filter)
{
    static_cast<VersionFilterModel *>(m_proxy)->setRoleFilter(role, std::move(filter));
    showState();
}

void VersionSelectWidget::setEmptyString(QString emptyString)
{
    m_emptyString = std::move(emptyString);
    showState();
}

void VersionSelectWidget::setEmptyErrorString(QString emptyErrorString)
{
    m_emptyErrorString = std::move(emptyErrorString);
    showState();
}

void VersionSelectWidget::selectSearch()
{
    m_search->setFocus();
}
