/*
 * Reads a saved game from a folder or zip archive into a plain value, and copies, renames,
 * replaces or deletes it on disk. repath() clears the value and picks the folder or zip reader;
 * both pass the bytes of level.dat to loadFromLevelDat(), which decides validity and fills the
 * fields. The folder reader consults a separate seed file when level.dat gave no seed. rename()
 * goes the other way: it parses level.dat afresh, alters the tag tree, compresses it and writes it
 * back. install() and destroy() refuse a world that was not read as valid.
 */
#include "World.h"

#include "core/FileSystem.h"
#include "core/FilesystemInfo.h"
#include "core/GZip.h"
#include "core/PSaveFile.h"
#include "core/archive/ArchiveReader.h"
#include "core/archive/KVLZip.h"
#include "worlds/nbt/io/stream_reader.h"
#include "worlds/nbt/io/stream_writer.h"
#include "worlds/nbt/nbt_tags.h"

#include <QDebug>
#include <QDir>
#include <QTemporaryFile>

#include <optional>
#include <sstream>

namespace {

// level.dat is a few kilobytes, and even the registries that old mod loaders keep in it stay
// far below this. A file that inflates beyond it is refused instead of filling memory.
constexpr qint64 maxLevelDatSize = 16 * 1024 * 1024;

// Inflates gzip data, giving up once the output passes the cap.
std::optional<QByteArray> gunzipCapped(const QByteArray &compressed)
{
    // Empty input gives empty output and is no failure; nullopt stands for a temporary file, gzip
    // or size failure.
    if (compressed.isEmpty())
        return QByteArray();
    QTemporaryFile file;
    if (!file.open() || file.write(compressed) != compressed.size() || !file.seek(0))
        return std::nullopt;
    QByteArray out;
    bool tooLarge = false;
    const QString error = GZip::readGzFileByBlocks(&file, [&](const QByteArray &block) {
        // Tested before the append, so the output cannot pass 16,777,216 bytes: with 16,777,000
        // held, a block of 216 still fits and one of 300 is refused.
        if (out.size() + block.size() > maxLevelDatSize) {
            tooLarge = true;
            return false;
        }
        out.append(block);
        return true;
    });
    // The flag is checked on its own, so that the refusal does not depend on what the reader
    // reports for a read that was stopped early.
    if (tooLarge) {
        qWarning() << "Refusing level data that inflates to more than" << maxLevelDatSize << "bytes";
        return std::nullopt;
    }
    if (!error.isEmpty())
        return std::nullopt;
    return out;
}

// Returns null when the data cannot be inflated, when the root tag has a name, or when the reader
// reports malformed input. Callers have to test the pointer before use.
std::unique_ptr<nbt::tag_compound> parseLevelDat(const QByteArray &data)
{
    const auto inflated = gunzipCapped(data);
    if (!inflated)
        return nullptr;
    try {
        std::istringstream in(inflated->toStdString());
        auto [name, root] = nbt::io::read_compound(in, endian::big);
        if (!name.empty())
            return nullptr;
        // A structured binding is not moved implicitly on return, and a unique_ptr cannot be
        // copied.
        return std::move(root);
    } catch (const nbt::io::input_error &e) {
        qWarning() << "Unable to parse level.dat:" << e.what();
        return nullptr;
    }
}

// Gives uncompressed bytes; putLevelDatDataToFS() does the compressing. The root name is written
// empty because parseLevelDat() rejects a root that has one.
QByteArray serializeLevelDat(const nbt::tag_compound &root)
{
    std::ostringstream out;
    nbt::io::write_tag("", root, out, endian::big);
    return QByteArray::fromStdString(out.str());
}

// Returns the path only when the container is a folder and the file exists, else an empty string.
// `dat` may contain subfolders, as the world generation file does.
QString getDatFromFS(const QFileInfo &file, const QString &dat)
{
    if (!file.isDir())
        return {};
    const QFileInfo datFile(QDir(file.absoluteFilePath()).absoluteFilePath(dat));
    if (!datFile.exists())
        return {};
    return datFile.absoluteFilePath();
}

QString getLevelDatFromFS(const QFileInfo &file)
{
    return getDatFromFS(file, "level.dat");
}

// An empty result covers a missing file, one that cannot be opened and one with no content;
// callers treat these alike.
QByteArray getDatDataFromFS(const QFileInfo &file, const QString &dat)
{
    const QString fullFilePath = getDatFromFS(file, dat);
    if (fullFilePath.isEmpty())
        return {};
    QFile f(fullFilePath);
    if (!f.open(QIODevice::ReadOnly))
        return {};
    return f.readAll();
}

QByteArray getLevelDatDataFromFS(const QFileInfo &file)
{
    return getDatDataFromFS(file, "level.dat");
}

QByteArray getWorldGenDataFromFS(const QFileInfo &file)
{
    return getDatDataFromFS(file, "data/minecraft/world_gen_settings.dat");
}

bool putLevelDatDataToFS(const QFileInfo &file, const QByteArray &data)
{
    // An empty path means there is no level.dat yet, so this replaces an existing file but does
    // not create one.
    const QString fullFilePath = getLevelDatFromFS(file);
    if (fullFilePath.isEmpty())
        return false;
    PSaveFile f(fullFilePath);
    if (!f.open(QIODevice::WriteOnly))
        return false;
    QByteArray compressed;
    if (!GZip::zip(data, compressed))
        return false;
    if (f.write(compressed) != compressed.size()) {
        f.cancelWriting();
        return false;
    }
    // The outcome of commit() is the result: a complete write alone does not count as saved.
    return f.commit();
}

// Returns nullopt for a missing key, an entry that is not a Long, or a parent that is not a
// compound. An entry of another type inside a compound is passed over without a warning, since
// callers have a fallback.
std::optional<qint64> readLong(const nbt::value &parent, const std::string &key)
{
    try {
        return static_cast<long long>(parent.at(key).get_as<nbt::tag_long>().get());
    } catch (const std::out_of_range &) {
        qWarning() << "Long NBT tag" << QString::fromStdString(key) << "could not be found.";
    } catch (const std::bad_cast &) {
        // The parent is not a compound, or the entry is not a Long.
        if (parent.get_type() != nbt::tag_type::Compound)
            qWarning() << "NBT tag" << QString::fromStdString(key) << "could not be converted to long.";
    }
    return std::nullopt;
}

// The compound here is "data" in lower case, unlike the "Data" of level.dat. Without a usable seed
// the result is 0, which readFromFS() also takes as "none found".
qint64 loadSeed(const QByteArray &data)
{
    const auto root = parseLevelDat(data);
    if (!root || !root->has_key("data", nbt::tag_type::Compound))
        return 0;
    return readLong(root->at("data"), "seed").value_or(0);
}

}  // namespace

