#pragma once

#include <QDir>
#include <QFile>
#include <QSet>
#include <QString>
#include <QVariant>

#include <memory>

#include "core/FileSystem.h"
#include "core/GlobalSettingKeys.h"
#include "core/INIFile.h"
#include "core/INISettingsObject.h"
#include "instances/BaseInstance.h"

// Shared by the instance tests, and by every test that needs instances without widgets: the
// global settings the instance keys fall back on, a small game-like instance kind and
// instance folders.
namespace TestInstances {

inline std::shared_ptr<SettingsObject> makeGlobalSettings(const QString &path)
{
    auto settings = std::make_shared<INISettingsObject>(path);
    namespace Key = GlobalSettingKeys;
    settings->registerSettings(Key::ShowGameTime, Key::RecordGameTime, Key::PreLaunchCommand, Key::WrapperCommand,
                               Key::PostExitCommand, Key::ShowConsole, Key::AutoCloseConsole, Key::ShowConsoleOnError,
                               Key::LogPrePostOutput, Key::ConsoleMaxLines, Key::ConsoleOverflowStop, Key::InstRenamingMode,
                               Key::SkipModpackUpdatePrompt);
    settings->registerSetting(Key::AutomaticJavaSwitch, false);
    return settings;
}

// Behaves like the game instance where the registry cares: its game folder rule and its
// own "JvmArgs" key.
class GameLikeInstance : public BaseInstance {
public:
    using BaseInstance::BaseInstance;

    void saveNow() override { ++saves; }
    QString gameRoot() const override
    {
        const QString dot = FS::PathCombine(instanceRoot(), QStringLiteral(".minecraft"));
        const QString plain = FS::PathCombine(instanceRoot(), QStringLiteral("minecraft"));
        return QDir(dot).exists() && !QDir(plain).exists() ? dot : plain;
    }
    QString modsRoot() const override { return FS::PathCombine(gameRoot(), QStringLiteral("mods")); }
    QSet<QString> traits() const override { return {}; }
    void loadSpecificSettings() override
    {
        if (m_specific_settings_loaded)
            return;
        m_settings->registerSetting(GlobalSettingKeys::JvmArgs);
        m_specific_settings_loaded = true;
    }
    QList<shared_qobject_ptr<Task>> createUpdateTask() override { return {}; }
    LaunchTask *createLaunchTask(std::shared_ptr<AuthSession>, std::shared_ptr<MinecraftTarget>) override { return nullptr; }
    QProcessEnvironment createEnvironment() override { return {}; }
    QProcessEnvironment createLaunchEnvironment() override { return {}; }
    QStringList getLogFileSearchPaths() override { return {}; }
    QString getStatusbarDescription() override { return QStringLiteral("Game-like"); }
    QString instanceConfigFolder() const override { return instanceRoot(); }
    QMap<QString, QString> getVariables() override { return {}; }
    QString typeName() const override { return QStringLiteral("GameLike"); }
    bool canEdit() const override { return true; }
    bool canExport() const override { return true; }
    void populateLaunchMenu(QMenu *) override {}
    QStringList verboseDescription(std::shared_ptr<AuthSession>, std::shared_ptr<MinecraftTarget>) override { return {}; }

    int saves = 0;
};

inline std::unique_ptr<BaseInstance> makeGameLike(std::shared_ptr<SettingsObject> global,
                                                  std::unique_ptr<SettingsObject> settings, const QString &root)
{
    return std::make_unique<GameLikeInstance>(std::move(global), std::move(settings), root);
}

// An instance folder with an instance.cfg holding `cfg`.
inline bool writeInstance(const QString &instancesDir, const QString &id, const QByteArray &cfg = "name=Test\n")
{
    QDir().mkpath(FS::PathCombine(instancesDir, id));
    QFile file(FS::PathCombine(instancesDir, id, QStringLiteral("instance.cfg")));
    return file.open(QIODevice::WriteOnly) && file.write(cfg) == cfg.size();
}

// The value stored under `key` in an INI file, invalid when the file does not hold it.
inline QVariant storedValue(const QString &file, const QString &key)
{
    INIFile ini;
    ini.loadFile(file);
    return ini.contains(key) ? ini.value(key) : QVariant();
}

}  // namespace TestInstances
