#pragma once

#include <QString>

#include <functional>
#include <memory>
#include <optional>

class QTemporaryDir;

namespace KVLZip {

// An extraction writes into a fresh folder beside its target and moves into place only when
// every entry was written, so a failed or aborted extraction leaves the target as it was.
class ArchiveStaging {
public:
    // `target`: absolute path of the folder the entries are meant for.
    explicit ArchiveStaging(QString target);
    ~ArchiveStaging();
    ArchiveStaging(const ArchiveStaging &) = delete;
    ArchiveStaging &operator=(const ArchiveStaging &) = delete;

    // The name an entry is written under: characters that cannot stand in a file name on every
    // system ("C:", "!") replaced. Every extraction cleans names, and the sub-folder it takes
    // them from, with this alone, so that both sides of a comparison are alike.
    static QString cleanEntryName(const QString &entryName);

    // Where one archive entry goes. `taken` is the name after the sub-folder prefix; `name`
    // its last part when it lies in a sub-path, which ends with "/". Both are cleaned; an entry
    // that names the target itself without being a folder (an empty name) is not inside.
    struct Placement {
        QString taken;
        QString name;
        QString subPath;
        QString targetPath;
        bool inside = false;
    };
    // Empty when the cleaned entry name does not begin with the cleaned `subdir` (a plain text
    // prefix).
    std::optional<Placement> place(const QString &entryName, const QString &subdir) const;

    // Creates the staging folder; false (with `error` set) when no folder can be made.
    bool prepare(QString *error);
    QString root() const;
    // The staging counterpart of a path inside the target (a trailing "/" is kept).
    QString stagedPath(const QString &targetPath) const;

    // The free bytes of the volume a path is on, or would be created on.
    using FreeSpaceProbe = std::function<qint64(const QString &path)>;
    // Replaces how free space is measured (tests stand in a figure); null restores the real one.
    static void setFreeSpaceProbe(FreeSpaceProbe probe);
    // False (with `error` set) when the entries' declared `bytes` exceed the free space where
    // the staging folder lies; called after prepare(), before anything is written.
    bool hasRoomFor(qint64 bytes, const QString &archiveName, QString *error) const;

    // Moves the staged tree into the target, replacing files of the same name. Refuses, before
    // moving anything, to merge a folder into a place held by a symbolic link or a file into a
    // place held by a folder.
    bool commit(QString *error);
    // Removes the staging folder and everything in it.
    void discard();

private:
    QString m_target;
    std::unique_ptr<QTemporaryDir> m_staging;
};

}  // namespace KVLZip
