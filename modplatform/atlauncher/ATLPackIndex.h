#pragma once

#include <QList>
#include <QMetaType>
#include <QString>

class QJsonObject;

// The records of the ATLauncher API's pack list and of its share-code lookup. The readers only
// check that members are present and typed; the browsing pages decide what to show.
namespace ATLauncher {

enum class PackType { Public = 0, Private = 1 };

struct IndexedVersion {
    QString version;
    QString minecraft;
};

struct IndexedPack {
    int id = 0;
    int position = 0;
    QString name;
    PackType type = PackType::Public;
    QList<IndexedVersion> versions;
    bool system = false;
    QString description;
    // The file name of the pack's logo: the name's letters and digits, lower-cased, ".png".
    QString safeName;
};

struct ShareCodeMod {
    bool selected = false;
    QString name;
};

struct ShareCodeMods {
    QList<ShareCodeMod> optional;
};

// A selection of optional mods of one pack version.
struct ShareCode {
    QString pack;
    QString version;
    ShareCodeMods mods;
};

struct ShareCodeResponse {
    bool error = false;
    int code = 0;
    QString message;
    // Only read when `error` is false.
    ShareCode data;
};

// Both throw Json::JsonException on the first broken rule; the record is then to be dropped.
// They append to the lists, so pass fresh records.
void loadIndexedPack(IndexedPack &pack, QJsonObject &obj);
void loadShareCodeResponse(ShareCodeResponse &response, QJsonObject &obj);

}  // namespace ATLauncher

Q_DECLARE_METATYPE(ATLauncher::IndexedPack)
