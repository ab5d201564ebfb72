/*
 * Ties one game instance together: its settings, its folders, the models over its content, and
 * what is needed to start the game. The component list in m_components yields the launch profile,
 * from which class path, arguments, traits and launch script are derived; while it cannot be
 * resolved, most of these come back empty. loadSpecificSettings() registers the settings that the
 * other methods read and fills in the Java part of m_runtimeContext. Content models are built on
 * first request and belong to the instance. createLaunchScript() gathers the values and leaves the
 * text format to LaunchScript.
 */
#include "MinecraftInstance.h"

#include "AssetUpdateTask.h"
#include "AssetsUtils.h"
#include "Component.h"
#include "FoldersTask.h"
#include "versions/LaunchProfile.h"
#include "LaunchScript.h"
#include "LegacyFMLLibrariesTask.h"
#include "LibrariesTask.h"
#include "MinecraftLoadAndCheck.h"
#include "MinecraftSettingKeys.h"
#include "PackProfile.h"
#include "SystemLibraries.h"

#include "instances/LaunchMode.h"
#include "core/SysInfo.h"
#include "content/Mod.h"
#include "content/DataPackFolderModel.h"
#include "content/ModFolderModel.h"
#include "content/ResourcePackFolderModel.h"
#include "content/ShaderPackFolderModel.h"
#include "content/TexturePackFolderModel.h"
#include "core/Config.h"
#include "core/FileSystem.h"
#include "core/GlobalSettingKeys.h"
#include "core/Json.h"
#include "core/MenuEntry.h"
#include "core/Setting.h"
#include "core/Time.h"
#include "accounts/AuthSession.h"
#include "core/GameServices.h"
#include "instances/InstanceCreationTask.h"
#include "instances/InstanceList.h"
#include "instances/InstanceSettingKeys.h"
#include "java/JavaUtils.h"
#include "instances/MinecraftTarget.h"
#include "net/HttpMetaCache.h"
#include "worlds/WorldList.h"

#include <QKeySequence>
#include <algorithm>
#include <QDebug>
#include <QFileInfo>
#include <QGuiApplication>
#include <QIcon>
#include <QImage>
#include <QPixmap>
#include <QLocale>
#include <QScreen>
#include <QWindow>

namespace {

// A missing global store reads as false, so callers need no null check of their own.
bool globalFlag(const SettingsObjectPtr &global, const SettingKey<bool> &key)
{
    return global && global->get(key);
}

// A folder setting that is relative counts from the game folder.
QString resolvedUnder(const QString &root, const QString &path)
{
    // Cleaning resolves "." and ".." by text only, so the folder need not exist.
    if (QDir::isAbsolutePath(path))
        return QDir::cleanPath(path);
    return FS::PathCombine(root, path);
}

// Types outside this list give a null string, which modLoader() passes on as no loader.
QString loaderWord(ModPlatform::ModLoaderType type)
{
    switch (type) {
    case ModPlatform::NeoForge: return QStringLiteral("neoforge");
    case ModPlatform::Forge: return QStringLiteral("forge");
    case ModPlatform::Cauldron: return QStringLiteral("cauldron");
    case ModPlatform::LiteLoader: return QStringLiteral("liteloader");
    case ModPlatform::Fabric: return QStringLiteral("fabric");
    case ModPlatform::Quilt: return QStringLiteral("quilt");
    default: return {};
    }
}

}  // namespace

// Only the system part of the runtime context is set here; the Java architectures follow in
// updateRuntimeContext(), once their settings are registered.
MinecraftInstance::MinecraftInstance(SettingsObjectPtr globalSettings, std::unique_ptr<SettingsObject> settings,
                                     const QString &rootDir)
    : BaseInstance(std::move(globalSettings), std::move(settings), rootDir)
{
    m_runtimeContext.system = SysInfo::currentSystem();
    m_components = std::make_unique<PackProfile>(this);
}

// The models and the component list were built with a pointer to this instance. They are released
// here by hand, models first and components last, while the instance's other members still exist.
MinecraftInstance::~MinecraftInstance()
{
    m_worldList.reset();
    m_dataPackList.reset();
    m_texturePackList.reset();
    m_shaderPackList.reset();
    m_resourcePackList.reset();
    m_nilModList.reset();
    m_coreModList.reset();
    m_loaderModList.reset();
    m_components.reset();
}

// Installs the factories through which the instance list and the creation task get game instances
// and their load check without naming this class themselves. It has to run before either of them
// needs one.
void MinecraftInstance::registerWithInstanceList()
{
    InstanceList::setGameInstanceFactory(
        [](SettingsObjectPtr global, std::unique_ptr<SettingsObject> settings, const QString &root) {
            return std::unique_ptr<BaseInstance>(new MinecraftInstance(std::move(global), std::move(settings), root));
        });
    InstanceCreationTask::setLoadAndCheckFactory([](BaseInstance *instance) -> shared_qobject_ptr<Task> {
        // An instance of another kind gets a null task, so the caller has to be ready for that.
        auto *game = dynamic_cast<MinecraftInstance *>(instance);
        if (!game)
            return nullptr;
        return makeShared<MinecraftLoadAndCheck>(game->getPackProfile(), Net::Mode::Online);
    });
}

// --- settings ---

