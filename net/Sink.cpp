/*
 * Passes the stages of an attempt to the validators in the order they were added and merges their
 * answers into one bool. A refusal at init leaves its reason in m_failReason, one at finalize in
 * m_validatorFailure, and one at write leaves none. Storage errors are recorded apart from these.
 */
#include "Sink.h"

#include "core/FileSystem.h"

#include <cerrno>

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
    // The &= does not short-circuit, so abort() still runs after an earlier false.
    for (const auto &validator : validators)
        success &= validator->abort();
    return success;
}

bool Sink::finalizeAllValidators(QNetworkReply &reply)
{
    // A reason from an earlier attempt must not outlive it.
    m_validatorFailure.clear();
    for (const auto &validator : validators) {
        if (!validator->validate(reply)) {
            m_validatorFailure = validator->failReason();
            return false;
        }
    }
    return true;
}

// True without validators.
bool Sink::validatorsKeepToThemselves() const
{
    for (const auto &validator : validators) {
        if (!validator->keepsToItself())
            return false;
    }
    return true;
}

void Sink::noteStorageFailure(const QString &path, int error)
{
    if (FS::refusesStorage(error)) {
        m_storageError = error;
        m_storagePath = path;
    }
}

}  // namespace Net
