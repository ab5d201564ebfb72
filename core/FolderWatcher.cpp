/*
 * Learns which entry of a watched folder changed and reports it through FolderWatcher's signals.
 * The public methods pass their calls to one engine, chosen at construction: one reads the Linux
 * kernel's queued notices, the other keeps a snapshot per folder and compares it when Qt's watcher
 * says something changed. Both bring their own records up to date before they emit, because a
 * receiver may add or remove folders from inside its slot. Changes are noticed through the event
 * loop, so nothing is reported until it runs.
 */
#include "FolderWatcher.h"

#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QFileSystemWatcher>
#include <QHash>
#include <QList>
#include <QLoggingCategory>
#include <QSet>

#ifdef Q_OS_LINUX
#include <QSocketNotifier>

#include <cerrno>
#include <sys/inotify.h>
#include <unistd.h>
#endif

namespace {
Q_LOGGING_CATEGORY(folderWatcherLogC, "launcher.folderwatcher")
}  // namespace

// One way of learning about changes; it reports through the owner's signals.
class FolderWatcher::Engine {
public:
    explicit Engine(FolderWatcher *owner) : m_owner(owner) {}
    virtual ~Engine() = default;
    Q_DISABLE_COPY_MOVE(Engine)

    virtual bool add(const QString &folder) = 0;
    virtual void remove(const QString &folder) = 0;
    virtual QStringList folders() const = 0;

protected:
    // The owner holds the engine in a unique_ptr, so this pointer stays valid for the engine's
    // whole life; the engine must not delete it.
    FolderWatcher *m_owner;
};

namespace {

// Compares each changed folder's entries with the last look. Qt's watcher says only that a
// folder changed, and not when a file in it is rewritten: the files are watched as well.
class PortableEngine final : public FolderWatcher::Engine {
public:
    explicit PortableEngine(FolderWatcher *owner) : Engine(owner)
    {
        QObject::connect(&m_watcher, &QFileSystemWatcher::directoryChanged, owner, [this](const QString &folder) { folderChanged(folder); });
        QObject::connect(&m_watcher, &QFileSystemWatcher::fileChanged, owner, [this](const QString &file) { fileChanged(file); });
    }

    bool add(const QString &folder) override
    {
        if (m_folders.contains(folder))
            return true;
        // Watching starts before the first look: a change made between the two then still brings a
        // notice, and is not lost between snapshot and watch.
        if (!QFileInfo(folder).isDir() || !m_watcher.addPath(folder))
            return false;
        Snapshot &entries = m_folders[folder];
        entries = look(folder);
        watchFiles(folder, entries, entries.keys());
        return true;
    }

    void remove(const QString &folder) override
    {
        const auto found = m_folders.constFind(folder);
        if (found == m_folders.cend())
            return;
        // The paths are gathered before the erase, which invalidates `found`. Folders inside are
        // left out because watchFiles never gave them a watch.
        QStringList paths{folder};
        for (auto it = found->cbegin(); it != found->cend(); ++it) {
            if (!it->folder)
                paths.append(folder + u'/' + it.key());
        }
        m_folders.erase(found);
        m_watcher.removePaths(paths);
    }

    QStringList folders() const override { return m_folders.keys(); }

private:
    // What one look remembers of an entry. The defaulted comparison takes in all three fields, so
    // a different size or a different time is enough to count as written.
    struct Entry {
        bool folder = false;
        qint64 size = 0;
        QDateTime modified;
        bool operator==(const Entry &other) const = default;
    };
    using Snapshot = QHash<QString, Entry>;

    static Snapshot look(const QString &folder)
    {
        Snapshot entries;
        // Hidden and system entries have to be asked for, or changes to them would go unnoticed;
        // the dot entries would bring in the folder itself and its parent.
        const QFileInfoList infos = QDir(folder).entryInfoList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
        for (const QFileInfo &info : infos)
            entries.insert(info.fileName(), Entry{info.isDir(), info.size(), info.lastModified()});
        return entries;
    }

    void watchFiles(const QString &folder, const Snapshot &entries, const QStringList &names)
    {
        QStringList paths;
        for (const QString &name : names) {
            if (!entries.value(name).folder)
                paths.append(folder + u'/' + name);
        }
        // Qt logs a warning for an empty list, which is what a folder holding only folders would
        // give.
        if (!paths.isEmpty())
            m_watcher.addPaths(paths);
    }

