#include "ITheme.h"

#include <QApplication>
#include <QDir>
#include <QStyleFactory>

#include "HintOverrideProxyStyle.h"
#include "core/Rainbow.h"

void ITheme::apply(bool)
{
    // The old sheet goes first: a sheet left in place would restyle the new style's widgets
    // while the palette changes.
    qApp->setStyleSheet(QString());
    QApplication::setStyle(new HintOverrideProxyStyle(QStyleFactory::create(qtTheme())));
    QApplication::setPalette(colorScheme());
    qApp->setStyleSheet(appStyleSheet());
    QDir::setSearchPaths(QStringLiteral("theme"), searchPaths());
}

QPalette ITheme::fadeInactive(QPalette palette, double amount, QColor color)
{
    static const QPalette::ColorRole roles[] = {
        QPalette::Window, QPalette::WindowText, QPalette::Base,       QPalette::AlternateBase, QPalette::ToolTipBase,
        QPalette::ToolTipText, QPalette::Text, QPalette::Button,     QPalette::ButtonText,    QPalette::BrightText,
        QPalette::Link,        QPalette::Highlight, QPalette::HighlightedText,
    };
    // An unset fade colour mixes as opaque black, also at amounts of 1 and more.
    if (!color.isValid())
        color = Qt::black;
    for (const QPalette::ColorRole role : roles)
        palette.setBrush(QPalette::Disabled, role, QBrush(Rainbow::mix(palette.color(QPalette::Active, role), color, amount)));
    return palette;
}

namespace {

// The contrast that normal-sized text needs to be read comfortably (WCAG AA).
constexpr double readableContrast = 4.5;

// The colour, made just dark or light enough to read on the background: mixed, in small steps,
// towards black on a light background and towards white on a dark one. Mixing with black or
// white keeps the hue, so a warning still looks like a warning.
QColor readableOn(const QColor &colour, const QColor &background)
{
    const QColor away = Rainbow::contrastRatio(Qt::black, background) >= Rainbow::contrastRatio(Qt::white, background)
                            ? QColor(Qt::black)
                            : QColor(Qt::white);
    QColor result = colour;
    for (int step = 1; step <= 100 && Rainbow::contrastRatio(result, background) < readableContrast; ++step)
        result = Rainbow::mix(colour, away, step / 100.0);
    return result;
}

}  // namespace

LogColors ITheme::defaultLogColors(const QPalette &palette)
{
    LogColors result;
    const QColor base = palette.color(QPalette::Base);
    const QColor text = palette.color(QPalette::Text);
    const bool lightOnDark = Rainbow::luma(text) > Rainbow::luma(base);

    result.background[MessageLevel::Fatal] = Qt::black;
    const std::pair<MessageLevel::Enum, const char *> named[] = {
        {MessageLevel::Launcher, "purple"}, {MessageLevel::Debug, "green"}, {MessageLevel::Warning, "orange"},
        {MessageLevel::Error, "red"},       {MessageLevel::Fatal, "red"},
    };
    for (const auto &[level, colorName] : named) {
        QColor color = QColor::fromString(QLatin1String(colorName));
        // Pure named colours are too dark to read on a dark background; lift them towards the text.
        if (lightOnDark)
            color = Rainbow::tint(text, color, 0.5);
        result.foreground[level] = readableOn(color, result.background.value(level, base));
    }
    return result;
}
