/*
 * Turns a raw game mode number into a known mode and names it, translated for display or in fixed
 * English for logs; an unknown number is kept so that both texts can show it.
 */
#include "GameType.h"

GameType::GameType(std::optional<int> original) : original(original)
{
    // For 7, type stays Undefined and the texts read "Unknown (7)".
    if (original && *original >= Survival && *original <= Spectator)
        type = *original;
}

QString GameType::toTranslatedString() const
{
    switch (type) {
    case Survival: return tr("Survival");
    case Creative: return tr("Creative");
    case Adventure: return tr("Adventure");
    case Spectator: return tr("Spectator");
    default: break;
    }
    if (original)
        return tr("Unknown (%1)").arg(*original);
    return tr("Undefined");
}

QString GameType::toLogString() const
{
    switch (type) {
    case Survival: return QStringLiteral("Survival");
    case Creative: return QStringLiteral("Creative");
    case Adventure: return QStringLiteral("Adventure");
    case Spectator: return QStringLiteral("Spectator");
    default: break;
    }
    if (original)
        return QStringLiteral("Unknown (%1)").arg(*original);
    return QStringLiteral("Undefined");
}
