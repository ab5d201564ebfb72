#include "PlaceholderText.h"

#include <QFontMetrics>
#include <QPainter>
#include <QPalette>
#include <QRect>
#include <QString>
#include <QWidget>

namespace PlaceholderText {

void paint(QPainter &painter, const QWidget &view, const QRect &bounds, const QString &text, const QRect &exposed)
{
    // Larger than the view's text, in the view's own family, so that it reads as a heading of
    // the empty space rather than as a row.
    QFont font = view.font();
    if (font.pointSizeF() > 0)
        font.setPointSizeF(font.pointSizeF() * 1.5);
    else
        font.setPixelSize(font.pixelSize() * 3 / 2);
    font.setWeight(QFont::DemiBold);

    const QRect inner = bounds.adjusted(10, 10, -10, -10);
    const QFontMetrics metrics(font);
    QRect textRect = metrics.boundingRect(inner, Qt::AlignHCenter | Qt::TextWordWrap, text);
    textRect.moveCenter(bounds.center());
    const QRect panel = textRect.adjusted(-12, -10, 12, 10);
    if (!exposed.intersects(panel))
        return;

    // The window's own colours: the view is the theme's Base, the panel its Window, the text
    // the colour the theme chose to read on that.
    const QPalette &palette = view.palette();
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setBrush(palette.color(QPalette::Window));
    painter.setPen(palette.color(QPalette::Mid));
    painter.drawRoundedRect(QRectF(panel).adjusted(0.5, 0.5, -0.5, -0.5), 6, 6);
    painter.setPen(palette.color(QPalette::WindowText));
    painter.setFont(font);
    painter.drawText(textRect, Qt::AlignHCenter | Qt::TextWordWrap, text);
    painter.restore();
}

}  // namespace PlaceholderText
