#include "ModListView.h"

#include "ReadableColumn.h"

#include <QHeaderView>
#include <QHelpEvent>
#include <QScopeGuard>
#include <QStyle>
#include <QStyleOptionHeader>
#include <QTimer>
#include <QToolTip>

#include <algorithm>

namespace {

// A model may give a header section a size hint of its own (a picture column's width); the
// header then measures no more than that, and a longer title (a translated one, with its sort
// arrow) is cut. The title is measured as the header draws it, and the wider of the two counts.
int headerWidth(const QHeaderView *head, int section)
{
    const int hinted = head->sectionSizeHint(section);
    const QAbstractItemModel *model = head->model();
    if (!model || !model->headerData(section, head->orientation(), Qt::SizeHintRole).isValid())
        return hinted;
    QStyleOptionHeader option;
    option.initFrom(head);
    option.section = section;
    option.orientation = head->orientation();
    option.text = model->headerData(section, head->orientation(), Qt::DisplayRole).toString();
    if (head->isSortIndicatorShown())
        option.sortIndicator = QStyleOptionHeader::SortDown;
    const QSize title = head->style()->sizeFromContents(QStyle::CT_HeaderSection, &option, QSize(), head);
    return std::max(hinted, title.width());
}

}  // namespace

ModListView::ModListView(QWidget *parent) : QTreeView(parent)
{
    setAllColumnsShowFocus(true);
    setExpandsOnDoubleClick(false);
    setRootIsDecorated(false);
    setSortingEnabled(true);
    setAlternatingRowColors(true);
    setSelectionMode(QAbstractItemView::ExtendedSelection);
    setHeaderHidden(false);
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    setDropIndicatorShown(true);
    setDragEnabled(true);
    setDragDropMode(QAbstractItemView::DropOnly);
    viewport()->setAcceptDrops(true);
    setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
    connect(header(), &QHeaderView::sectionResized, this, [this](int section, int, int) {
        if (!m_fitting && header()->sectionResizeMode(section) == QHeaderView::Interactive)
            m_playerSized.insert(section);
    });
}

void ModListView::setModel(QAbstractItemModel *model)
{
    for (const auto &connection : std::as_const(m_modelConnections))
        disconnect(connection);
    m_modelConnections.clear();
    m_playerSized.clear();
    m_fitted = false;
    // The header takes over the model's sections now, which is no choice of the player's.
    m_fitting = true;
    const auto fitted = qScopeGuard([this] { m_fitting = false; });
    QTreeView::setModel(model);
    QHeaderView *head = header();
    head->setStretchLastSection(false);
    if (!model)
        return;
    // Rows come after the folder is read and their texts after each file is parsed.
    m_modelConnections << connect(model, &QAbstractItemModel::rowsInserted, this, &ModListView::scheduleFit)
                       << connect(model, &QAbstractItemModel::modelReset, this, &ModListView::scheduleFit)
                       << connect(model, &QAbstractItemModel::layoutChanged, this, &ModListView::scheduleFit)
                       << connect(model, &QAbstractItemModel::dataChanged, this, &ModListView::scheduleFit);
    scheduleFit();
    const QString firstTitle = model->headerData(0, head->orientation(), Qt::DisplayRole).toString();
    const int sections = head->count();
    if (sections == 0)
        return;
    // An empty first title means a column of enable check boxes: the name is the second column.
    const int stretched = firstTitle.isEmpty() ? 1 : 0;
    for (int section = 0; section < sections; ++section)
        head->setSectionResizeMode(section, section == stretched ? QHeaderView::Stretch : QHeaderView::Interactive);
    ReadableColumn::keep(this, stretched);
}

void ModListView::setResizeModes(const QList<QHeaderView::ResizeMode> &modes)
{
    QHeaderView *head = header();
    m_fitting = true;
    for (int section = 0; section < modes.size() && section < head->count(); ++section)
        head->setSectionResizeMode(section, modes.at(section));
    m_fitting = false;
    if (const qsizetype names = modes.indexOf(QHeaderView::Stretch); names >= 0)
        ReadableColumn::keep(this, int(names));
    scheduleFit();
}

void ModListView::scheduleFit()
{
    if (m_fitPending)
        return;
    m_fitPending = true;
    // Measuring a column reads up to a thousand rows; while a large folder is parsed the texts
    // change on nearly every turn of the loop, so fits come at most every so often.
    constexpr qint64 fitInterval = 100;
    const qint64 since = m_lastFit.isValid() ? m_lastFit.elapsed() : fitInterval;
    QTimer::singleShot(std::max<qint64>(0, fitInterval - since), this, &ModListView::fitColumnsToContents);
}

void ModListView::fitColumnsToContents()
{
    m_fitPending = false;
    m_lastFit.start();
    QHeaderView *head = header();
    m_fitting = true;
    // The first fit takes each column still at the header's default width to what it shows, so
    // that a narrow column (a check box, an empty picture) leaves that width to the name; a width
    // the header state brought back stays. Later fits only widen: a column the
    // rows have outgrown would cut its texts ("18 Dec 2026 ..."), and one that narrowed with
    // every search would make the list jump.
    for (int section = 0; section < head->count(); ++section) {
        if (head->sectionResizeMode(section) != QHeaderView::Interactive || m_playerSized.contains(section))
            continue;
        const int needed = qMax(sizeHintForColumn(section), headerWidth(head, section));
        const bool unsized = !m_fitted && head->sectionSize(section) == head->defaultSectionSize();
        if (head->sectionSize(section) < needed || unsized)
            head->resizeSection(section, needed);
    }
    m_fitted = true;
    m_fitting = false;
}

bool ModListView::viewportEvent(QEvent *event)
{
    if (event->type() == QEvent::ToolTip) {
        const auto *help = static_cast<QHelpEvent *>(event);
        const QModelIndex index = indexAt(help->pos());
        const QString text = index.data(Qt::DisplayRole).toString();
        // The name column gives up its room first; a text its cell cuts is whole in the tool
        // tip, above what the model says of the row.
        if (!text.isEmpty() && sizeHintForIndex(index).width() > visualRect(index).width()) {
            const QString tip = index.data(Qt::ToolTipRole).toString();
            QToolTip::showText(help->globalPos(), tip.isEmpty() || tip == text ? text : text + u'\n' + tip, viewport(), visualRect(index));
            return true;
        }
    }
    return QTreeView::viewportEvent(event);
}
