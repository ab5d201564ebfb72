#include "SortedSectionHeader.h"

#include <QStyle>
#include <QStyleOptionHeader>

#include <algorithm>

SortedSectionHeader::SortedSectionHeader(QWidget *parent) : QHeaderView(Qt::Horizontal, parent)
{
    setSectionsMovable(true);
    setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
}

QSize SortedSectionHeader::sectionSizeFromContents(int logicalIndex) const
{
    const QSize plain = QHeaderView::sectionSizeFromContents(logicalIndex);
    // A size the model gives is kept as it is.
    if (!model() || model()->headerData(logicalIndex, orientation(), Qt::SizeHintRole).isValid())
        return plain;
    // The section as it is drawn: with the arrow only when it is the one sorted by.
    QStyleOptionHeader option;
    initStyleOptionForIndex(&option, logicalIndex);
    const QVariant font = model()->headerData(logicalIndex, orientation(), Qt::FontRole);
    if (font.canConvert<QFont>())
        option.fontMetrics = QFontMetrics(font.value<QFont>());
    const QSize drawn = style()->sizeFromContents(QStyle::CT_HeaderSection, &option, QSize(), this);
    return {std::min(plain.width(), drawn.width()), plain.height()};
}
