#pragma once

#include <QList>
#include <QString>
#include <QStringList>

// One licence of a mod, as its metadata gives it.
struct ModLicense {
    QString name;
    QString id;
    QString url;
    QString description;

    ModLicense() = default;
    ModLicense(QString name, QString id, QString url, QString description)
        : name(std::move(name)), id(std::move(id)), url(std::move(url)), description(std::move(description))
    {}
    // From one free licence text: a web address in it becomes the url, the rest the name.
    explicit ModLicense(const QString &text);

    bool operator==(const ModLicense &other) const = default;
};

// What a mod's own metadata says about it, as the metadata readers fill it in.
struct ModDetails {
    QString mod_id;
    QString name;
    QString version;
    QString game_version;
    QString homepage;
    QString description;
    QStringList authors;
    QString issue_tracker;
    QList<ModLicense> licenses;
    QString icon_file;
    QStringList dependencies;
};
