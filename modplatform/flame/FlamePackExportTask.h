#pragma once

#include <QDir>
#include <QFileInfo>
#include <QList>
#include <QMap>
#include <QPointer>
#include <QString>
#include <QStringList>

#include "core/Task.h"
#include "core/archive/KVLZip.h"
#include "modplatform/flame/FlameAPI.h"

class MinecraftInstance;

// What the player chose in the export dialog.
struct FlamePackExportOptions {
    QString name;
    QString version;
    QString author;
    // Disabled files become optional entries instead of required ones.
    bool optionalFiles = false;
    // Not owned; must outlive the task.
    MinecraftInstance *instance = nullptr;
    QString outputPath;
    // True for a file that is left out of the pack altogether.
    KVLZip::FilterFileFunction fileFilter;
    // MiB; written only when greater than 0.
    int recommendedMemory = 0;
};

// Turns an instance into a CurseForge pack: mods and resource packs that CurseForge knows (by
// their metadata or their fingerprint) become manifest entries, everything else goes under
// "overrides/". Runs on the thread that owns it; hashing and zipping go to the thread pool.
class FlamePackExportTask final : public Task {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(FlamePackExportTask)
public:
    explicit FlamePackExportTask(FlamePackExportOptions &&options);
    ~FlamePackExportTask() override = default;

    // One item of "modlist.html": {name}, {url} and {authors} are filled in that order.
    static const QString TEMPLATE;
    // The kinds of file that can become manifest entries.
    static const QStringList FILE_EXTENSIONS;

    // Aborts the running hashing, request or zip step; false (and nothing happens) before the
    // hashing starts.
    bool abort() override;

protected:
    void executeTask() override;

private:
    // A file waiting for its fingerprint to be matched.
    struct HashedFile {
        QString name;
        QString path;
        bool enabled = true;
        bool isMod = true;
    };
    // A file that becomes a manifest entry; an empty slug means the project is still to be asked.
    struct MatchedFile {
        int projectId = 0;
        int fileId = 0;
        bool enabled = true;
        bool isMod = true;
        QString name;
        QString slug;
        QString authors;
    };

    void collectFiles();
    void collectHashes();
    void makeApiRequest();
    void readFingerprintMatches(const QByteArray &reply);
    void getProjectsInfo();
    void readProjects(const QByteArray &reply, bool single);
    void buildZip();
    QByteArray generateIndex() const;
    QByteArray generateHTML() const;

    QString name;
    QString version;
    QString author;
    bool optionalFiles;
    QPointer<MinecraftInstance> instance;
    QString outputPath;
    KVLZip::FilterFileFunction fileFilter;
    int recommendedMemory;

    QDir gameRoot;
    FlameAPI api;
    QList<QFileInfo> files;
    QMap<QString, HashedFile> pendingFingerprints;  // by fingerprint text
    QMap<QString, MatchedFile> matchedFiles;         // by absolute path
    Task::Ptr task;
};
