#pragma once

#include <QList>
#include <QPointer>
#include <QString>

#include <memory>

#include "instances/InstanceTask.h"
#include "modplatform/ftb/FTBCurseForgeStep.h"
#include "modplatform/ftb/FTBPackManifest.h"
#include "net/NetJob.h"

class QNetworkAccessManager;
class QObject;

namespace FTB {

// Makes a new instance from one version of a current FTB pack, inside the staging folder the
// instance registry gives it: the version manifest from the FTB API, the instance with its
// components (the game and the loaders the manifest targets) and managed-pack keys, then the
// pack's files, each checked against its SHA-1. Every file lands inside the game folder.
class PackInstallTask final : public InstanceTask {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(PackInstallTask)
public:
    enum Mode {
        // The browsing pages: may ask the user (retry prompt, CurseForge's withheld files).
        Interactive = 0,
        // The branded window's base pack: no dialog of any kind, and every file entry checked.
        Unattended = 1,
    };
    Q_ENUM(Mode)

    // `parent` (may be null) is where dialogs of the interactive mode open. `network` null: the
    // application's network manager. Nothing starts before start().
    PackInstallTask(Modpack pack, QString version, QObject *parent, Mode mode, QNetworkAccessManager *network = nullptr);
    ~PackInstallTask() override;

    // Installed once by the part of the program that talks to CurseForge; without one, an
    // interactive install of a pack with CurseForge-hosted files fails with a clear reason.
    static void setCurseForgeStepFactory(CurseForgeStepFactory factory);

    bool abort() override;

protected:
    void executeTask() override;

private slots:
    void onManifestDownloadSucceeded(QByteArray *body);
    void onResolveModsSucceeded();
    void onCreateInstanceSucceeded();
    void onModDownloadSucceeded();
    void onManifestDownloadFailed(QString reason);
    void onResolveModsFailed(QString reason);
    void onCreateInstanceFailed(QString reason);
    void onModDownloadFailed(QString reason);

private:
    void resolveMods();
    void createInstance();
    void downloadPack();
    void copyBlockedMods();
    // Failure, abort and progress of a running stage reach the task.
    void follow(Task *stage, void (PackInstallTask::*onFailed)(QString));
    QString gameFolder() const;
    // Why the file cannot be downloaded as listed; empty when it can.
    QString entryProblem(const File &file, QStringList &acceptedTargets) const;

    NetJob::Ptr m_netJob;
    Task::Ptr m_modIdResolverTask;
    std::unique_ptr<CurseForgeStep> m_curseForge;
    Modpack m_pack;
    QString m_versionName;
    Version m_version;
    QPointer<QObject> m_parent;
    Mode m_mode;
    QPointer<QNetworkAccessManager> m_network;
};

}  // namespace FTB
