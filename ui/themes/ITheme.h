#pragma once

#include <QColor>
#include <QPalette>
#include <QString>
#include <QStringList>

#include "LogColors.h"

// A widget theme: the Qt style, the palette, the style sheet, the faded Disabled group, the log
// colours and the folders a style sheet reaches through the "theme" prefix.
class ITheme {
public:
    virtual ~ITheme() = default;

    // Installs the theme in the running application. `initial` is true only for the first apply
    // at start-up.
    virtual void apply(bool initial);
    virtual QString id() = 0;
    virtual QString name() = 0;
    virtual QString tooltip() = 0;
    virtual bool hasStyleSheet() = 0;
    virtual QString appStyleSheet() = 0;
    // The key given to QStyleFactory.
    virtual QString qtTheme() = 0;
    virtual QPalette colorScheme() = 0;
    virtual QColor fadeColor() = 0;
    virtual double fadeAmount() = 0;
    virtual LogColors logColorScheme() { return defaultLogColors(colorScheme()); }
    virtual QStringList searchPaths() { return {}; }

    // The palette with its Disabled group mixed from the Active colours towards `color`.
    static QPalette fadeInactive(QPalette palette, double amount, QColor color);
    // Log colours that stand out on the palette's Base colour and read on it (4.5:1 at least).
    static LogColors defaultLogColors(const QPalette &palette);
    // The colour, mixed towards black or white just enough to read on the background (4.5:1);
    // the hue stays, so a warning still looks like a warning.
    static QColor readableOn(const QColor &colour, const QColor &background);
    // The rich text with each inline "color:" made readable on the background: the warnings'
    // yellow and red were picked for dark windows.
    static QString withReadableColours(const QString &html, const QColor &background);
};
