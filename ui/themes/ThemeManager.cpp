/*
 * Keeps the widget themes, icon themes and cat packs by id, and applies the ones the settings
 * name. Built-in entries are registered before the player's folders are read, and the first holder
 * of an id keeps it. Widget themes are loaded in the constructor, while icon themes and cat packs
 * wait for the first call that needs the full list, each guarded by a flag. The manager owns what
 * it registers: refresh() destroys all of it and reads the folders again, so pointers handed out
 * earlier must not be used after it.
 */
#include "ThemeManager.h"

#include <QApplication>
#include <QDirIterator>
#include <QIcon>
#include <QStyle>
#include <QStyleFactory>

#include "BasicCatPack.h"
#include "BrightTheme.h"
#include "CustomTheme.h"
#include "DarkTheme.h"
#include "FileCatPack.h"
#include "JsonCatPack.h"
#include "SystemTheme.h"
#include "ThemeLog.h"
#include "core/ApplicationServices.h"
#include "core/Exception.h"
#include "core/GlobalSettingKeys.h"
#include "core/SettingsObject.h"

namespace {

// Gives an empty string when there is no application object or it has no settings, which callers
// treat like a setting that was never chosen.
QString stringSetting(const SettingKey<QString> &key)
{
    const auto *application = ApplicationServices::instance();
    if (!application || !application->settings())
        return {};
    return application->settings()->get(key);
}

template <typename Map>
auto valuesOf(Map &map)
{
    // The decltype is not evaluated, so an empty map is fine here. The pointers are borrowed: the
    // map's smart pointers go on owning the objects.
    QList<decltype(&*map.begin()->second)> result;
    for (auto &[id, value] : map)
        result.append(&*value);
    return result;
}

}  // namespace

ThemeManager::ThemeManager()
    : m_iconThemeFolder(QStringLiteral("iconthemes")),
      m_applicationThemeFolder(QStringLiteral("themes")),
      m_catPacksFolder(QStringLiteral("catpacks"))
{
    m_builtinIcons = {QStringLiteral("rv_colored"),   QStringLiteral("rv_light"),   QStringLiteral("rv_dark"),
                      QStringLiteral("rv_blue"),      QStringLiteral("breeze_light"), QStringLiteral("breeze_dark"),
                      QStringLiteral("OSX"),          QStringLiteral("iOS"),        QStringLiteral("flat"),
                      QStringLiteral("flat_white"),   QStringLiteral("ostrevo")};
    // The platform's own icon theme answers for names no launcher theme has.
    QIcon::setFallbackThemeName(QIcon::themeName());
    const QString userIconThemes = m_iconThemeFolder.path();
    QStringList searchPaths = QIcon::themeSearchPaths();
    // Qt looks icon themes up by name in these folders only. The check keeps the folder from being
    // listed twice if a manager is built again.
    if (!searchPaths.contains(userIconThemes))
        QIcon::setThemeSearchPaths(searchPaths << userIconThemes);

    ThemeLog::debug() << "Determining System Widget Theme...";
    // Style and palette are noted before this manager applies a theme. Afterwards the application
    // would report the applied theme's, and "system" could no longer lead back to the platform's
    // look.
    m_defaultStyle = QApplication::style()->objectName();
    ThemeLog::debug() << "System theme seems to be:" << m_defaultStyle;
    m_defaultPalette = QGuiApplication::palette();

    createIconThemesFolder();
    initializeWidgets();
    createCatPacksFolder();
}

ThemeManager::~ThemeManager()
{
    stopSettingNewWindowColorsOnMac();
}

QList<ITheme *> ThemeManager::getValidApplicationThemes()
{
    return valuesOf(m_themes);
}

// The pointers lead into m_icons itself, so they end with the next rescanIcons() or refresh().
QList<IconTheme *> ThemeManager::getValidIconThemes()
{
    ensureIcons();
    QList<IconTheme *> result;
    for (auto &[id, theme] : m_icons)
        result.append(&theme);
    return result;
}

QList<CatPack *> ThemeManager::getValidCatPacks()
{
    ensureCatPacks();
    return valuesOf(m_catPacks);
}

bool ThemeManager::isValidApplicationTheme(const QString &id) const
{
    return !id.isEmpty() && m_themes.count(id) > 0;
}

bool ThemeManager::isValidIconTheme(const QString &id) const
{
    if (id.isEmpty())
        return false;
    // This needs the full scan; iconThemeExists() answers for one id without it.
    ensureIcons();
    return m_icons.count(id) > 0;
}

ITheme *ThemeManager::getTheme(const QString &id)
{
    const auto found = m_themes.find(id);
    return found == m_themes.end() ? nullptr : found->second.get();
}