void MinecraftInstance::loadSpecificSettings()
{
    if (m_specific_settings_loaded)
        return;
    // Set first: the registrations below read settings, which would come back here.
    m_specific_settings_loaded = true;

    namespace Key = MinecraftSettingKeys;
    namespace Instance = InstanceSettingKeys;
    namespace Global = GlobalSettingKeys;
    auto &s = *m_settings;
    // The gates come first because the registrations below take them as arguments.
    auto javaLocationGate = s.registerSetting(Instance::OverrideJavaLocation);
    auto javaArgsGate = s.registerSetting(Instance::OverrideJavaArgs);
    s.registerSetting(Instance::AutomaticJava);

    if (auto global = globalSettings()) {
        // A key the launcher did not register still gets a value of the instance's own.
        const auto override = [&](const auto &key, const std::shared_ptr<Setting> &gate) {
            if (auto original = global->getSetting(key))
                s.registerOverride(original, gate);
            else
                s.registerSetting(key.id());
        };
        const auto passthrough = [&](const auto &key, const std::shared_ptr<Setting> &gate) {
            if (auto original = global->getSetting(key))
                s.registerPassthrough(original, gate);
            else
                s.registerSetting(key.id());
        };
        // Registers one gate and then, through the comma fold, an override for each key behind it.
        // The keys of a group therefore share a single switch.
        const auto group = [&](const SettingKey<bool> &gateKey, const auto &...keys) {
            auto gate = s.registerSetting(gateKey);
            (override(keys, gate), ...);
        };

        override(Global::JavaPath, javaLocationGate);
        override(Global::JvmArgs, javaArgsGate);
        override(Global::IgnoreJavaCompatibility, javaLocationGate);
        // These five values describe the chosen Java, so they use the same gate as JavaPath. With
        // a different gate an instance could pair its own path with the version or architecture of
        // the global Java.
        for (const auto &key : {Global::JavaSignature, Global::JavaArchitecture, Global::JavaRealArchitecture, Global::JavaVersion,
                                Global::JavaVendor})
            passthrough(key, javaLocationGate);

        group(Key::OverrideWindow, Global::LaunchMaximized, Global::MinecraftWinWidth, Global::MinecraftWinHeight);
        group(Key::OverrideMemory, Global::MinMemAlloc, Global::MaxMemAlloc, Global::PermGen, Global::LowMemWarning);
        group(Instance::OverrideNativeWorkarounds, Global::UseNativeOpenAL, Global::CustomOpenALPath, Global::UseNativeGLFW,
              Global::CustomGLFWPath);
        group(Key::OverridePerformance, Global::EnableFeralGamemode, Global::EnableMangoHud, Global::UseDiscreteGpu, Global::UseZink);
        group(Key::OverrideMiscellaneous, Global::CloseAfterLaunch, Global::QuitAfterGameStop);
        group(Key::OverrideLegacySettings, Global::OnlineFixes);
        group(Instance::OverrideEnv, Global::Env);

        // Compared first, so an instance that already holds this type causes no write.
        if (s.get(Instance::InstanceType) != QLatin1String("OneSix"))
            s.set(Instance::InstanceType, QStringLiteral("OneSix"));
    }

    // These keys belong to the instance alone: no gate and no global value stands behind them.
    s.registerSettings(Key::JoinServerOnLaunch, Key::JoinServerOnLaunchAddress, Key::JoinWorldOnLaunch, Key::UseAccountForInstance,
                       Key::InstanceAccountId, Key::ExportName, Key::ExportVersion, Key::ExportSummary, Key::ExportAuthor,
                       Key::ExportOptionalFiles, Key::ExportRecommendedRAM, Key::GlobalDataPacksEnabled, Key::GlobalDataPacksPath);
    // The data packs model follows its folder: it is made again on the next ask. The old one goes
    // once the change has been handled, so that a page over it can close first.
    for (const auto &setting : {s.getSetting(Key::GlobalDataPacksEnabled), s.getSetting(Key::GlobalDataPacksPath)})
        connect(setting.get(), &Setting::SettingChanged, this, [this] {
            // release() gives up ownership without deleting, and deleteLater() then does so from
            // the event loop. The pointer is null from here on, which is what makes dataPackList()
            // build a new model.
            if (DataPackFolderModel *old = m_dataPackList.release())
                old->deleteLater();
        });

    s.registerSettings(Key::OverrideModDownloadLoaders, Key::ModDownloadLoaders);

    qDebug() << "Instance-type specific settings were loaded!";
    // Has to come last, because it reads Java settings that are registered above.
    updateRuntimeContext();
}

// Copies the Java architectures into the runtime context. The launch profile is invalidated with
// it because the choice of libraries depends on that context; a profile kept from before could
// still name natives for the former architecture. Call it again whenever these settings change.
void MinecraftInstance::updateRuntimeContext()
{
    m_runtimeContext.javaArchitecture = setting(GlobalSettingKeys::JavaArchitecture);
    m_runtimeContext.javaRealArchitecture = setting(GlobalSettingKeys::JavaRealArchitecture);
    if (m_components)
        m_components->invalidateLaunchProfile();
}

JavaVersion MinecraftInstance::getJavaVersion()
{
    // Parses the version stored in the settings; no Java is started to ask for it.
    return JavaVersion(setting(GlobalSettingKeys::JavaVersion));
}

void MinecraftInstance::saveNow()
{
    m_components->saveNow();
}

QString MinecraftInstance::typeName() const
{
    return QStringLiteral("Minecraft");
}

QSet<QString> MinecraftInstance::traits() const
{
    auto profile = m_components->getProfile();
    if (!profile)
        return { QStringLiteral("version-incomplete") };
    return profile->getTraits();
}

// --- folders ---

