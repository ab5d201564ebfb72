/*
 * Serves settings from an in-memory copy of one INI file and writes that whole copy back after a
 * change. retrieveValue() looks in memory, while changeSetting() and resetSetting() edit the
 * memory and finish in doSave(). While saving is suspended doSave() just sets m_doSave, and
 * resumeSave() or the destructor later makes one write for the whole batch. A setting can have
 * several key names: reading tries them in order, writing keeps the first.
 */
#include "INISettingsObject.h"

#include <QDebug>
#include <QFile>

#include "Setting.h"

INISettingsObject::INISettingsObject(QStringList paths, QObject *parent) : SettingsObject(parent)
{
    const QString preferred = paths.takeFirst();
    if (!QFile::exists(preferred)) {
        for (const QString &candidate : std::as_const(paths)) {
            if (candidate == preferred || !QFile::exists(candidate))
                continue;
            if (QFile::copy(candidate, preferred))
                qDebug() << "Copied settings from" << candidate << "to" << preferred;
            // The first candidate that exists ends the search, even when copying it failed.
            break;
        }
    }
    m_filePath = preferred;
    load();
}

INISettingsObject::INISettingsObject(QString path, QObject *parent) : SettingsObject(parent), m_filePath(std::move(path))
{
    load();
}

void INISettingsObject::load()
{
    m_read = m_ini.loadFile(m_filePath);
    if (m_read || !QFile::exists(m_filePath))
        return;
    // The next save replaces the file with what is in memory, which is nothing of it: keep the
    // unreadable file aside so the player's settings can still be recovered by hand.
    const QString keep = m_filePath + QStringLiteral(".unreadable");
    // QFile::copy() does not overwrite, so a copy kept earlier has to go first.
    QFile::remove(keep);
    if (QFile::copy(m_filePath, keep))
        qCritical() << "Kept the unreadable settings file as" << keep;
}

INISettingsObject::~INISettingsObject()
{
    // A batch that was never resumed must not lose its changes.
    if (m_doSave) {
        // Left suspended, doSave() would set the mark again and write nothing.
        m_suspendSave = false;
        doSave();
    }
}

void INISettingsObject::setFilePath(const QString &filePath)
{
    m_filePath = filePath;
}

bool INISettingsObject::reload()
{
    if (!m_ini.loadFile(m_filePath))
        return false;
    const bool wasSuspended = m_suspendSave;
    const bool wasPending = m_doSave;
    // A doSave() reached during the base reload now just sets m_doSave; putting both flags back
    // drops that mark but keeps one set before the call.
    m_suspendSave = true;
    const bool result = SettingsObject::reload();
    m_suspendSave = wasSuspended;
    m_doSave = wasPending;
    return result;
}

void INISettingsObject::suspendSave()
{
    m_suspendSave = true;
}

void INISettingsObject::resumeSave()
{
    m_suspendSave = false;
    if (m_doSave) {
        m_doSave = false;
        doSave();
    }
}

void INISettingsObject::changeSetting(const Setting &setting, QVariant value)
{
    if (!contains(setting.id()))
        return;
    const QStringList keys = setting.keyNames();
    if (!value.isValid()) {
        for (const QString &key : keys)
            m_ini.remove(key);
    } else {
        // With the key names "new" and "old" the value goes under "new" and "old" is removed, so
        // one entry per setting remains.
        m_ini.set(keys.first(), value);
        for (qsizetype i = 1; i < keys.size(); ++i)
            m_ini.remove(keys.at(i));
    }
    doSave();
}

void INISettingsObject::resetSetting(const Setting &setting)
{
    if (!contains(setting.id()))
        return;
    const QStringList keys = setting.keyNames();
    for (const QString &key : keys)
        m_ini.remove(key);
    doSave();
}

QVariant INISettingsObject::retrieveValue(const Setting &setting)
{
    if (!contains(setting.id()))
        return {};
    const QStringList keys = setting.keyNames();
    for (const QString &key : keys) {
        const auto it = m_ini.constFind(key);
        if (it != m_ini.cend())
            return it.value();
    }
    return {};
}

void INISettingsObject::doSave()
{
    if (m_suspendSave) {
        m_doSave = true;
        return;
    }
    qDebug() << "Saving INI settings to" << m_filePath;
    m_ini.saveFile(m_filePath);
}
