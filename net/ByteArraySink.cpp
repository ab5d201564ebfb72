/*
 * Collects a response in `output` while passing each chunk to the validators, whose verdict in
 * finalize() decides between success and failure.
 */
#include "ByteArraySink.h"

#include <QCoreApplication>
#include <QNetworkReply>

namespace Net {

Task::State ByteArraySink::init(QNetworkRequest &request)
{
    // Bytes of an earlier attempt would otherwise stand in front of the new response.
    output.clear();
    if (!initAllValidators(request))
        return Task::State::Failed;
    return Task::State::Running;
}

Task::State ByteArraySink::write(QByteArray &data)
{
    // The chunk is stored before the validators see it, so `output` may hold refused content; only
    // a Succeeded result vouches for it.
    output.append(data);
    if (!writeAllValidators(data)) {
        m_failReason = QStringLiteral("Failed to write validators");
        return Task::State::Failed;
    }
    return Task::State::Running;
}

Task::State ByteArraySink::abort()
{
    abortAllValidators();
    m_failReason = QStringLiteral("Aborted");
    return Task::State::Failed;
}

Task::State ByteArraySink::finalize(QNetworkReply &reply)
{
    if (!finalizeAllValidators(reply)) {
        // A validator's own reason is preferred, and the generic text is for those that give none.
        // User info and query are cut from the address shown, as they can carry credentials.
        m_failReason = validatorFailure().isEmpty()
                           ? QStringLiteral("Failed to finalize validators")
                           : QCoreApplication::translate("Net::ByteArraySink", "The download of %1 was refused. %2")
                                 .arg(reply.url().toString(QUrl::RemoveUserInfo | QUrl::RemoveQuery), validatorFailure());
        return Task::State::Failed;
    }
    return Task::State::Succeeded;
}

}  // namespace Net
