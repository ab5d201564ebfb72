#pragma once

#include <QByteArray>
#include <QStringList>

#include <memory>

#include "core/QObjectPtr.h"
#include "core/Task.h"
#include "core/TaskStepProgress.h"
#include "modindex/ModIndex.h"
#include "modplatform/flame/FlamePackIndex.h"

namespace Flame {

// The kind of content of a CurseForge project class: 6 mods, 17 worlds, anything else unknown.
ModPlatform::ResourceType getResourceType(int classId);

// Turns the file entries of a manifest, which carry only project and file ids, into file and
// project records with the folder each file goes to. Works on its own copy of the manifest, so
// one of bare file entries (as the FTB install builds) is enough. Files that CurseForge does
// not hand out are looked up on Modrinth by SHA-1; the setting "FallbackMRBlockedMods" decides
// whether Modrinth's address is taken. What is still without an address afterwards is left to
// the caller. One request for all files, at most one to Modrinth, one for all projects.
class FileResolvingTask final : public Task {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(FileResolvingTask)

public:
    explicit FileResolvingTask(const Flame::Manifest &toProcess);

    bool canAbort() const override { return true; }
    bool abort() override;

    // Complete once the task succeeded; after a failure or an abort, what the steps got to.
    const Flame::Manifest &resolvedManifest() const { return m_manifest; }

protected:
    void executeTask() override;

private:
    void netJobFinished(const std::shared_ptr<QByteArray> &reply);
    void lookupOnModrinth(const QStringList &hashes);
    void modrinthFinished(const std::shared_ptr<QByteArray> &reply);
    void getFlameProjects();
    void projectsFinished(const std::shared_ptr<QByteArray> &reply, const TaskStepProgress::Ptr &step);

    // Makes `request` the running one and mirrors its progress and status into a fresh step
    // record, which the caller marks at the request's end.
    TaskStepProgress::Ptr watch(const Task::Ptr &request);
    void endStep(const TaskStepProgress::Ptr &step, TaskStepState state);

    Flame::Manifest m_manifest;
    Task::Ptr m_request;
};

}  // namespace Flame
