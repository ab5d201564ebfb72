#include "PackExport.h"

#include <QCoreApplication>
#include <QDebug>
#include <QHash>

#include <memory>

#include "core/Task.h"
#include "game/MinecraftInstance.h"
#include "game/PackProfile.h"

namespace PackExport {

bool collectFiles(const QDir &gameRoot, const KVLZip::FilterFileFunction &filter, QList<QFileInfo> *files)
{
    const QString root = gameRoot.absolutePath();
    // The walk starts below the root, so only where a file really is can lead out: its path with
    // every link resolved, which is empty for a link to nothing. A file that is no link lies
    // where its folder really is, so each folder is resolved once and only links one by one.
    const QString realRoot = QFileInfo(root).canonicalFilePath() + QLatin1Char('/');
    QHash<QString, bool> folderInside;
    const auto liesInside = [&folderInside, &realRoot](const QFileInfo &file) {
        if (file.isSymLink())
            return file.canonicalFilePath().startsWith(realRoot);
        const QString folder = file.absolutePath();
        auto known = folderInside.constFind(folder);
        if (known == folderInside.cend())
            known = folderInside.insert(folder, (QFileInfo(folder).canonicalFilePath() + QLatin1Char('/')).startsWith(realRoot));
        return *known;
    };
    const auto leftOut = [&filter, &liesInside](const QFileInfo &file) {
        if (filter && filter(file))
            return true;
        if (!liesInside(file)) {
            qWarning() << "Leaving out" << file.absoluteFilePath() << "which leads out of the game folder";
            return true;
        }
        return false;
    };
    return KVLZip::collectFileListRecursively(root, QString(), files, leftOut);
}

QString missingGameVersion(MinecraftInstance &instance)
{
    PackProfile *components = instance.getPackProfile();
    // A list already read may hold changes that are not saved yet: those are what the player sees.
    if (!components->isLoaded()) {
        const PackProfile::LoadResult loaded = components->load();
        if (!loaded.success)
            return QCoreApplication::translate("PackExport", "The pack cannot be exported because the component list of the "
                                                             "instance could not be read: %1")
                .arg(loaded.error);
    }
    const ComponentPtr game = components->getComponent(QStringLiteral("net.minecraft"));
    if (!game || game->m_version.isEmpty())
        return QCoreApplication::translate("PackExport", "The pack cannot be exported because the instance names no Minecraft "
                                                         "version, and a pack without one cannot be installed.");
    return {};
}

void reportAsStep(Task *owner, Task *sub, StepEnds ends)
{
    auto step = std::make_shared<TaskStepProgress>();
    QObject::connect(sub, &Task::status, owner, [owner, step](const QString &status) {
        step->status = status;
        emit owner->stepProgress(*step);
    });
    QObject::connect(sub, &Task::progress, owner, [owner, step](qint64 current, qint64 total) {
        step->update(current, total);
        emit owner->stepProgress(*step);
    });
    QObject::connect(sub, &Task::stepProgress, owner, &Task::stepProgress);
    QObject::connect(sub, &Task::finished, owner, [owner, step, sub] {
        // A failure was reported by the failed handler already.
        if (sub->wasSuccessful()) {
            step->state = TaskStepState::Succeeded;
            emit owner->stepProgress(*step);
        }
    });
    // The owner may have ended already, when one of the sub-task's own parts failed it.
    QObject::connect(sub, &Task::succeeded, owner, [owner, ends] {
        if (owner->isRunning())
            ends.succeeded();
    });
    QObject::connect(sub, &Task::failed, owner, [owner, step, ends](const QString &reason) {
        step->state = TaskStepState::Failed;
        emit owner->stepProgress(*step);
        if (owner->isRunning())
            ends.failed(reason);
    });
    QObject::connect(sub, &Task::aborted, owner, [owner, ends] {
        if (owner->isRunning())
            ends.aborted();
    });
}

}  // namespace PackExport
