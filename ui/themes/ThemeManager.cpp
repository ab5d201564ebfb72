#include "ThemeManager.h"

#include <QApplication>
#include <QDebug>
#include <QDir>
#include <QIcon>
#include <QStyleFactory>

#include "core/ApplicationServices.h"
#include "core/SettingsObject.h"

namespace {

QStringList subfolders(const QString &folder)
{
    QDir().mkpath(folder);
    return QDir(folder).entryList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name);
}

}  // namespace

ThemeManager::ThemeManager() : m_iconThemesFolder(QDir(QStringLiteral("iconthemes")).absolutePath())
{
    for (const QString &theme : subfolders(m_iconThemesFolder)) {
        if (QFileInfo::exists(QDir(m_iconThemesFolder).filePath(theme + QStringLiteral("/index.theme"))))
            m_iconThemes << theme;
    }
    m_widgetThemes << QStringLiteral("system") << QStyleFactory::keys();
    for (const QString &theme : subfolders(QStringLiteral("themes"))) {
        if (!m_widgetThemes.contains(theme, Qt::CaseInsensitive))
            m_widgetThemes << theme;
    }
    m_catPacks = subfolders(QStringLiteral("catpacks"));
    qDebug() << "Themes found: icon" << m_iconThemes << "widget" << m_widgetThemes << "cat packs" << m_catPacks;
}

void ThemeManager::applyCurrentlySelectedTheme(bool initial)
{
    Q_UNUSED(initial)
    auto *application = ApplicationServices::instance();
    if (!application || !application->settings())
        return;
    const auto settings = application->settings();

    const QString iconTheme = settings->get(QStringLiteral("IconTheme")).toString();
    if (m_iconThemes.contains(iconTheme)) {
        QStringList paths = QIcon::themeSearchPaths();
        if (!paths.contains(m_iconThemesFolder))
            QIcon::setThemeSearchPaths(paths << m_iconThemesFolder);
        QIcon::setThemeName(iconTheme);
    } else if (!iconTheme.isEmpty()) {
        qWarning() << "Icon theme not available:" << iconTheme;
    }

    const QString widgetTheme = settings->get(QStringLiteral("ApplicationTheme")).toString();
    // The system's style is the one the program started with.
    if (widgetTheme.isEmpty() || widgetTheme == QLatin1String("system"))
        return;
    if (QStyleFactory::keys().contains(widgetTheme, Qt::CaseInsensitive))
        QApplication::setStyle(QStyleFactory::create(widgetTheme));
    else
        qWarning() << "Widget theme not available:" << widgetTheme;
}