QString MinecraftInstance::gameRoot() const
{
    // The name "minecraft" is used when both folders exist and also when neither does;
    // ".minecraft" is taken only when it stands alone. The disk is asked on each call, so the
    // answer can change once a folder is created, and callers should not mix an old result with a
    // new one.
    const QFileInfo mcDir(FS::PathCombine(instanceRoot(), QStringLiteral("minecraft")));
    const QFileInfo dotMcDir(FS::PathCombine(instanceRoot(), QStringLiteral(".minecraft")));
    if (dotMcDir.exists() && !mcDir.exists())
        return dotMcDir.filePath();
    return mcDir.filePath();
}

QString MinecraftInstance::binRoot() const { return FS::PathCombine(gameRoot(), QStringLiteral("bin")); }
QString MinecraftInstance::getNativePath() const
{
    // Natives, local libraries and jar mods lie beside the game folder, under the instance root.
    // They therefore do not move when gameRoot() switches between its two names.
    return QDir(FS::PathCombine(instanceRoot(), QStringLiteral("natives/"))).absolutePath();
}
QString MinecraftInstance::getLocalLibraryPath() const
{
    return QDir(FS::PathCombine(instanceRoot(), QStringLiteral("libraries/"))).absolutePath();
}
QString MinecraftInstance::jarModsDir() const
{
    return QDir(FS::PathCombine(instanceRoot(), QStringLiteral("jarmods/"))).absolutePath();
}
QString MinecraftInstance::modsRoot() const { return FS::PathCombine(gameRoot(), QStringLiteral("mods")); }
QString MinecraftInstance::modsCacheLocation() const { return FS::PathCombine(instanceRoot(), QStringLiteral("mods.cache")); }
QString MinecraftInstance::coreModsDir() const { return FS::PathCombine(gameRoot(), QStringLiteral("coremods")); }
QString MinecraftInstance::nilModsDir() const { return FS::PathCombine(gameRoot(), QStringLiteral("nilmods")); }
QString MinecraftInstance::dataPacksDir()
{
    // An empty setting means "datapacks" in the game folder. A relative value such as
    // "shared/packs" lands below the game folder too, while an absolute one can point anywhere,
    // for instance to a folder used by several instances.
    QString path = setting(MinecraftSettingKeys::GlobalDataPacksPath);
    if (path.isEmpty())
        path = QStringLiteral("datapacks");
    return resolvedUnder(gameRoot(), path);
}
QString MinecraftInstance::resourcePacksDir() const { return FS::PathCombine(gameRoot(), QStringLiteral("resourcepacks")); }
QString MinecraftInstance::texturePacksDir() const { return FS::PathCombine(gameRoot(), QStringLiteral("texturepacks")); }
QString MinecraftInstance::shaderPacksDir() const { return FS::PathCombine(gameRoot(), QStringLiteral("shaderpacks")); }
QString MinecraftInstance::instanceConfigFolder() const { return FS::PathCombine(gameRoot(), QStringLiteral("config")); }
QString MinecraftInstance::libDir() const { return FS::PathCombine(gameRoot(), QStringLiteral("lib")); }
QString MinecraftInstance::worldDir() const { return FS::PathCombine(gameRoot(), QStringLiteral("saves")); }
QString MinecraftInstance::resourcesDir() const { return FS::PathCombine(gameRoot(), QStringLiteral("resources")); }
// This and versionsPath() start from the working directory of the process, not from the instance,
// so all instances get the same folders. jarmodsPath() is the instance's own.
QDir MinecraftInstance::librariesPath() const { return QDir(QDir::current().absoluteFilePath(QStringLiteral("libraries"))); }
QDir MinecraftInstance::versionsPath() const { return QDir(QDir::current().absoluteFilePath(QStringLiteral("versions"))); }
QDir MinecraftInstance::jarmodsPath() const { return QDir(jarModsDir()); }

// --- content models ---

ModFolderModel *MinecraftInstance::loaderModList()
{
    // Built on the first call and reused afterwards; the returned pointer stays owned by the
    // instance. The folder and the metadata flag are read only at that moment, so a later change
    // of the global setting does not reach a model that already exists. The other mod and pack
    // lists work the same way.
    if (!m_loaderModList)
        m_loaderModList = std::make_unique<ModFolderModel>(QDir(modsRoot()), this, !globalFlag(globalSettings(), GlobalSettingKeys::ModMetadataDisabled), true);
    return m_loaderModList.get();
}

ModFolderModel *MinecraftInstance::coreModList()
{
    if (!m_coreModList)
        m_coreModList = std::make_unique<ModFolderModel>(QDir(coreModsDir()), this, !globalFlag(globalSettings(), GlobalSettingKeys::ModMetadataDisabled), true);
    return m_coreModList.get();
}

ModFolderModel *MinecraftInstance::nilModList()
{
    if (!m_nilModList)
        m_nilModList = std::make_unique<ModFolderModel>(QDir(nilModsDir()), this, !globalFlag(globalSettings(), GlobalSettingKeys::ModMetadataDisabled), false);
    return m_nilModList.get();
}

TexturePackFolderModel *MinecraftInstance::texturePackList()
{
    if (!m_texturePackList)
        m_texturePackList = std::make_unique<TexturePackFolderModel>(QDir(texturePacksDir()), this, !globalFlag(globalSettings(), GlobalSettingKeys::ModMetadataDisabled), true);
    return m_texturePackList.get();
}

ShaderPackFolderModel *MinecraftInstance::shaderPackList()
{
    if (!m_shaderPackList)
        m_shaderPackList = std::make_unique<ShaderPackFolderModel>(QDir(shaderPacksDir()), this, !globalFlag(globalSettings(), GlobalSettingKeys::ModMetadataDisabled), true);
    return m_shaderPackList.get();
}

