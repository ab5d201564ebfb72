#pragma once

#include "LaunchStep.h"
#include "core/QObjectPtr.h"
#include "versions/meta/Version.h"

class MinecraftInstance;

// Picks a Java runtime the game's components allow and stores it as the instance's Java: one
// found on this computer, or a managed runtime, downloaded from the meta-data server when
// missing.
class AutoInstallJava final : public LaunchStep {
    Q_OBJECT

public:
    explicit AutoInstallJava(LaunchTask *parent);

    bool canAbort() const override;

public slots:
    bool abort() override;

protected:
    void executeTask() override;

private:
    // Whether the Java path the launch goes on with names a program.
    bool defaultJavaExists() const;
    void setJavaPath(const QString &path);
    void setJavaPathFromPartial();
    void tryNextMajorJava();
    void downloadJava(Meta::Version::Ptr version, const QString &javaName);
    void watch(const Task::Ptr &task);

    MinecraftInstance *m_instance;
    Task::Ptr m_current_task;
    qsizetype m_majorJavaVersionIndex = 0;
    const QString m_supported_arch;
};
