/*
 * Holds the steps that Technic installs are built from: the test of an address before it is used,
 * the unpacking of archives in list order, the repair of file permissions and the hand-over to the
 * pack processor. The install tasks call the last two in that order once extraction has succeeded.
 */
#include "TechnicInstall.h"

#include <QDirIterator>
#include <QFileInfo>
#include <QLoggingCategory>
#include <QUrl>

#include "core/FileSystem.h"
#include "core/QObjectPtr.h"
#include "core/archive/KVLZip.h"
#include "core/Task.h"
#include "modplatform/technic/TechnicPackProcessor.h"
#include "net/SecureAddress.h"

Q_LOGGING_CATEGORY(technicInstallC, "launcher.modplatform.technic")

namespace TechnicInstall {

bool extractLayers(const QStringList &archives, const QString &folder)
{
    if (!FS::ensureFolderPathExists(folder))
        return false;
    // Stops at the first archive that fails; what earlier ones wrote stays in the folder.
    for (const QString &archive : archives) {
        if (!KVLZip::extractDirDirect(archive, folder))
            return false;
    }
    return true;
}

void fixPermissions(const QString &root, Task &task)
{
    qCDebug(technicInstallC) << "Fixing permissions for extracted pack files...";
    QDirIterator it(root, QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        const QFileInfo info(path);
        // Setting permissions on a link would change its target, which may lie outside `root`.
        if (info.isSymLink())
            continue;
        // The owner bits are what the mode holds; the "User" flags read what the current user
        // may do, which for root is everything and would hide a missing bit.
        const QFileDevice::Permissions current = info.permissions();
        QFileDevice::Permissions needed = QFileDevice::ReadOwner | QFileDevice::WriteOwner;
        if (info.isDir())
            needed |= QFileDevice::ExeOwner;
        // A file with mode 0444 lacks only the owner's write bit and ends as 0644; one that
        // already has 0644 is left alone.
        if ((current & needed) == needed)
            continue;
        QFileDevice::Permissions wanted = current | needed | QFileDevice::ReadUser | QFileDevice::WriteUser;
        if (info.isDir())
            wanted |= QFileDevice::ExeUser;
        if (QFile::setPermissions(path, wanted))
            qCDebug(technicInstallC) << "Fixed" << path;
        else
            task.logWarning(Task::tr("Could not fix permissions for %1").arg(path));
    }
}

// The local pointer is the only one kept here, so the callbacks are expected while run() executes.
void runProcessor(const TechnicImportRequest &request, const QString &minecraftVersion, bool isSolder,
                  const std::function<void()> &succeeded, const std::function<void(const QString &)> &failed)
{
    auto processor = makeShared<Technic::TechnicPackProcessor>();
    QObject::connect(processor.get(), &Technic::TechnicPackProcessor::succeeded, processor.get(), succeeded);
    QObject::connect(processor.get(), &Technic::TechnicPackProcessor::failed, processor.get(), failed);
    processor->run(request.globalSettings, request.instanceName, request.iconKey, request.stagingFolder, minecraftVersion, isSolder);
}

// The host test refuses addresses such as local file paths, which are valid without a host.
bool isAllowedSource(const QUrl &url)
{
    return url.isValid() && !url.host().isEmpty() && SecureAddress::isHttpsOrLoopback(url);
}

}  // namespace TechnicInstall
