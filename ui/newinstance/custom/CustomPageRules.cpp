/*
 * Turns the choices made on the page into the strings its lists are filtered and loaded by: a
 * search pattern for the release types, a component uid for the loader, and the parent game
 * version a loader version must carry. The functions keep no state, so each answer depends on the
 * arguments alone.
 */
#include "CustomPageRules.h"

#include <QStringList>

#include "core/Version.h"

namespace CustomPageRules {

QString typePattern(const TypeChoice &choice)
{
    QStringList parts;
    if (choice.alpha)
        parts << QStringLiteral("(alpha)");
    if (choice.beta)
        parts << QStringLiteral("(beta)");
    if (choice.snapshot)
        parts << QStringLiteral("(snapshot)");
    if (choice.release)
        parts << QStringLiteral("(release)");
    if (choice.experiments)
        parts << QStringLiteral("(experiment)");
    // Release and snapshot checked give "(snapshot)|(release)"; with nothing checked, joining no
    // parts gives the empty string.
    return parts.join(u'|');
}

QString loaderUid(Loader loader)
{
    switch (loader) {
    case Loader::None:
        return {};
    case Loader::NeoForge:
        return QStringLiteral("net.neoforged");
    case Loader::Forge:
        return QStringLiteral("net.minecraftforge");
    case Loader::Fabric:
        return QStringLiteral("net.fabricmc.fabric-loader");
    case Loader::Quilt:
        return QStringLiteral("org.quiltmc.quilt-loader");
    case Loader::LiteLoader:
        return QStringLiteral("com.mumfrey.liteloader");
    }
    return {};
}

// For Fabric, "1.12.2" gives noVersion and "1.20.1" an empty string; for Forge, "1.20.1" gives
// "1.20.1" back.
QString parentGameVersionFilter(Loader loader, const QString &gameVersion)
{
    switch (loader) {
    case Loader::None:
        return noVersion;
    case Loader::Fabric:
    case Loader::Quilt:
        // Their loader versions fit every game version from 1.14 on and name none.
        return Version(gameVersion) < Version(QStringLiteral("1.14")) ? noVersion : QString();
    case Loader::NeoForge:
    case Loader::Forge:
    case Loader::LiteLoader:
        return gameVersion;
    }
    return noVersion;
}

}  // namespace CustomPageRules
