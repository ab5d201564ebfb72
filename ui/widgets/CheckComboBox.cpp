/*
 * Puts check boxes into a combo box by laying a proxy model, which remembers the checked texts,
 * over the caller's model. A pick in the list arrives through activated, is written to the proxy
 * as a check state, and comes back as checkStateChanged, which repaints the box and tells
 * listeners. The event filter watches both the box and its list: it records whether a press hit an
 * item, and hidePopup() reads that to decide if the list may close.
 */
#include "CheckComboBox.h"

#include <QAbstractItemView>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QStylePainter>

Qt::ItemFlags CheckComboModel::flags(const QModelIndex &index) const
{
    if (!index.isValid())
        return QIdentityProxyModel::flags(index);
    return QIdentityProxyModel::flags(index) | Qt::ItemIsUserCheckable;
}

QVariant CheckComboModel::data(const QModelIndex &index, int role) const
{
    switch (role) {
    case Qt::DisplayRole:
        return QIdentityProxyModel::data(index, role);
    case Qt::CheckStateRole:
        if (!index.isValid())
            return {};
        // The state is looked up by text and not stored per row, so a row inserted with a text
        // that is already checked shows as checked at once.
        return checkedTexts.contains(index.data(Qt::DisplayRole).toString()) ? Qt::Checked : Qt::Unchecked;
    // Other roles of the source model, such as icons and tooltips, stop here and do not reach the
    // list.
    default:
        return {};
    }
}

bool CheckComboModel::setData(const QModelIndex &index, const QVariant &value, int role)
{
    if (role != Qt::CheckStateRole)
        return QIdentityProxyModel::setData(index, value, role);
    if (!index.isValid())
        return false;
    const QString text = index.data(Qt::DisplayRole).toString();
    // removeOne() reports whether the text was there, which makes this a flip. With "A" and "B"
    // checked, writing to "A" leaves "B"; writing to it again gives "B", "A", as it is appended at
    // the end.
    if (!checkedTexts.removeOne(text))
        checkedTexts.append(text);
    emit dataChanged(index, index);
    emit checkStateChanged();
    return true;
}

CheckComboBox::CheckComboBox(QWidget *parent) : QComboBox(parent)
{
    // Events of the open list go to the view, its window or its viewport and not to the combo box,
    // so each of them needs the filter.
    view()->installEventFilter(this);
    view()->window()->installEventFilter(this);
    view()->viewport()->installEventFilter(this);
    installEventFilter(this);
}

void CheckComboBox::setSourceModel(QAbstractItemModel *sourceModel)
{
    auto *checkModel = new CheckComboModel(this);
    checkModel->setSourceModel(sourceModel);
    if (QAbstractItemModel *old = model())
        disconnect(old, nullptr, this, nullptr);
    setModel(checkModel);
    // Each call adds one more connection for activated; two of them would flip a picked item twice
    // and leave it as it was.
    connect(this, &QComboBox::activated, this, &CheckComboBox::toggleCheckState);
    connect(checkModel, &CheckComboModel::checkStateChanged, this, &CheckComboBox::emitCheckedItemsChanged);
    connect(checkModel, &QAbstractItemModel::rowsInserted, this, &CheckComboBox::emitCheckedItemsChanged);
    connect(checkModel, &QAbstractItemModel::rowsRemoved, this, &CheckComboBox::emitCheckedItemsChanged);
}

void CheckComboBox::setDefaultText(const QString &text)
{
    m_defaultText = text;
    update();
}

void CheckComboBox::setSeparator(const QString &separator)
{
    m_separator = separator;
    update();
}

QStringList CheckComboBox::checkedItems() const
{
    const auto *checkModel = qobject_cast<const CheckComboModel *>(model());
    // Until setSourceModel() has run, the box holds QComboBox's own model, the cast gives null and
    // the list is empty.
    return checkModel ? checkModel->checked() : QStringList();
}

