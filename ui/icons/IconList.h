#pragma once

#include <QFileSystemWatcher>
#include <QIcon>
#include <QMap>
#include <QObject>
#include <QStringList>

// The instance icons: the built-in pictures and the image files of the user's icons folder, by
// key (the file name without its suffix). A file in the folder named like a built-in icon shows
// in its place; deleting the file brings the built-in picture back. The folder is watched, so
// icons dropped in by hand appear without a restart.
class IconList final : public QObject {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(IconList)

public:
    // `builtinFolders` are resource folders, most preferred size last.
    IconList(const QStringList &builtinFolders, const QString &iconsFolder, QObject *parent = nullptr);

    QString iconsFolder() const { return m_folder; }
    QStringList keys() const;
    // Null when there is no icon of that key.
    QIcon icon(const QString &key) const;
    bool iconFileExists(const QString &key) const;
    // Copies an icon file into the icons folder under `targetName` (which keeps its suffix).
    bool installIcon(const QString &file, const QString &targetName);
    bool deleteIcon(const QString &key);
    // Writes the key's icon as a 128 by 128 image; false when there is none or it can't be written.
    bool saveIcon(const QString &key, const QString &path, const char *format) const;

public slots:
    void directoryChanged(const QString &folder);

signals:
    void iconsChanged();

private:
    void rescanFolder();

    QString m_folder;
    QMap<QString, QIcon> m_builtin;
    QMap<QString, QString> m_files;
    QFileSystemWatcher m_watcher;
};
