#pragma once

#include "accounts/AuthSession.h"
#include "core/GlobalSettingKeys.h"
#include "core/SettingsObject.h"
#include "game/MinecraftInstance.h"
#include "game/MinecraftLoadAndCheck.h"
#include "game/PackProfile.h"
#include "support/TestFiles.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSignalSpy>
#include <QTest>

#include <memory>

// Game instances in tests: the global keys the instance settings override, a game component
// given as a local patch, and a resolution that needs no server.
namespace GameInstanceTests {

// Registers the global keys of the game instance, with the launcher's defaults, on `settings`.
inline void registerGameSettings(SettingsObject &settings)
{
    namespace Key = GlobalSettingKeys;
    const auto add = [&settings](const auto &key, const auto &...value) {
        if (!settings.contains(key))
            settings.registerSetting(key, value...);
    };
    const auto addAll = [&add](const auto &...keys) { (add(keys), ...); };
    addAll(Key::JavaPath, Key::JvmArgs, Key::IgnoreJavaCompatibility, Key::JavaSignature, Key::JavaArchitecture,
           Key::JavaRealArchitecture, Key::JavaVersion, Key::JavaVendor, Key::LaunchMaximized, Key::MinecraftWinWidth,
           Key::MinecraftWinHeight, Key::MinMemAlloc);
    add(Key::MaxMemAlloc, 4096);
    addAll(Key::PermGen, Key::LowMemWarning, Key::UseNativeOpenAL, Key::CustomOpenALPath, Key::UseNativeGLFW, Key::CustomGLFWPath,
           Key::EnableFeralGamemode, Key::EnableMangoHud, Key::UseDiscreteGpu, Key::UseZink, Key::CloseAfterLaunch,
           Key::QuitAfterGameStop, Key::OnlineFixes, Key::Env, Key::ShowGameTime, Key::RecordGameTime, Key::ShowGameTimeWithoutDays);
    add(Key::ModMetadataDisabled, true);
    add(Key::AutomaticJavaSwitch, false);
    add(Key::AutomaticJavaDownload, false);
    addAll(Key::VarnoFullscreen, Key::PreLaunchCommand, Key::WrapperCommand, Key::PostExitCommand);
}

inline void writeText(const QString &path, const QByteArray &text)
{
    QVERIFY2(TestFiles::write(path, text), qPrintable(path));
}

// A components file with the game alone, its version file a local patch: `extra` adds to or
// replaces the keys of a plain 1.20.1 game.
inline void writeLocalGame(const MinecraftInstance &instance, const QJsonObject &extra)
{
    QJsonObject game { { "formatVersion", 1 },
                       { "uid", "net.minecraft" },
                       { "name", "Minecraft" },
                       { "version", "1.20.1" },
                       { "type", "release" },
                       { "mainClass", "net.minecraft.client.main.Main" },
                       { "minecraftArguments", "--username ${auth_player_name}" } };
    for (auto it = extra.begin(); it != extra.end(); ++it)
        game.insert(it.key(), it.value());
    writeText(instance.instanceRoot() + "/patches/net.minecraft.json", QJsonDocument(game).toJson());
    const QJsonObject list { { "formatVersion", 1 },
                             { "components", QJsonArray { QJsonObject { { "uid", "net.minecraft" },
                                                                        { "version", "1.20.1" },
                                                                        { "important", true } } } } };
    writeText(instance.instanceRoot() + "/kvl-pack.json", QJsonDocument(list).toJson());
}

// Loads and resolves the instance's components offline; true when a launch profile came out.
inline bool resolveOffline(MinecraftInstance &instance)
{
    MinecraftLoadAndCheck check(instance.getPackProfile(), Net::Mode::Offline);
    QSignalSpy finished(&check, &Task::finished);
    check.start();
    if (finished.isEmpty() && !finished.wait(10000))
        return false;
    if (!check.wasSuccessful()) {
        qWarning() << "resolution failed:" << check.failReason();
        return false;
    }
    return instance.getPackProfile()->getProfile() != nullptr;
}

inline AuthSession::Ptr onlineSession()
{
    auto session = std::make_shared<AuthSession>();
    session->session = QStringLiteral("token:secret-token:0123456789abcdef0123456789abcdef");
    session->accessToken = QStringLiteral("secret-token");
    session->playerName = QStringLiteral("P");
    session->uuid = QStringLiteral("0123456789abcdef0123456789abcdef");
    session->userType = QStringLiteral("msa");
    return session;
}

}  // namespace GameInstanceTests
