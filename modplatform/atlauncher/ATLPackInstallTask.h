#pragma once

#include <QFutureWatcher>
#include <QMap>
#include <QPointer>
#include <QString>
#include <QStringList>

#include <memory>
#include <optional>

#include "instances/InstanceTask.h"
#include "modplatform/atlauncher/ATLPackManifest.h"
#include "modplatform/atlauncher/ATLUserInteractionSupport.h"
#include "net/NetJob.h"

class PackProfile;
class QNetworkAccessManager;
namespace Meta {
class Version;
}

namespace ATLauncher {

enum class InstallMode {
    // Shows the pack's install message and deletes nothing.
    NewInstall = 0,
    // Both show the update message and clear the pack's folders before fetching.
    Reinstall = 1,
    Upgrade = 2,
};

// Makes a new instance from one version of an ATLauncher pack inside the staging folder of the
// instance registry: the version's description, the configs archive, the chosen mods (each
// checked against its MD5), the files put in place on a worker thread, then the instance with
// its components, jar mods and managed-pack keys. Game files live in "minecraft".
class PackInstallTask final : public InstanceTask {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(PackInstallTask)
public:
    // `support` must outlive the task. `network` null: the application's network manager.
    PackInstallTask(UserInteractionSupport *support, QString packName, QString version,
                    InstallMode installMode = InstallMode::NewInstall, QNetworkAccessManager *network = nullptr);
    ~PackInstallTask() override;

    bool canAbort() const override { return true; }
    // Takes effect only while a configs or mod download runs and has reported progress; the
    // description request, the extraction and the instance build go on.
    bool abort() override;

    // The folder below the game folder where mods of `type` go; empty when the type has none.
    // An Unknown type fails the task.
    QString getDirForModType(ModType type, const QString &raw);
    // group:artifact:version for a pack library.
    static QString detectLibrary(const VersionLibrary &library);
    // The folder below the game folder for `type`, empty when there is none; nothing for an
    // Unknown type. Does not touch the task.
    static std::optional<QString> modTypeFolder(ModType type, const QString &minecraftVersion);

    // Unpacks and copies the prepared mods into the game folder; false at the first failure.
    // Runs on a worker thread with its own copies of the tables.
    bool extractMods(const QMap<QString, VersionMod> &toExtract, const QMap<QString, VersionMod> &toDecomp,
                     const QMap<QString, QString> &toCopy) const;

protected:
    void executeTask() override;

private slots:
    void onDownloadSucceeded(QByteArray *body);
    void onDownloadFailed(QString reason);
    void onDownloadAborted();
    void onModsDownloaded();
    void onModsExtracted();

private:
    QString gameFolder() const;
    QNetworkAccessManager *network() const;
    void deleteExistingFiles();
    void installConfigs();
    void extractConfigs();
    void downloadMods();
    enum class Route { Placed, Skipped, Failed };
    // Puts one mod (downloaded to `path`, or supplied by hand there) in the queue of its type.
    Route routeMod(const VersionMod &mod, const QString &path);
    // Has the player supply the files only a browser may fetch; false when it failed the task.
    bool placeBlockedMods(const QList<VersionMod> &blocked);
    // Failure, abort and progress of a download batch reach the task.
    void followBatch(NetJob *job, bool showCount);
    // The address of a pack file or library; empty (with the task failed) when unusable.
    QString fileAddress(DownloadType download, const QString &downloadText, const QString &url, const QString &what);

    QString getVersionForLoader(const QString &uid);
    bool createLibrariesComponent(const QString &instanceRoot, PackProfile *profile);
    bool createPackComponent(const QString &instanceRoot, PackProfile *profile);
    void install();

    UserInteractionSupport *m_support;
    QPointer<QNetworkAccessManager> m_network;
    bool m_jobAbortable = false;
    NetJob::Ptr m_job;
    InstallMode m_installMode;
    QString m_packName;
    QString m_safePackName;
    QString m_versionName;
    PackVersion m_version;
    QMap<QString, VersionMod> m_extractQueue;
    QMap<QString, VersionMod> m_decompQueue;
    QMap<QString, QString> m_copyQueue;
    QString m_configsArchive;
    QStringList m_jarModPaths;
    std::shared_ptr<Meta::Version> m_minecraftVersion;
    QMap<QString, std::shared_ptr<Meta::Version>> m_componentsToInstall;
    QFutureWatcher<std::optional<QStringList>> m_configsWatcher;
    QFutureWatcher<bool> m_modsWatcher;
};

}  // namespace ATLauncher
