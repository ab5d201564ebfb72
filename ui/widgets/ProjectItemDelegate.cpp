/*
 * Paints one row of a project list and turns mouse releases on its check box into a signal.
 * paint() works from left to right on a shrinking rectangle: the check box and the icon push its
 * left edge on, and the title and description share what remains. viewItemTextLayout() breaks the
 * description into lines first, so paint() can choose between one and two. editorEvent() places
 * the check box with the same helper as paint(), so the clickable area matches the drawn box.
 */
#include "ProjectItemDelegate.h"

#include <QApplication>
#include <QMouseEvent>
#include <QPainter>
#include <QTextLayout>

namespace {

const QStyle *styleOf(const QStyleOptionViewItem &option)
{
    return option.widget ? option.widget->style() : QApplication::style();
}

}  // namespace

QList<QPair<qreal, QString>> viewItemTextLayout(QTextLayout &textLayout, int lineWidth, qreal &height)
{
    height = 0;
    QList<QPair<qreal, QString>> lines;
    textLayout.beginLayout();
    for (;;) {
        QTextLine line = textLayout.createLine();
        if (!line.isValid() || line.textLength() == 0)
            break;
        line.setLineWidth(lineWidth);
        line.setPosition(QPointF(0, height));
        height += line.height();
        lines.append({line.naturalTextWidth(), textLayout.text().mid(line.textStart(), line.textLength())});
    }
    textLayout.endLayout();
    return lines;
}

ProjectItemDelegate::ProjectItemDelegate(QWidget *parent) : QStyledItemDelegate(parent) {}

// Takes only the box's size from the style; the position is fixed here, 5 pixels in and centred
// vertically. A 16 pixel box in a 48 pixel row at y = 100 starts at 100 + 24 - 8 = 116.
QStyleOptionViewItem ProjectItemDelegate::makeCheckboxStyleOption(const QStyleOptionViewItem &option, const QStyle *style) const
{
    QStyleOptionViewItem checkbox = option;
    checkbox.state &= ~QStyle::State_HasFocus;
    checkbox.state |= option.checkState == Qt::Checked ? QStyle::State_On : QStyle::State_Off;
    const QRect box = style->subElementRect(QStyle::SE_ItemViewItemCheckIndicator, &checkbox, option.widget);
    checkbox.rect = QRect(option.rect.x() + 5, option.rect.y() + (option.rect.height() / 2) - (box.height() / 2), box.width(), box.height());
    return checkbox;
}

