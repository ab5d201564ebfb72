#pragma once

#include "core/Task.h"

namespace Java {

// Makes sure a runtime folder has bin/java: a macOS-style bundle (bin/java under
// Contents/Home) gets that Home folder's contents linked into the runtime folder.
class SymlinkTask final : public Task {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(SymlinkTask)

public:
    explicit SymlinkTask(QString final_path);
    ~SymlinkTask() override = default;

protected:
    void executeTask() override;

private:
    QString m_path;
};

}  // namespace Java
