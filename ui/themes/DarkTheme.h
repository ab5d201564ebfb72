/*
 * Declares the dark theme as a FusionTheme that supplies its own palette, fade and tool tip sheet.
 */
#pragma once

#include "FusionTheme.h"

class DarkTheme final : public FusionTheme {
public:
    QString id() override { return QStringLiteral("dark"); }
    QString name() override;
    QString tooltip() override { return {}; }
    bool hasStyleSheet() override { return true; }
    QString appStyleSheet() override;
    QPalette colorScheme() override;
    /* The same value as the Window colour in colorScheme(), so disabled parts fade into the window
       behind them. */
    QColor fadeColor() override { return QColor(0x31, 0x31, 0x31); }
    double fadeAmount() override { return 0.5; }
};