World::World(const QFileInfo &file)
{
    repath(file);
}

World::World() = default;

void World::repath(const QFileInfo &file)
{
    // Nothing of a previous container may linger when the world is pointed elsewhere.
    *this = World();
    m_containerFile = file;
    m_folderName = file.fileName();
    if (file.isFile() && file.suffix() == "zip") {
        m_iconFile = QString();
        readFromZip(file);
    } else if (file.isDir()) {
        const QFileInfo assumedIconPath(QDir(file.absoluteFilePath()).absoluteFilePath("icon.png"));
        if (assumedIconPath.exists())
            m_iconFile = assumedIconPath.absoluteFilePath();
        readFromFS(file);
    }
}

void World::readFromFS(const QFileInfo &file)
{
    const QByteArray bytes = getLevelDatDataFromFS(file);
    if (bytes.isEmpty()) {
        m_isValid = false;
        return;
    }
    // Set before parsing, because loadFromLevelDat() falls back to it when "LastPlayed" is
    // missing. It is the time of the world folder itself.
    m_levelDatTime = file.lastModified();
    loadFromLevelDat(bytes);

    // Newer worlds keep their seed in a file of its own.
    if (m_randomSeed == 0) {
        // Since 0 doubles as "none found", a world whose level.dat really holds seed 0 also gets
        // here; it keeps 0 when the separate file is missing.
        const QByteArray worldGen = getWorldGenDataFromFS(file);
        if (!worldGen.isEmpty())
            m_randomSeed = loadSeed(worldGen);
    }
}

void World::readFromZip(const QFileInfo &file)
{
    // Stays false when the archive holds no level.dat at all, as loadFromLevelDat() is then not
    // reached.
    m_isValid = false;
    KVLZip::ArchiveReader archive(file.absoluteFilePath(), 10240);
    archive.parse([this](KVLZip::ArchiveReader::File *entry, bool &stop) {
        const QString path = entry->filename();
        // Compares the last path component as a whole, so "A/level.dat" matches but
        // "A/oldlevel.dat" does not.
        if (path.section(u'/', -1).compare("level.dat", Qt::CaseInsensitive) != 0) {
            entry->skip();
            return true;
        }
        // "level.dat" has 9 characters: "Alpha/level.dat" leaves "Alpha/", and a level.dat at the
        // top of the archive leaves an empty prefix. install() extracts from this prefix.
        m_containerOffsetPath = path.chopped(9);
        m_levelDatTime = entry->dateTime();
        // Valid only when the level.dat inside the archive really is one. The cap applies
        // before the entry is read: the archive may declare or inflate to gigabytes.
        const auto data = entry->readAtMost(maxLevelDatSize);
        if (data)
            loadFromLevelDat(*data);
        // The first level.dat decides, even when it turns out to be unusable; later ones are not
        // looked at.
        stop = true;
        return true;
    });
}

