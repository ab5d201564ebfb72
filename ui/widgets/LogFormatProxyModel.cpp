/*
 * Answers font and colour requests itself and leaves the other roles to the source model. A line's
 * level is read from the source's user role, and the theme's colour maps turn it into a colour.
 * The font is the one handed to setFont; consoleFont only builds one from the settings.
 */
#include "LogFormatProxyModel.h"

#include <QColor>
#include <QFontDatabase>

#include "core/ApplicationServices.h"
#include "core/GlobalSettingKeys.h"
#include "core/SettingsObject.h"
#include "launch/MessageLevel.h"
#include "ui/InterfaceServices.h"
#include "ui/themes/ThemeManager.h"

namespace {

constexpr int fallbackPointSize = 11;

}  // namespace

LogFormatProxyModel::LogFormatProxyModel(QObject *parent) : QIdentityProxyModel(parent) {}

QVariant LogFormatProxyModel::data(const QModelIndex &index, int role) const
{
    if (role == Qt::FontRole)
        return m_font;
    if (role == Qt::BackgroundRole || role == Qt::ForegroundRole) {
        const InterfaceServices *services = InterfaceServices::instance();
        const ThemeManager *themes = services ? services->themeManager() : nullptr;
        if (themes) {
            const LogColors &colors = themes->getLogColors();
            const auto &map = role == Qt::BackgroundRole ? colors.background : colors.foreground;
            const auto level = MessageLevel::Enum(QIdentityProxyModel::data(index, Qt::UserRole).toInt());
            // A level missing from the map gives an invalid colour, and the request then falls
            // through to the source model.
            const QColor color = map.value(level);
            if (color.isValid())
                return color;
        }
    }
    return QIdentityProxyModel::data(index, role);
}

QModelIndex LogFormatProxyModel::find(const QModelIndex &start, const QString &text, bool reverse) const
{
    const int rows = rowCount(start.parent());
    const int from = start.row();
    const auto matches = [&](int row) {
        const QModelIndex candidate = index(row, start.column(), start.parent());
        return candidate.isValid() && candidate != start && candidate.data(Qt::DisplayRole).toString().contains(text, Qt::CaseInsensitive);
    };
    // Towards the end (or the start) first, then around from the other end.
    for (int step = 0; step < rows; ++step) {
        // With 5 rows and a start at row 3, forward visits 3, 4, 0, 1, 2 and backward 3, 2, 1, 0,
        // 4. Adding the row count keeps the backward sum from going negative: (3 - 4 + 5) % 5 = 4.
        const int row = reverse ? (from - step + rows) % rows : (from + step) % rows;
        if (row < 0)
            continue;
        if (matches(row))
            return index(row, start.column(), start.parent());
    }
    return {};
}

QFont LogFormatProxyModel::consoleFont()
{
    const ApplicationServices *application = ApplicationServices::instance();
    const auto settings = application ? application->settings() : nullptr;
    if (!settings)
        return QFontDatabase::systemFont(QFontDatabase::FixedFont);
    bool ok = false;
    int size = settings->variant(GlobalSettingKeys::ConsoleFontSize).toInt(&ok);
    if (!ok)
        size = fallbackPointSize;
    return QFont(settings->get(GlobalSettingKeys::ConsoleFont), size);
}
