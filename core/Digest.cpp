#include "Digest.h"

#include <QFile>
#include <QIODevice>
#include <QString>

#include <openssl/evp.h>

#include <type_traits>

#include "SharedLibrary.h"

namespace Digest {

namespace {

// Devices are read in blocks this large, straight into one buffer that libcrypto reads from:
// the system calls vanish beside the hashing, and nothing is copied on the way.
constexpr qint64 BlockSize = 1024 * 1024;
// A small file gets a buffer of its own size, not a whole block; a device that reports no size
// (files under /proc) gets at least this much.
constexpr qint64 MinimumBlockSize = 64 * 1024;

// libcrypto is loaded with the first digest, not with the program: binding it took a fifth of
// the loader's lookups before the first frame, which computes no digest. Where it is missing
// the digests fall back on Qt's own.
struct CryptoLibrary {
    decltype(&EVP_MD_fetch) fetch = nullptr;
    decltype(&EVP_MD_CTX_new) newContext = nullptr;
    decltype(&EVP_MD_CTX_free) freeContext = nullptr;
    decltype(&EVP_MD_CTX_copy_ex) copyContext = nullptr;
    decltype(&EVP_MD_CTX_get0_md) digestOfContext = nullptr;
    decltype(&EVP_DigestInit_ex2) init = nullptr;
    decltype(&EVP_DigestUpdate) update = nullptr;
    decltype(&EVP_DigestFinal_ex) finish = nullptr;
};

// Every function or none.
const CryptoLibrary &crypto()
{
    static const CryptoLibrary library = [] {
        static const SharedLibrary shared("libcrypto.so.3");
        CryptoLibrary found;
        bool complete = true;
        const auto take = [&](auto &function, const char *name) {
            function = reinterpret_cast<std::remove_reference_t<decltype(function)>>(shared.symbol(name));
            complete = complete && function;
        };
        take(found.fetch, "EVP_MD_fetch");
        take(found.newContext, "EVP_MD_CTX_new");
        take(found.freeContext, "EVP_MD_CTX_free");
        take(found.copyContext, "EVP_MD_CTX_copy_ex");
        take(found.digestOfContext, "EVP_MD_CTX_get0_md");
        take(found.init, "EVP_DigestInit_ex2");
        take(found.update, "EVP_DigestUpdate");
        take(found.finish, "EVP_DigestFinal_ex");
        return complete ? found : CryptoLibrary();
    }();
    return library;
}

// Fetched once and kept for the life of the program: the implicit fetch of EVP_sha1() and the
// like looks the digest up in libcrypto's method store on every init, which shows when
// thousands of small asset files are checked. Never freed, like any other static. All null
// without libcrypto.
struct Digests {
    EVP_MD *fetch(const char *name) const { return crypto().fetch ? crypto().fetch(nullptr, name, nullptr) : nullptr; }
    EVP_MD *md5 = fetch("MD5");
    EVP_MD *sha1 = fetch("SHA1");
    EVP_MD *sha256 = fetch("SHA256");
    EVP_MD *sha512 = fetch("SHA512");
};

// Null for an algorithm that libcrypto does not serve here.
const EVP_MD *digestOf(Algorithm algorithm)
{
    static const Digests digests;
    switch (algorithm) {
    case QCryptographicHash::Md5:
        return digests.md5;
    case QCryptographicHash::Sha1:
        return digests.sha1;
    case QCryptographicHash::Sha256:
        return digests.sha256;
    case QCryptographicHash::Sha512:
        return digests.sha512;
    default:
        return nullptr;
    }
}

}  // namespace

Accumulator::Accumulator(Algorithm algorithm) : m_algorithm(algorithm)
{
    if (const EVP_MD *md = digestOf(algorithm)) {
        m_context = crypto().newContext();
        if (m_context && crypto().init(m_context, md, nullptr) != 1) {
            crypto().freeContext(m_context);
            m_context = nullptr;
        }
    }
    if (!m_context)
        m_fallback = std::make_unique<QCryptographicHash>(algorithm);
}

Accumulator::~Accumulator()
{
    if (m_context)
        crypto().freeContext(m_context);
}

void Accumulator::reset()
{
    m_result.clear();
    if (m_fallback) {
        m_fallback->reset();
        return;
    }
    m_failed = crypto().init(m_context, crypto().digestOfContext(m_context), nullptr) != 1;
}

void Accumulator::addData(QByteArrayView data)
{
    m_result.clear();
    if (m_fallback)
        m_fallback->addData(data);
    else if (crypto().update(m_context, data.data(), size_t(data.size())) != 1)
        m_failed = true;
}

bool Accumulator::addData(QIODevice *device)
{
    if (!device->isReadable())
        return false;
    qint64 blockSize = BlockSize;
    if (!device->isSequential())
        blockSize = qBound(MinimumBlockSize, device->size() - device->pos(), BlockSize);
    const auto buffer = std::make_unique_for_overwrite<char[]>(size_t(blockSize));
    qint64 count = 0;
    while ((count = device->read(buffer.get(), blockSize)) > 0)
        addData(QByteArrayView(buffer.get(), count));
    return count == 0 && device->atEnd();
}

QByteArray Accumulator::result()
{
    if (!m_result.isEmpty())
        return m_result;
    if (m_fallback) {
        m_result = m_fallback->result();
        return m_result;
    }
    if (m_failed)
        return {};
    // Finished on a copy, so that the running digest can take more data afterwards.
    EVP_MD_CTX *finished = crypto().newContext();
    unsigned char digest[EVP_MAX_MD_SIZE];
    unsigned int length = 0;
    if (finished && crypto().copyContext(finished, m_context) == 1 && crypto().finish(finished, digest, &length) == 1)
        m_result = QByteArray(reinterpret_cast<const char *>(digest), qsizetype(length));
    if (finished)
        crypto().freeContext(finished);
    return m_result;
}

QByteArray hash(QByteArrayView data, Algorithm algorithm)
{
    Accumulator hasher(algorithm);
    hasher.addData(data);
    return hasher.result();
}

QByteArray hashFile(const QString &path, Algorithm algorithm)
{
    QFile file(path);
    // Unbuffered: the blocks go from the system straight into the hasher's buffer.
    if (!file.open(QIODevice::ReadOnly | QIODevice::Unbuffered))
        return {};
    Accumulator hasher(algorithm);
    if (!hasher.addData(&file))
        return {};
    return hasher.result();
}

// QByteArray::fromHex skips what is not a digit and reads an odd count as a leading zero, so
// "-" or "zz" would come out as no digest at all: the text is judged first.
QByteArray fromWholeHex(const QString &text, Algorithm algorithm)
{
    if (text.size() != 2 * QCryptographicHash::hashLength(algorithm))
        return {};
    for (const QChar c : text) {
        if (!((c >= u'0' && c <= u'9') || (c >= u'a' && c <= u'f') || (c >= u'A' && c <= u'F')))
            return {};
    }
    return QByteArray::fromHex(text.toLatin1());
}

}  // namespace Digest
