/*
 * Checks an icon theme folder, built-in or the player's, by reading its display name from
 * index.theme.
 */
#include "IconTheme.h"

#include <QFile>
#include <QSettings>

bool IconTheme::load()
{
    const QString file = m_path + QStringLiteral("/index.theme");
    // QSettings opens a missing file without complaint, so absence is tested first.
    if (!QFile::exists(file))
        return false;
    QSettings index(file, QSettings::IniFormat);
    index.beginGroup(QStringLiteral("Icon Theme"));
    m_name = index.value(QStringLiteral("Name")).toString();
    index.endGroup();
    return !m_name.isNull();
}
