#pragma once

#include <QHash>
#include <QList>
#include <QString>
#include <QUrl>

#include "core/ConcurrentTask.h"
#include "core/QObjectPtr.h"
#include "core/Version.h"
#include "modindex/ModIndex.h"
#include "modplatform/CheckUpdateTask.h"
#include "ui/download/ReviewMessageBox.h"

class BaseInstance;
class FlameCheckUpdate;
class ModrinthCheckUpdate;
class QTreeWidgetItem;
class Resource;
class ResourceDownloadTask;
class ResourceFolderModel;

// Checks the resources of one content folder for newer versions on both platforms, makes the
// platform metadata of the ones that lack it first, reports what could not be looked up or
// checked, and lists the updates (with the dependencies they need) for the player to tick.
// The caller runs checkCandidates, reads the two flags, runs the dialog when neither is set and
// then runs the tasks of getTasks itself.
class ResourceUpdateDialog final : public ReviewMessageBox {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(ResourceUpdateDialog)

public:
    // `searchFor` stays the caller's and must live while the dialog works.
    ResourceUpdateDialog(QWidget *parent, BaseInstance *instance, ResourceFolderModel *resourceModel,
                         QList<Resource *> &searchFor, bool includeDeps, QList<ModPlatform::ModLoaderType> loadersList = {});
    ~ResourceUpdateDialog() override;

    // Waits in the nested loops of its progress dialogs and questions; returns when the list is
    // filled or the process stopped.
    void checkCandidates();

    void appendResource(const CheckUpdateTask::Update &info, QStringList requiredBy = {});

    // The download tasks of the ticked rows, in display order; read after an accepted run.
    QList<shared_qobject_ptr<ResourceDownloadTask>> getTasks();

    bool hasNoUpdates() const { return m_noUpdates; }
    bool wasAborted() const { return m_aborted; }

private slots:
    void onMetadataEnsured(Resource *resource);
    void onMetadataFailed(Resource *resource, bool tryOthers = false,
                          ModPlatform::ResourceProvider firstChoice = ModPlatform::ResourceProvider::MODRINTH);

private:
    bool ensureMetadata();
    // Connects a metadata task's signals; `tryOthers` gives each failed resource a second try
    // on the other platform.
    void connectMetadataTask(Task *task, ModPlatform::ResourceProvider provider, bool tryOthers);
    void showError(const QString &reason);
    void showWarnings(const QStringList &warnings);
    void stop();

    QWidget *m_parent;
    shared_qobject_ptr<ModrinthCheckUpdate> m_modrinthCheckTask;
    shared_qobject_ptr<FlameCheckUpdate> m_flameCheckTask;
    ResourceFolderModel *m_resourceModel = nullptr;
    QList<Resource *> &m_candidates;
    QList<Resource *> m_modrinthToUpdate;
    QList<Resource *> m_flameToUpdate;
    ConcurrentTask::Ptr m_secondTryMetadata;
    QList<std::pair<Resource *, QString>> m_failedMetadata;
    struct FailedCheck {
        Resource *resource;
        QString reason;
        QUrl recoveryLink;
    };
    QList<FailedCheck> m_failedCheckUpdate;
    // By row: two rows of one name keep their own tasks.
    QHash<QTreeWidgetItem *, shared_qobject_ptr<ResourceDownloadTask>> m_tasks;
    // The choice of a second platform per resource (by its internal id). A member, since the
    // metadata tasks report after the step that filled it.
    QHash<QString, bool> m_tryOthers;
    BaseInstance *m_instance;
    // The checks hold on to it: it lives with them rather than with one call.
    QList<Version> m_gameVersions;
    bool m_noUpdates = false;
    bool m_aborted = false;
    bool m_includeDeps = false;
    QList<ModPlatform::ModLoaderType> m_loadersList;
};