    void folderChanged(const QString &folder)
    {
        if (!m_folders.contains(folder))
            return;
        // The notice also comes when the folder itself is deleted or replaced by a file. The
        // records go first, so a receiver of folderGone can add the path again.
        if (!QFileInfo(folder).isDir()) {
            remove(folder);
            emit m_owner->folderGone(folder);
            return;
        }
        // Copies, not references into m_folders: the receivers called at the end may add or remove
        // folders, which can move or drop the stored snapshot.
        const Snapshot before = m_folders.value(folder);
        const Snapshot after = look(folder);
        m_folders.insert(folder, after);
        QStringList created;
        QList<std::pair<QString, FolderWatcher::Change>> changes;
        // With a (10 bytes) and b before, and a (12 bytes) and c after, this loop gives a as
        // Written and b as Removed, and the next one gives c as Created. A name that turned from
        // file to folder, or back, counts as a new entry.
        for (auto it = before.cbegin(); it != before.cend(); ++it) {
            const auto now = after.constFind(it.key());
            if (now == after.cend())
                changes.append({it.key(), FolderWatcher::Change::Removed});
            else if (now->folder != it->folder)
                changes.append({it.key(), FolderWatcher::Change::Created});
            else if (!(*now == *it))
                changes.append({it.key(), FolderWatcher::Change::Written});
        }
        for (auto it = after.cbegin(); it != after.cend(); ++it) {
            if (!before.contains(it.key())) {
                created.append(it.key());
                changes.append({it.key(), FolderWatcher::Change::Created});
            }
        }
        // New files get their watch before the signals go out, while the folder is certain to be
        // still in the records.
        watchFiles(folder, after, created);
        for (const auto &[name, change] : std::as_const(changes))
            emit m_owner->entryChanged(folder, name, change);
    }

    void fileChanged(const QString &file)
    {
        const QFileInfo info(file);
        // A watched file's path was built as folder, slash, name, so its path part leads back to
        // the key: "/a/b/c.txt" is looked up under "/a/b".
        const QString folder = info.path();
        const auto found = m_folders.find(folder);
        if (found == m_folders.end() || !info.isFile())
            return;  // a removal comes with the folder's notice
        // Qt drops the watch of a file replaced under its name.
        if (!m_watcher.files().contains(file))
            m_watcher.addPath(file);
        // Storing this state in the snapshot keeps the next folder comparison from finding the
        // same rewrite again.
        const Entry now{false, info.size(), info.lastModified()};
        const auto entry = found->find(info.fileName());
        if (entry == found->end())
            return;  // new: the folder's notice names it
        *entry = now;
        emit m_owner->entryChanged(folder, info.fileName(), FolderWatcher::Change::Written);
    }

    QFileSystemWatcher m_watcher;
    QHash<QString, Snapshot> m_folders;
};

#ifdef Q_OS_LINUX

// The kernel's notices name the entry, so a folder is never listed again.
class InotifyEngine final : public FolderWatcher::Engine {
public:
    // Non-blocking, so that readNotices can read until the queue is empty without hanging;
    // close-on-exec, so that started programs do not inherit the descriptor.
    explicit InotifyEngine(FolderWatcher *owner) : Engine(owner), m_fd(inotify_init1(IN_NONBLOCK | IN_CLOEXEC))
    {
        if (m_fd < 0) {
            qCWarning(folderWatcherLogC) << "No inotify instance:" << qt_error_string(errno);
            return;
        }
        m_notifier = new QSocketNotifier(m_fd, QSocketNotifier::Read, owner);
        QObject::connect(m_notifier, &QSocketNotifier::activated, owner, [this] { readNotices(); });
    }

    ~InotifyEngine() override
    {
        // The notifier goes before the descriptor is closed, since it must not poll a closed one.
        // It is also a child of the owner, but the owner's members are destroyed before QObject
        // deletes children, so it is deleted only once.
        delete m_notifier;
        if (m_fd >= 0)
            ::close(m_fd);
    }

    bool valid() const { return m_fd >= 0; }

    bool add(const QString &folder) override
    {
        if (m_byPath.contains(folder))
            return true;
        // IN_CLOSE_WRITE gives one notice when a writer closes the file, where IN_MODIFY would
        // give one for every write. IN_ONLYDIR makes the call fail for a path that is no folder.
        constexpr uint32_t mask = IN_CLOSE_WRITE | IN_MOVED_TO | IN_CREATE | IN_DELETE | IN_MOVED_FROM | IN_DELETE_SELF | IN_MOVE_SELF | IN_ONLYDIR;
        const int wd = inotify_add_watch(m_fd, QFile::encodeName(folder).constData(), mask);
        if (wd < 0) {
            qCDebug(folderWatcherLogC) << "Cannot watch" << folder << qt_error_string(errno);
            return false;
        }
        // Two spellings of one folder share the kernel's watch; the later one names it.
        if (const QString other = m_byWatch.value(wd); !other.isEmpty())
            m_byPath.remove(other);
        m_byWatch.insert(wd, folder);
        m_byPath.insert(folder, wd);
        return true;
    }

