/*
 * Builds a theme from a folder with a theme.json manifest or from a single style sheet file. Both
 * ways start from the base theme's palette. The constructor sets the id first, because the
 * manifest's paths are made from it, and read() then lays the manifest's colours over that
 * palette. Fading, default log colours and the style sheet follow in that order, since each uses
 * what was read before. Problems are logged rather than thrown, and the theme goes on with base or
 * default values.
 */
#include "CustomTheme.h"

#include <QJsonObject>

#include "ThemeLog.h"
#include "core/Exception.h"
#include "core/FileSystem.h"
#include "core/Json.h"
#include "core/PackPaths.h"

namespace {

const QString themesFolder = QStringLiteral("themes");
const QString defaultQssFile = QStringLiteral("themeStyle.css");

// Reads one colour; an empty or missing text is silently invalid, an unknown one is warned about.
QColor readColor(const QJsonObject &colors, const QString &key)
{
    // A value that is not a string also turns into an empty text here, so it counts as missing.
    const QString text = colors.value(key).toString();
    if (text.isEmpty())
        return {};
    const QColor color = QColor::fromString(text);
    if (!color.isValid())
        ThemeLog::warning() << "Color value" << text << "for" << key << "was not recognized.";
    return color;
}

void readRole(const QJsonObject &colors, QPalette &palette, const QString &key, QPalette::ColorRole role)
{
    // An invalid colour leaves the role as it was, so the base theme's colour shows through. A
    // valid one is set for all groups, including Disabled, which is faded later.
    const QColor color = readColor(colors, key);
    if (color.isValid())
        palette.setBrush(QPalette::All, role, QBrush(color));
    else
        ThemeLog::debug() << "Color value for" << key << "was not present.";
}

void readLogColor(const QJsonObject &colors, QMap<MessageLevel::Enum, QColor> &map, const QString &key,
                  MessageLevel::Enum level)
{
    // A missing colour adds no entry to the map.
    const QColor color = readColor(colors, key);
    if (color.isValid())
        map[level] = color;
    else
        ThemeLog::debug() << "Color value for" << key << "was not present.";
}

QString readStyleSheet(const QString &path, bool &ok)
{
    try {
        // ok tells an empty but readable sheet from a failed read, as both return an empty text.
        ok = true;
        return QString::fromUtf8(FS::read(path));
    } catch (const Exception &e) {
        ThemeLog::warning() << "Couldn't load qss:" << e.cause() << "from" << path;
        ok = false;
        return {};
    }
}

}  // namespace

CustomTheme::CustomTheme(ITheme *baseTheme, const QFileInfo &file, bool isManifest)
{
    if (isManifest) {
        // The folder names the theme: themes/night/theme.json gets the id "night".
        m_id = file.dir().dirName();
        readManifestTheme(baseTheme);
    } else {
        readPlainTheme(baseTheme, file);
    }
}

void CustomTheme::readManifestTheme(ITheme *baseTheme)
{
    const QString themePath = FS::PathCombine(themesFolder, m_id);
    const QString resourcesPath = FS::PathCombine(themesFolder, m_id, QStringLiteral("resources"));
    if (!FS::ensureFolderPathExists(themePath)) {
        ThemeLog::warning() << "Theme directory for" << m_id << "could not be created. This theme might be invalid";
        return;
    }
    if (!FS::ensureFolderPathExists(resourcesPath))
        ThemeLog::warning() << "Resources directory for" << m_id << "could not be created";

    // Must come before read(), which replaces only the roles that the manifest lists.
    m_palette = baseTheme->colorScheme();
    bool hasCustomLogColors = false;
    if (!read(FS::PathCombine(themePath, QStringLiteral("theme.json")), hasCustomLogColors)) {
        ThemeLog::debug() << "Did not read theme json file correctly, not changing theme, keeping previous.";
        // Without a usable manifest, the log colours are still derived so that the log has some to
        // draw with.
        m_logColors = defaultLogColors(m_palette);
        return;
    }

    // The Disabled group follows the Active colours the manifest put in force.
    m_palette = fadeInactive(m_palette, m_fadeAmount, m_fadeColor);
    // Derived after the fade, from the final palette. A manifest with a logColors object gets no
    // defaults, even if it lists only a few levels.
    if (!hasCustomLogColors)
        m_logColors = defaultLogColors(m_palette);

    const QString qss = FS::PathCombine(themePath, m_qssFilePath);
    // The sheet is optional; without the file the style sheet stays empty. A failed read gives the
    // same result, so ok is not looked at.
    if (QFileInfo(qss).isFile()) {
        bool ok = false;
        m_styleSheet = readStyleSheet(qss, ok);
    } else {
        ThemeLog::debug() << "No theme qss present.";
    }
}

