#include "ReadableColumn.h"

#include <QElapsedTimer>
#include <QEvent>
#include <QHeaderView>
#include <QPointer>
#include <QTimer>
#include <QTreeView>

#include <algorithm>

namespace ReadableColumn {

namespace {

class Keeper final : public QObject {
public:
    Keeper(QTreeView *view, int column) : QObject(view), m_view(view), m_column(column)
    {
        setObjectName(QStringLiteral("readableColumnKeeper"));
        // Names change on nearly every turn of the loop while a large folder is read: the
        // column is measured at most every so often.
        m_timer.setSingleShot(true);
        connect(&m_timer, &QTimer::timeout, this, &Keeper::apply);
        view->viewport()->installEventFilter(this);
        QHeaderView *head = view->header();
        connect(head, &QHeaderView::sectionResized, this, [this](int section, int, int) {
            if (section != m_column)
                schedule();
        });
        connect(head, &QHeaderView::sectionCountChanged, this, &Keeper::schedule);
        if (QAbstractItemModel *model = view->model()) {
            connect(model, &QAbstractItemModel::rowsInserted, this, &Keeper::schedule);
            connect(model, &QAbstractItemModel::modelReset, this, &Keeper::schedule);
            connect(model, &QAbstractItemModel::layoutChanged, this, &Keeper::schedule);
            connect(model, &QAbstractItemModel::dataChanged, this, &Keeper::schedule);
        }
        schedule();
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        // A new width is measured at once: the player sees the view at that width now.
        if (event->type() == QEvent::Resize || event->type() == QEvent::Show)
            m_timer.start(0);
        return QObject::eventFilter(watched, event);
    }

private:
    void schedule()
    {
        if (m_timer.isActive())
            return;
        constexpr qint64 interval = 100;
        const qint64 since = m_last.isValid() ? m_last.elapsed() : interval;
        m_timer.start(int(std::max<qint64>(0, interval - since)));
    }

    void apply()
    {
        // A hidden view has no width of its own yet; its first show measures.
        if (!m_view || !m_view->isVisible())
            return;
        m_last.start();
        // New rows are laid out only when the view is next drawn; the measure needs them now.
        m_view->doItemsLayout();
        QHeaderView *head = m_view->header();
        if (m_column < 0 || m_column >= head->count())
            return;
        int others = 0;
        for (int section = 0; section < head->count(); ++section) {
            if (section != m_column && !head->isSectionHidden(section))
                others += head->sectionSize(section);
        }
        // The tree view hides the measure its base class offers to everyone.
        const QAbstractItemView *measured = m_view.data();
        const int needed = qMax(measured->sizeHintForColumn(m_column), head->sectionSizeHint(m_column));
        if (others + needed <= m_view->viewport()->width()) {
            if (head->sectionResizeMode(m_column) != QHeaderView::Stretch)
                head->setSectionResizeMode(m_column, QHeaderView::Stretch);
            return;
        }
        if (head->sectionResizeMode(m_column) != QHeaderView::Interactive)
            head->setSectionResizeMode(m_column, QHeaderView::Interactive);
        if (head->sectionSize(m_column) != needed)
            head->resizeSection(m_column, needed);
    }

    QPointer<QTreeView> m_view;
    int m_column;
    QTimer m_timer;
    // Since the last measure; invalid before the first.
    QElapsedTimer m_last;
};

}  // namespace

void keep(QTreeView *view, int column)
{
    if (!view)
        return;
    // A new call may come with a new model: the keeper follows the one the view has now.
    delete view->findChild<QObject *>(QStringLiteral("readableColumnKeeper"), Qt::FindDirectChildrenOnly);
    new Keeper(view, column);
}

}  // namespace ReadableColumn
