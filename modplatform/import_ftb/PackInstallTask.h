#pragma once

#include <QFutureWatcher>

#include "instances/InstanceTask.h"
#include "modplatform/import_ftb/PackHelpers.h"

namespace FTBImportAPP {

// Copies an FTB app instance folder into a new instance's game folder on the thread pool, then
// writes the instance's settings and components from the record.
class PackInstallTask final : public InstanceTask {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(PackInstallTask)
public:
    explicit PackInstallTask(const Modpack &pack);
    ~PackInstallTask() override;

protected:
    void executeTask() override;

private slots:
    void copySettings();

private:
    QFuture<bool> m_copyFuture;
    QFutureWatcher<bool> m_copyFutureWatcher;
    const Modpack m_pack;
};

}  // namespace FTBImportAPP
