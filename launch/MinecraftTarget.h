#pragma once

#include <QString>

#include <memory>

// A server or a world to join when the game starts.
struct MinecraftTarget {
    using Ptr = std::shared_ptr<MinecraftTarget>;

    QString address;
    quint16 port = 25565;
    QString world;
};