// The id comes back whether or not the theme was added, so it tells the caller where to look, not
// that this object was kept. A duplicate is destroyed on return.
QString ThemeManager::addTheme(std::unique_ptr<ITheme> theme)
{
    const QString id = theme->id();
    if (m_themes.count(id)) {
        ThemeLog::warning() << "Theme(" << id << ") not added to prevent id duplication";
        return id;
    }
    m_themes.emplace(id, std::move(theme));
    return id;
}

// Const because ensureIcons() fills the icon list from const queries.
QString ThemeManager::addIconTheme(IconTheme theme) const
{
    const QString id = theme.id();
    if (m_icons.count(id)) {
        ThemeLog::warning() << "IconTheme(" << id << ") not added to prevent id duplication";
        return id;
    }
    m_icons.emplace(id, std::move(theme));
    return id;
}

QString ThemeManager::addCatPack(std::unique_ptr<CatPack> pack)
{
    const QString id = pack->id();
    if (m_catPacks.count(id)) {
        ThemeLog::warning() << "CatPack(" << id << ") not added to prevent id duplication";
        return id;
    }
    m_catPacks.emplace(id, std::move(pack));
    return id;
}

// Widget themes already registered stay as they are, since their ids are taken; only new ids come
// in. To read changed theme files again, use refresh(), which empties the list first.
void ThemeManager::initializeThemes()
{
    rescanIcons();
    initializeWidgets();
}

void ThemeManager::rescanIcons()
{
    initializeIcons();
    // Spares the next ensureIcons() a second scan.
    m_iconsFound = true;
    createIconThemesFolder();
}

void ThemeManager::createIconThemesFolder()
{
    if (!m_iconThemeFolder.mkpath(QStringLiteral(".")))
        ThemeLog::warning() << "Couldn't create icon theme folder";
}

void ThemeManager::ensureIcons() const
{
    if (m_iconsFound)
        return;
    // The flag says that the scan has run, not that it found something, so an empty result does
    // not cause a new scan at each query.
    m_iconsFound = true;
    initializeIcons();
}

// Lets setIconTheme() check a single id by reading one index.theme instead of all of them.
bool ThemeManager::iconThemeExists(const QString &id) const
{
    if (m_iconsFound)
        return m_icons.count(id) > 0;
    // The one theme asked for, found the way the whole scan would find it: a built-in id always
    // names the built-in theme, any other id a visible folder directly inside the themes folder.
    if (m_builtinIcons.contains(id))
        return IconTheme(id, QStringLiteral(":/icons/%1").arg(id)).load();
    // The scan does not descend into subfolders, so an id with a separator can never come from it.
    // The leading dot also rules out "." and "..", which the scan leaves out as well.
    if (id.isEmpty() || id.startsWith(QLatin1Char('.')) || id.contains(QLatin1Char('/')) || id.contains(QLatin1Char('\\')))
        return false;
    return QFileInfo(m_iconThemeFolder.filePath(id)).isDir() && IconTheme(id, m_iconThemeFolder.filePath(id)).load();
}

void ThemeManager::initializeIcons() const
{
    m_icons.clear();
    ThemeLog::debug() << "<> Initializing Icon Themes";
    // Built-in themes go first: a player's folder named "flat" then finds its id taken and is not
    // added, which is also how iconThemeExists() answers.
    for (const QString &id : std::as_const(m_builtinIcons)) {
        IconTheme theme(id, QStringLiteral(":/icons/%1").arg(id));
        if (theme.load()) {
            addIconTheme(theme);
            ThemeLog::debug() << "Loaded Built-In Icon Theme" << id;
        } else {
            ThemeLog::warning() << "Couldn't load built-in icon theme" << id;
        }
    }

    ThemeLog::debug() << "Icon Theme Folder Path:" << m_iconThemeFolder.absolutePath();

    QDirIterator it(m_iconThemeFolder.path(), QDir::Dirs | QDir::NoDotAndDotDot);
    while (it.hasNext()) {
        it.next();
        IconTheme theme(it.fileName(), it.filePath());
        // A folder without a readable name in index.theme is passed over without a message, unlike
        // a built-in theme that fails to load.
        if (theme.load()) {
            addIconTheme(theme);
            ThemeLog::debug() << "Loaded Custom Icon Theme from" << it.filePath();
        }
    }
    ThemeLog::debug() << "<> Icon themes initialized.";
}

