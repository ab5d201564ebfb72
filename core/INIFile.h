#pragma once

#include <QByteArray>
#include <QIODevice>
#include <QMap>
#include <QString>
#include <QVariant>

// A settings file in memory: key to value, loaded from and saved to the INI format of
// QSettings. Files of the older versions "1.1" and "1.2", and files without a version (a plain
// key=value format), are converted in memory on load and reach the disk in the current form
// with the next save.
class INIFile : public QMap<QString, QVariant> {
public:
    INIFile() = default;

    // Loading adds to the map; entries not in the file stay. False leaves the map as it was.
    bool loadFile(QString fileName);
    bool loadFile(QByteArray data);
    // The file is written owner-only: it may hold tokens, keys and the proxy password.
    bool saveFile(QString fileName);

    QVariant get(QString key, QVariant def) const;
    void set(QString key, QVariant val);

private:
    // `fileName` only names the data in messages.
    bool loadData(const QByteArray &data, const QString &fileName);
};

// Helpers of the older formats, shared with readers of INI-like content.
bool parseOldFileFormat(QIODevice &device, QMap<QString, QVariant> &map);
QString unescape(QString orig);
QString unquote(QString str);
QVariant migrateQByteArrayToBase64(const QString &key, const QVariant &value);
