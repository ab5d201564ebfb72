#pragma once

#include <QCoreApplication>
#include <QString>

#include <optional>

// The game mode of a world, with the number level.dat gave even when it names no known mode.
struct GameType {
    Q_DECLARE_TR_FUNCTIONS(GameType)

public:
    enum Mode { Undefined = -1, Survival = 0, Creative = 1, Adventure = 2, Spectator = 3 };

    GameType() = default;
    explicit GameType(std::optional<int> original);

    QString toTranslatedString() const;
    QString toLogString() const;

    int type = Undefined;
    std::optional<int> original;
};
