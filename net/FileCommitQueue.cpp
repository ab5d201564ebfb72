#include "FileCommitQueue.h"

#include <QFile>
#include <QFileInfo>
#include <QMetaObject>
#include <QMutex>
#include <QThreadPool>
#include <QTimer>

#include <atomic>
#include <chrono>
#include <set>
#include <thread>
#include <vector>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <map>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "StagedFile.h"

namespace Net {

namespace {

constexpr std::chrono::milliseconds gatherWindow { 40 };
constexpr size_t batchLimit = 200;

QMutex hookMutex;
std::function<void(const QStringList &)> durableHook;
FileCommitQueue::SyncCall syncCall;
// Measured (bench_netjob): one journal commit for the whole batch beats a data sync of each
// file, even on a disk busy with other programs' writes.
std::atomic<FileCommitQueue::BatchSync> batchSync { FileCommitQueue::BatchSync::FileSystem };
// Data syncs of one batch in flight at once: the file system gathers concurrent syncs into
// shared journal commits, where one after the other each would wait for a commit of its own.
constexpr size_t syncsAtOnce = 8;

// Runs `work` for every index below `count`, on up to syncsAtOnce threads.
void inParallel(size_t count, const std::function<void(size_t)> &work)
{
    std::atomic<size_t> next { 0 };
    const auto drain = [&] {
        for (size_t i = next++; i < count; i = next++)
            work(i);
    };
    std::vector<std::thread> helpers;
    for (size_t i = 1; i < std::min(count, syncsAtOnce); ++i)
        helpers.emplace_back(drain);
    drain();
    for (std::thread &helper : helpers)
        helper.join();
}

QString systemError(int error)
{
    return QString::fromLocal8Bit(std::strerror(error));
}

// 0 or the errno value of `system` on `handle`, or the answer of the stand-in where one is set.
int sync(int handle, int (*system)(int))
{
    FileCommitQueue::SyncCall standIn;
    {
        QMutexLocker lock(&hookMutex);
        standIn = syncCall;
    }
    if (standIn)
        return standIn(handle);
    return system(handle) == 0 ? 0 : errno;
}

}  // namespace

// The batches of every thread's queue are committed by one worker at a time, and the batches
// that came in meanwhile are committed together. Measured with the download benchmark: a
// worker per thread had the workers wait on each other for the folder their files go into,
// and each of their syncs wrote out what the others' had just written.
class FileCommitQueue::Committer {
public:
    static Committer &instance()
    {
        // Never deleted: queues hand it batches at any time, even during shut-down.
        static auto *committer = new Committer();
        return *committer;
    }

    void submit(FileCommitQueue *queue, std::shared_ptr<Batch> batch)
    {
        QMutexLocker lock(&m_mutex);
        m_waiting.push_back({ queue, std::move(batch) });
        if (m_running)
            return;
        m_running = true;
        QThreadPool::globalInstance()->start([this] { run(); });
    }

private:
    struct Submission {
        FileCommitQueue *queue;
        std::shared_ptr<Batch> batch;
    };

    void run()
    {
        for (;;) {
            std::vector<Submission> taken;
            {
                QMutexLocker lock(&m_mutex);
                if (m_waiting.empty()) {
                    m_running = false;
                    return;
                }
                taken.swap(m_waiting);
            }
            Batch together;
            for (const Submission &submission : taken) {
                for (auto &entry : *submission.batch)
                    together.push_back(std::move(entry));
            }
            FileCommitQueue::makeDurableAndRename(together);
            auto entry = together.begin();
            for (const Submission &submission : taken) {
                for (auto &own : *submission.batch)
                    own = std::move(*entry++);
                QMetaObject::invokeMethod(
                    submission.queue, [queue = submission.queue, batch = submission.batch] { queue->finishBatch(batch); },
                    Qt::QueuedConnection);
            }
        }
    }

