#pragma once

#include <QDate>
#include <QFileInfo>
#include <QList>

#include "BasicCatPack.h"

class QJsonObject;

// A pack described by a catpack.json: dated pictures, and a default picture or a folder of
// pictures that rotate one per day (or at random when the folder is named "random").
class JsonCatPack final : public BasicCatPack {
public:
    struct MonthDay {
        int month = 1;
        int day = 1;
    };
    struct DatedVariant {
        QString path;
        MonthDay startTime;
        MonthDay endTime;
    };

    // Throws Json::JsonException when the manifest cannot be read or lacks what it must hold.
    explicit JsonCatPack(const QFileInfo &manifestInfo);

    QString name() const override { return m_name; }
    QString path() const override { return path(QDate::currentDate()); }
    QString path(const QDate &date) const;

    QString defaultPath() const { return m_defaultPath; }
    QList<DatedVariant> variants() const { return m_variants; }

    // "*.png" and the like, for every picture format Qt reads here.
    static QStringList pictureNameFilters();
    static MonthDay partialDate(const QJsonObject &date);
    // The date, with a day past the month's end moved to its last day (February 30 -> 28 or 29).
    static QDate ensureDay(int year, int month, int day);

private:
    QString m_name;
    QString m_defaultPath;
    QList<DatedVariant> m_variants;
};
