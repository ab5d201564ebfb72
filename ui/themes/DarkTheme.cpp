/*
 * Builds the built-in dark theme's palette and a one-rule style sheet. ITheme::apply() asks for
 * the palette first and the sheet after it, so the sheet has the last word on tool tips.
 */
#include "DarkTheme.h"

#include <QObject>

QString DarkTheme::name()
{
    return QObject::tr("Dark");
}

QString DarkTheme::appStyleSheet()
{
    // The palette gives tool tips white on white; the sheet makes them readable.
    return QStringLiteral("QToolTip { color: #ffffff; background-color: #2a82da; border: 1px solid white; }");
}

QPalette DarkTheme::colorScheme()
{
    QPalette palette;
    palette.setColor(QPalette::Window, QColor(0x31, 0x31, 0x31));
    palette.setColor(QPalette::WindowText, Qt::white);
    palette.setColor(QPalette::Base, QColor(0x22, 0x22, 0x22));
    palette.setColor(QPalette::AlternateBase, QColor(0x2a, 0x2a, 0x2a));
    palette.setColor(QPalette::ToolTipBase, Qt::white);
    palette.setColor(QPalette::ToolTipText, Qt::white);
    palette.setColor(QPalette::Text, Qt::white);
    palette.setColor(QPalette::Button, QColor(0x30, 0x30, 0x30));
    palette.setColor(QPalette::ButtonText, Qt::white);
    palette.setColor(QPalette::BrightText, Qt::red);
    palette.setColor(QPalette::Link, QColor(0x2f, 0xa3, 0xc6));
    palette.setColor(QPalette::Highlight, QColor(0x96, 0xdb, 0x59));
    palette.setColor(QPalette::HighlightedText, Qt::black);
    // Placeholder text is not among the roles that fadeInactive() changes, so it keeps this grey
    // in the Disabled group too.
    palette.setColor(QPalette::PlaceholderText, Qt::darkGray);
    // The fade comes last because setColor() without a group writes all groups: a role set after
    // it would lose its faded Disabled colour.
    return fadeInactive(palette, fadeAmount(), fadeColor());
}
