/*
 * Holds the registered GameServices pointer and the fallback answers for services that do not
 * override them. The static helpers ask ApplicationServices anew on each call, so they follow
 * whatever is registered at that moment.
 */
#include "GameServices.h"

#include "core/ApplicationServices.h"
#include "core/SettingsObject.h"

namespace {
GameServices *g_services = nullptr;
}

const GameServices::ProfilerMap &GameServices::profilers() const
{
    // Static because the caller gets a reference, which must outlive this call.
    static const ProfilerMap none;
    return none;
}

QString GameServices::jarPath(const QString &jarFile) const
{
    Q_UNUSED(jarFile)
    return {};
}

bool GameServices::launchInstance(BaseInstance *instance, LaunchMode mode)
{
    Q_UNUSED(instance)
    Q_UNUSED(mode)
    return false;
}

bool GameServices::launchAndJoin(BaseInstance *instance, std::shared_ptr<MinecraftTarget> target)
{
    Q_UNUSED(instance)
    Q_UNUSED(target)
    return false;
}

QIcon GameServices::instanceIcon(const QString &) const
{
    return QIcon();
}

GameServices *GameServices::instance()
{
    return g_services;
}

void GameServices::setInstance(GameServices *services)
{
    // Only the pointer is replaced: the previous object is not deleted, and its owner remains
    // responsible for it.
    g_services = services;
}

QNetworkAccessManager *GameServices::network()
{
    auto *application = ApplicationServices::instance();
    return application ? application->network() : nullptr;
}

HttpMetaCache *GameServices::metacache()
{
    auto *application = ApplicationServices::instance();
    return application ? application->metacache() : nullptr;
}

QString GameServices::settingText(const QString &id)
{
    auto *application = ApplicationServices::instance();
    // The application may be registered without settings, so both are checked.
    if (!application || !application->settings())
        return QString();
    return application->settings()->get(id).toString();
}
