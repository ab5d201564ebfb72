#pragma once

#include <QObject>
#include <QString>

#include "core/QObjectPtr.h"

struct AccountData;

// The outcome a sign-in step reports, and the state of the whole flow.
enum class AccountTaskState : qint32 {
    Created = 0,
    Working = 1,  // from a step: done, the flow goes on
    Succeeded = 2,
    Disabled = 3,
    FailedSoft = 4,
    FailedHard = 5,
    FailedGone = 6,
    Offline = 7,
};

// One link of the sign-in chain: trades one credential of the account for the next one,
// filling the account data in place, and ends with exactly one `finished`.
class AuthStep : public QObject {
    Q_OBJECT
public:
    using Ptr = shared_qobject_ptr<AuthStep>;

    // `data` is not owned and must outlive the step.
    explicit AuthStep(AccountData *data);
    ~AuthStep() override = default;

    virtual QString describe() = 0;

public slots:
    virtual void perform() = 0;
    virtual void abort() {}

signals:
    void finished(AccountTaskState state, QString message);

protected:
    AccountData *m_data;
};
