#pragma once

#include "accounts/AuthSession.h"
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
    const QList<std::pair<const char *, QVariant>> keys {
        { "JavaPath", QString() },       { "JvmArgs", QString() },           { "IgnoreJavaCompatibility", false },
        { "JavaSignature", QString() },  { "JavaArchitecture", QString() },  { "JavaRealArchitecture", QString() },
        { "JavaVersion", QString() },    { "JavaVendor", QString() },        { "LaunchMaximized", false },
        { "MinecraftWinWidth", 854 },    { "MinecraftWinHeight", 480 },      { "MinMemAlloc", 512 },
        { "MaxMemAlloc", 4096 },         { "PermGen", 128 },                 { "LowMemWarning", true },
        { "UseNativeOpenAL", false },    { "CustomOpenALPath", QString() },  { "UseNativeGLFW", false },
        { "CustomGLFWPath", QString() }, { "EnableFeralGamemode", false },   { "EnableMangoHud", false },
        { "UseDiscreteGpu", false },     { "UseZink", false },               { "CloseAfterLaunch", false },
        { "QuitAfterGameStop", false },  { "OnlineFixes", false },           { "Env", QStringLiteral("{}") },
        { "ShowGameTime", true },        { "RecordGameTime", true },         { "ShowGameTimeWithoutDays", false },
        { "ModMetadataDisabled", true }, { "VarnoFullscreen", false },       { "PreLaunchCommand", QString() },
        { "WrapperCommand", QString() }, { "PostExitCommand", QString() },
    };
    for (const auto &[key, value] : keys) {
        if (!settings.contains(QString::fromLatin1(key)))
            settings.registerSetting(QString::fromLatin1(key), value);
    }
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
