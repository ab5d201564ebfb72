/*
 * Declares a light theme built on the Fusion one, which is styled by its palette alone and has no
 * style sheet.
 */
#pragma once

#include "FusionTheme.h"

class BrightTheme final : public FusionTheme {
public:
    QString id() override { return QStringLiteral("bright"); }
    QString name() override;
    QString tooltip() override { return {}; }
    bool hasStyleSheet() override { return false; }
    QString appStyleSheet() override { return {}; }
    QPalette colorScheme() override;
    /* This white and the 0.5 below feed fadeInactive() in colorScheme(). */
    QColor fadeColor() override { return QColor(0xff, 0xff, 0xff); }
    double fadeAmount() override { return 0.5; }
};