WorldList *MinecraftInstance::worldList()
{
    // Takes the instance root besides the saves folder, and has no metadata flag, unlike the mod
    // and pack models.
    if (!m_worldList)
        m_worldList = std::make_unique<WorldList>(worldDir(), instanceRoot());
    return m_worldList.get();
}

ResourcePackFolderModel *MinecraftInstance::resourcePackList()
{
    if (!m_resourcePackList)
        m_resourcePackList = std::make_unique<ResourcePackFolderModel>(QDir(resourcePacksDir()), this, !globalFlag(globalSettings(), GlobalSettingKeys::ModMetadataDisabled), true);
    return m_resourcePackList.get();
}

DataPackFolderModel *MinecraftInstance::dataPackList()
{
    // Asked on each call, before the cached model is looked at, so switching the setting off
    // yields null at once. Callers must not keep the pointer across a change of the data pack
    // settings, since the model is then replaced.
    if (!setting(MinecraftSettingKeys::GlobalDataPacksEnabled))
        return nullptr;
    if (!m_dataPackList)
        m_dataPackList = std::make_unique<DataPackFolderModel>(dataPacksDir(), this, !globalFlag(globalSettings(), GlobalSettingKeys::ModMetadataDisabled), true);
    return m_dataPackList.get();
}

QList<ResourceFolderModel *> MinecraftInstance::resourceLists()
{
    // Asking for the list builds every model not yet made. The last entry is null while global
    // data packs are off, so loops over the result need a null check.
    return { loaderModList(), coreModList(), nilModList(), resourcePackList(), texturePackList(), shaderPackList(), dataPackList() };
}

// --- what the neighbours read ---

std::shared_ptr<const UpdateProfile> MinecraftInstance::updateProfile()
{
    auto profile = m_components->getProfile();
    // Null means the components could not be resolved. The update tasks treat that differently:
    // LibrariesTask fails, LegacyFMLLibrariesTask has nothing to do.
    return profile ? profile->toUpdateProfile() : nullptr;
}

QString MinecraftInstance::getComponentVersion(const QString &uid) const
{
    return m_components->getComponentVersion(uid);
}

bool MinecraftInstance::hasComponent(const QString &uid) const
{
    return m_components->getComponent(uid) != nullptr;
}

QString MinecraftInstance::gameVersion() const
{
    return getComponentVersion(QStringLiteral("net.minecraft"));
}

QString MinecraftInstance::modLoader() const
{
    const auto loaders = m_components->getModLoadersList();
    // Only the first loader is named, even if the components contain several.
    return loaders.isEmpty() ? QString() : loaderWord(loaders.first());
}

// --- Java process ---

QStringList MinecraftInstance::getClassPath()
{
    QStringList jars, natives;
    // The profile sorts all files into two lists in one pass. This method keeps the class path
    // half and getNativeJars() the other, with the same arguments, so the two always have to be
    // changed together.
    if (auto profile = m_components->getProfile())
        profile->getLibraryFiles(runtimeContext(), jars, natives, getLocalLibraryPath(), binRoot());
    return jars;
}

QStringList MinecraftInstance::getNativeJars()
{
    QStringList jars, natives;
    if (auto profile = m_components->getProfile())
        profile->getLibraryFiles(runtimeContext(), jars, natives, getLocalLibraryPath(), binRoot());
    return natives;
}

QString MinecraftInstance::getMainClass() const
{
    auto profile = m_components->getProfile();
    // An empty result makes LaunchScript::build() leave out the "mainClass" line.
    return profile ? profile->getMainClass() : QString();
}

// The Mod objects are created with new and stored nowhere here, so the caller has to delete them.
QList<Mod *> MinecraftInstance::getJarMods() const
{
    QList<Mod *> mods;
    auto profile = m_components->getProfile();
    if (!profile)
        return mods;
    for (const auto &library : profile->getJarMods()) {
        QStringList jar, native, native32, native64;
        library->getApplicableFiles(runtimeContext(), jar, native, native32, native64, jarModsDir());
        // A library without a file of its own for this system has nothing to stand for.
        if (!jar.isEmpty())
            mods.append(new Mod(QFileInfo(jar.first())));
    }
    return mods;
}

