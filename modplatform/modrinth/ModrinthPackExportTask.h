#pragma once

#include <QDir>
#include <QFileInfo>
#include <QFutureWatcher>
#include <QList>
#include <QMap>
#include <QPointer>
#include <QString>
#include <QStringList>

#include "core/Task.h"
#include "core/archive/KVLZip.h"
#include "modindex/ModIndex.h"
#include "modplatform/modrinth/ModrinthAPI.h"

class BaseInstance;
class MinecraftInstance;

// Turns an instance into a Modrinth pack: the files of the content folders that Modrinth (or a
// trusted metadata URL) knows are listed in "modrinth.index.json" with their download, the rest
// goes under "overrides/". Runs on the thread that owns it; hashing and zipping go to the thread
// pool, the hashing while the mods folder reads its metadata.
class ModrinthPackExportTask final : public Task {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(ModrinthPackExportTask)
public:
    // One index entry: a file whose download the importer fetches instead of an override.
    struct ResolvedFile {
        QString sha1;
        QString sha512;
        QString url;
        qint64 size = 0;
        ModPlatform::Side side = ModPlatform::NoSide;
    };

    // `instance` must outlive the task; `filter` answers true for files left out of the pack.
    ModrinthPackExportTask(QString name, QString version, QString summary, bool optionalFiles, BaseInstance *instance,
                           QString output, KVLZip::FilterFileFunction filter);
    ~ModrinthPackExportTask() override = default;

    // The folders whose files may become index entries, and the kinds of file.
    static const QStringList PREFIXES;
    static const QStringList FILE_EXTENSIONS;

    // Aborts the running request or zip step; false (and nothing happens) before the lookup.
    bool abort() override;

    // The index of a pack with these files (keyed by their path in the game folder), as compact
    // JSON with sorted keys. `instance` is null for an instance that is not a game instance.
    static QByteArray writeIndex(const QString &name, const QString &version, const QString &summary, bool optionalFiles,
                                 const MinecraftInstance *instance, const QMap<QString, ResolvedFile> &resolvedFiles);

protected:
    void executeTask() override;

private:
    // The digests of one candidate file; `size` is negative when it could not be read.
    struct Digests {
        QString sha1;
        QString sha512;
        qint64 size = -1;
    };

    void collectFiles();
    void startHashing();
    void collectHashes();
    void makeApiRequest();
    void parseApiResponse(const QByteArray &response);
    void buildZip();
    QByteArray generateIndex() const;

    QString name;
    QString version;
    QString summary;
    bool optionalFiles;
    QPointer<BaseInstance> instance;
    QPointer<MinecraftInstance> mcInstance;
    QDir gameRoot;
    QString output;
    KVLZip::FilterFileFunction filter;

    ModrinthAPI api;
    Task::Ptr task;
    QList<QFileInfo> files;
    QList<QFileInfo> candidates;                 // the files that may become index entries
    QFutureWatcher<Digests> hashing;
    bool metadataRead = false;
    bool hashesRead = false;
    QMap<QString, QString> pendingHashes;        // path in the game folder -> SHA-512
    QMap<QString, ResolvedFile> resolvedFiles;   // path in the game folder -> entry
};
