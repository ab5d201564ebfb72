/*
 * Turns a file, a byte array or a device into hash text, and can run that work for one file as a
 * task on the global thread pool. The path and byte-array overloads wrap their source in a device
 * and meet in the device overload, which picks the fingerprint or a digest. An empty text means
 * failure on every route, and Hasher turns it into a failed task.
 */
#include "Hashing.h"

#include <QBuffer>
#include <QFile>
#include <QLoggingCategory>
#include <QThreadPool>
#include <QtConcurrentRun>

#include "core/Digest.h"

Q_LOGGING_CATEGORY(hashingLogC, "launcher.modplatform.hashing")

namespace Hashing {

namespace {

// One buffer of this size per fingerprint; the file is read through it twice.
constexpr std::size_t FingerprintBufferSize = 4 * 1024 * 1024;

bool fingerprintSkips(char byte)
{
    return Murmur2::isFingerprintWhitespace(byte);
}

QString fingerprint(QIODevice *device)
{
    QIODeviceReader reader(device);
    const std::optional<std::uint32_t> value = Murmur2::hash(&reader, FingerprintBufferSize, fingerprintSkips);
    reader.close();
    if (!value) {
        qCCritical(hashingLogC) << "Failed to read JAR to create hash!";
        return {};
    }
    return QString::number(*value);
}

// Sha1 shares the default branch. hash() has already sorted out Unknown and Murmur2, but a new
// algorithm without a case here would quietly be hashed as SHA-1.
Digest::Algorithm digestOf(Algorithm type)
{
    switch (type) {
    case Algorithm::Md4:
        return QCryptographicHash::Md4;
    case Algorithm::Md5:
        return QCryptographicHash::Md5;
    case Algorithm::Sha256:
        return QCryptographicHash::Sha256;
    case Algorithm::Sha512:
        return QCryptographicHash::Sha512;
    default:
        return QCryptographicHash::Sha1;
    }
}

QString digest(QIODevice *device, Algorithm type)
{
    Digest::Accumulator accumulator(digestOf(type));
    const bool complete = accumulator.addData(device);
    device->close();
    // A digest of part of the file names some other file; the caller would take it for this one.
    if (!complete) {
        qCCritical(hashingLogC) << "Failed to read JAR to create hash!";
        return {};
    }
    return QString::fromLatin1(accumulator.result().toHex());
}

}  // namespace

QString algorithmToString(Algorithm type)
{
    switch (type) {
    case Algorithm::Md4:
        return QStringLiteral("md4");
    case Algorithm::Md5:
        return QStringLiteral("md5");
    case Algorithm::Sha1:
        return QStringLiteral("sha1");
    case Algorithm::Sha256:
        return QStringLiteral("sha256");
    case Algorithm::Sha512:
        return QStringLiteral("sha512");
    case Algorithm::Murmur2:
        return QStringLiteral("murmur2");
    default:
        return QStringLiteral("unknown");
    }
}

Algorithm algorithmFromString(const QString &type)
{
    // Compares against algorithmToString's own output, so the two directions cannot drift apart;
    // an algorithm has to be in this list to be recognised.
    for (const Algorithm algorithm : {Algorithm::Md4, Algorithm::Md5, Algorithm::Sha1, Algorithm::Sha256, Algorithm::Sha512,
                                      Algorithm::Murmur2}) {
        if (type == algorithmToString(algorithm))
            return algorithm;
    }
    return Algorithm::Unknown;
}

QString hash(QIODevice *device, Algorithm type)
{
    if (!device->isOpen() && !device->open(QIODevice::ReadOnly))
        return {};
    switch (type) {
    case Algorithm::Unknown:
        device->close();
        return {};
    case Algorithm::Murmur2:
        return fingerprint(device);
    default:
        return digest(device, type);
    }
}

QString hash(const QString &path, Algorithm type)
{
    QFile file(path);
    return hash(&file, type);
}

QString hash(QByteArray data, Algorithm type)
{
    QBuffer buffer(&data);
    return hash(&buffer, type);
}

int QIODeviceReader::read(char *buffer, int n)
{
    // At most n bytes come back, or -1 on an error, so narrowing the count to int loses nothing.
    return int(m_device->read(buffer, n));
}

bool QIODeviceReader::atEnd()
{
    return m_device->atEnd();
}

void QIODeviceReader::rewind()
{
    m_device->seek(0);
}

void QIODeviceReader::close()
{
    m_device->close();
}

Hasher::Hasher(QString filePath, Algorithm algorithm) : Task(true), m_path(std::move(filePath)), m_algorithm(algorithm)
{
    // Connected before a future is set, so that even a computation that ends at once is reported.
    connect(&m_watcher, &QFutureWatcher<QString>::finished, this, &Hasher::computationEnded);
}

void Hasher::executeTask()
{
    // The worker gets its own copies of the path and algorithm and touches no member, so it shares
    // no state with the task.
    m_future = QtConcurrent::run(QThreadPool::globalInstance(), [](QString path, Algorithm algorithm) {
        QFile file(path);
        return hash(&file, algorithm);
    }, m_path, m_algorithm);
    m_watcher.setFuture(m_future);
}

bool Hasher::abort()
{
    if (!isRunning() || m_future.isFinished())
        return false;
    // This only marks the future. The aborted signal comes later, from computationEnded, when the
    // watcher reports the end.
    m_future.cancel();
    return true;
}

void Hasher::computationEnded()
{
    // Has to be asked before result(), since a cancelled future may hold no result to take.
    if (m_future.isCanceled()) {
        emitAborted();
        return;
    }
    m_result = m_future.result();
    if (m_result.isEmpty()) {
        emitFailed(QStringLiteral("Empty hash!"));
        return;
    }
    emit resultsReady(m_result);
    emitSucceeded();
}

Hasher::Ptr createHasher(const QString &filePath, ModPlatform::ResourceProvider provider)
{
    switch (provider) {
    case ModPlatform::ResourceProvider::MODRINTH:
        // The first entry is the preferred algorithm: for Modrinth "sha512", which
        // algorithmFromString turns into Sha512.
        return createHasher(filePath, ModPlatform::ProviderCapabilities::hashType(provider).first());
    case ModPlatform::ResourceProvider::FLAME:
        return makeShared<Hasher>(filePath, Algorithm::Murmur2);
    }
    qCCritical(hashingLogC) << "[Hashing]" << "Unrecognized mod platform!";
    return nullptr;
}

Hasher::Ptr createHasher(const QString &filePath, const QString &type)
{
    return makeShared<Hasher>(filePath, algorithmFromString(type));
}

}  // namespace Hashing