void ThemeManager::initializeWidgets()
{
    ThemeLog::debug() << "<> Initializing Widget Themes";
    // The order decides who keeps an id: "system", the dark and bright themes, Qt's styles, then
    // the player's themes. One from the player with the id "dark" is logged and dropped.
    ThemeLog::debug() << "Loading Built-in Theme:" << addTheme(std::make_unique<SystemTheme>(m_defaultStyle, m_defaultPalette, true));
    const QString baseId = addTheme(std::make_unique<DarkTheme>());
    ThemeLog::debug() << "Loading Built-in Theme:" << baseId;
    ThemeLog::debug() << "Loading Built-in Theme:" << addTheme(std::make_unique<BrightTheme>());

    ThemeLog::debug() << "<> Initializing System Widget Themes";
    // The style behind "system" can appear here once more under its own key, as the two ids
    // differ.
    for (const QString &key : QStyleFactory::keys()) {
        ThemeLog::debug() << "Loading System Theme:" << key;
        addTheme(std::make_unique<SystemTheme>(key, m_defaultPalette, false));
    }

    if (!m_applicationThemeFolder.mkpath(QStringLiteral(".")))
        ThemeLog::warning() << "Couldn't create theme folder";
    ThemeLog::debug() << "Theme Folder Path:" << m_applicationThemeFolder.absolutePath();

    // Never null, because addTheme() has just made sure that this id is registered. The map owns
    // the base, so it outlives the constructors below that borrow it.
    ITheme *base = getTheme(baseId);
    QDirIterator it(m_applicationThemeFolder.path(), QDir::Dirs | QDir::NoDotAndDotDot);
    while (it.hasNext()) {
        it.next();
        const QDir folder(it.filePath());
        const QFileInfo manifest(folder.filePath(QStringLiteral("theme.json")));
        // A manifest makes the whole folder one theme, and sheets beside it are not listed on
        // their own. Without one, each sheet in the folder becomes a theme.
        if (manifest.exists()) {
            ThemeLog::debug() << "Loading JSON Theme from:" << manifest.absoluteFilePath();
            addTheme(std::make_unique<CustomTheme>(base, manifest, true));
            continue;
        }
        const QFileInfoList sheets =
            folder.entryInfoList({QStringLiteral("*.qss"), QStringLiteral("*.css")}, QDir::Files);
        for (const QFileInfo &sheet : sheets) {
            ThemeLog::debug() << "Loading QSS Theme from:" << sheet.absoluteFilePath();
            addTheme(std::make_unique<CustomTheme>(base, sheet, false));
        }
    }
    ThemeLog::debug() << "<> Widget themes initialized.";
}

void ThemeManager::addLooseCatPictures(const QDir &folder, const QStringList &filters)
{
    for (const QFileInfo &picture : folder.entryInfoList(filters, QDir::Files)) {
        ThemeLog::debug() << "Loading CatPack from:" << picture.absoluteFilePath();
        // baseName() stops at the first dot, so "cat.png" and "cat.v2.png" both get the id "cat",
        // and only the first one listed is added.
        addCatPack(std::make_unique<FileCatPack>(picture.baseName(), picture.baseName(), picture.absoluteFilePath()));
    }
}

void ThemeManager::createCatPacksFolder()
{
    if (!m_catPacksFolder.mkpath(QStringLiteral(".")))
        ThemeLog::warning() << "Couldn't create catpacks folder";
}

void ThemeManager::ensureCatPacks()
{
    // Listing the packs asks Qt for every picture format it reads, which loads all the image
    // plugins: a start whose first window shows no cat has no need to pay that.
    if (m_catPacksFound)
        return;
    m_catPacksFound = true;
    initializeCatPacks();
}

void ThemeManager::initializeCatPacks()
{
    // The macro only marks the titles for the translation tools; tr() below looks them up when the
    // packs are created.
    const std::pair<const char *, const char *> builtins[] = {
        {"kitteh", QT_TRANSLATE_NOOP("QObject", "Background Cat (from Ostrevo)")},
        {"brisol", QT_TRANSLATE_NOOP("QObject", "Brisol ID 11 (drawn by Venmar)")},
        {"brisol-flat", QT_TRANSLATE_NOOP("QObject", "Brisol ID 11 (flat edition, drawn by Venmar)")},
        {"quillet", QT_TRANSLATE_NOOP("QObject", "Quillet (drawn by Orlathe)")},
    };
    // Added before the folder is read, so a player's "kitteh.png" cannot take the place of the
    // built-in pack. They also mean that the list is not empty after a scan, which getCatPack()
    // relies on.
    for (const auto &[id, title] : builtins)
        addCatPack(std::make_unique<BasicCatPack>(QLatin1String(id), QObject::tr(title)));

    createCatPacksFolder();
    ThemeLog::debug() << "CatPacks Folder Path:" << m_catPacksFolder.absolutePath();

    const QStringList filters = JsonCatPack::pictureNameFilters();
    addLooseCatPictures(m_catPacksFolder, filters);
    QDirIterator it(m_catPacksFolder.path(), QDir::Dirs | QDir::NoDotAndDotDot);
    while (it.hasNext()) {
        it.next();
        const QDir folder(it.filePath());
        const QFileInfo manifest(folder.absoluteFilePath(QStringLiteral("catpack.json")));
        // A folder without a manifest is only a way to group pictures: each becomes a pack of its
        // own.
        if (!manifest.isFile()) {
            addLooseCatPictures(folder, filters);
            continue;
        }
        ThemeLog::debug() << "Loading background manifest from:" << manifest.absoluteFilePath();
        // The JsonCatPack constructor throws on a manifest it cannot use. Catching inside the loop
        // lets the remaining folders still load.
        try {
            addCatPack(std::make_unique<JsonCatPack>(manifest));
        } catch (const Exception &e) {
            ThemeLog::warning() << "Couldn't load catpack json:" << e.cause();
        }
    }
}

