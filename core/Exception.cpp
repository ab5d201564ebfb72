#include "Exception.h"

#include <QDebug>

Exception::Exception(const QString &message) : m_message(message.toUtf8())
{
    qCritical() << "Exception:" << message;
}

const char *Exception::what() const noexcept
{
    // QByteArray keeps a terminating NUL, also when it is empty.
    return m_message.constData();
}

QString Exception::cause() const
{
    return QString::fromUtf8(m_message);
}
