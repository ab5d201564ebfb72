#pragma once

#include "ComponentListOwner.h"
#include "versions/RuntimeContext.h"
#include "UpdateTarget.h"

#include "content/ResourceOwner.h"
#include "instances/BaseInstance.h"
#include "java/JavaVersion.h"

#include <QDir>
#include <QList>
#include <QMap>
#include <QProcessEnvironment>
#include <QSet>
#include <QString>
#include <QStringList>

#include <memory>

class LaunchProfile;
struct MenuEntry;
class Mod;
class ModFolderModel;
class PackProfile;
class ResourceFolderModel;
class ShaderPackFolderModel;
class ResourcePackFolderModel;
class DataPackFolderModel;
class TexturePackFolderModel;
class WorldList;

// The game kind of instance: an instance folder with a component list ("kvl-pack.json"),
// the game folder "minecraft" and the settings that a launch reads. It builds everything the
// Java process of a launch gets (arguments, environment, the launch script) and assembles the
// launch and update tasks; the steps themselves do the work.
class MinecraftInstance final : public BaseInstance,
                                public ComponentListOwner,
                                public UpdateTarget,
                                public ResourceOwner {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(MinecraftInstance)
public:
    // `globalSettings` may be null (then only the instance's own keys exist).
    MinecraftInstance(SettingsObjectPtr globalSettings, std::unique_ptr<SettingsObject> settings, const QString &rootDir);
    ~MinecraftInstance() override;

    // --- the base instance's interface ---
    void saveNow() override;
    QString gameRoot() const override;
    QString modsRoot() const override;
    QStringList extraArguments() override;
    QSet<QString> traits() const override;
    void loadSpecificSettings() override;
    QList<shared_qobject_ptr<Task>> createUpdateTask() override;
    // `session` must not be null; `targetToJoin` may be.
    LaunchTask *createLaunchTask(std::shared_ptr<AuthSession> session,
                                 std::shared_ptr<MinecraftTarget> targetToJoin) override;
    QProcessEnvironment createEnvironment() override;
    QProcessEnvironment createLaunchEnvironment() override;
    QStringList getLogFileSearchPaths() override;
    QString getStatusbarDescription() override;
    QString instanceConfigFolder() const override;
    QMap<QString, QString> getVariables() override;
    QString typeName() const override;
    void updateRuntimeContext() override;
    bool canEdit() const override { return true; }
    bool canExport() const override { return true; }
    // Fills the menu through the builder the interface installed (MenuEntry).
    void populateLaunchMenu(QMenu *menu) override;
    // The launch menu as entries: launch, launch offline, and the profiler to attach.
    QList<MenuEntry> launchMenuEntries();
    QStringList verboseDescription(std::shared_ptr<AuthSession> session,
                                   std::shared_ptr<MinecraftTarget> targetToJoin) override;

    // --- Java process of a launch; the profile operations expect a resolved profile ---
    QStringList getClassPath();
    QStringList getNativeJars();
    QString getMainClass() const;
    // The caller owns the returned mods.
    QList<Mod *> getJarMods() const;
    QStringList javaArguments();
    QMap<QString, QString> makeProfileVarMapping(const LaunchProfile &profile) const;
    bool shouldApplyOnlineFixes();
    QString getLauncher() const;
    JavaVersion getJavaVersion();
    // `session` and `targetToJoin` may be null.
    QStringList processMinecraftArgs(std::shared_ptr<AuthSession> session,
                                     std::shared_ptr<MinecraftTarget> targetToJoin) const;
    // Empty when the components give no profile, or when a value would break the one-line-per-
    // entry format (a line break in the instance name, a window title, an argument...); then
    // `refusal` names the entry, as a sentence for the player.
    QString createLaunchScript(std::shared_ptr<AuthSession> session, std::shared_ptr<MinecraftTarget> targetToJoin,
                               QString *refusal = nullptr);
    // The session's secrets mapped to what the log shows instead; empty for a null session.
    QMap<QString, QString> createCensorFilterFromSession(std::shared_ptr<AuthSession> session) const;
    QString windowParameters();

    // --- the component list; never null ---
    PackProfile *getPackProfile() const { return m_components.get(); }

    // --- folders ---
    QString binRoot() const;
    QString getNativePath() const;
    QString getLocalLibraryPath() const override;
    QString jarModsDir() const override;
    QString modsCacheLocation() const;
    QString coreModsDir() const;
    QString nilModsDir() const;
    QString dataPacksDir();
    QString resourcePacksDir() const;
    QString texturePacksDir() const;
    QString shaderPacksDir() const;
    QString libDir() const override;
    QString worldDir() const;
    QString resourcesDir() const;
    QDir librariesPath() const;
    QDir versionsPath() const;
    QDir jarmodsPath() const;

    // --- content models, made on first use ---
    ModFolderModel *loaderModList();
    ModFolderModel *coreModList();
    ModFolderModel *nilModList();
    TexturePackFolderModel *texturePackList();
    ShaderPackFolderModel *shaderPackList();
    ResourcePackFolderModel *resourcePackList();
    // Null while the instance's global data packs are off.
    DataPackFolderModel *dataPackList();
    WorldList *worldList();
    // The mod, core-mod, nil-mod, resource-pack, texture-pack, shader-pack and data-pack models
    // in this order; the data-pack entry is null while the global data packs are off.
    QList<ResourceFolderModel *> resourceLists();

    // --- what the component list, the update tasks and the content folders read ---
    QString name() const override { return BaseInstance::name(); }
    QString instanceRoot() const override { return BaseInstance::instanceRoot(); }
    bool isRunning() const override { return BaseInstance::isRunning(); }
    RuntimeContext runtimeContext() const override { return m_runtimeContext; }
    std::shared_ptr<const UpdateProfile> updateProfile() override;
    QString getComponentVersion(const QString &uid) const override;
    bool hasComponent(const QString &uid) const override;
    QString gameVersion() const override;
    QString modLoader() const override;
    // The content pages keep their column layout here.
    std::shared_ptr<SettingsObject> instanceSettings() const override { return m_settings; }

    // Installs the game kind into the instance list and the creation tasks; the application
    // calls it once at start-up, tests before they load instances.
    static void registerWithInstanceList();

private:
    // A setting of this instance, with the kind's own keys registered first.
    template <TypedSettingKey Key>
    typename Key::Value setting(const Key &key) const
    {
        const_cast<MinecraftInstance *>(this)->loadSpecificSettings();
        return m_settings->get(key);
    }
    // "icon.png" in the game folder, which the launch script names.
    void writeLaunchIcon();

    RuntimeContext m_runtimeContext;
    std::unique_ptr<PackProfile> m_components;
    std::unique_ptr<ModFolderModel> m_loaderModList;
    std::unique_ptr<ModFolderModel> m_coreModList;
    std::unique_ptr<ModFolderModel> m_nilModList;
    std::unique_ptr<ShaderPackFolderModel> m_shaderPackList;
    std::unique_ptr<ResourcePackFolderModel> m_resourcePackList;
    std::unique_ptr<DataPackFolderModel> m_dataPackList;
    std::unique_ptr<TexturePackFolderModel> m_texturePackList;
    std::unique_ptr<WorldList> m_worldList;
};
