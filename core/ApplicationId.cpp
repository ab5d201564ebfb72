/*
 * Builds the id text from a data path and version, from the executable and its user, or from a
 * given text. All ways but fromRawString put "ql" in front.
 */
#include "ApplicationId.h"

#include <QCoreApplication>
#include <QCryptographicHash>
#include <QRegularExpression>

#include <unistd.h>

ApplicationId ApplicationId::fromPathAndVersion(const QString &dataPath, const QString &version)
{
    QCryptographicHash sha1(QCryptographicHash::Sha1);
    sha1.addData((dataPath + u'-' + version).toUtf8());
    return ApplicationId("ql" + QString::fromLatin1(sha1.result().toHex().left(12)));
}

ApplicationId ApplicationId::fromTraditionalApp()
{
    static const QRegularExpression notLetters(QStringLiteral("[^a-zA-Z]"));
    const QString path = QCoreApplication::applicationFilePath();
    QString prefix = path.section(u'/', -1);
    // Only ASCII letters of the file name remain, at most six: "my-launcher2" becomes "mylaun".
    prefix.remove(notLetters);
    prefix.truncate(6);
    const QByteArray utf8 = path.toUtf8();
    // qChecksum gives 16 bits, so this is at most four hexadecimal digits.
    const QString checksum = QString::number(qChecksum(QByteArrayView(utf8)), 16).left(12);
    // The user id keeps users of the same executable apart; 1000 is written as "3e8".
    return ApplicationId("ql" + prefix + u'-' + checksum + u'-' + QString::number(::getuid(), 16));
}

ApplicationId ApplicationId::fromCustomId(const QString &id)
{
    return ApplicationId("ql" + id);
}

ApplicationId ApplicationId::fromRawString(const QString &id)
{
    return ApplicationId(id);
}
