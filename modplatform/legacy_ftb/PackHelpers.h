#pragma once

#include <QList>
#include <QMetaType>
#include <QString>
#include <QStringList>

namespace LegacyFTB {

// The list a pack record came from.
enum class PackType { Public = 0, ThirdParty = 1, Private = 2 };

// One pack of the legacy FTB lists, as its XML element describes it.
struct Modpack {
    QString name;
    QString description;
    QString author;
    // The versions that can be installed, empty entries removed.
    QStringList oldVersions;
    QString currentVersion;
    QString mcVersion;
    QString mods;
    QString logo;
    // The pack's folder on the file server.
    QString dir;
    // The zip's file name in each version folder.
    QString file;
    // Empty versions had to be removed.
    bool bugged = false;
    // No version can be installed at all.
    bool broken = false;
    PackType type = PackType::Public;
    // The code a private pack was fetched with; empty for the other kinds.
    QString packCode;
};

using ModpackList = QList<Modpack>;

}  // namespace LegacyFTB

Q_DECLARE_METATYPE(LegacyFTB::Modpack)
Q_DECLARE_METATYPE(LegacyFTB::ModpackList)
