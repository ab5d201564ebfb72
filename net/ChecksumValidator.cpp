/*
 * Feeds each chunk of a response into a running hash and compares the result with the expected
 * digest at the end. The expected hex text is turned into raw bytes once, in the constructor, and
 * an unusable text leaves those bytes empty. m_expects tells that case apart from having no
 * expectation, so init() refuses the first and lets the second through.
 */
#include "ChecksumValidator.h"

#include <QCoreApplication>
#include <QDebug>
#include <QNetworkReply>

#include "Logging.h"

namespace Net {

namespace {

QString algorithmName(QCryptographicHash::Algorithm algorithm)
{
    switch (algorithm) {
    case QCryptographicHash::Md5: return QStringLiteral("MD5");
    case QCryptographicHash::Sha1: return QStringLiteral("SHA-1");
    case QCryptographicHash::Sha256: return QStringLiteral("SHA-256");
    case QCryptographicHash::Sha512: return QStringLiteral("SHA-512");
    // The name only goes into messages, so an algorithm not listed here still hashes and compares
    // normally.
    default: return QStringLiteral("hash");
    }
}

}  // namespace

ChecksumValidator::ChecksumValidator(QCryptographicHash::Algorithm algorithm) : m_checksum(algorithm) {}

ChecksumValidator::ChecksumValidator(QCryptographicHash::Algorithm algorithm, const QString &expectedHex)
    : m_checksum(algorithm), m_expected(Digest::fromWholeHex(expectedHex, algorithm)), m_expectedText(expectedHex), m_expects(true)
{}

bool ChecksumValidator::init(QNetworkRequest &request)
{
    // Starts a fresh hash, so a repeated request does not include bytes from the attempt before.
    m_checksum.reset();
    if (m_expects && m_expected.isEmpty()) {
        qCWarning(taskNetLogC) << "Refusing" << loggableUrl(request.url()) << "as its expected digest" << m_expectedText
                               << "is not a whole hex digest";
        return false;
    }
    return true;
}

bool ChecksumValidator::write(QByteArray &data)
{
    m_checksum.addData(data);
    return true;
}

bool ChecksumValidator::abort()
{
    m_checksum.reset();
    return true;
}

bool ChecksumValidator::validate(QNetworkReply &reply)
{
    // Cleared first, so that failReason() cannot return the mismatch of an earlier response.
    m_mismatch.clear();
    if (!m_expects)
        return true;
    const QByteArray result = m_checksum.result();
    // Raw bytes are compared, which is why the letter case of the expected text plays no part.
    if (result == m_expected)
        return true;
    m_mismatch = QCoreApplication::translate("Net", "Its %1 digest is %2, but %3 was expected.")
                     .arg(algorithmName(m_checksum.algorithm()), QString::fromLatin1(result.toHex()),
                          QString::fromLatin1(m_expected.toHex()));
    qWarning() << "Checksum mismatch for URL:" << reply.url().toString(QUrl::RemovePassword)
               << "expected:" << m_expected.toHex() << "got:" << result.toHex();
    return false;
}

QString ChecksumValidator::failReason() const
{
    // m_mismatch is the answer unless the expected text itself was unusable; it is empty when no
    // comparison has failed.
    if (!m_expects || !m_expected.isEmpty())
        return m_mismatch;
    return QCoreApplication::translate("Net", "The expected checksum \"%1\" is not a whole %2 digest, so the download cannot be checked.")
        .arg(m_expectedText, algorithmName(m_checksum.algorithm()));
}

QByteArray ChecksumValidator::hash()
{
    return m_checksum.result();
}

bool ChecksumValidator::matchesFile(const QString &path) const
{
    if (!m_expects)
        return true;
    // The empty check has to come first: hashing an unreadable file also gives an empty result,
    // which would equal an unusable expectation.
    return !m_expected.isEmpty() && Digest::hashFile(path, m_checksum.algorithm()) == m_expected;
}

QByteArray ChecksumValidator::hashFile(const QString &path, QCryptographicHash::Algorithm algorithm)
{
    return Digest::hashFile(path, algorithm);
}

}  // namespace Net
