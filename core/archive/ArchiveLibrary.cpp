// The archive library is loaded when the program first reads or writes an archive, not with the
// program: it and the codec, ACL, XML and crypto libraries it brings were five of the libraries
// mapped and bound before the first frame, which opens no archive. The readers and writers call
// libarchive's functions by their own names; these definitions of those names, private to this
// library, forward each call to the real function, found on its first call. Without libarchive
// on the system an archive operation throws Exception naming it, where before the program did
// not start at all.

#include "core/SharedLibrary.h"

// What the archive headers take from the system, declared as usual before the push below.
#include <sys/stat.h>
#include <sys/types.h>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <ctime>
#include <cwchar>

// Hidden, so that nothing outside this library (a test that links libarchive itself) binds to
// these in place of the real functions.
#pragma GCC visibility push(hidden)
#include <archive.h>
#include <archive_entry.h>

// The forwarders take their C linkage from the declarations in the headers, so their parameter
// types must match those exactly; with a differing one C++ would see a new overload, and
// libarchive's own name would stay without a definition here. A libarchive function newly called
// by the readers or writers needs a forwarder as well to be loaded on demand like the rest.
TH_LAZY_LIBRARY("libarchive.so.13")

int archive_entry_acl_count(struct archive_entry *a0, int a1) { TH_FORWARD(archive_entry_acl_count); return function(a0, a1); }
// An unset time reads as 0, which would date a file to 1970, so writePlainFileBelow asks
// archive_entry_atime_is_set first.
time_t archive_entry_atime(struct archive_entry *a0) { TH_FORWARD(archive_entry_atime); return function(a0); }
int archive_entry_atime_is_set(struct archive_entry *a0) { TH_FORWARD(archive_entry_atime_is_set); return function(a0); }
long archive_entry_atime_nsec(struct archive_entry *a0) { TH_FORWARD(archive_entry_atime_nsec); return function(a0); }
// The copy belongs to the caller. File::writeFile edits such a copy, so the entry being read keeps
// the names the archive gave it.
struct archive_entry *archive_entry_clone(struct archive_entry *a0) { TH_FORWARD(archive_entry_clone); return function(a0); }
void archive_entry_copy_stat(struct archive_entry *a0, const struct stat *a1) { TH_FORWARD(archive_entry_copy_stat); function(a0, a1); }
void archive_entry_fflags(struct archive_entry *a0, unsigned long *a1, unsigned long *a2) { TH_FORWARD(archive_entry_fflags); function(a0, a1, a2); }
// File::writeFile passes this function's address to a unique_ptr as the deleter, so that call goes
// through the forwarder too.
void archive_entry_free(struct archive_entry *a0) { TH_FORWARD(archive_entry_free); function(a0); }
// Gives the type bits alone, such as AE_IFREG, whereas archive_entry_mode also carries the
// permission, setuid, setgid and sticky bits.
mode_t archive_entry_filetype(struct archive_entry *a0) { TH_FORWARD(archive_entry_filetype); return function(a0); }
// Null when the entry is not a hard link, which writePlainFileBelow tests directly. The string
// stays owned by the entry; decodePath prefers the UTF-8 twin below and falls back to this form.
const char *archive_entry_hardlink(struct archive_entry *a0) { TH_FORWARD(archive_entry_hardlink); return function(a0); }
const char *archive_entry_hardlink_utf8(struct archive_entry *a0) { TH_FORWARD(archive_entry_hardlink_utf8); return function(a0); }
const void *archive_entry_mac_metadata(struct archive_entry *a0, size_t *a1) { TH_FORWARD(archive_entry_mac_metadata); return function(a0, a1); }
mode_t archive_entry_mode(struct archive_entry *a0) { TH_FORWARD(archive_entry_mode); return function(a0); }
time_t archive_entry_mtime(struct archive_entry *a0) { TH_FORWARD(archive_entry_mtime); return function(a0); }
int archive_entry_mtime_is_set(struct archive_entry *a0) { TH_FORWARD(archive_entry_mtime_is_set); return function(a0); }
long archive_entry_mtime_nsec(struct archive_entry *a0) { TH_FORWARD(archive_entry_mtime_nsec); return function(a0); }
struct archive_entry *archive_entry_new() { TH_FORWARD(archive_entry_new); return function(); }
const char *archive_entry_pathname(struct archive_entry *a0) { TH_FORWARD(archive_entry_pathname); return function(a0); }
const char *archive_entry_pathname_utf8(struct archive_entry *a0) { TH_FORWARD(archive_entry_pathname_utf8); return function(a0); }
// The type is an unsigned int here although the getter returns mode_t: the header declares them
// so, and the forwarder has to follow.
void archive_entry_set_filetype(struct archive_entry *a0, unsigned int a1) { TH_FORWARD(archive_entry_set_filetype); function(a0, a1); }
void archive_entry_set_hardlink_utf8(struct archive_entry *a0, const char *a1) { TH_FORWARD(archive_entry_set_hardlink_utf8); function(a0, a1); }
void archive_entry_set_pathname_utf8(struct archive_entry *a0, const char *a1) { TH_FORWARD(archive_entry_set_pathname_utf8); function(a0, a1); }
void archive_entry_set_perm(struct archive_entry *a0, mode_t a1) { TH_FORWARD(archive_entry_set_perm); function(a0, a1); }
void archive_entry_set_size(struct archive_entry *a0, la_int64_t a1) { TH_FORWARD(archive_entry_set_size); function(a0, a1); }
void archive_entry_set_symlink_utf8(struct archive_entry *a0, const char *a1) { TH_FORWARD(archive_entry_set_symlink_utf8); function(a0, a1); }
// Reads 0 when the archive declares no size, so readAtMost and copyBlocks also ask
// archive_entry_size_is_set to tell that from an empty entry.
la_int64_t archive_entry_size(struct archive_entry *a0) { TH_FORWARD(archive_entry_size); return function(a0); }
int archive_entry_size_is_set(struct archive_entry *a0) { TH_FORWARD(archive_entry_size_is_set); return function(a0); }
// Above 0 for an entry with holes, whose blocks need not reach the declared end; copyBlocks then
// leaves out its final length check.
int archive_entry_sparse_count(struct archive_entry *a0) { TH_FORWARD(archive_entry_sparse_count); return function(a0); }
const char *archive_entry_symlink(struct archive_entry *a0) { TH_FORWARD(archive_entry_symlink); return function(a0); }
const char *archive_entry_symlink_utf8(struct archive_entry *a0) { TH_FORWARD(archive_entry_symlink_utf8); return function(a0); }
int archive_entry_xattr_count(struct archive_entry *a0) { TH_FORWARD(archive_entry_xattr_count); return function(a0); }
// The text belongs to the archive handle and may change with its next call, so File::error copies
// it into a QString at once.
const char *archive_error_string(struct archive *a0) { TH_FORWARD(archive_error_string); return function(a0); }
int archive_read_close(struct archive *a0) { TH_FORWARD(archive_read_close); return function(a0); }
// Lends a pointer into libarchive's own buffer, good only until the next read on the handle. A
// sink given to copyBlocks must therefore be done with the bytes when it returns.
int archive_read_data_block(struct archive *a0, const void **a1, size_t *a2, la_int64_t *a3) { TH_FORWARD(archive_read_data_block); return function(a0, a1, a2, a3); }
int archive_read_data_skip(struct archive *a0) { TH_FORWARD(archive_read_data_skip); return function(a0); }
// Also closes a handle that is still open, so a File dropped halfway through an archive needs no
// close of its own. It is the deleter of File's archive handle.
int archive_read_free(struct archive *a0) { TH_FORWARD(archive_read_free); return function(a0); }
struct archive *archive_read_new() { TH_FORWARD(archive_read_new); return function(); }
// The entry handed out belongs to the reader and is reused for the next header: it must not be
// freed, and has to be cloned to outlive that call.
int archive_read_next_header(struct archive *a0, struct archive_entry **a1) { TH_FORWARD(archive_read_next_header); return function(a0, a1); }
int archive_read_open_filename(struct archive *a0, const char *a1, size_t a2) { TH_FORWARD(archive_read_open_filename); return function(a0, a1, a2); }
int archive_read_open_filename_w(struct archive *a0, const wchar_t *a1, size_t a2) { TH_FORWARD(archive_read_open_filename_w); return function(a0, a1, a2); }
int archive_read_support_filter_all(struct archive *a0) { TH_FORWARD(archive_read_support_filter_all); return function(a0); }
// Formats and filters have to be enabled before the archive is opened, which is the order
// openArchive keeps.
int archive_read_support_format_all(struct archive *a0) { TH_FORWARD(archive_read_support_format_all); return function(a0); }
int archive_read_support_format_zip(struct archive *a0) { TH_FORWARD(archive_read_support_format_zip); return function(a0); }
int archive_write_close(struct archive *a0) { TH_FORWARD(archive_write_close); return function(a0); }
// Returns the number of bytes taken and writes at the current position, so copyData can compare
// the result with the block size. The _block form below takes an offset and returns a status
// instead, of which only a negative value counts as a failure.
la_ssize_t archive_write_data(struct archive *a0, const void *a1, size_t a2) { TH_FORWARD(archive_write_data); return function(a0, a1, a2); }
la_ssize_t archive_write_data_block(struct archive *a0, const void *a1, size_t a2, la_int64_t a3) { TH_FORWARD(archive_write_data_block); return function(a0, a1, a2, a3); }
// A handle from here writes to the file system, one from archive_write_new builds an archive; the
// header, finish, close and free calls serve both.
struct archive *archive_write_disk_new() { TH_FORWARD(archive_write_disk_new); return function(); }
int archive_write_disk_set_options(struct archive *a0, int a1) { TH_FORWARD(archive_write_disk_set_options); return function(a0, a1); }
int archive_write_disk_set_standard_lookup(struct archive *a0) { TH_FORWARD(archive_write_disk_set_standard_lookup); return function(a0); }
// The disk writer applies an entry's times and similar attributes at this point, so an error can
// still appear after all data has been written.
int archive_write_finish_entry(struct archive *a0) { TH_FORWARD(archive_write_finish_entry); return function(a0); }
int archive_write_free(struct archive *a0) { TH_FORWARD(archive_write_free); return function(a0); }
int archive_write_header(struct archive *a0, struct archive_entry *a1) { TH_FORWARD(archive_write_header); return function(a0, a1); }
struct archive *archive_write_new() { TH_FORWARD(archive_write_new); return function(); }
int archive_write_open_filename(struct archive *a0, const char *a1) { TH_FORWARD(archive_write_open_filename); return function(a0, a1); }
int archive_write_open_filename_w(struct archive *a0, const wchar_t *a1) { TH_FORWARD(archive_write_open_filename_w); return function(a0, a1); }
int archive_write_set_format_by_name(struct archive *a0, const char *a1) { TH_FORWARD(archive_write_set_format_by_name); return function(a0, a1); }
int archive_write_set_options(struct archive *a0, const char *a1) { TH_FORWARD(archive_write_set_options); return function(a0, a1); }
int archive_write_zip_set_compression_deflate(struct archive *a0) { TH_FORWARD(archive_write_zip_set_compression_deflate); return function(a0); }
int archive_write_zip_set_compression_store(struct archive *a0) { TH_FORWARD(archive_write_zip_set_compression_store); return function(a0); }

#pragma GCC visibility pop
