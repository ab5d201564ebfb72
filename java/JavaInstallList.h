#pragma once

#include "core/QObjectPtr.h"
#include "versions/BaseVersionList.h"

class JavaListLoadTask;

// The Java runtimes found on this machine, probed and sorted, for the version selectors.
class JavaInstallList final : public BaseVersionList {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(JavaInstallList)

    enum class Status { NotDone, InProgress, Done };

public:
    explicit JavaInstallList(QObject *parent = nullptr, bool onlyManagedVersions = false);

    // Starts a detection unless one runs; a loaded list is detected again.
    void load();
    Task::Ptr getLoadTask(bool forceReload = false) override;
    // The running detection; null when none runs.
    Task::Ptr getCurrentTask();
    bool isLoaded() override;
    BaseVersion::Ptr at(int i) const override;
    int count() const override;
    void sortVersions() override;

    QVariant data(const QModelIndex &index, int role) const override;
    RoleList providesRoles() const override;

public slots:
    void updateListData(QList<BaseVersion::Ptr> versions) override;

private:
    Status m_status = Status::NotDone;
    shared_qobject_ptr<JavaListLoadTask> m_loadTask;
    QList<BaseVersion::Ptr> m_vlist;
    bool m_onlyManagedVersions = false;
};

// Orders two detected runtimes: architecture, then version, then path. A strict weak
// ordering, so sorting never relies on undefined behaviour even for entries whose texts
// differ only in letter case.
bool sortJavas(BaseVersion::Ptr left, BaseVersion::Ptr right);