// An unknown id leaves the current icon theme in place.
void ThemeManager::setIconTheme(const QString &id)
{
    if (!iconThemeExists(id)) {
        ThemeLog::warning() << "Tried to set invalid icon theme:" << id;
        return;
    }
    QIcon::setThemeName(id);
}

void ThemeManager::setApplicationTheme(const QString &id, bool initial)
{
    const auto found = m_themes.find(id);
    if (found == m_themes.end()) {
        ThemeLog::warning() << "Tried to set invalid theme:" << id;
        return;
    }
    ITheme *theme = found->second.get();
    ThemeLog::debug() << "applying theme" << theme->name();
    theme->apply(initial);
    // Read back from the application after apply(), not from the theme: at start-up a native
    // SystemTheme installs no palette, and the platform's is the one in force.
    setTitlebarColorOfAllWindowsOnMac(QGuiApplication::palette().color(QPalette::Window));
    m_currentLogColors = theme->logColorScheme();
}

// Judges by the window background: the dark theme's 0x313131 has a lightness of 49, below 128, and
// gets "rv_light", while a pale 0xf0f0f0 has 240 and gets "rv_colored".
QString ThemeManager::defaultIconTheme(const QPalette &palette)
{
    // The platform's icon theme is empty or foreign on most systems, which leaves every toolbar
    // and page without its picture; the launcher's own simple set reads on the widget theme.
    return palette.color(QPalette::Window).lightness() < 128 ? QStringLiteral("rv_light") : QStringLiteral("rv_colored");
}

void ThemeManager::applyCurrentlySelectedTheme(bool initial)
{
    // Read once and used twice: a chosen icon theme is set right away, while the default has to
    // wait until the widget theme's palette is known.
    const QString iconTheme = stringSetting(GlobalSettingKeys::IconTheme);
    if (!iconTheme.isEmpty())
        setIconTheme(iconTheme);
    ThemeLog::debug() << "<> Icon theme set.";
    // No choice yet means the platform's look: the "system" theme carries it. The platform
    // style's object name is no theme id (Fusion's is "fusion"), so it cannot stand in.
    QString id = stringSetting(GlobalSettingKeys::ApplicationTheme);
    if (id.isEmpty())
        id = QStringLiteral("system");
    setApplicationTheme(id, initial);
    ThemeLog::debug() << "<> Application theme set.";
    // Without a choice the icons follow the widget theme just applied, light or dark.
    if (iconTheme.isEmpty())
        setIconTheme(defaultIconTheme(QGuiApplication::palette()));
}

QString ThemeManager::getCatPack(const QString &id)
{
    ensureCatPacks();
    // An empty id asks for the pack named in the settings.
    const QString wanted = id.isEmpty() ? stringSetting(GlobalSettingKeys::BackgroundCat) : id;
    const auto found = m_catPacks.find(wanted);
    if (found != m_catPacks.end()) {
        ThemeLog::debug() << "applying catpack" << found->second->id();
        // Worked out at each call, so a dated pack answers for today. The result is a path, not
        // the pack, and stays usable after refresh().
        return found->second->path();
    }
    ThemeLog::warning() << "Tried to get invalid catPack:" << id;
    // The built-in packs guarantee a first entry here, so an unknown id still yields a picture
    // path.
    return m_catPacks.begin()->second->path();
}

// Reads all folders again but applies nothing; the look changes when a theme is next set. The
// lists are emptied first because a registered id would turn the newly read theme away. Cat packs
// are only marked as not found and load at the next request. The platform's style and palette
// noted in the constructor are kept, since the application may by now show another theme's.
void ThemeManager::refresh()
{
    m_themes.clear();
    m_icons.clear();
    m_catPacks.clear();
    m_catPacksFound = false;
    rescanIcons();
    initializeWidgets();
    createCatPacksFolder();
}

// Title bars take the theme's colours only on macOS, through the native window calls; other
// platforms let the window manager draw them.
void ThemeManager::setTitlebarColorOfAllWindowsOnMac(const QColor &)
{
}

void ThemeManager::stopSettingNewWindowColorsOnMac()
{
}