Qt::CheckState CheckComboBox::itemCheckState(int index) const
{
    // An index without an item gives an invalid variant, which converts to 0, that is
    // Qt::Unchecked.
    return Qt::CheckState(itemData(index, Qt::CheckStateRole).toInt());
}

void CheckComboBox::setItemCheckState(int index, Qt::CheckState state)
{
    setItemData(index, state, Qt::CheckStateRole);
}

void CheckComboBox::setCheckedItems(const QStringList &items)
{
    for (const QString &text : items) {
        const int index = findText(text, Qt::MatchExactly | Qt::MatchCaseSensitive);
        if (index >= 0)
            setItemCheckState(index, Qt::Checked);
    }
}

// The flag comes from the last mouse press seen by eventFilter(), so a press beside the items
// clears it and lets the list close.
void CheckComboBox::hidePopup()
{
    // A click on an item toggles it; the list stays open for the next one.
    if (!pressedOnItem)
        QComboBox::hidePopup();
}

void CheckComboBox::toggleCheckState(int index)
{
    const QVariant state = itemData(index, Qt::CheckStateRole);
    if (!state.isValid())
        return;
    setItemCheckState(index, Qt::CheckState(state.toInt()) == Qt::Unchecked ? Qt::Checked : Qt::Unchecked);
    emitCheckedItemsChanged();
}

void CheckComboBox::emitCheckedItemsChanged()
{
    // The face is put together from the checked texts in paintEvent(), so it changes only when a
    // repaint is asked for.
    update();
    emit checkedItemsChanged(checkedItems());
}

bool CheckComboBox::eventFilter(QObject *watched, QEvent *event)
{
    const bool self = watched == this;
    const bool list = watched == view() || watched == view()->window() || watched == view()->viewport();
    switch (event->type()) {
    case QEvent::ShortcutOverride: {
        // The list itself would take Return as a pick of the item under the cursor, which flips
        // the last clicked item back just as the user closes the list.
        const int key = static_cast<QKeyEvent *>(event)->key();
        if (list && (key == Qt::Key_Return || key == Qt::Key_Enter))
            return true;
        break;
    }
    case QEvent::KeyPress:
    case QEvent::KeyRelease: {
        if (!self && !list)
            break;
        const int key = static_cast<QKeyEvent *>(event)->key();
        // Up and Down open the list here; QComboBox would otherwise move the current item.
        if (self && (key == Qt::Key_Up || key == Qt::Key_Down)) {
            showPopup();
            return true;
        }
        if (key == Qt::Key_Escape || key == Qt::Key_Return || key == Qt::Key_Enter) {
            // Calls the base version directly, because the override would keep the list open after
            // an item was clicked. Return and Enter end here, while Escape also goes on to the
            // watched object.
            QComboBox::hidePopup();
            return key != Qt::Key_Escape;
        }
        break;
    }
    case QEvent::Wheel:
        // Swallowed so that scrolling over the box does not change its current item.
        if (self)
            return true;
        break;
    case QEvent::MouseButtonPress: {
        const QPoint position = static_cast<QMouseEvent *>(event)->position().toPoint();
        pressedOnItem = view()->indexAt(position).isValid() && QRect(0, 0, view()->width(), view()->height()).contains(position);
        break;
    }
    default:
        break;
    }
    return QComboBox::eventFilter(watched, event);
}

void CheckComboBox::paintEvent(QPaintEvent *)
{
    QStylePainter painter(this);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.setPen(palette().color(QPalette::Text));
    QStyleOptionComboBox option;
    initStyleOption(&option);
    const QStringList checked = checkedItems();
    // Only the text of the style option is replaced, so the frame and arrow look as usual. With
    // "A" and "C" checked and the separator ", " the face reads "A, C".
    option.currentText = checked.isEmpty() ? m_defaultText : checked.join(m_separator);
    painter.drawComplexControl(QStyle::CC_ComboBox, option);
    painter.drawControl(QStyle::CE_ComboBoxLabel, option);
}
