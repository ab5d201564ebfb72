#pragma once

#include <QDate>

#include "CatPack.h"

// A built-in pack: its pictures live in the resources, with seasonal ones around Christmas,
// Halloween and the launcher's birthday.
class BasicCatPack : public CatPack {
public:
    BasicCatPack(const QString &id, const QString &name) : m_id(id), m_name(name) {}

    QString id() const override { return m_id; }
    QString name() const override { return m_name; }
    QString path() const override { return path(QDate::currentDate()); }
    // The picture of the given day.
    QString path(const QDate &today) const;

private:
    QString m_id;
    QString m_name;
};
