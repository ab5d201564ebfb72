#pragma once

// Builds world folders for the world tests: a gzip-compressed level.dat from an NBT tree.

#include "core/GZip.h"
#include "worlds/nbt/io/stream_writer.h"
#include "worlds/nbt/nbt_tags.h"

#include <QDir>
#include <QFile>
#include <QString>
#include <QTemporaryDir>

#include <sstream>

namespace fixture {

inline QByteArray nbtBytes(const nbt::tag_compound &root, const std::string &rootName = "")
{
    std::ostringstream os;
    nbt::io::write_tag(rootName, root, os, endian::big);
    return QByteArray::fromStdString(os.str());
}

inline QByteArray gzipped(const QByteArray &data)
{
    QByteArray out;
    GZip::zip(data, out);
    return out;
}

inline bool writeFile(const QString &path, const QByteArray &data)
{
    QDir().mkpath(QFileInfo(path).path());
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(data) == data.size();
}

inline nbt::tag_compound levelData(const std::string &name, int gameType = 0, long long lastPlayed = 1700000000000LL)
{
    return nbt::tag_compound{
        {"LevelName", name},
        {"GameType", gameType},
        {"LastPlayed", lastPlayed},
        {"RandomSeed", 42LL},
        {"Other", "kept"},
    };
}

// A world folder whose level.dat holds `data` under "Data".
inline bool makeWorld(const QString &folder, const nbt::tag_compound &data)
{
    return writeFile(QDir(folder).filePath("level.dat"), gzipped(nbtBytes(nbt::tag_compound{{"Data", nbt::tag_compound(data)}})));
}

// Points the desktop trash into a folder of the test for as long as it lives, so that trashed
// worlds never reach the user's own trash.
class TrashInTempDir {
public:
    TrashInTempDir() : m_oldDataHome(qgetenv("XDG_DATA_HOME")) { qputenv("XDG_DATA_HOME", m_home.path().toUtf8()); }
    ~TrashInTempDir()
    {
        if (m_oldDataHome.isNull())
            qunsetenv("XDG_DATA_HOME");
        else
            qputenv("XDG_DATA_HOME", m_oldDataHome);
    }
    TrashInTempDir(const TrashInTempDir &) = delete;
    TrashInTempDir &operator=(const TrashInTempDir &) = delete;

private:
    QTemporaryDir m_home;
    QByteArray m_oldDataHome;
};

}  // namespace fixture
