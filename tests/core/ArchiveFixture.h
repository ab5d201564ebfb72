/*
 * Turns a list of entry descriptions into a real archive on disk. The small helper functions fill
 * an Entry for one kind, and write() passes the list to libarchive in list order, so a test
 * decides what an extraction meets first. Names and link targets go in as given, without cleaning.
 * One bool tells whether the whole archive came out.
 */
#pragma once

// Builds archives for the tests straight through libarchive, so that entries no writer of ours
// would produce (names with "..", absolute names, links out, damaged headers) can be made.
#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QList>
#include <QString>

#include <archive.h>
#include <archive_entry.h>

namespace ArchiveFixture {

// The helpers below fill this by position (name, kind, data, link), so a new field belongs after
// those four; the trailing fields keep their defaults.
struct Entry {
    enum Kind { File, Folder, Symlink, Hardlink };
    QString name;
    Kind kind = File;
    QByteArray data;
    QString link;
    // Added to the fixed second 1700000000 that write() gives its entries.
    long mtimeNsec = 0;
    // of a file; zero: the usual 0644
    int perm = 0;
};

inline Entry fileEntry(const QString &name, const QByteArray &data = "data")
{
    return {name, Entry::File, data, {}};
}
inline Entry folderEntry(const QString &name)
{
    return {name, Entry::Folder, {}, {}};
}
inline Entry symlinkEntry(const QString &name, const QString &target)
{
    return {name, Entry::Symlink, {}, target};
}
inline Entry hardlinkEntry(const QString &name, const QString &target)
{
    return {name, Entry::Hardlink, {}, target};
}

// format: "zip", "pax" or "ustar"; filter: a compression around it ("bzip2", "gzip"), or none
inline bool write(const QString &path, const QList<Entry> &entries, const char *format = "zip", const char *filter = nullptr)
{
    archive *a = archive_write_new();
    archive_write_set_format_by_name(a, format);
    if (filter)
        archive_write_add_filter_by_name(a, filter);
    if (archive_write_open_filename(a, QFile::encodeName(path).constData()) != ARCHIVE_OK) {
        archive_write_free(a);
        return false;
    }
    bool ok = true;
    for (const Entry &e : entries) {
        archive_entry *entry = archive_entry_new();
        archive_entry_set_pathname_utf8(entry, e.name.toUtf8().constData());
        archive_entry_set_mtime(entry, 1700000000, e.mtimeNsec);
        switch (e.kind) {
            case Entry::File:
                archive_entry_set_filetype(entry, AE_IFREG);
                archive_entry_set_perm(entry, e.perm != 0 ? e.perm : 0644);
                // The size goes into the header, so it has to be known before the data is written.
                archive_entry_set_size(entry, e.data.size());
                break;
            case Entry::Folder:
                archive_entry_set_filetype(entry, AE_IFDIR);
                archive_entry_set_perm(entry, 0755);
                break;
            case Entry::Symlink:
                archive_entry_set_filetype(entry, AE_IFLNK);
                archive_entry_set_perm(entry, 0777);
                archive_entry_set_symlink_utf8(entry, e.link.toUtf8().constData());
                break;
            case Entry::Hardlink:
                archive_entry_set_filetype(entry, AE_IFREG);
                archive_entry_set_perm(entry, 0644);
                archive_entry_set_hardlink_utf8(entry, e.link.toUtf8().constData());
                // A hard link carries no bytes of its own, just the name of the entry it shares
                // them with.
                archive_entry_set_size(entry, 0);
                break;
        }
        // The call stands left of "&& ok" so that it still runs after an earlier failure, while ok
        // stays false.
        ok = archive_write_header(a, entry) == ARCHIVE_OK && ok;
        if (e.kind == Entry::File && !e.data.isEmpty())
            ok = archive_write_data(a, e.data.constData(), size_t(e.data.size())) == e.data.size() && ok;
        archive_entry_free(entry);
    }
    // Closing writes the end of the archive, so a failure here counts as well.
    ok = archive_write_close(a) == ARCHIVE_OK && ok;
    archive_write_free(a);
    return ok;
}

}  // namespace ArchiveFixture