// Collects JVM options in a fixed order: those of the base class, the jar mod switches, the
// profile's own, Java agents, and last the system libraries. Without a profile only the first
// group is returned.
QStringList MinecraftInstance::extraArguments()
{
    QStringList list = BaseInstance::extraArguments();
    auto profile = m_components->getProfile();
    if (!profile)
        return list;

    // Jar mods alter the game's jar, and FML would otherwise object to its changed signature and
    // contents.
    if (!profile->getJarMods().isEmpty()) {
        list << QStringLiteral("-Dfml.ignoreInvalidMinecraftCertificates=true")
             << QStringLiteral("-Dfml.ignorePatchDiscrepancies=true");
    }
    const auto &addn = profile->getAddnJvmArguments();
    if (!addn.isEmpty()) {
        // This mapping has no session entries, so a token such as ${auth_access_token} in a JVM
        // argument expands to nothing.
        const auto tokens = makeProfileVarMapping(*profile);
        for (const auto &arg : addn)
            list << LaunchScript::expandTokens(arg, tokens);
    }
    for (const auto &agent : profile->getAgents()) {
        QStringList jar, native, native32, native64;
        agent.library->getApplicableFiles(runtimeContext(), jar, native, native32, native64, getLocalLibraryPath());
        // An agent without a plain jar for this system is skipped without an error.
        if (jar.isEmpty())
            continue;
        // The JVM expects the form -javaagent:path=argument. For "/x/a.jar" with argument "debug"
        // the result is "-javaagent:/x/a.jar=debug"; with no argument the equals sign is left out
        // as well.
        QString arg = QStringLiteral("-javaagent:") + jar.first();
        if (!agent.argument.isEmpty())
            arg += QLatin1Char('=') + agent.argument;
        list << arg;
    }

    // Chooses a path in three steps: empty when the switch is off, else the custom path, else the
    // detected one. The detected path is an ordinary argument, so the search for it runs even when
    // the switch is off.
    const auto nativeLibrary = [this](const SettingKey<bool> &useKey, const SettingKey<QString> &customKey, const QString &detected) {
        if (!setting(useKey))
            return QString();
        const QString custom = setting(customKey);
        return custom.isEmpty() ? detected : custom;
    };
    const QString openal =
        nativeLibrary(GlobalSettingKeys::UseNativeOpenAL, GlobalSettingKeys::CustomOpenALPath, SystemLibraries::findOpenAL());
    const QString glfw = nativeLibrary(GlobalSettingKeys::UseNativeGLFW, GlobalSettingKeys::CustomGLFWPath, SystemLibraries::findGlfw());
    // A path that leads to no file is dropped, so LWJGL falls back to its own choice instead of
    // failing on a missing library.
    if (!openal.isEmpty() && QFileInfo::exists(openal))
        list << QStringLiteral("-Dorg.lwjgl.openal.libname=") + QFileInfo(openal).absoluteFilePath();
    if (!glfw.isEmpty() && QFileInfo::exists(glfw))
        list << QStringLiteral("-Dorg.lwjgl.glfw.libname=") + QFileInfo(glfw).absoluteFilePath();
    return list;
}

QStringList MinecraftInstance::javaArguments()
{
    QStringList args { QStringLiteral("-Duser.language=en") };
    args << extraArguments();

    // The dock and main-thread options exist only in the macOS JVM; any other JVM refuses to
    // start with them.
    if (runtimeContext().system == QLatin1String("osx")) {
        args << QStringLiteral("-Xdock:icon=icon.png");
        args << QStringLiteral("-Xdock:name=\"%1\"").arg(windowTitle());
        // GLFW-based versions must run their window code on the first thread under macOS, which
        // the JVM does only when given this option.
        if (traits().contains(QStringLiteral("FirstThreadOnMacOS")))
            args << QStringLiteral("-XstartOnFirstThread");
    }

    const int min = setting(GlobalSettingKeys::MinMemAlloc);
    const int max = setting(GlobalSettingKeys::MaxMemAlloc);
    // The smaller value always becomes -Xms, because the JVM refuses to start with an initial heap
    // above the maximum. A minimum of 4096 and a maximum of 2048 give -Xms2048m and -Xmx4096m;
    // equal values give the same number twice.
    if (min < max)
        args << QStringLiteral("-Xms%1m").arg(min) << QStringLiteral("-Xmx%1m").arg(max);
    else
        args << QStringLiteral("-Xms%1m").arg(max) << QStringLiteral("-Xmx%1m").arg(min);

    const auto javaVersion = getJavaVersion();
    const int permGen = setting(GlobalSettingKeys::PermGen);
    // No option is added for 64, nor for a Java version that has no permanent generation.
    if (javaVersion.requiresPermGen() && permGen != 64)
        args << QStringLiteral("-XX:PermSize=%1m").arg(permGen);
    // A modular JVM closes the inside of java.net to reflection. This opens it to code on the
    // class path, which is what ALL-UNNAMED stands for, and only when the online fixes are to be
    // used.
    if (javaVersion.isModular() && shouldApplyOnlineFixes())
        args << QStringLiteral("--add-opens") << QStringLiteral("java.base/java.net=ALL-UNNAMED");
    return args;
}

// Provides the values for ${name} tokens that depend on the profile and the instance. Both the JVM
// arguments and the game arguments start from this map, so a name added here works in both. Names
// missing from it disappear from the text without a warning.
QMap<QString, QString> MinecraftInstance::makeProfileVarMapping(const LaunchProfile &profile) const
{
    QMap<QString, QString> tokens;
    tokens.insert(QStringLiteral("profile_name"), name());
    tokens.insert(QStringLiteral("version_name"), profile.getMinecraftVersion());
    tokens.insert(QStringLiteral("version_type"), profile.getMinecraftVersionType());
    tokens.insert(QStringLiteral("game_directory"), QDir(gameRoot()).absolutePath());
    const QString assetsId = profile.getMinecraftAssets()->id;
    tokens.insert(QStringLiteral("game_assets"), AssetsUtils::getAssetsDir(assetsId, resourcesDir()).absolutePath());
    // Relative to the working directory of the process, so instances share this folder, whereas
    // game_assets may depend on the instance's own resources folder.
    tokens.insert(QStringLiteral("assets_root"), QDir(QStringLiteral("assets/")).absolutePath());
    tokens.insert(QStringLiteral("assets_index_name"), assetsId);
    auto *cache = GameServices::metacache();
    // Without a registered application there is no cache, and the token expands to an empty
    // string.
    tokens.insert(QStringLiteral("library_directory"), cache ? cache->getBasePath(QStringLiteral("libraries")) : QString());
    return tokens;
}

bool MinecraftInstance::shouldApplyOnlineFixes()
{
    // Both are required: the profile must carry the trait and the setting must be on. The answer
    // decides the extra JVM option as well as the "onlineFixes" line of the script, so the two
    // agree.
    return traits().contains(QStringLiteral("legacyServices")) && setting(GlobalSettingKeys::OnlineFixes);
}

