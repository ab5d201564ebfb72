/*
 * Presents an installed Qt style, or the platform's own choice under the id "system", as a theme
 * without a style sheet. The constructor settles the palette once: the platform's for native ids,
 * the style's standard one for others. That same split decides in apply() whether start-up leaves
 * the platform's colours alone or installs the whole theme.
 */
#include "SystemTheme.h"

#include <QApplication>
#include <QObject>
#include <QStyle>
#include <QStyleFactory>

#include <memory>

#include "HintOverrideProxyStyle.h"

namespace {

// Styles that draw with the platform's own colours: their palette is the one the platform gave.
const QStringList nativeStyleIds = {QStringLiteral("windows11"), QStringLiteral("windowsvista"), QStringLiteral("macos"),
                                    QStringLiteral("system"), QStringLiteral("windows")};

bool isNative(const QString &id)
{
    // Case counts here, while name() and tooltip() lower the id first.
    return nativeStyleIds.contains(id, Qt::CaseSensitive);
}

}  // namespace

// The default theme has the id "system" but keeps the real style name for qtTheme(), because
// QStyleFactory needs a style's key.
SystemTheme::SystemTheme(const QString &styleName, const QPalette &defaultPalette, bool isDefaultTheme)
    : m_widgetTheme(styleName), m_themeName(isDefaultTheme ? QStringLiteral("system") : styleName)
{
    if (isNative(m_themeName)) {
        m_colorPalette = defaultPalette;
        return;
    }
    // This style exists only to be asked for its palette and is deleted on return; apply() creates
    // another to draw with. The factory returns null for a key it does not know, and the
    // platform's palette then stands in.
    const std::unique_ptr<QStyle> style(QStyleFactory::create(styleName));
    m_colorPalette = style ? style->standardPalette() : defaultPalette;
}

void SystemTheme::apply(bool initial)
{
    // At start-up a native style keeps what the platform set up; only the hints change.
    if (initial && isNative(m_themeName)) {
        // Palette, style sheet and search paths are not touched on this way. The application takes
        // ownership of the style.
        QApplication::setStyle(new HintOverrideProxyStyle(QStyleFactory::create(qtTheme())));
        return;
    }
    ITheme::apply(initial);
}

QString SystemTheme::name()
{
    const QString lower = m_themeName.toLower();
    if (lower == QLatin1String("windowsvista"))
        return QObject::tr("Windows Vista");
    if (lower == QLatin1String("windows"))
        return QObject::tr("Windows 9x");
    if (lower == QLatin1String("windows11"))
        return QObject::tr("Windows 11");
    if (lower == QLatin1String("system"))
        return QObject::tr("System");
    // Any other style, such as Fusion, shows its id as the name.
    return m_themeName;
}

QString SystemTheme::tooltip()
{
    const QString lower = m_themeName.toLower();
    if (lower == QLatin1String("windowsvista"))
        return QObject::tr("Widget style trying to look like your win32 theme");
    if (lower == QLatin1String("windows"))
        return QObject::tr("Windows 9x inspired widget style");
    if (lower == QLatin1String("windows11"))
        return QObject::tr("WinUI 3 inspired Qt widget style");
    if (lower == QLatin1String("fusion"))
        return QObject::tr("The default Qt widget style");
    if (lower == QLatin1String("system"))
        return QObject::tr("Your current system theme");
    return {};
}
