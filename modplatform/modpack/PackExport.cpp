#include "PackExport.h"

#include <QDebug>

#include <memory>

#include "core/Task.h"
#include "modplatform/modpack/PackPaths.h"

namespace PackExport {

bool collectFiles(const QDir &gameRoot, const KVLZip::FilterFileFunction &filter, QList<QFileInfo> *files)
{
    const QString root = gameRoot.absolutePath();
    const auto leftOut = [&filter, root](const QFileInfo &file) {
        if (filter && filter(file))
            return true;
        if (!PackPaths::liesInside(root, file.absoluteFilePath())) {
            qWarning() << "Leaving out" << file.absoluteFilePath() << "which leads out of the game folder";
            return true;
        }
        return false;
    };
    return KVLZip::collectFileListRecursively(root, QString(), files, leftOut);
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
    QObject::connect(sub, &Task::succeeded, owner, [ends] { ends.succeeded(); });
    QObject::connect(sub, &Task::failed, owner, [owner, step, ends](const QString &reason) {
        step->state = TaskStepState::Failed;
        emit owner->stepProgress(*step);
        ends.failed(reason);
    });
    QObject::connect(sub, &Task::aborted, owner, [ends] { ends.aborted(); });
}

}  // namespace PackExport
