#pragma once

#include <QList>
#include <QObject>
#include <QString>

#include <functional>
#include <memory>

namespace Net {

class StagedFile;

// Moves finished downloads into place, each only once its data is durable. Making a file
// durable costs a wait for the disk, which is the same for one file as for a hundred, so the
// files that finish while one batch is being synced wait for the next batch and are synced
// together: on Linux with one syncfs per file system, elsewhere with an fsync of each. The
// waiting happens on a worker of the global pool; the renames follow the sync there, and the
// answers come back on the queue's thread.
class FileCommitQueue final : public QObject {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(FileCommitQueue)

public:
    // `error` empty when the file is in place, otherwise why it is not (its companion is
    // removed), with the errno value behind it.
    struct Outcome {
        QString error;
        int systemError = 0;
    };
    using Done = std::function<void(const Outcome &outcome)>;

    // The queue of the calling thread, made on first use and kept for the life of the process.
    static FileCommitQueue *forThisThread();

    // Takes a complete, checked file whose writes have all been issued; `done` runs later
    // from the event loop of this thread.
    void commit(std::unique_ptr<StagedFile> file, Done done);

    // Starts on what waits without gathering more: nothing else is coming soon (the last files
    // of a job). While a batch is being synced, the next one starts as soon as it is done.
    void commitPendingNow();

    // Makes one file durable and renames it at once, on the calling thread; the same answer
    // as `done` gives.
    static Outcome commitNow(std::unique_ptr<StagedFile> file);

    // Called on the worker after the batch's data is durable and before any of it is renamed.
    // For tests that check the order of the two.
    static void setDurableHook(std::function<void(const QStringList &targets)> hook);

    // Stands in for the system call that makes the data of open files durable (syncfs of a
    // file system on Linux, fdatasync or fsync of one file): gets the descriptor the system
    // call would get and answers 0 or an errno value. Empty: the system's own. For tests of a
    // disk that fails.
    using SyncCall = std::function<int(int handle)>;
    static void setSyncCall(SyncCall call);

    // How a batch of several files is made durable on Linux: one syncfs per file system (the
    // default), or a data sync of each of the batch's own files (several at once) with the
    // folders synced after the renames, which never waits for the writes of other programs
    // but pays a journal commit for many of them. For the benchmark that compares the two.
    enum class BatchSync { FileSystem, OwnFiles };
    static void setBatchSync(BatchSync mode);

private:
    struct Entry {
        std::unique_ptr<StagedFile> file;
        Done done;
        Outcome outcome;
        void fail(int error);
    };
    using Batch = std::vector<Entry>;
    class Committer;

    FileCommitQueue() = default;
    void startBatch();
    void finishBatch(const std::shared_ptr<Batch> &batch);
    static void makeDurableAndRename(Batch &batch);
    static void syncFileSystems(Batch &batch);
    static void syncOwnFiles(Batch &batch);
    static void syncFolders(Batch &batch);

    Batch m_pending;
    bool m_busy = false;
    bool m_scheduled = false;
    bool m_hurry = false;
};

}  // namespace Net
