#pragma once

#include "core/Task.h"
#include "net/NetJob.h"

#include <QStringList>

class UpdateTarget;

// Puts the extra libraries that Forge on game versions 1.3.2 to 1.5.2 needs into the
// instance's lib folder: downloaded once into a shared folder, copied from there.
class LegacyFMLLibrariesTask final : public Task {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(LegacyFMLLibrariesTask)
public:
    // `instance` must outlive the task.
    explicit LegacyFMLLibrariesTask(UpdateTarget *instance);

    bool canAbort() const override { return true; }
    // Used verbatim as the prefix of every file name.
    static QString baseUrl();

public slots:
    bool abort() override;

protected:
    void executeTask() override;

private slots:
    void fmllibsFinished();
    void fmllibsFailed(QString reason);

private:
    UpdateTarget *m_inst;
    NetJob::Ptr downloadJob;
    QStringList missingLibraries;
};
