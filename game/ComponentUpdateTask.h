#pragma once

#include "versions/NetMode.h"

#include "core/QObjectPtr.h"
#include "core/Task.h"

#include <QList>
#include <QString>

#include <memory>

class Component;
class PackProfile;

// Brings a component list into a usable state: loads every component's version file, carries
// out the pending update actions, then resolves the requirements, adding or re-versioning
// dependency-only components and loading again until nothing is missing.
class ComponentUpdateTask final : public Task {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(ComponentUpdateTask)
public:
    enum class Mode { CheckOnly = 0, Resolve = 1 };

    // More load cycles than this mean an addition or version change never takes effect.
    static constexpr int MaxLoadCycles = 32;

    ComponentUpdateTask(Mode mode, Net::Mode netmode, PackProfile *list);
    ~ComponentUpdateTask() override;

    bool canAbort() const override;
    Net::Mode netMode() const { return m_netmode; }

public slots:
    bool abort() override;

protected:
    void executeTask() override;

private:
    struct PendingMetaLoad {
        int kind = 2;
        size_t listPosition = 0;
        bool finished = false;
        bool succeeded = false;
        Task::Ptr loadTask;
    };

    void loadComponents();
    // The load's entry, or null for a report that must be ignored (logged).
    PendingMetaLoad *takeReport(size_t index);
    void remoteLoadSucceeded(size_t index);
    void remoteLoadFailed(size_t index, const QString &message);
    void checkIfAllFinished();
    void performUpdateActions();
    QList<shared_qobject_ptr<Component>> collectTreeLinked(const QString &uid);
    void resolveDependencies(bool checkOnly);
    void finalizeComponents();
    QString logPrefix() const;

    PackProfile *m_list;
    QList<PendingMetaLoad> m_pendingLoads;
    bool m_allLoadsSucceeded = true;
    size_t m_loadsInProgress = 0;
    Mode m_mode;
    Net::Mode m_netmode;
    int m_loadCycles = 0;
};
