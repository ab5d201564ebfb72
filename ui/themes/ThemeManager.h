#pragma once

#include <QDir>
#include <QPalette>
#include <QString>
#include <QStringList>

#include <map>
#include <memory>

#include "IconTheme.h"
#include "LogColors.h"

class CatPack;
class ITheme;
class QColor;

// The one registry of what changes the launcher's look: widget themes, icon themes and background
// cat packs, from the resources and from the folders "themes", "iconthemes" and "catpacks" of the
// current directory (the data folder). Every list it hands out is ordered by id, upper case first.
class ThemeManager {
public:
    // Needs a running QApplication; reads the settings through ApplicationServices when applying.
    ThemeManager();
    ~ThemeManager();
    ThemeManager(const ThemeManager &) = delete;
    ThemeManager &operator=(const ThemeManager &) = delete;

    // The pointers stay owned here and die at the next refresh().
    QList<ITheme *> getValidApplicationThemes();
    QList<IconTheme *> getValidIconThemes();
    QList<CatPack *> getValidCatPacks();

    bool isValidApplicationTheme(const QString &id) const;
    bool isValidIconTheme(const QString &id) const;

    QDir getApplicationThemesFolder() const { return m_applicationThemeFolder; }
    QDir getIconThemesFolder() const { return m_iconThemeFolder; }
    QDir getCatPacksFolder() const { return m_catPacksFolder; }

    // Null when no theme has the id.
    ITheme *getTheme(const QString &id);

    void setApplicationTheme(const QString &id, bool initial = false);
    void setIconTheme(const QString &id);
    // The icon theme of "IconTheme", then the widget theme of "ApplicationTheme"; with no icon
    // theme chosen, defaultIconTheme for the palette the widget theme put in force.
    void applyCurrentlySelectedTheme(bool initial = false);
    // A built-in icon theme whose pictures read on the palette's window colour.
    static QString defaultIconTheme(const QPalette &palette);

    // The picture of the pack `id`, or of "BackgroundCat" when `id` is empty; an unknown id gives
    // the picture of the first pack.
    QString getCatPack(const QString &id = QString());

    // The log colours of the widget theme applied last; empty before the first apply.
    const LogColors &getLogColors() const { return m_currentLogColors; }

    // Forgets every theme and pack and finds them again; nothing is re-applied.
    void refresh();
    void initializeThemes();

private:
    void initializeIcons() const;
    // The icon themes are read at the first question that needs the whole list: the start-up
    // apply asks for one theme only, which is checked on its own.
    void ensureIcons() const;
    void createIconThemesFolder();
    // Reads every icon theme now, as an explicit (re)initialisation asks.
    void rescanIcons();
    bool iconThemeExists(const QString &id) const;
    void initializeWidgets();
    void initializeCatPacks();
    // The packs are found at the first question about them.
    void ensureCatPacks();
    void createCatPacksFolder();
    QString addTheme(std::unique_ptr<ITheme> theme);
    QString addIconTheme(IconTheme theme) const;
    QString addCatPack(std::unique_ptr<CatPack> pack);
    void addLooseCatPictures(const QDir &folder, const QStringList &filters);

    void setTitlebarColorOfAllWindowsOnMac(const QColor &color);
    void stopSettingNewWindowColorsOnMac();

    std::map<QString, std::unique_ptr<ITheme>> m_themes;
    mutable std::map<QString, IconTheme> m_icons;
    mutable bool m_iconsFound = false;
    QDir m_iconThemeFolder;
    QDir m_applicationThemeFolder;
    QDir m_catPacksFolder;
    std::map<QString, std::unique_ptr<CatPack>> m_catPacks;
    bool m_catPacksFound = false;
    QPalette m_defaultPalette;
    QString m_defaultStyle;
    LogColors m_currentLogColors;
    QStringList m_builtinIcons;
};
