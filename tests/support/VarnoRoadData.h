#pragma once

#include <QString>

// What the fakes of the branded road answer with, shared by the road's test and the fakes
// program (scripts/run --fakes): tokens of the site's shapes, the player's name and the address
// of the server's base pack on the FTB platform.
namespace VarnoRoadData {

inline const QString RequestId = QStringLiteral("r").repeated(40) + QStringLiteral("-_9");
inline const QString SiteToken = QStringLiteral("varnoid_") + QStringLiteral("T").repeated(42) + QStringLiteral("z");
inline const QString GameToken = QStringLiteral("abcdefghijklmnopqrstuvwxyzABCDEFGHIJK-_0123");
inline const QString Nickname = QStringLiteral("Steve_TV");
inline const QString FtbManifestPath = QStringLiteral("/v1/modpacks/public/modpack/23/99");

}  // namespace VarnoRoadData
