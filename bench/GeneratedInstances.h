#pragma once

#include <QByteArray>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QMap>
#include <QRandomGenerator>
#include <QString>
#include <QStringList>

#include "core/FileSystem.h"
#include "instances/TestInstanceFixtures.h"

// An instances folder of `count` generated instances spread at random over `groups` named
// groups, with names that mix words, case and numbers so that the natural sort has work, and
// the groups file that puts them there. The folders are written in an order unrelated to the
// sorted one.
namespace GeneratedInstances {

inline QString groupName(int g)
{
    return QStringLiteral("Group %1").arg(g + 1);
}

inline bool make(const QString &instancesDir, int count, int groups)
{
    static const QStringList words{QStringLiteral("Survival"), QStringLiteral("creative"), QStringLiteral("Modded"),
                                   QStringLiteral("skyblock"),  QStringLiteral("Vanilla"),  QStringLiteral("pack"),
                                   QStringLiteral("Adventure"), QStringLiteral("hardcore")};
    QRandomGenerator random(quint32(count * 31 + groups));
    QMap<QString, QJsonArray> members;
    for (int i = 0; i < count; ++i) {
        const QString id = QStringLiteral("inst%1").arg(random.bounded(1000000), 6, 10, QLatin1Char('0')) + QString::number(i);
        const QString name = words.at(random.bounded(int(words.size()))) + QLatin1Char(' ') + QString::number(random.bounded(500));
        const qint64 launched = random.bounded(4) == 0 ? 0 : 1700000000000LL + random.bounded(100000000);
        const QByteArray cfg = "name=" + name.toUtf8() + "\nlastLaunchTime=" + QByteArray::number(launched) + "\n";
        if (!TestInstances::writeInstance(instancesDir, id, cfg))
            return false;
        // Even shares: every group holds count / groups tiles. The ids begin at random, so the
        // folders' order says nothing about the groups or the names.
        members[groupName(i % groups)].append(id);
    }
    QJsonObject groupsObject;
    for (auto it = members.cbegin(); it != members.cend(); ++it)
        groupsObject.insert(it.key(), QJsonObject{{QStringLiteral("hidden"), false}, {QStringLiteral("instances"), it.value()}});
    const QJsonObject root{{QStringLiteral("formatVersion"), QStringLiteral("1")}, {QStringLiteral("groups"), groupsObject}};
    QFile file(FS::PathCombine(instancesDir, QStringLiteral("instgroups.json")));
    const QByteArray json = QJsonDocument(root).toJson();
    return file.open(QIODevice::WriteOnly) && file.write(json) == json.size();
}

}  // namespace GeneratedInstances
