#pragma once

#include <QDateTime>
#include <QMap>
#include <QSet>
#include <QString>
#include <QStringList>

// Fixed knowledge about old game versions that no version file carries. Built before main and
// only read afterwards.
class VersionFilterData {
public:
    VersionFilterData();

    // Legacy FML libraries per exact game version, in download order.
    QMap<QString, QStringList> fmlLibsByGameVersion;
    // Game versions released before this instant count as old.
    QDateTime legacyCutoffDate;
    // group:artifact keys of the LWJGL libraries and their input companions.
    QSet<QString> lwjglWhitelist;
};

extern const VersionFilterData g_VersionFilterData;
