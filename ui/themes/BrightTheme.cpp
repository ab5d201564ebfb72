/*
 * Supplies the name and the light palette of a built-in theme, whose colours are fixed here.
 */
#include "BrightTheme.h"

#include <QObject>

QString BrightTheme::name()
{
    // Translated on each call, so the text is not tied to an earlier language.
    return QObject::tr("Bright");
}

QPalette BrightTheme::colorScheme()
{
    QPalette palette;
    palette.setColor(QPalette::Window, QColor(0xff, 0xff, 0xff));
    palette.setColor(QPalette::WindowText, QColor(0x11, 0x11, 0x11));
    palette.setColor(QPalette::Base, QColor(0xfa, 0xfa, 0xfa));
    palette.setColor(QPalette::AlternateBase, QColor(0xf0, 0xf0, 0xf0));
    // Tooltips are reversed, light text on a dark ground, to stand out from the white window.
    palette.setColor(QPalette::ToolTipBase, QColor(0x11, 0x11, 0x11));
    palette.setColor(QPalette::ToolTipText, QColor(0xff, 0xff, 0xff));
    palette.setColor(QPalette::Text, Qt::black);
    palette.setColor(QPalette::Button, QColor(0xf9, 0xf9, 0xf9));
    palette.setColor(QPalette::ButtonText, Qt::black);
    palette.setColor(QPalette::BrightText, Qt::red);
    palette.setColor(QPalette::Link, QColor(0x25, 0x89, 0xa4));
    palette.setColor(QPalette::Highlight, QColor(0x89, 0xcf, 0x54));
    palette.setColor(QPalette::HighlightedText, Qt::black);
    // Comes last, since it works on the finished colours.
    return fadeInactive(palette, fadeAmount(), fadeColor());
}