QString MinecraftInstance::getLauncher() const
{
    // These words must match those that LaunchScript::build() writes in its "launcher" line, or
    // the log would name another launcher than the one used.
    return isLegacy() ? QStringLiteral("legacy") : QStringLiteral("standard");
}

QMap<QString, QString> MinecraftInstance::getVariables()
{
    QMap<QString, QString> out;
    out.insert(QStringLiteral("INST_NAME"), name());
    out.insert(QStringLiteral("INST_ID"), id());
    out.insert(QStringLiteral("INST_DIR"), QDir::toNativeSeparators(QDir(instanceRoot()).absolutePath()));
    out.insert(QStringLiteral("INST_MC_DIR"), QDir::toNativeSeparators(QDir(gameRoot()).absolutePath()));
    const QString java = setting(GlobalSettingKeys::JavaPath);
    // An unset Java path stays empty instead of being made absolute.
    out.insert(QStringLiteral("INST_JAVA"), java.isEmpty() ? QString() : QDir::toNativeSeparators(QFileInfo(java).absoluteFilePath()));
    // Runs the full argument assembly, including the search for system libraries, so this map is
    // not cheap to build.
    out.insert(QStringLiteral("INST_JAVA_ARGS"), javaArguments().join(QLatin1Char(' ')));
    out.insert(QStringLiteral("NO_COLOR"), QStringLiteral("1"));
    const QString steamLibraries = qEnvironmentVariable("STEAM_DYLD_INSERT_LIBRARIES");
    // Left out entirely when empty, so that a value from the base environment is not overwritten
    // with nothing.
    if (!steamLibraries.isEmpty())
        out.insert(QStringLiteral("DYLD_INSERT_LIBRARIES"), steamLibraries);
    return out;
}

QProcessEnvironment MinecraftInstance::createEnvironment()
{
    // Three layers, each replacing equal names from the one before: the cleaned environment, the
    // instance's variables, and last the user's own. A custom INST_NAME therefore wins over the
    // instance's name.
    QProcessEnvironment env = CleanEnviroment();
    const auto variables = getVariables();
    for (auto it = variables.cbegin(); it != variables.cend(); ++it)
        env.insert(it.key(), it.value());
    const auto custom = Json::toMap(setting(GlobalSettingKeys::Env));
    for (auto it = custom.cbegin(); it != custom.cend(); ++it)
        env.insert(it.key(), it.value().toString());
    return env;
}

QProcessEnvironment MinecraftInstance::createLaunchEnvironment()
{
    return createEnvironment();
}

// --- game arguments and the launch script ---

QStringList MinecraftInstance::processMinecraftArgs(std::shared_ptr<AuthSession> session,
                                                    std::shared_ptr<MinecraftTarget> targetToJoin) const
{
    auto profile = m_components->getProfile();
    if (!profile)
        return {};
    auto tokens = makeProfileVarMapping(*profile);
    // Without a session the auth and user tokens stay unknown and expand to nothing.
    // verboseDescription() relies on this to print the arguments without credentials.
    if (session) {
        tokens.insert(QStringLiteral("auth_session"), session->session);
        tokens.insert(QStringLiteral("auth_access_token"), session->accessToken);
        tokens.insert(QStringLiteral("auth_player_name"), session->playerName);
        tokens.insert(QStringLiteral("auth_uuid"), session->uuid);
        tokens.insert(QStringLiteral("user_properties"), session->serializeUserProperties());
        tokens.insert(QStringLiteral("user_type"), session->userType);
    }
    return LaunchScript::gameArguments(*profile, tokens, targetToJoin.get());
}

QString MinecraftInstance::windowParameters()
{
    const bool maximized = setting(GlobalSettingKeys::LaunchMaximized);
    // The word "maximized" goes only to the legacy launcher; the standard one gets numbers in each
    // case.
    if (maximized && isLegacy())
        return QStringLiteral("maximized");
    if (maximized) {
        auto *gui = qobject_cast<QGuiApplication *>(QCoreApplication::instance());
        if (gui && QGuiApplication::primaryScreen()) {
            QSize size = QGuiApplication::primaryScreen()->availableSize();
            if (const auto *services = GameServices::instance()) {
                const QMargins margins = services->mainWindowFrameMargins();
                // The size is meant for the content, so the frame is taken off. A free area of
                // 1920x1040 with margins of 1 left, 1 right, 30 top and 1 bottom gives 1918x1009.
                size -= QSize(margins.left() + margins.right(), margins.top() + margins.bottom());
            }
            return QStringLiteral("%1x%2").arg(size.width()).arg(size.height());
        }
        // Without a screen the instance's own window size is the best guess there is.
    }
    return QStringLiteral("%1x%2")
        .arg(setting(GlobalSettingKeys::MinecraftWinWidth))
        .arg(setting(GlobalSettingKeys::MinecraftWinHeight));
}

