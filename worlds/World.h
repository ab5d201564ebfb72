#pragma once

#include "GameType.h"

#include <QByteArray>
#include <QDateTime>
#include <QFileInfo>
#include <QString>

// One saved game: a folder holding the game's "level.dat", or, while it is being imported, a
// zip archive holding such a folder. A plain value, held by value in lists.
class World {
public:
    explicit World(const QFileInfo &file);

    // Points the world at a container and reads it.
    void repath(const QFileInfo &file);

    // Copies (folder) or extracts (zip) the world into a new folder of `to`, named after the
    // world and renamed to `name` when that is given and differs. A failed copy leaves nothing
    // behind.
    bool install(const QString &to, const QString &name = QString());
    // Writes a new "LevelName" and moves the folder after it; false when either step fails.
    bool rename(const QString &to);
    // Moves the world to the trash, else deletes it; a symbolic link is removed, never what it
    // points at. Refuses worlds that are not valid.
    bool destroy();
    // Replaces this world by a copy of `other`; this world is deleted only after the copy
    // succeeded.
    bool replace(World &other);
    bool resetIcon();

    bool isSymLinkUnder(const QString &instPath) const;
    bool isMoreThanOneHardLink() const;

    QFileInfo container() const { return m_containerFile; }
    QString folderName() const { return m_folderName; }
    QString name() const { return m_actualName; }
    // Null when the world has no icon.
    QString iconFile() const { return m_iconFile; }
    QDateTime lastPlayed() const { return m_lastPlayed; }
    // The size on disk; -1 until it has been measured.
    qint64 bytes() const { return m_size; }
    qint64 seed() const { return m_randomSeed; }
    GameType gameType() const { return m_gameType; }
    bool isValid() const { return m_isValid; }

    void setSize(qint64 size) { m_size = size; }

    // Equal validity and equal folder names.
    bool operator==(const World &other) const;

private:
    World();
    void readFromZip(const QFileInfo &file);
    void readFromFS(const QFileInfo &file);
    void loadFromLevelDat(const QByteArray &data);

    QFileInfo m_containerFile;
    QString m_containerOffsetPath;
    QString m_folderName;
    QString m_actualName;
    QString m_iconFile;
    QDateTime m_levelDatTime;
    QDateTime m_lastPlayed;
    qint64 m_size = -1;
    qint64 m_randomSeed = 0;
    GameType m_gameType;
    bool m_isValid = false;
};
