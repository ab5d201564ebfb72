#pragma once

#include "versions/BaseVersion.h"

#include "instances/InstanceCreationTask.h"

#include <QString>

// Creates a game instance of one game version, with a mod loader on top when one was chosen.
// The instance holds only its settings and the component list; the base task resolves the
// components and fetches the game files afterwards.
class VanillaCreationTask final : public InstanceCreationTask {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(VanillaCreationTask)
public:
    // `version` must not be null.
    explicit VanillaCreationTask(BaseVersion::Ptr version);
    // `loaderVersion` must not be null.
    VanillaCreationTask(BaseVersion::Ptr version, QString loaderUid, BaseVersion::Ptr loaderVersion);
    ~VanillaCreationTask() override = default;

protected:
    std::unique_ptr<BaseInstance> createInstance() override;

private:
    BaseVersion::Ptr m_version;
    bool m_usingLoader = false;
    QString m_loaderUid;
    BaseVersion::Ptr m_loaderVersion;
};