// Returns an empty string when there is no script. The refusal text is set only when a value holds
// a line break; with an unresolved profile it is left as it was, so callers should test the
// returned script and not the refusal.
QString MinecraftInstance::createLaunchScript(std::shared_ptr<AuthSession> session,
                                              std::shared_ptr<MinecraftTarget> targetToJoin, QString *refusal)
{
    auto profile = m_components ? m_components->getProfile() : nullptr;
    if (!profile)
        return {};

    LaunchScript::Input input;
    input.mainClass = getMainClass();
    input.appletClass = profile->getAppletClass();
    input.target = targetToJoin.get();
    // The target is withheld here because it travels in input.target as separate script lines.
    // Passing it as well would state the server or world twice.
    input.arguments = processMinecraftArgs(session, nullptr);
    input.fullscreen = globalFlag(globalSettings(), GlobalSettingKeys::VarnoFullscreen);
    input.windowTitle = windowTitle();
    input.windowParams = windowParameters();
    input.launcherBrand = BuildConfig.applicationName;
    input.launcherVersion = BuildConfig.printableVersionString();
    input.instanceName = name();
    // Without a session userName stays unset, and the script then has neither a user name nor a
    // session line.
    if (session) {
        input.userName = session->playerName;
        input.sessionId = session->session;
    }
    input.traits = QStringList(profile->getTraits().cbegin(), profile->getTraits().cend());
    input.onlineFixes = shouldApplyOnlineFixes();
    input.legacy = isLegacy();

    QString badKey;
    const auto script = LaunchScript::build(input, &badKey);
    if (!script) {
        // Only the name of the entry is reported, never its value, which could be the session ID.
        qWarning().noquote() << name() << "|" << "Not launching: the launch script entry" << badKey
                             << "holds a line break";
        if (refusal)
            *refusal = tr("Not launching: the launch script entry \"%1\" holds a line break.").arg(badKey);
        return {};
    }
    return *script;
}

// Maps each secret of the session to the text that replaces it in a log. A null session gives an
// empty filter.
QMap<QString, QString> MinecraftInstance::createCensorFilterFromSession(std::shared_ptr<AuthSession> session) const
{
    QMap<QString, QString> filter;
    if (!session)
        return filter;
    const auto add = [&filter](const QString &key, const QString &value) {
        // A blank key would match almost anywhere in a log, so it is not added.
        if (!key.trimmed().isEmpty())
            filter.insert(key, value);
    };
    // A lone "-" here, like "0" below, is a placeholder and no secret. As a filter key it would
    // replace each dash or zero in the log.
    if (session->session != QLatin1String("-"))
        add(session->session, tr("<SESSION ID>"));
    if (session->accessToken != QLatin1String("0"))
        add(session->accessToken, tr("<ACCESS TOKEN>"));
    add(session->uuid, tr("<PROFILE ID>"));
    return filter;
}

// --- status and logs ---

QString MinecraftInstance::getStatusbarDescription()
{
    QString version = m_components->getComponentVersion(QStringLiteral("net.minecraft"));
    // An empty version can mean that the components are not loaded yet, so they are reloaded once.
    // Offline mode keeps a mere status text from waiting on the network.
    if (version.isEmpty()) {
        m_components->reload(Net::Mode::Offline);
        version = m_components->getComponentVersion(QStringLiteral("net.minecraft"));
    }
    QString description = tr("Minecraft %1").arg(version);
    if (setting(GlobalSettingKeys::ShowGameTime)) {
        const bool noDays = globalFlag(globalSettings(), GlobalSettingKeys::ShowGameTimeWithoutDays);
        // Both values are needed for this sentence: a start time without a duration, or the
        // reverse, is left out.
        if (lastTimePlayed() > 0 && lastLaunch() > 0) {
            const QDateTime lastLaunchTime = QDateTime::fromMSecsSinceEpoch(lastLaunch());
            description += tr(", last played on %1 for %2")
                               .arg(QLocale().toString(lastLaunchTime, QLocale::ShortFormat),
                                    Time::prettifyDuration(lastTimePlayed(), noDays));
        }
        if (totalTimePlayed() > 0)
            description += tr(", total played for %1").arg(Time::prettifyDuration(totalTimePlayed(), noDays));
    }
    if (hasCrashed())
        description += tr(", has crashed.");
    return description;
}

QStringList MinecraftInstance::getLogFileSearchPaths()
{
    // The folders made for reports and logs come before the game folder itself.
    return { FS::PathCombine(gameRoot(), QStringLiteral("crash-reports")), FS::PathCombine(gameRoot(), QStringLiteral("logs")),
             gameRoot() };
}

// --- tasks ---

QList<shared_qobject_ptr<Task>> MinecraftInstance::createUpdateTask()
{
    // The folder task is listed first because the later ones may write below the game folder.
    // LibrariesTask stands before the FML task, so an unresolved profile is reported before that
    // one passes over it. All four keep a pointer to this instance, which must outlive them.
    return { makeShared<FoldersTask>(this), makeShared<LibrariesTask>(this), makeShared<LegacyFMLLibrariesTask>(this),
             makeShared<AssetUpdateTask>(this) };
}

void MinecraftInstance::writeLaunchIcon()
{
    // The launch script names this file; the game shows it as its window icon.
    QDir().mkpath(gameRoot());
    // The same file name appears in LaunchScript::build() and in the macOS dock option, so all
    // three have to change together.
    const QString path = FS::PathCombine(gameRoot(), QStringLiteral("icon.png"));
    QIcon icon;
    // Drawing an icon needs a GUI application; a plain core application gets the stand-in.
    if (GameServices::instance() && qobject_cast<QGuiApplication *>(QCoreApplication::instance()))
        icon = GameServices::instance()->instanceIcon(iconKey());
    if (!icon.isNull()) {
        // An icon gives no picture larger than its own; the game wants this size.
        icon.pixmap(QSize(128, 128), QIcon::Normal, QIcon::Off).scaled(128, 128, Qt::IgnoreAspectRatio, Qt::SmoothTransformation).save(path, "PNG");
        return;
    }
    // QImage paints in plain memory and needs no GUI application, unlike QPixmap, so the file can
    // be written in either case.
    QImage standIn(128, 128, QImage::Format_ARGB32);
    standIn.fill(QColor(0x5d, 0x9c, 0x3b));
    standIn.save(path, "PNG");
}

