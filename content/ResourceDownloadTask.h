#pragma once

#include <QPointer>

#include "LocalResourceUpdateTask.h"
#include "core/SequentialTask.h"
#include "modindex/ModIndex.h"
#include "net/NetJob.h"

class QNetworkAccessManager;
class ResourceFolderModel;

// Downloads one platform version into a folder model's folder: the file, checked against the
// version's hash before it replaces anything, then its metadata (for indexed folders); an older
// file of the same project goes only after both are in place.
class ResourceDownloadTask final : public SequentialTask {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(ResourceDownloadTask)
public:
    // `network` null: the application's network manager.
    ResourceDownloadTask(ModPlatform::IndexedPack::Ptr pack, ModPlatform::IndexedVersion version,
                         ResourceFolderModel *packs, bool isIndexed = true, QString customReason = {},
                         QNetworkAccessManager *network = nullptr);

    QString getFilename() const { return m_packVersion.fileName; }
    // The project's name, which identifies a pick across the pages of a download dialog.
    QString getName() const { return m_pack->name; }
    const ModPlatform::IndexedPack::Ptr &getPack() const { return m_pack; }
    const ModPlatform::IndexedVersion &getVersion() const { return m_packVersion; }

public slots:
    void hasOldResource(QString name, QString fileName);

protected slots:
    void executeTask() override;

private slots:
    void downloadSucceeded();
    void removeOldResource();
    void downloadFailed(QString reason);
    void downloadProgressChanged(qint64 current, qint64 total);

private:
    ModPlatform::IndexedPack::Ptr m_pack;
    ModPlatform::IndexedVersion m_packVersion;
    QPointer<ResourceFolderModel> m_packModel;
    NetJob::Ptr m_filesNetJob;
    shared_qobject_ptr<LocalResourceUpdateTask> m_updateTask;
    QPair<QString, QString> m_oldResource;
    bool m_refused = false;
};
