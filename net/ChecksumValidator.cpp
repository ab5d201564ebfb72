#include "ChecksumValidator.h"

#include <QDebug>
#include <QNetworkReply>

namespace Net {

ChecksumValidator::ChecksumValidator(QCryptographicHash::Algorithm algorithm, const QString &expectedHex)
    : m_checksum(algorithm), m_expected(QByteArray::fromHex(expectedHex.toLatin1()))
{}

bool ChecksumValidator::init(QNetworkRequest &)
{
    m_checksum.reset();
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
    if (m_expected.isEmpty())
        return true;
    const QByteArray result = m_checksum.result();
    if (result == m_expected)
        return true;
    qWarning() << "Checksum mismatch for URL:" << reply.url().toString(QUrl::RemovePassword)
               << "expected:" << m_expected.toHex() << "got:" << result.toHex();
    return false;
}

QByteArray ChecksumValidator::hash()
{
    return m_checksum.result();
}

bool ChecksumValidator::matchesFile(const QString &path) const
{
    if (m_expected.isEmpty())
        return true;
    return Digest::hashFile(path, m_checksum.algorithm()) == m_expected;
}

QByteArray ChecksumValidator::hashFile(const QString &path, QCryptographicHash::Algorithm algorithm)
{
    return Digest::hashFile(path, algorithm);
}

}  // namespace Net
