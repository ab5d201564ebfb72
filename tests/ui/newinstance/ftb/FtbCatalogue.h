#pragma once

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QString>
#include <QStringList>

// Records of the current FTB modpack API as the catalogue serves them.
namespace FtbCatalogue {

inline QJsonObject specs()
{
    return {{"id", 1}, {"minimum", 1024}, {"recommended", 4096}};
}

// A pack with the given version names (ids 100 + place) and one square art entry at `logoUrl`
// when it is not empty.
inline QJsonObject pack(int id, const QString &name, const QStringList &versions, int plays = 0, int installs = 0,
                        const QString &logoUrl = QString())
{
    QJsonArray versionList;
    for (int i = 0; i < versions.size(); ++i)
        versionList.append(QJsonObject{{"id", 100 + i}, {"name", versions.at(i)}, {"type", "release"}, {"updated", 1}, {"specs", specs()}});
    QJsonArray art;
    if (!logoUrl.isEmpty())
        art.append(QJsonObject{{"id", 1}, {"url", logoUrl}, {"type", "square"}, {"width", 64}, {"height", 64}, {"compressed", false},
                               {"sha1", ""}, {"size", 1}, {"updated", 1}});
    return {{"id", id},
            {"name", name},
            {"synopsis", QStringLiteral("About %1").arg(name)},
            {"description", QStringLiteral("**%1** is a pack.").arg(name)},
            {"type", "modpack"},
            {"featured", false},
            {"installs", installs},
            {"plays", plays},
            {"updated", 1},
            {"art", art},
            {"authors", QJsonArray()},
            {"versions", versionList},
            {"tags", QJsonArray()}};
}

inline QByteArray ids(const QList<int> &packIds)
{
    QJsonArray list;
    for (int id : packIds)
        list.append(id);
    return QJsonDocument(QJsonObject{{"packs", list}}).toJson(QJsonDocument::Compact);
}

// The manifest of one version: the game alone, no files.
inline QJsonObject manifest(int versionId, const QString &name, const QString &gameVersion)
{
    return {{"id", versionId}, {"parent", 1},     {"name", name},   {"type", "release"}, {"installs", 1}, {"plays", 1},
            {"updated", 1},    {"specs", specs()}, {"files", QJsonArray()},
            {"targets", QJsonArray{QJsonObject{{"id", 1}, {"type", "game"}, {"name", "minecraft"}, {"version", gameVersion}, {"updated", 1}}}}};
}

}  // namespace FtbCatalogue
