#pragma once

#include <QList>
#include <QMetaType>
#include <QString>

namespace Technic {

// One Technic pack: the list fills the first four fields, the page completes its own copy.
struct Modpack {
    QString slug;
    QString name;
    // "null" when the pack has no icon.
    QString logoUrl;
    QString logoName;
    bool broken = true;

    // The single zip's address, or the Solder API base of a Solder pack.
    QString url;
    bool isSolder = false;
    QString minecraftVersion;

    bool hasMetadata = false;
    QString platformUrl;
    QString author;
    // HTML.
    QString description;
    QString currentVersion;

    bool hasVersions = false;
    QString recommended;
    QList<QString> versions;
};

}  // namespace Technic

Q_DECLARE_METATYPE(Technic::Modpack)