    QMutex m_mutex;
    std::vector<Submission> m_waiting;
    bool m_running = false;
};

FileCommitQueue *FileCommitQueue::forThisThread()
{
    // Never deleted: workers hand their answers to it at any time, even during shut-down.
    thread_local FileCommitQueue *queue = new FileCommitQueue();
    return queue;
}

void FileCommitQueue::setDurableHook(std::function<void(const QStringList &)> hook)
{
    QMutexLocker lock(&hookMutex);
    durableHook = std::move(hook);
}

void FileCommitQueue::setBatchSync(BatchSync mode)
{
    batchSync = mode;
}

void FileCommitQueue::setSyncCall(SyncCall call)
{
    QMutexLocker lock(&hookMutex);
    syncCall = std::move(call);
}

void FileCommitQueue::commit(std::unique_ptr<StagedFile> file, Done done)
{
    m_pending.push_back(Entry { std::move(file), std::move(done), {} });
    if (m_busy)
        return;
    if (m_pending.size() >= batchLimit) {
        startBatch();
        return;
    }
    if (m_scheduled)
        return;
    // While a sync runs, creating and writing files on the same file system waits for it, so
    // each sync stalls the downloads once: the files that finish within a short window are
    // gathered into one batch instead of paying a stall each.
    m_scheduled = true;
    QTimer::singleShot(gatherWindow, this, &FileCommitQueue::startBatch);
}

FileCommitQueue::Outcome FileCommitQueue::commitNow(std::unique_ptr<StagedFile> file)
{
    Batch batch;
    batch.push_back(Entry { std::move(file), Done(), {} });
    makeDurableAndRename(batch);
    return batch.front().outcome;
}

void FileCommitQueue::Entry::fail(int error)
{
    outcome = { systemError(error), error };
}

void FileCommitQueue::commitPendingNow()
{
    if (m_busy) {
        m_hurry = m_hurry || !m_pending.empty();
        return;
    }
    startBatch();
}

void FileCommitQueue::startBatch()
{
    m_scheduled = false;
    if (m_busy || m_pending.empty())
        return;
    m_hurry = false;
    m_busy = true;
    auto batch = std::make_shared<Batch>(std::move(m_pending));
    m_pending.clear();
    Committer::instance().submit(this, std::move(batch));
}

void FileCommitQueue::finishBatch(const std::shared_ptr<Batch> &batch)
{
    m_busy = false;
    // The next batch starts syncing before the answers of this one are handled.
    if (m_hurry)
        startBatch();
    if (!m_pending.empty() && !m_scheduled && !m_busy) {
        m_scheduled = true;
        QTimer::singleShot(gatherWindow, this, &FileCommitQueue::startBatch);
    }
    for (Entry &entry : *batch) {
        entry.file.reset();
        if (entry.done)
            entry.done(entry.outcome);
    }
}

void FileCommitQueue::makeDurableAndRename(Batch &batch)
{
    // Small bodies come held in memory; their companions are made here, off the thread that
    // runs the transfers.
    for (Entry &entry : batch) {
        if (!entry.file->writeHeldContent())
            entry.fail(entry.file->systemError() != 0 ? entry.file->systemError() : EIO);
    }
    const bool ownFiles = batch.size() == 1 || batchSync == BatchSync::OwnFiles;
#ifdef Q_OS_LINUX
    if (!ownFiles)
        syncFileSystems(batch);
    else
#endif
        syncOwnFiles(batch);

    {
        QMutexLocker lock(&hookMutex);
        if (durableHook) {
            QStringList targets;
            for (const Entry &entry : batch) {
                if (entry.outcome.error.isEmpty())
                    targets << entry.file->target();
            }
            durableHook(targets);
        }
    }

    for (Entry &entry : batch) {
        if (!entry.outcome.error.isEmpty())
            continue;
        if (const int error = entry.file->moveIntoPlace())
            entry.fail(error);
    }
    // The new names are made durable too: after a crash the files are there under them.
    if (batch.size() > 1 && ownFiles)
        syncFolders(batch);
}

#ifdef Q_OS_LINUX
// Only Linux has syncfs; elsewhere a batch syncs its own files (makeDurableAndRename).
void FileCommitQueue::syncFileSystems(Batch &batch)
{
    // One syncfs writes out every file of the file system in one journal commit. It reports
    // the write-back errors of that file system since its descriptor was opened, so it is
    // given the earliest opened file of the batch, which predates every write it covers.
    std::map<dev_t, StagedFile *> earliest;
    std::map<dev_t, int> errors;
    for (Entry &entry : batch) {
        if (!entry.outcome.error.isEmpty())
            continue;
        struct stat info;
        if (::fstat(entry.file->handle(), &info) != 0) {
            entry.fail(errno);
            continue;
        }
        StagedFile *&first = earliest[info.st_dev];
        if (!first || entry.file->openOrder() < first->openOrder())
            first = entry.file.get();
    }
    for (const auto &[device, file] : earliest)
        errors[device] = sync(file->handle(), ::syncfs);
    for (Entry &entry : batch) {
        struct stat info;
        if (entry.outcome.error.isEmpty() && ::fstat(entry.file->handle(), &info) == 0 && errors[info.st_dev] != 0)
            entry.fail(errors[info.st_dev]);
    }
}
#endif

void FileCommitQueue::syncOwnFiles(Batch &batch)
{
    inParallel(batch.size(), [&batch](size_t i) {
        Entry &entry = batch[i];
        if (!entry.outcome.error.isEmpty())
            return;
#ifdef Q_OS_LINUX
        const int result = sync(entry.file->handle(), ::fdatasync);
#else
        const int result = sync(entry.file->handle(), ::fsync);
#endif
        if (result != 0)
            entry.fail(result);
    });
}

void FileCommitQueue::syncFolders(Batch &batch)
{
    std::set<QByteArray> folders;
    for (const Entry &entry : batch) {
        if (entry.outcome.error.isEmpty())
            folders.insert(QFile::encodeName(QFileInfo(entry.file->target()).path()));
    }
    const std::vector<QByteArray> list(folders.begin(), folders.end());
    inParallel(list.size(), [&list](size_t i) {
        const int folder = ::open(list[i].constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        if (folder < 0)
            return;
        // The files are in place whatever this answers; a folder that cannot be synced only
        // leaves their names to the next write-back.
        ::fsync(folder);
        ::close(folder);
    });
}

}  // namespace Net

