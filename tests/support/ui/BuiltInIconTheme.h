#pragma once

#include <QIcon>
#include <QStringList>

// The launcher's own icon theme, from the built-in resources, made the current theme for as
// long as this lives, so that icons looked up by name can be told apart by their names.
class BuiltInIconTheme {
public:
    BuiltInIconTheme() : m_oldPaths(QIcon::themeSearchPaths()), m_oldName(QIcon::themeName())
    {
        QIcon::setThemeSearchPaths({QStringLiteral(":/icons")});
        QIcon::setThemeName(QStringLiteral("ostrevo"));
    }
    ~BuiltInIconTheme()
    {
        QIcon::setThemeSearchPaths(m_oldPaths);
        QIcon::setThemeName(m_oldName);
    }
    BuiltInIconTheme(const BuiltInIconTheme &) = delete;
    BuiltInIconTheme &operator=(const BuiltInIconTheme &) = delete;

private:
    QStringList m_oldPaths;
    QString m_oldName;
};
