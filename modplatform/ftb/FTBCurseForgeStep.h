#pragma once

#include <QString>

#include <functional>
#include <memory>

#include "core/Task.h"
#include "modplatform/ftb/FTBPackManifest.h"

class QObject;

namespace FTB {

// The CurseForge side of an interactive install: files of a version that carry CurseForge ids
// instead of a download address. The install task makes one step per run (through the factory
// installed with PackInstallTask::setCurseForgeStepFactory), runs its resolver after reading
// the manifest, takes the addresses it found, and after its own downloads lets it copy in the
// files that the user had to fetch by hand.
class CurseForgeStep {
public:
    virtual ~CurseForgeStep() = default;

    // The task that resolves the version's files. It may ask the user (over `parent`, which
    // may be null) for the files CurseForge withholds; a refusal ends it as aborted. Files
    // without an address and without a CurseForge file id of at least 1 never reach it.
    virtual Task::Ptr makeResolver(const Version &version, QObject *parent) = 0;
    // After the resolver succeeded: the address found for the manifest's file at `index`;
    // empty when there is none (a withheld file, or one that had an address already).
    virtual QString resolvedUrl(int index) const = 0;
    // Whether files supplied by the user wait to be copied after the downloads.
    virtual bool hasBlockedFiles() const = 0;
    // Copies the supplied files below `gameFolder`, refusing any target outside it. Runs
    // synchronously and reports its status and progress through `task`; a failed copy is
    // logged and does not fail the install.
    virtual void copyBlockedFiles(const QString &gameFolder, Task &task) = 0;
};

using CurseForgeStepFactory = std::function<std::unique_ptr<CurseForgeStep>()>;

}  // namespace FTB
