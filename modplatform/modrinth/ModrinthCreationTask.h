#pragma once

#include <QByteArray>
#include <QCryptographicHash>
#include <QList>
#include <QPointer>
#include <QQueue>
#include <QString>
#include <QUrl>

#include <memory>

#include "instances/InstanceCreationTask.h"

class InstanceList;
class QObject;

// Makes an instance from a Modrinth pack that the import has extracted into the staging folder,
// or prepares the update of the installed instance of the same pack: then only files that
// changed are fetched, and what the older version brought is removed when the new one is
// committed. Every path and address the pack names is judged while the index and the archive
// are read, before any download and any question; every downloaded file is checked against each
// digest the index gives.
class ModrinthCreationTask final : public InstanceCreationTask {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(ModrinthCreationTask)
public:
    // One file of the pack's index that may be installed.
    struct File {
        // Relative to the game folder, "/" separated; an unchosen optional file ends in ".disabled".
        QString path;
        QCryptographicHash::Algorithm hashAlgorithm = QCryptographicHash::Sha512;
        // The raw SHA-512, by which an update knows the files that did not change.
        QByteArray hash;
        // Every raw digest the index gives (the SHA-512 and the SHA-1 among them): the download
        // must have each.
        QList<std::pair<QCryptographicHash::Algorithm, QByteArray>> digests;
        // Taken from the front; only the first two are ever tried.
        QQueue<QUrl> downloads;
        bool required = true;
    };

    // What the index says of the pack besides its files.
    struct PackData {
        QString gameVersion;
        QString fabricVersion;
        QString quiltVersion;
        QString forgeVersion;
        QString neoForgeVersion;
        QString managedVersionId;
        QString managedName;
    };

    // `instances` is where the installed instance of the pack is looked for; null: the pack
    // always becomes a new instance. `parent` is the window the questions open over (may be null).
    ModrinthCreationTask(QString stagingPath, bool trustedSource, SettingsObjectPtr globalSettings, QObject *parent,
                         QString packId, QString versionId = QString(), QString originalInstanceId = QString(),
                         InstanceList *instances = nullptr);
    ~ModrinthCreationTask() override;

    bool abort() override;

    // Appends the index's installable files, then its optional ones, to `files`. With
    // `storePackData` the versions, name and version id go into packData() and the
    // "dependencies" are required. False when the index cannot be understood (errorMessage()
    // tells why) or the player cancelled the choice of optional files (the task has ended aborted).
    bool parseManifest(const QString &indexPath, QList<File> &files, bool storePackData = true,
                       bool showOptionalDialog = true);

    const PackData &packData() const { return m_pack; }

protected:
    bool updateInstance() override;
    std::unique_ptr<BaseInstance> createInstance() override;

private:
    // Reads the index without touching the task's error message: `error` gets the reason.
    bool readIndex(const QString &indexPath, QList<File> &files, bool storePackData, bool showOptionalDialog,
                   QString &error);
    // False when a file is refused: by the player (the task is to end aborted), or because
    // nobody can be asked (the error message tells which files).
    bool promptForUntrustedMods();
    // The entries of the archive the pack came from, as stored: an override must stay below its
    // folder. False with `error` set when one does not.
    bool checkArchiveOverrides(QString &error) const;
    // Runs `task` as the current sub-task in a local event loop, with its progress shown as ours.
    void runNested(const shared_qobject_ptr<Task> &task);
    QString gameFolder() const;

    QPointer<QObject> m_parent;
    bool m_trustedSource = false;
    QString m_managedId;
    QString m_originalInstanceId;
    QPointer<InstanceList> m_instances;
    PackData m_pack;

    QList<File> m_files;
    // Set once the index has been read: an update whose files are all unchanged leaves the list
    // empty, and must then fetch nothing rather than read everything again.
    bool m_indexRead = false;
    bool m_indexFailed = false;
    shared_qobject_ptr<Task> m_currentTask;
    QPointer<BaseInstance> m_updating;
    QString m_rootFolderName = QStringLiteral("minecraft");
};
