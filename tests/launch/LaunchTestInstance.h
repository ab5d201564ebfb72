#pragma once

#include <QFileInfo>
#include <QPointer>
#include <QSignalSpy>
#include <QProcessEnvironment>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <functional>
#include <memory>

#include "core/INISettingsObject.h"
#include "support/SystemJava.h"
#include "instances/TestInstanceFixtures.h"
#include "launch/LaunchTask.h"
#include "launch/LogModel.h"

// A game-like instance for the launch tests, with the environments the custom commands see.
class LaunchTestInstance final : public TestInstances::GameLikeInstance {
public:
    using GameLikeInstance::GameLikeInstance;

    QProcessEnvironment createEnvironment() override { return environment; }
    QProcessEnvironment createLaunchEnvironment() override { return launchEnvironment; }

    QProcessEnvironment environment;
    QProcessEnvironment launchEnvironment;
};

// One instance in a temporary folder, with the global settings it falls back on.
struct LaunchTestSetup {
    QTemporaryDir dir;
    std::shared_ptr<SettingsObject> global;
    std::unique_ptr<LaunchTestInstance> instance;

    LaunchTestSetup()
    {
        global = TestInstances::makeGlobalSettings(dir.filePath(QStringLiteral("global.cfg")));
        const QString root = dir.filePath(QStringLiteral("inst"));
        QDir().mkpath(root);
        instance = std::make_unique<LaunchTestInstance>(
            global, std::make_unique<INISettingsObject>(FS::PathCombine(root, QStringLiteral("instance.cfg"))), root);
    }
};

// The texts and the levels of a log model's rows, oldest first.
inline QStringList logRows(const LogModel &model)
{
    QStringList out;
    for (int row = 0; row < model.rowCount(); ++row)
        out << model.data(model.index(row), Qt::DisplayRole).toString();
    return out;
}

inline QList<int> logLevels(const LogModel &model)
{
    QList<int> out;
    for (int row = 0; row < model.rowCount(); ++row)
        out << model.data(model.index(row), Qt::UserRole).toInt();
    return out;
}

// How a launch ended, with its log.
struct LaunchOutcome {
    bool finished = false;
    Task::State state = Task::State::Inactive;
    QString reason;
    QStringList rows;
    QList<int> levels;

    // The level of the first row that ends with `suffix`; -1 when there is none.
    int levelOf(const QString &suffix) const
    {
        for (qsizetype i = 0; i < rows.size(); ++i)
            if (rows.at(i).endsWith(suffix))
                return levels.at(i);
        return -1;
    }
};

// Drives the launch as the launch controller does: a step that shows its progress goes on at
// once, and `onReady` (release or abort) runs when the game is ready. Waits for the end.
inline LaunchOutcome driveLaunch(LaunchTask *launch, const std::function<void(LaunchTask *)> &onReady = {})
{
    QPointer<LaunchTask> task = launch;
    QObject::connect(task, &LaunchTask::requestProgress, task, [task] { task->proceed(); });
    if (onReady)
        QObject::connect(task, &LaunchTask::readyForLaunch, task, [task, onReady] { onReady(task); });
    QSignalSpy finished(launch, &Task::finished);
    launch->start();
    LaunchOutcome outcome;
    outcome.finished = !finished.isEmpty() || finished.wait(120000);
    outcome.state = launch->getState();
    outcome.reason = launch->failReason();
    outcome.rows = logRows(*launch->getLogModel());
    outcome.levels = logLevels(*launch->getLogModel());
    if (!outcome.finished || outcome.state != Task::State::Succeeded)
        qInfo().noquote() << outcome.reason << "\n" << outcome.rows.join(QLatin1Char('\n'));
    return outcome;
}

