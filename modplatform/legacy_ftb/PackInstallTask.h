#pragma once

#include <QFutureWatcher>
#include <QPointer>
#include <QStringList>

#include <optional>

#include "instances/InstanceTask.h"
#include "modplatform/legacy_ftb/PackHelpers.h"
#include "net/NetJob.h"

class QNetworkAccessManager;

namespace LegacyFTB {

// Makes a new instance from one version of a legacy FTB pack: the version's zip through the
// meta cache ("FTBPacks"), extracted on the thread pool, then the game folder moved into place,
// the game version set and the Forge version taken from pack.json or the jar mods installed.
class PackInstallTask final : public InstanceTask {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(PackInstallTask)
public:
    PackInstallTask(QNetworkAccessManager *network, const Modpack &pack, QString version);
    ~PackInstallTask() override;

    bool canAbort() const override { return true; }
    // Taken while the zip downloads; refused once the extraction has begun, since the worker
    // writes into the staging folder that an abort would remove.
    bool abort() override;

protected:
    void executeTask() override;

private slots:
    void onUnzipFinished();
    void onUnzipCanceled();

private:
    void downloadPack();
    void unzip();
    void install();

    QPointer<QNetworkAccessManager> m_network;
    QFuture<std::optional<QStringList>> m_extractFuture;
    QFutureWatcher<std::optional<QStringList>> m_extractFutureWatcher;
    NetJob::Ptr netJobContainer;
    QString archivePath;
    Modpack m_pack;
    QString m_version;
    bool m_unpacking = false;
};

}  // namespace LegacyFTB
