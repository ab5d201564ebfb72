#pragma once

#include <QList>
#include <QString>
#include <QUrl>

#include "AuthStep.h"
#include "core/Task.h"

struct AccountData;

// Signs an account in or refreshes it: runs the sign-in steps one after another over the
// account's data and turns their outcomes into the account's state and the task's ending.
class AuthFlow : public Task {
    Q_OBJECT
public:
    enum class Action { Refresh = 0, Login = 1, DeviceCode = 2 };

    // `data` is not owned and must outlive the flow.
    AuthFlow(AccountData *data, Action action);
    ~AuthFlow() override = default;

    AccountTaskState taskState() const { return m_taskState; }

signals:
    void authorizeWithBrowser(const QUrl &url);
    void authorizeWithBrowserWithExtra(QString url, QString code, int expiresInSeconds);

public slots:
    bool abort() override;
    bool changeState(AccountTaskState newState, QString message = QString());

protected:
    void executeTask() override;

private slots:
    void stepFinished(AccountTaskState state, QString message);

private:
    void nextStep();
    void succeed();

    AccountTaskState m_taskState = AccountTaskState::Created;
    QList<AuthStep::Ptr> m_steps;
    AuthStep::Ptr m_currentStep;
    AccountData *m_data = nullptr;
};