void CustomTheme::readPlainTheme(ITheme *baseTheme, const QFileInfo &file)
{
    // The id keeps the extension and the name ends at the first dot: night.v2.css has the id
    // "night.v2.css" and the name "night".
    m_id = file.fileName();
    m_name = file.baseName();
    m_palette = baseTheme->colorScheme();
    if (!FS::ensureFilePathExists(file.filePath())) {
        ThemeLog::warning().noquote() << m_name + QStringLiteral(": Theme file path doesn't exist!");
        m_styleSheet = baseTheme->appStyleSheet();
        return;
    }
    bool ok = false;
    m_styleSheet = readStyleSheet(file.filePath(), ok);
    // Replaces the empty text of a failed read with the base theme's sheet; a sheet that is really
    // empty is kept.
    if (!ok)
        m_styleSheet = baseTheme->appStyleSheet();
}

bool CustomTheme::read(const QString &path, bool &hasCustomLogColors)
{
    const QFileInfo info(path);
    // A missing manifest is only a debug message, unlike a broken one, which is a warning below.
    if (!info.exists() || !info.isFile()) {
        ThemeLog::debug() << "No theme json present.";
        return false;
    }
    try {
        const QJsonObject root = Json::requireObject(Json::requireDocument(path, QStringLiteral("Theme JSON file")),
                                                     QStringLiteral("Theme JSON file"));
        // Name and widgets are required: if either is missing or not a string, the exception ends
        // in the catch below and read() returns false before any colour is touched.
        m_name = Json::requireIsType<QString>(root, QStringLiteral("name"), QStringLiteral("Theme name"));
        m_widgets = Json::requireIsType<QString>(root, QStringLiteral("widgets"), QStringLiteral("Qt widget theme"));

        // The sheet is read from inside the theme's folder only; a path that leads elsewhere would
        // let a downloaded theme read any file of the player's, so it counts as not given.
        m_qssFilePath = defaultQssFile;
        const QJsonValue qssValue = root.value(QStringLiteral("qssFilePath"));
        if (qssValue.isString()) {
            const QString themeFolder = FS::PathCombine(themesFolder, m_id);
            if (PackPaths::liesInside(themeFolder, FS::PathCombine(themeFolder, qssValue.toString())))
                m_qssFilePath = qssValue.toString();
        }

        if (root.contains(QStringLiteral("colors"))) {
            const QJsonObject colors = Json::requireIsType<QJsonObject>(root.value(QStringLiteral("colors")), QStringLiteral("colors"));
            const std::pair<const char *, QPalette::ColorRole> roles[] = {
                {"Window", QPalette::Window},
                {"WindowText", QPalette::WindowText},
                {"Base", QPalette::Base},
                {"AlternateBase", QPalette::AlternateBase},
                {"ToolTipBase", QPalette::ToolTipBase},
                {"ToolTipText", QPalette::ToolTipText},
                {"Text", QPalette::Text},
                {"Button", QPalette::Button},
                {"ButtonText", QPalette::ButtonText},
                {"BrightText", QPalette::BrightText},
                {"Link", QPalette::Link},
                {"Highlight", QPalette::Highlight},
                {"HighlightedText", QPalette::HighlightedText},
            };
            // The keys are the manifest's spelling of the palette roles; a new role needs a line
            // in the table above.
            for (const auto &[key, role] : roles)
                readRole(colors, m_palette, QLatin1String(key), role);
            m_fadeColor = readColor(colors, QStringLiteral("fadeColor"));
            // 0.5 also applies when the value is present but not a number.
            m_fadeAmount = colors.value(QStringLiteral("fadeAmount")).toDouble(0.5);
        }

        if (root.contains(QStringLiteral("logColors"))) {
            // Set before the type check; if that throws, read() returns false and the caller
            // derives the default log colours without looking at this flag.
            hasCustomLogColors = true;
            const QJsonObject colors =
                Json::requireIsType<QJsonObject>(root.value(QStringLiteral("logColors")), QStringLiteral("logColors"));
            const std::pair<const char *, MessageLevel::Enum> levels[] = {
                {"Message", MessageLevel::Message}, {"Launcher", MessageLevel::Launcher}, {"Debug", MessageLevel::Debug},
                {"Warning", MessageLevel::Warning}, {"Error", MessageLevel::Error},       {"Fatal", MessageLevel::Fatal},
            };
            // One table serves both maps: "ErrorHighlight" is the background of error lines and
            // "Error" their text colour.
            for (const auto &[key, level] : levels)
                readLogColor(colors, m_logColors.background, QLatin1String(key) + QStringLiteral("Highlight"), level);
            for (const auto &[key, level] : levels)
                readLogColor(colors, m_logColors.foreground, QLatin1String(key), level);
        }
    } catch (const Exception &e) {
        ThemeLog::warning() << "Couldn't load theme json:" << e.cause();
        return false;
    }
    return true;
}

QStringList CustomTheme::searchPaths()
{
    const QString resources = FS::PathCombine(themesFolder, m_id, QStringLiteral("resources"));
    // Only an existing folder is reported. A theme made from a single file has the file name as
    // its id, so it normally has no such folder and gets an empty list.
    if (QFileInfo::exists(resources))
        return {resources};
    return {};
}