void MinecraftInstance::populateLaunchMenu(QMenu *menu)
{
    MenuEntry::fill(menu, launchMenuEntries());
}

// Builds the text that is logged before a launch, one list element per line, with an empty element
// closing each section. Sections without content are mostly left out, headings included; the two
// library headings are always printed.
QStringList MinecraftInstance::verboseDescription(std::shared_ptr<AuthSession> session,
                                                  std::shared_ptr<MinecraftTarget> targetToJoin)
{
    // The session stays out: the description goes to a log that players share.
    Q_UNUSED(session)
    QStringList out;
    out << QStringLiteral("Components:");
    for (int i = 0; i < m_components->size(); ++i) {
        const auto component = m_components->getComponent(i);
        // Components are counted from 1 in the text although the index starts at 0.
        out << QStringLiteral("  %1) %2 (%3) %4")
                   .arg(QString::number(i + 1), component->getName(), component->getID(), component->getVersion());
    }
    out << QString();
    out << QStringLiteral("Launcher: ") + getLauncher();
    out << QStringLiteral("Main class: ") + getMainClass() << QString();

    // Prints one model as a section, or nothing at all if it is null or empty.
    const auto printMods = [&out](const QString &label, ModFolderModel *model) {
        if (!model || model->size() == 0)
            return;
        out << QStringLiteral("%1:").arg(label);
        // This is a copy of the list, so sorting it does not disturb the order inside the model.
        auto mods = model->allMods();
        std::sort(mods.begin(), mods.end(), [](const Mod *a, const Mod *b) {
            return QString::localeAwareCompare(a->fileInfo().completeBaseName(), b->fileInfo().completeBaseName()) < 0;
        });
        for (const auto *mod : mods) {
            const QString baseName = mod->fileInfo().completeBaseName();
            // Tested before the enabled state, so a folder is always shown as a folder, whether it
            // is enabled or not.
            if (mod->type() == ResourceType::FOLDER)
                out << QStringLiteral("  [\U0001F5BF] ") + baseName + QStringLiteral(" (folder)");
            else if (mod->enabled())
                out << QStringLiteral("  [\u2714] ") + baseName;
            else
                out << QStringLiteral("  [\u2718] ") + baseName + QStringLiteral(" (disabled)");
        }
        out << QString();
    };
    printMods(QStringLiteral("Mods"), loaderModList());
    printMods(QStringLiteral("Core Mods"), coreModList());

    auto profile = m_components->getProfile();
    if (profile && !profile->getJarMods().isEmpty()) {
        out << QStringLiteral("Jar Mods:");
        for (const auto &jarMod : profile->getJarMods()) {
            const QString displayName = jarMod->displayName(runtimeContext());
            const QString fileName = jarMod->filename(runtimeContext());
            // The file name is added in brackets only when the display name differs, so nothing is
            // printed twice.
            if (displayName == fileName)
                out << QStringLiteral("  ") + fileName;
            else
                out << QStringLiteral("  %1 (%2)").arg(displayName, fileName);
        }
        out << QString();
    }

    const auto traitSet = traits();
    if (!traitSet.isEmpty()) {
        out << QStringLiteral("Traits:");
        for (const auto &trait : traitSet)
            out << QStringLiteral("  ") + trait;
        out << QString();
    }

    const bool nativeOpenAL = setting(GlobalSettingKeys::UseNativeOpenAL);
    const bool nativeGLFW = setting(GlobalSettingKeys::UseNativeGLFW);
    if (nativeOpenAL || nativeGLFW) {
        if (nativeOpenAL)
            out << QStringLiteral("Using system OpenAL.");
        if (nativeGLFW)
            out << QStringLiteral("Using system GLFW.");
        out << QString();
    }

    QStringList jars, nativeJars;
    // Uses the same inputs as getClassPath() and getNativeJars(), so the log lists the files those
    // return, but needs only one pass for both lists. With no profile both stay empty.
    if (profile)
        profile->getLibraryFiles(runtimeContext(), jars, nativeJars, getLocalLibraryPath(), binRoot());
    out << QStringLiteral("Libraries:");
    for (const auto &file : jars)
        out << QStringLiteral("  ") + file;
    out << QString();
    out << QStringLiteral("Native libraries:");
    for (const auto &file : nativeJars)
        out << QStringLiteral("  ") + file;
    out << QString();

    out << QStringLiteral("Natives path:") << QStringLiteral("  ") + getNativePath() << QString();

    out << QStringLiteral("Minecraft arguments:");
    // The null session keeps the player's tokens out of the text. The target is passed here,
    // unlike in createLaunchScript(), so the log shows join arguments that the script carries as
    // lines of its own.
    out << QStringLiteral("  ") + processMinecraftArgs(nullptr, targetToJoin).join(QLatin1Char(' '));
    out << QString();

    // Names the wish rather than a size, because windowParameters() falls back to the configured
    // numbers when there is no screen.
    if (setting(GlobalSettingKeys::LaunchMaximized))
        out << QStringLiteral("Window size: max (if available)");
    else
        out << QStringLiteral("Window size: %1 x %2")
                   .arg(setting(GlobalSettingKeys::MinecraftWinWidth))
                   .arg(setting(GlobalSettingKeys::MinecraftWinHeight));
    out << QString();

    // Only the names: values often carry tokens or passwords, and this goes to a shared log.
    const auto custom = Json::toMap(setting(GlobalSettingKeys::Env));
    if (!custom.isEmpty()) {
        out << QStringLiteral("Custom environment variables:");
        for (auto it = custom.cbegin(); it != custom.cend(); ++it)
            out << QStringLiteral("  ") + it.key();
        out << QString();
    }
    return out;
}
