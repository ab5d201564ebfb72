/*
 * Fills the lookup tables for old game versions once, in the constructor of a single global
 * object.
 */
#include "VersionFilterData.h"

#include "versions/MojangVersionFormat.h"

VersionFilterData::VersionFilterData()
{
    const QStringList libs132 = { QStringLiteral("argo-2.25.jar"), QStringLiteral("guava-12.0.1.jar"),
                                  QStringLiteral("asm-all-4.0.jar") };
    fmlLibsByGameVersion.insert(QStringLiteral("1.3.2"), libs132);

    // The 1.4 versions need the three libraries of 1.3.2 plus one, four in all. Keys match
    // exactly, so 1.4.8 would have no entry.
    const QStringList libs14 = libs132 + QStringList { QStringLiteral("bcprov-jdk15on-147.jar") };
    for (const char *version : { "1.4", "1.4.1", "1.4.2", "1.4.3", "1.4.4", "1.4.5", "1.4.6", "1.4.7" })
        fmlLibsByGameVersion.insert(QString::fromLatin1(version), libs14);

    for (const char *version : { "1.5", "1.5.1", "1.5.2" }) {
        const QString gameVersion = QString::fromLatin1(version);
        fmlLibsByGameVersion.insert(gameVersion,
                                    { QStringLiteral("argo-small-3.2.jar"), QStringLiteral("guava-14.0-rc3.jar"),
                                      QStringLiteral("asm-all-4.1.jar"), QStringLiteral("bcprov-jdk15on-148.jar"),
                                      QStringLiteral("deobfuscation_data_%1.zip").arg(gameVersion),
                                      QStringLiteral("scala-library.jar") });
    }

    // The offset is part of the value: 15:08:56 at +02:00 is 13:08:56 UTC.
    legacyCutoffDate = timeFromS3Time(QStringLiteral("2013-06-25T15:08:56+02:00"));

    // The keys carry no version, so `removeLwjglFromPatch` matches every release of these
    // libraries.
    lwjglWhitelist = { QStringLiteral("net.java.jinput:jinput"), QStringLiteral("net.java.jinput:jinput-platform"),
                       QStringLiteral("net.java.jutils:jutils"), QStringLiteral("org.lwjgl.lwjgl:lwjgl"),
                       QStringLiteral("org.lwjgl.lwjgl:lwjgl_util"), QStringLiteral("org.lwjgl.lwjgl:lwjgl-platform") };
}

// The header's extern declaration gives this const object external linkage.
const VersionFilterData g_VersionFilterData;
