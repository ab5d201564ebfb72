#pragma once

#include "Library.h"
#include "MojangDownloadInfo.h"
#include "VersionFile.h"

#include <QDateTime>
#include <QJsonDocument>
#include <QJsonObject>

class ProblemContainer;

// The vendor's version JSON: the keys every component version file shares with it.
class MojangVersionFormat {
public:
    MojangVersionFormat() = delete;

    // Throws Json::JsonException.
    static void readVersionProperties(const QJsonObject &in, VersionFile *out);
    static void writeVersionProperties(const VersionFile *in, QJsonObject &out);

    // Throws Json::JsonException; problems of the entry go to `problems`.
    static LibraryPtr libraryFromJson(ProblemContainer &problems, const QJsonObject &libObj, const QString &filename);
    static QJsonObject libraryToJson(const Library *library);

    // A whole vendor version document. Throws Json::JsonException.
    static VersionFilePtr versionFileFromJson(const QJsonDocument &doc, const QString &filename);
    static QJsonDocument versionFileToJson(const VersionFilePtr &patch);

    // An array of strings, each element checked as "Value". Throws Json::JsonException.
    static QStringList readStringArray(const QJsonValue &value);
};

QDateTime timeFromS3Time(const QString &item);
QString timeToS3Time(const QDateTime &time);
