#include "Digest.h"

#include <QFile>
#include <QIODevice>
#include <QString>

#include <openssl/evp.h>

namespace Digest {

namespace {

// Devices are read in blocks this large, straight into one buffer that libcrypto reads from:
// the system calls vanish beside the hashing, and nothing is copied on the way.
constexpr qint64 BlockSize = 1024 * 1024;
// A small file gets a buffer of its own size, not a whole block; a device that reports no size
// (files under /proc) gets at least this much.
constexpr qint64 MinimumBlockSize = 64 * 1024;

// Fetched once and kept for the life of the program: the implicit fetch of EVP_sha1() and the
// like looks the digest up in libcrypto's method store on every init, which shows when
// thousands of small asset files are checked. Never freed, like any other static.
struct Digests {
    EVP_MD *md5 = EVP_MD_fetch(nullptr, "MD5", nullptr);
    EVP_MD *sha1 = EVP_MD_fetch(nullptr, "SHA1", nullptr);
    EVP_MD *sha256 = EVP_MD_fetch(nullptr, "SHA256", nullptr);
    EVP_MD *sha512 = EVP_MD_fetch(nullptr, "SHA512", nullptr);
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
        m_context = EVP_MD_CTX_new();
        if (m_context && EVP_DigestInit_ex2(m_context, md, nullptr) != 1) {
            EVP_MD_CTX_free(m_context);
            m_context = nullptr;
        }
    }
    if (!m_context)
        m_fallback = std::make_unique<QCryptographicHash>(algorithm);
}

Accumulator::~Accumulator()
{
    EVP_MD_CTX_free(m_context);
}

void Accumulator::reset()
{
    m_result.clear();
    if (m_fallback) {
        m_fallback->reset();
        return;
    }
    m_failed = EVP_DigestInit_ex2(m_context, EVP_MD_CTX_get0_md(m_context), nullptr) != 1;
}

void Accumulator::addData(QByteArrayView data)
{
    m_result.clear();
    if (m_fallback)
        m_fallback->addData(data);
    else if (EVP_DigestUpdate(m_context, data.data(), size_t(data.size())) != 1)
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
    EVP_MD_CTX *finished = EVP_MD_CTX_new();
    unsigned char digest[EVP_MAX_MD_SIZE];
    unsigned int length = 0;
    if (finished && EVP_MD_CTX_copy_ex(finished, m_context) == 1 && EVP_DigestFinal_ex(finished, digest, &length) == 1)
        m_result = QByteArray(reinterpret_cast<const char *>(digest), qsizetype(length));
    EVP_MD_CTX_free(finished);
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
