/*
 * Declares static functions that read component version files and their library entries from JSON
 * and write them back, with no state between calls. The library readers take a ProblemContainer,
 * so that faults in an entry can be reported on the file that holds it.
 */
#pragma once

#include "Library.h"
#include "VersionFile.h"

#include <QJsonDocument>
#include <QJsonObject>

class ProblemContainer;

// The component version-file format: the vendor's keys plus this launcher's additions.
class OneSixVersionFormat {
public:
    OneSixVersionFormat() = delete;

    // Throws Json::JsonException; soft faults become problems of the returned file.
    static VersionFilePtr versionFileFromJson(const QJsonDocument &doc, const QString &filename, bool requireOrder);
    static QJsonDocument versionFileToJson(const VersionFilePtr &patch);

    static LibraryPtr libraryFromJson(ProblemContainer &problems, const QJsonObject &libObj, const QString &filename);
    static QJsonObject libraryToJson(const Library *library);

    // `originalName` is the name of the component that holds the entry, used for display when the
    // entry has none.
    static LibraryPtr plusJarModFromJson(ProblemContainer &problems, const QJsonObject &libObj, const QString &filename,
                                         const QString &originalName);

    static LibraryPtr jarModFromJson(ProblemContainer &problems, const QJsonObject &libObj, const QString &filename);
    static QJsonObject jarModtoJson(Library *jarmod);
    static LibraryPtr modFromJson(ProblemContainer &problems, const QJsonObject &libObj, const QString &filename);
    static QJsonObject modtoJson(Library *jarmod);
};
