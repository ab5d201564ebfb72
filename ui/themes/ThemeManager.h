#pragma once

#include <QString>
#include <QStringList>

class SettingsObject;

// What changes the launcher's look: the icon themes in "iconthemes", the widget themes (Qt's
// own styles, and the theme folders in "themes") and the background cat packs in "catpacks",
// all inside the data folder. The branded window keeps its own look whatever is applied here.
class ThemeManager {
public:
    ThemeManager();

    QStringList iconThemes() const { return m_iconThemes; }
    QStringList widgetThemes() const { return m_widgetThemes; }
    QStringList catPacks() const { return m_catPacks; }

    // Applies the icon theme of "IconTheme", then the widget theme of "ApplicationTheme"; a name
    // that is not available leaves the current one. `initial` is true for the start-up's call.
    void applyCurrentlySelectedTheme(bool initial = false);

private:
    QString m_iconThemesFolder;
    QStringList m_iconThemes;
    QStringList m_widgetThemes;
    QStringList m_catPacks;
};
