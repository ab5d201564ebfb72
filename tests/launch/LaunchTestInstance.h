#pragma once

#include <QFileInfo>
#include <QProcessEnvironment>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <memory>

#include "core/INISettingsObject.h"
#include "instances/TestInstanceFixtures.h"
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

// The Debian JDK that the build installs; empty when there is none.
inline QString systemJava()
{
    const QString javaHome = QStringLiteral("/usr/lib/jvm/default-java/bin/java");
    return QFileInfo(javaHome).isExecutable() ? javaHome : QStandardPaths::findExecutable(QStringLiteral("java"));
}
