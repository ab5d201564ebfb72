#pragma once

#include <QList>
#include <QString>

#include <functional>
#include <memory>

#include "core/Task.h"
#include "Validator.h"

class QByteArray;
class QNetworkReply;
class QNetworkRequest;

namespace Net {

// Receives the body of a response and decides where it goes. One sink serves every attempt
// of its request: init starts an attempt, write takes each chunk, and the attempt ends with
// finalize or abort. The answers are task states the request adopts.
class Sink {
public:
    virtual ~Sink() = default;

    // Running: go on; Succeeded: the data is already there; Failed/Inactive: fail with
    // failReason(); AbortedByUser: report an abort.
    virtual Task::State init(QNetworkRequest &request) = 0;
    // Failed: the chunk was refused.
    virtual Task::State write(QByteArray &data) = 0;
    virtual Task::State abort() = 0;
    // Succeeded: done; Running: the data is complete and checked and is being put in place,
    // and the sink reports the final state to the finish handler later, from the event loop;
    // anything else fails with failReason().
    virtual Task::State finalize(QNetworkReply &reply) = 0;
    virtual bool hasLocalData() = 0;

    QString failReason() const { return m_failReason; }
    // The errno value with which this computer refused to store the data of the last attempt
    // (no space, no permission), and the file it was for; 0 when it did not. Another attempt
    // cannot help with such a failure.
    int storageError() const { return m_storageError; }
    QString storagePath() const { return m_storagePath; }

    // Receives the final state of a finalize that answered Running.
    using FinishHandler = std::function<void(Task::State)>;
    void setFinishHandler(FinishHandler handler) { m_finishHandler = std::move(handler); }

    // Whether the sink and its validators may do their work on a network thread: they touch
    // nothing of their caller's until the request has reported its end.
    virtual bool mayRunOnNetworkThread() const { return false; }
    // It puts what it receives into files, which an abort must not leave half-written.
    virtual bool writesFiles() const { return false; }

    // Takes ownership; a null validator is ignored.
    void addValidator(Validator *validator)
    {
        if (validator)
            validators.append(std::shared_ptr<Validator>(validator));
    }

protected:
    // False with failReason() set, from the refusing validator where it gives a reason.
    bool initAllValidators(QNetworkRequest &request);
    bool writeAllValidators(QByteArray &data);
    bool abortAllValidators();
    // False at the first validator that refuses the response; validatorFailure() tells why.
    bool finalizeAllValidators(QNetworkReply &reply);
    bool validatorsKeepToThemselves() const;
    // Why the last finalizeAllValidators() failed, in the refusing validator's sentence; empty
    // when it did not fail or the validator said nothing.
    QString validatorFailure() const { return m_validatorFailure; }

    QList<std::shared_ptr<Validator>> validators;
    // Records a failure to store the data when `error` is one that another attempt cannot mend.
    void noteStorageFailure(const QString &path, int error);

    QString m_failReason;
    QString m_validatorFailure;
    int m_storageError = 0;
    QString m_storagePath;
    FinishHandler m_finishHandler;
};

}  // namespace Net
