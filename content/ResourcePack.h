#pragma once

#include "DataPack.h"

// An entry of a resource-pack folder. It is read like a data pack; only the game versions
// that its format numbers stand for differ.
class ResourcePack : public DataPack {
    Q_OBJECT
public:
    using Ptr = shared_qobject_ptr<ResourcePack>;

    explicit ResourcePack(QObject *parent = nullptr) : DataPack(parent) {}
    explicit ResourcePack(const QFileInfo &file) : DataPack(file) {}

    Mappings mappings() const override;
};
