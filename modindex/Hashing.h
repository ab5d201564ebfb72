#pragma once

#include <QByteArray>
#include <QFuture>
#include <QFutureWatcher>
#include <QString>

#include "core/Murmur2.h"
#include "core/QObjectPtr.h"
#include "core/Task.h"
#include "modindex/ModIndex.h"

class QIODevice;

// The hash texts by which the platforms know a file: lower-case hex digests, and CurseForge's
// fingerprint as unsigned decimal. An empty text means no hash could be made.
namespace Hashing {

enum class Algorithm { Md4 = 0, Md5 = 1, Sha1 = 2, Sha256 = 3, Sha512 = 4, Murmur2 = 5, Unknown = 6 };

// The names of the metadata files and platform replies: "md4" ... "murmur2"; "unknown" otherwise.
QString algorithmToString(Algorithm type);
// Exact, case-sensitive; anything else is Unknown.
Algorithm algorithmFromString(const QString &type);

// The hash of the device's content; the device is closed afterwards. A device that is not open
// is opened read-only and read from its start. Empty when it cannot be opened or read to its
// end, and for Unknown.
QString hash(QIODevice *device, Algorithm type);
QString hash(const QString &path, Algorithm type);
QString hash(QByteArray data, Algorithm type);

// Lets the fingerprint read a device that it does not own.
class QIODeviceReader final : public Murmur2::Reader {
public:
    explicit QIODeviceReader(QIODevice *device) : m_device(device) {}
    int read(char *buffer, int n) override;
    bool atEnd() override;
    void rewind() override;
    void close() override;

private:
    QIODevice *m_device;
};

// Hashes one file on the global thread pool and reports the text on its own thread, so that
// callers may collect many results without locks.
class Hasher final : public Task {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(Hasher)
public:
    using Ptr = shared_qobject_ptr<Hasher>;

    Hasher(QString filePath, Algorithm algorithm);

    // Empty until the task succeeded.
    QString getResult() const { return m_result; }
    QString getPath() const { return m_path; }

public slots:
    // Cancels the computation when it runs; a computation already under way is waited for and
    // then ends the task aborted. False when nothing was running.
    bool abort() override;

signals:
    void resultsReady(QString hash);

protected:
    void executeTask() override;

private:
    void computationEnded();

    QString m_result;
    QString m_path;
    Algorithm m_algorithm;
    QFuture<QString> m_future;
    QFutureWatcher<QString> m_watcher;
};

// Modrinth: SHA-512; CurseForge: the fingerprint. Null (logged) for any other provider.
Hasher::Ptr createHasher(const QString &filePath, ModPlatform::ResourceProvider provider);
// An unknown name gives a hasher that fails when run.
Hasher::Ptr createHasher(const QString &filePath, const QString &type);

}  // namespace Hashing
