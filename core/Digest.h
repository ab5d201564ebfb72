#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QCryptographicHash>

#include <memory>

class QIODevice;
class QString;

struct evp_md_ctx_st;

// Digests of files and streams. SHA-1, SHA-256, SHA-512 and MD5 go through OpenSSL's libcrypto,
// which uses the processor's SHA instructions where QCryptographicHash does not; any other
// algorithm (and any of these that libcrypto refuses, as a FIPS setup does MD5) is left to
// QCryptographicHash. The digests are the same either way.
namespace Digest {

using Algorithm = QCryptographicHash::Algorithm;

// An incremental digest, fed in pieces of any size.
class Accumulator {
public:
    explicit Accumulator(Algorithm algorithm);
    ~Accumulator();
    Accumulator(const Accumulator &) = delete;
    Accumulator &operator=(const Accumulator &) = delete;

    Algorithm algorithm() const { return m_algorithm; }

    // Forgets everything added so far.
    void reset();
    void addData(QByteArrayView data);
    // Reads the device from its position to its end in large blocks. False when it is not
    // readable or a read fails before the end.
    bool addData(QIODevice *device);
    // The digest of everything added since construction or reset(), as raw bytes. More data may
    // follow; the next result() covers it too.
    QByteArray result();

private:
    Algorithm m_algorithm;
    evp_md_ctx_st *m_context = nullptr;  // null when QCryptographicHash does the work
    std::unique_ptr<QCryptographicHash> m_fallback;
    bool m_failed = false;  // libcrypto refused a step: no digest rather than a wrong one
    QByteArray m_result;  // empty until result(), and again after addData()
};

QByteArray hash(QByteArrayView data, Algorithm algorithm);
// The digest of a file's content; empty when it cannot be opened or read to its end.
QByteArray hashFile(const QString &path, Algorithm algorithm);

// The raw digest a hex text names, in either letter case; empty unless the text is exactly the
// algorithm's digest length in hex digits and nothing else.
QByteArray fromWholeHex(const QString &text, Algorithm algorithm);
inline bool isWholeHex(const QString &text, Algorithm algorithm)
{
    return !fromWholeHex(text, algorithm).isEmpty();
}

}  // namespace Digest
