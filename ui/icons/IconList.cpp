#include "IconList.h"

#include <QDebug>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QPixmap>

#include "IconUtils.h"

IconList::IconList(const QStringList &builtinFolders, const QString &iconsFolder, QObject *parent) : QObject(parent)
{
    for (const QString &folder : builtinFolders) {
        const QFileInfoList files = QDir(folder).entryInfoList(QDir::Files);
        for (const QFileInfo &file : files) {
            if (IconUtils::isIconSuffix(file.suffix()))
                m_builtin[file.completeBaseName()].addFile(file.absoluteFilePath());
        }
    }
    connect(&m_watcher, &QFileSystemWatcher::directoryChanged, this, [this] { rescanFolder(); });
    directoryChanged(iconsFolder);
}

void IconList::directoryChanged(const QString &folder)
{
    const QString absolute = QDir(folder).absolutePath();
    if (absolute == m_folder)
        return;
    if (!m_folder.isEmpty())
        m_watcher.removePath(m_folder);
    m_folder = absolute;
    if (!QDir().mkpath(m_folder))
        qWarning() << "Could not create the icons folder" << m_folder;
    m_watcher.addPath(m_folder);
    rescanFolder();
}

void IconList::rescanFolder()
{
    QMap<QString, QString> found;
    const QFileInfoList files = QDir(m_folder).entryInfoList(QDir::Files | QDir::Readable, QDir::Name);
    for (const QFileInfo &file : files) {
        // The first of a name wins, so "a.png" beside "a.svg" doesn't flip between scans.
        if (IconUtils::isIconSuffix(file.suffix()) && !found.contains(file.completeBaseName()))
            found.insert(file.completeBaseName(), file.absoluteFilePath());
    }
    for (auto it = m_files.cbegin(); it != m_files.cend(); ++it) {
        if (!found.contains(it.key()))
            qDebug() << "Removing icon" << it.key();
    }
    if (found == m_files)
        return;
    m_files = found;
    emit iconsChanged();
}

QStringList IconList::keys() const
{
    QStringList keys = m_builtin.keys();
    for (const QString &key : m_files.keys()) {
        if (!m_builtin.contains(key))
            keys << key;
    }
    keys.sort();
    return keys;
}

QIcon IconList::icon(const QString &key) const
{
    const auto file = m_files.constFind(key);
    if (file != m_files.cend())
        return QIcon(file.value());
    return m_builtin.value(key);
}

bool IconList::iconFileExists(const QString &key) const
{
    return m_files.contains(key);
}

bool IconList::installIcon(const QString &file, const QString &targetName)
{
    const QFileInfo source(file);
    // The target must stay a plain name inside the icons folder.
    if (!source.isFile() || !IconUtils::isIconSuffix(source.suffix()) || targetName.isEmpty() || targetName.contains(u'/')
        || targetName.contains(u'\\') || targetName.startsWith(u'.'))
        return false;
    const QString target = QDir(m_folder).filePath(targetName);
    if (QFileInfo::exists(target) && !QFile::remove(target))
        return false;
    if (!QFile::copy(file, target))
        return false;
    rescanFolder();
    return true;
}

bool IconList::deleteIcon(const QString &key)
{
    const auto file = m_files.constFind(key);
    if (file == m_files.cend() || !QFile::remove(file.value()))
        return false;
    rescanFolder();
    return true;
}

bool IconList::saveIcon(const QString &key, const QString &path, const char *format) const
{
    const QIcon found = icon(key);
    if (found.isNull())
        return false;
    return found.pixmap(128, 128).scaled(128, 128).save(path, format);
}
