#pragma once

#include <QString>
#include <QStringList>

// What a mod's own metadata says about it, as the metadata readers fill it in.
struct ModDetails {
    QString mod_id;
    QString name;
    QString version;
    QString homeurl;
    QString description;
    QStringList authors;
    QString issue_tracker;
    QStringList licenses;
    QString icon_file;
    QStringList dependencies;
};