void ProjectItemDelegate::paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const
{
    painter->save();

    QStyleOptionViewItem opt(option);
    initStyleOption(&opt, index);
    const bool installed = index.data(InstalledRole).toBool();
    const bool checked = opt.checkState == Qt::Checked;
    const QStyle *style = styleOf(opt);
    QRect rect = opt.rect;
    const bool selected = opt.state & QStyle::State_Selected;

    if (style->objectName().startsWith(QLatin1String("windows"))) {
        if (selected)
            painter->fillRect(rect, opt.palette.brush(QPalette::Highlight));
    } else {
        style->drawPrimitive(QStyle::PE_PanelItemViewItem, &opt, painter, opt.widget);
    }
    if (selected)
        painter->setPen(opt.palette.color(QPalette::HighlightedText));

    const bool hasCheckbox = opt.features & QStyleOptionViewItem::HasCheckIndicator;
    if (hasCheckbox) {
        const QStyleOptionViewItem checkbox = makeCheckboxStyleOption(opt, style);
        style->drawPrimitive(QStyle::PE_IndicatorItemViewItemCheck, &checkbox, painter, opt.widget);
        rect.setLeft(checkbox.rect.right());
    }

    // Set after the check box is drawn, so the box keeps its full strength; icon, title and
    // description stay faded until the final restore().
    if (installed && !selected && !checked)
        painter->setOpacity(0.4);

    int iconWidth = rect.height();
    int margin = 0;
    if (!opt.icon.isNull()) {
        iconWidth = opt.decorationSize.width();
        const int iconHeight = opt.decorationSize.height();
        margin = (rect.height() - iconHeight) / 2;
        // Read before the shift below, so beside a check box the text moves by half a margin while
        // the icon stays.
        const int iconLeft = rect.left();
        if (hasCheckbox)
            rect.translate(margin / 2, 0);
        if (iconWidth >= 1 && iconHeight >= 1)
            opt.icon.paint(painter, QRect(iconLeft + margin, rect.top() + margin, iconWidth, iconHeight), Qt::AlignCenter,
                           QIcon::Normal, QIcon::Off);
    }

    // For a row from 0 to 299, 48 high, with a 32 pixel icon and no check box, the margin is 8:
    // the text starts at 48 and is 252 wide.
    rect.setLeft(rect.left() + iconWidth + 2 * margin);
    const int width = rect.right() - rect.left() + 1;

    int titleHeight = 0;
    {
        painter->save();
        QFont font = opt.font;
        if (checked)
            font.setWeight(QFont::Bold);
        QString title = index.data(TitleRole).toString();
        if (installed)
            title = tr("%1 [installed]").arg(title);
        // A font set in pixels reports a point size of -1 and has to grow by its pixel size
        // instead.
        if (font.pointSize() > 0)
            font.setPointSize(font.pointSize() + 2);
        else
            font.setPixelSize(font.pixelSize() + 2);
        painter->setFont(font);
        titleHeight = QFontMetrics(font).height();
        painter->drawText(rect.left(), rect.top() + titleHeight, title);
        painter->restore();
    }

    const QString text = index.data(DescriptionRole).toString().simplified();
    QTextLayout layout(text, opt.font);
    qreal height = 0;
    const auto lines = viewItemTextLayout(layout, width, height);
    QString description = lines.isEmpty() ? QString() : lines.first().second;
    int shownLines = 1;
    const int lineHeight = opt.fontMetrics.height();
    if (lines.size() >= 2) {
        // Two lines need more than 2.5 line heights below the title. With lines of 16 and a title
        // of 20, a 48 pixel row leaves 28 and gets one line; a 64 pixel row leaves 44 and gets
        // two.
        if (lineHeight * 2.5 >= rect.height() - titleHeight) {
            description = opt.fontMetrics.elidedText(description, opt.textElideMode, int(lines.at(0).first));
        } else {
            if (lines.size() > 2)
                description += opt.fontMetrics.elidedText(lines.at(1).second, opt.textElideMode, int(lines.at(1).first));
            else
                description += lines.at(1).second;
            shownLines = 2;
        }
    }
    // Centres the description below the title: in that 64 pixel row the middle is 20 + 22 = 42, so
    // two lines start at 26.
    int descriptionTop = rect.top() + titleHeight + (rect.height() - titleHeight) / 2;
    descriptionTop -= shownLines == 1 ? lineHeight / 2 : lineHeight;
    painter->drawText(QRect(rect.left(), descriptionTop, width, shownLines * lineHeight), Qt::TextWordWrap, description);

    painter->restore();
}

// Does not call the base class, which would toggle the check state in the model. Left presses and
// double clicks on the box are consumed as well, but only a release emits the signal.
bool ProjectItemDelegate::editorEvent(QEvent *event, QAbstractItemModel *, const QStyleOptionViewItem &option, const QModelIndex &index)
{
    const QEvent::Type type = event->type();
    if (type != QEvent::MouseButtonPress && type != QEvent::MouseButtonRelease && type != QEvent::MouseButtonDblClick)
        return false;
    const auto *mouse = static_cast<QMouseEvent *>(event);
    if (mouse->button() != Qt::LeftButton)
        return false;

    QStyleOptionViewItem opt(option);
    initStyleOption(&opt, index);
    const QStyleOptionViewItem checkbox = makeCheckboxStyleOption(opt, styleOf(opt));
    const bool inside = checkbox.rect.contains(mouse->position().toPoint());
    if (inside && type == QEvent::MouseButtonRelease)
        emit checkboxClicked(index);
    return inside;
}
