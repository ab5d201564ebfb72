#include "Sink.h"

namespace Net {

// Each run stops at the first validator that answers false, as the contract asks.
bool Sink::initAllValidators(QNetworkRequest &request)
{
    for (const auto &validator : validators) {
        if (!validator->init(request)) {
            const QString reason = validator->failReason();
            m_failReason = reason.isEmpty() ? QStringLiteral("Failed to initialize validators") : reason;
            return false;
        }
    }
    return true;
}

bool Sink::writeAllValidators(QByteArray &data)
{
    for (const auto &validator : validators) {
        if (!validator->write(data))
            return false;
    }
    return true;
}

// Every validator hears of the abort, whatever the others answer.
bool Sink::abortAllValidators()
{
    bool success = true;
    for (const auto &validator : validators)
        success &= validator->abort();
    return success;
}

bool Sink::finalizeAllValidators(QNetworkReply &reply)
{
    m_validatorFailure.clear();
    for (const auto &validator : validators) {
        if (!validator->validate(reply)) {
            m_validatorFailure = validator->failReason();
            return false;
        }
    }
    return true;
}

}  // namespace Net
