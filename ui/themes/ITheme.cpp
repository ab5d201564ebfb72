#include "ITheme.h"

#include <QApplication>
#include <QDir>
#include <QRegularExpression>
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

}  // namespace

// Mixed in small steps, towards black on a light background and towards white on a dark one.
QColor ITheme::readableOn(const QColor &colour, const QColor &background)
{
    const QColor away = Rainbow::contrastRatio(Qt::black, background) >= Rainbow::contrastRatio(Qt::white, background)
                            ? QColor(Qt::black)
                            : QColor(Qt::white);
    QColor result = colour;
    for (int step = 1; step <= 100 && Rainbow::contrastRatio(result, background) < readableContrast; ++step)
        // Judged as it will be drawn and written: in whole 8-bit channels.
        result = QColor(Rainbow::mix(colour, away, step / 100.0).rgb());
    return result;
}

QString ITheme::withReadableColours(const QString &html, const QColor &background)
{
    static const QRegularExpression inlineColour(QStringLiteral("(color:\\s*)(#[0-9a-fA-F]{3,8}|[a-zA-Z]+)"));
    QString result;
    qsizetype from = 0;
    for (const QRegularExpressionMatch &match : inlineColour.globalMatch(html)) {
        const QColor colour = QColor::fromString(match.captured(2));
        if (!colour.isValid())
            continue;
        result += html.mid(from, match.capturedStart(2) - from) + readableOn(colour, background).name();
        from = match.capturedEnd(2);
    }
    return result + html.mid(from);
}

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