void World::loadFromLevelDat(const QByteArray &data)
{
    const auto levelData = parseLevelDat(data);
    if (!levelData) {
        m_isValid = false;
        return;
    }

    // The pointer carries the lookup result out of the try block, so that the block covers just
    // the call that may throw for a missing "Data".
    const nbt::value *valPtr = nullptr;
    try {
        valPtr = &levelData->at("Data");
    } catch (const std::out_of_range &e) {
        qWarning() << "Unable to read NBT tags from " << m_folderName << ": " << e.what();
        m_isValid = false;
        return;
    }
    const nbt::value &val = *valPtr;

    // Validity depends on "Data" being a compound and on nothing below it: a missing name, time,
    // mode or seed gets a default instead.
    m_isValid = val.get_type() == nbt::tag_type::Compound;
    if (!m_isValid)
        return;
    const auto &data_ = val.get_as<nbt::tag_compound>();

    // has_key() with a type also fails for an entry of another type, so the cast cannot meet a
    // wrong tag. The warning is for a missing entry; a mistyped one falls back to the folder name
    // silently.
    if (data_.has_key("LevelName", nbt::tag_type::String)) {
        m_actualName = QString::fromStdString(static_cast<const std::string &>(data_.at("LevelName")));
    } else {
        if (!data_.has_key("LevelName"))
            qWarning() << "String NBT tag" << "LevelName" << "could not be found.";
        m_actualName = m_folderName;
    }

    const auto lastPlayed = readLong(val, "LastPlayed");
    // The stored value counts milliseconds since the epoch, so 1000 means one second after it.
    m_lastPlayed = lastPlayed ? QDateTime::fromMSecsSinceEpoch(*lastPlayed) : m_levelDatTime;

    if (data_.has_key("GameType", nbt::tag_type::Int)) {
        m_gameType = GameType(static_cast<int>(data_.at("GameType")));
    } else {
        if (!data_.has_key("GameType"))
            qWarning() << "Int NBT tag" << "GameType" << "could not be found.";
        m_gameType = GameType();
    }

    // "WorldGenSettings" is asked first, then the flat "RandomSeed". An optional keeps a stored
    // seed of 0 apart from a missing one, so a 0 found first does not lead to the second lookup.
    std::optional<qint64> seed;
    if (data_.has_key("WorldGenSettings"))
        seed = readLong(data_.at("WorldGenSettings"), "seed");
    if (!seed)
        seed = readLong(val, "RandomSeed");
    m_randomSeed = seed.value_or(0);

    qDebug() << "World Name:" << m_actualName;
    qDebug() << "Last Played:" << m_lastPlayed.toString();
    if (seed)
        qDebug() << "Seed:" << *seed;
    qDebug() << "Size:" << m_size;
    qDebug() << "GameType:" << m_gameType.toLogString();
}

bool World::install(const QString &to, const QString &name)
{
    // Without a level.dat there is neither a world nor a name for its folder.
    if (!m_isValid)
        return false;
    const QString folderName = FS::DirNameFromString(m_actualName, to);
    if (folderName.isEmpty())
        return false;
    const QString finalPath = FS::PathCombine(to, folderName);
    if (!FS::ensureFolderPathExists(finalPath))
        return false;

    // Stays false when the container has vanished since it was read, being neither file nor
    // folder; the cleanup below then removes the new folder.
    bool ok = false;
    if (m_containerFile.isFile()) {
        KVLZip::ArchiveReader archive(m_containerFile.absoluteFilePath(), 10240);
        ok = KVLZip::extractSubDir(&archive, m_containerOffsetPath, finalPath).has_value();
    } else if (m_containerFile.isDir()) {
        FS::copy folderCopy(m_containerFile.absoluteFilePath(), finalPath);
        try {
            ok = folderCopy();
        } catch (const std::exception &e) {
            // Some file-system errors (a path too long for the target) arrive as exceptions.
            qWarning() << "Copying the world" << m_folderName << "failed:" << e.what();
            ok = false;
        }
    }
    // What arrived must be the world that was read, not an empty or stray folder.
    if (ok && !World(QFileInfo(finalPath)).isValid()) {
        qWarning() << "Installing the world" << m_folderName << "left no world at" << finalPath;
        ok = false;
    }
    if (!ok) {
        // A half-made copy would show up as a broken world.
        FS::deletePath(finalPath);
        return false;
    }

    // With "Alpha" read and "Beta" asked for, the copy is renamed; an empty or equal name leaves
    // it alone. The result of the rename is not passed on: the installation counts as done once
    // the copy has been verified.
    if (!name.isEmpty() && name != m_actualName) {
        World newWorld{QFileInfo(finalPath)};
        if (newWorld.isValid())
            newWorld.rename(name);
    }
    return true;
}

