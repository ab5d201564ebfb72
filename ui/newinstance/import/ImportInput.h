#pragma once

#include <QByteArray>
#include <QString>
#include <QUrl>

// What the import page makes of the text in its field, and of the CurseForge file record a
// "curseforge://" link leads to, apart from the widgets.
namespace ImportInput {

struct Source {
    enum class Kind {
        Nothing,         // no importable input: the earlier suggestion stays
        Archive,         // an existing ZIP or Modrinth pack on this machine, or a web download
        CurseForgeLink,  // the file record must be looked up first
    };
    Kind kind = Kind::Nothing;
    QUrl url;
    // The suggested instance name.
    QString name;
    QString addonId;
    QString fileId;
};

// `input` is the field's text, acceptable to the page's validator.
Source classify(const QString &input);

// A CurseForge file record ("data" of the reply), or the message the player gets instead.
struct CurseForgeFile {
    QUrl downloadUrl;
    QString name;
    // Empty when the record is usable.
    QString error;
};
// Never throws: a reply that cannot be read gives its error.
CurseForgeFile readCurseForgeFile(const QByteArray &reply);

// Whether a download address from outside may be fetched: https, or plain http to this machine.
bool isFetchable(const QUrl &url);

}  // namespace ImportInput
