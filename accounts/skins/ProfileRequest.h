#pragma once

#include <QString>

#include "net/RawHeaderProxy.h"

// What every request to the profile service carries: the player's game token as a bearer.
namespace ProfileRequest {

inline Net::RawHeaderProxy *bearer(const QString &token)
{
    return new Net::RawHeaderProxy({{"Authorization", QStringLiteral("Bearer %1").arg(token).toLocal8Bit()}});
}

}  // namespace ProfileRequest