bool World::rename(const QString &newName)
{
    if (m_containerFile.isFile())
        return false;

    const QByteArray data = getLevelDatDataFromFS(m_containerFile);
    if (data.isEmpty())
        return false;
    // The whole tree is read again from disk, because this object keeps just a few of its values
    // and the rest must survive the rewrite.
    auto worldData = parseLevelDat(data);
    if (!worldData || !worldData->has_key("Data", nbt::tag_type::Compound))
        return false;
    worldData->at("Data").get_as<nbt::tag_compound>().put("LevelName", newName.toStdString());

    QByteArray serialized;
    try {
        serialized = serializeLevelDat(*worldData);
    } catch (const std::exception &e) {
        qWarning() << "Unable to write level.dat of" << m_folderName << ":" << e.what();
        return false;
    }
    // The file is written before the folder moves, while m_containerFile still points at it. If
    // the move then fails, the result is false although the new name is already stored.
    if (!putLevelDatDataToFS(m_containerFile, serialized))
        return false;

    m_actualName = newName;

    // The folder follows the name; the world list sees the move through its folder watch.
    QDir parentDir(m_containerFile.absoluteFilePath());
    parentDir.cdUp();
    const QString newFolderName = FS::DirNameFromString(newName, parentDir.absolutePath());
    if (newFolderName.isEmpty())
        return false;
    return parentDir.rename(m_folderName, newFolderName);
}

bool World::destroy()
{
    if (!m_isValid)
        return false;
    const QString path = m_containerFile.filePath();
    // Only the link goes: trashing or deleting through it would take the original along.
    if (QFileInfo(path).isSymLink())
        return QFile::remove(path);
    if (FS::trash(path))
        return true;
    // A path that is gone despite the failed trash call counts as deleted.
    const QFileInfo current(path);
    if (!current.exists())
        return true;
    return FS::deletePath(path);
}

bool World::replace(World &other)
{
    // The copy is staged beside this world, so giving it its final name later is a rename within
    // one folder.
    QDir parentDir(m_containerFile.absoluteFilePath());
    parentDir.cdUp();
    const QString parent = parentDir.absolutePath();

    // Copy first, so that a failed copy leaves this world as it was.
    const QString stagingName = FS::DirNameFromString(other.folderName(), parent);
    if (stagingName.isEmpty())
        return false;
    const QString stagingPath = FS::PathCombine(parent, stagingName);
    FS::copy copier(other.container().absoluteFilePath(), stagingPath);
    if (!copier()) {
        FS::deletePath(stagingPath);
        return false;
    }
    // When the old world cannot be removed, the staged copy goes instead, so that the list does
    // not end up with both.
    if (!destroy()) {
        FS::deletePath(stagingPath);
        return false;
    }

    // The staged name differs when DirNameFromString() did not return the other world's folder
    // name as it was. Now that this world is gone that name may be free, and the copy takes it; if
    // it is occupied or the rename fails, the staged name stays and the replacement still
    // succeeds.
    QString finalName = stagingName;
    if (stagingName != other.folderName() && !QFileInfo::exists(FS::PathCombine(parent, other.folderName()))
        && parentDir.rename(stagingName, other.folderName()))
        finalName = other.folderName();
    repath(QFileInfo(FS::PathCombine(parent, finalName)));
    return true;
}

bool World::resetIcon()
{
    if (m_iconFile.isNull())
        return false;
    if (!QFile(m_iconFile).remove())
        return false;
    // Cleared after the file is gone, so that a failed removal leaves iconFile() pointing at the
    // icon that still exists.
    m_iconFile = QString();
    return true;
}

bool World::isSymLinkUnder(const QString &instPath) const
{
    if (m_containerFile.isSymLink())
        return true;
    // Finds links in the folders above the world by comparing its path as written with its
    // resolved path. With an instance at /inst and /inst/saves linked to /data, world A gives
    // "saves/A" against "../data/A", which differ.
    const QDir instDir(instPath);
    const QString relAbsPath = instDir.relativeFilePath(m_containerFile.absoluteFilePath());
    const QString relCanonPath = instDir.relativeFilePath(m_containerFile.canonicalFilePath());
    return relAbsPath != relCanonPath;
}

bool World::isMoreThanOneHardLink() const
{
    // A folder is judged by its level.dat alone; a count of 1 is the file's own name, and 2 or
    // more means another name shares its content.
    if (m_containerFile.isDir())
        return FS::hardLinkCount(QDir(m_containerFile.absoluteFilePath()).filePath("level.dat")) > 1;
    return FS::hardLinkCount(m_containerFile.absoluteFilePath()) > 1;
}

bool World::operator==(const World &other) const
{
    return m_isValid == other.m_isValid && folderName() == other.folderName();
}
