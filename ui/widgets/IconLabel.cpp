/*
 * Draws an icon in a centred square and leaves the scaling to QIcon, so the widget may have any
 * shape. The size given at construction is just the hint for layouts.
 */
#include "IconLabel.h"

#include <QPainter>

IconLabel::IconLabel(QWidget *parent, QIcon icon, QSize size) : QWidget(parent), m_size(size), m_icon(std::move(icon))
{
    setSizePolicy(QSizePolicy::Minimum, QSizePolicy::Minimum);
}

IconLabel::~IconLabel() = default;

void IconLabel::setIcon(QIcon icon)
{
    m_icon = std::move(icon);
    update();
}

// Shrinks the longer side and moves the square by half the difference: 100 by 40 becomes 40 by 40,
// shifted 30 to the right. An odd difference rounds down.
QRect IconLabel::iconSquare(const QRect &contents)
{
    QRect square = contents;
    if (square.width() < square.height()) {
        const int offset = (square.height() - square.width()) / 2;
        square.setHeight(square.width());
        square.translate(0, offset);
    } else if (square.width() > square.height()) {
        const int offset = (square.width() - square.height()) / 2;
        square.setWidth(square.height());
        square.translate(offset, 0);
    }
    return square;
}

void IconLabel::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    m_icon.paint(&painter, iconSquare(contentsRect()), Qt::AlignCenter, QIcon::Normal, QIcon::Off);
}
