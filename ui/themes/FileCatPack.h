#pragma once

#include "BasicCatPack.h"

// A pack made of one picture the player dropped into the cat packs folder: the same every day.
class FileCatPack final : public BasicCatPack {
public:
    FileCatPack(const QString &id, const QString &name, const QString &absolutePath)
        : BasicCatPack(id, name), m_path(absolutePath)
    {
    }

    QString path() const override { return m_path; }

private:
    QString m_path;
};