    void remove(const QString &folder) override
    {
        // take gives 0 for a folder that is not watched; the kernel's descriptors start at 1, so 0
        // is free to mean none.
        const int wd = m_byPath.take(folder);
        if (!wd)
            return;
        // The kernel answers the removal with an IN_IGNORED notice. With the descriptor already
        // forgotten, deliver drops it and reports no folderGone for a removal the caller asked
        // for.
        m_byWatch.remove(wd);
        inotify_rm_watch(m_fd, wd);
    }

    QStringList folders() const override { return m_byPath.keys(); }

private:
    struct Notice {
        int wd;
        uint32_t mask;
        QString name;
    };

    void readNotices()
    {
        // All that is queued first: the receivers add and remove watches as they go.
        QList<Notice> notices;
        alignas(inotify_event) char buffer[64 * 1024];
        for (;;) {
            // An empty queue makes the non-blocking read fail, which is the normal way out of the
            // loop.
            const ssize_t got = ::read(m_fd, buffer, sizeof buffer);
            if (got <= 0)
                break;
            for (ssize_t at = 0; at < got;) {
                const auto *event = reinterpret_cast<const inotify_event *>(buffer + at);
                // The name is padded with null bytes up to len, so it is decoded as a C string,
                // not by its length.
                notices.append({event->wd, event->mask, event->len ? QFile::decodeName(event->name) : QString()});
                // Records vary in length: the fixed part is 16 bytes, so a name padded to 16 moves
                // on by 32, and a notice without a name by 16.
                at += ssize_t(sizeof(inotify_event) + event->len);
            }
        }
        for (const Notice &notice : std::as_const(notices))
            deliver(notice);
    }

    void deliver(const Notice &notice)
    {
        // Tested before the lookup because an overflow notice belongs to no watch: its descriptor
        // is -1.
        if (notice.mask & IN_Q_OVERFLOW) {
            emit m_owner->overflowed();
            return;
        }
        const QString folder = m_byWatch.value(notice.wd);
        if (folder.isEmpty())
            return;  // removed by the caller while its notices were queued
        // IN_IGNORED covers a watch the kernel dropped by itself, as after an unmount. A deletion
        // queues both IN_DELETE_SELF and IN_IGNORED; the first removes the records, so the second
        // finds no folder and folderGone is sent once.
        if (notice.mask & (IN_DELETE_SELF | IN_MOVE_SELF | IN_IGNORED)) {
            // A folder moved away keeps its watch under its new name, which is not ours.
            remove(folder);
            emit m_owner->folderGone(folder);
            return;
        }
        if (notice.name.isEmpty())
            return;
        FolderWatcher::Change change = FolderWatcher::Change::Written;
        // A file newly written in place brings two signals, Created from IN_CREATE and Written
        // from IN_CLOSE_WRITE; one moved in brings only Created.
        if (notice.mask & (IN_CREATE | IN_MOVED_TO))
            change = FolderWatcher::Change::Created;
        else if (notice.mask & (IN_DELETE | IN_MOVED_FROM))
            change = FolderWatcher::Change::Removed;
        emit m_owner->entryChanged(folder, notice.name, change);
    }

    int m_fd;
    QSocketNotifier *m_notifier = nullptr;
    QHash<int, QString> m_byWatch;
    QHash<QString, int> m_byPath;
};

#endif

// The one place that picks the engine for this system.
std::unique_ptr<FolderWatcher::Engine> makeEngine(FolderWatcher::Backend backend, FolderWatcher *owner)
{
#ifdef Q_OS_LINUX
    // When the kernel gives no inotify instance, for example because the user's limit is reached,
    // control falls through to the portable engine, so the caller always gets a working object.
    if (backend == FolderWatcher::Backend::System) {
        auto engine = std::make_unique<InotifyEngine>(owner);
        if (engine->valid())
            return engine;
    }
#else
    Q_UNUSED(backend)
#endif
    return std::make_unique<PortableEngine>(owner);
}

}  // namespace

FolderWatcher::FolderWatcher(QObject *parent) : FolderWatcher(Backend::System, parent) {}

FolderWatcher::FolderWatcher(Backend backend, QObject *parent) : QObject(parent), m_engine(makeEngine(backend, this)) {}

// Defined here because the unique_ptr needs the complete Engine type to delete it.
FolderWatcher::~FolderWatcher() = default;

bool FolderWatcher::addFolder(const QString &folder)
{
    return m_engine->add(folder);
}

void FolderWatcher::removeFolder(const QString &folder)
{
    m_engine->remove(folder);
}

void FolderWatcher::clear()
{
    // The names are taken as a list first, since each removal changes the table they come from.
    const QStringList watched = m_engine->folders();
    for (const QString &folder : watched)
        m_engine->remove(folder);
}

QStringList FolderWatcher::folders() const
{
    return m_engine->folders();
}
