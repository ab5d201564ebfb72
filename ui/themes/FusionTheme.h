#pragma once

#include "ITheme.h"

// The base of the built-in palette themes: they all draw with the Fusion style, which follows
// the palette everywhere on every platform.
class FusionTheme : public ITheme {
public:
    QString qtTheme() override { return QStringLiteral("Fusion"); }
};
