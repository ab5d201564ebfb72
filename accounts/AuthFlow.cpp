/*
 * Runs a queue of sign-in steps that is filled in the constructor and emptied as the flow
 * advances, so a flow object serves for one run. Each step reports through its finished signal to
 * stepFinished, which passes the outcome to changeState; only when that returns true does nextStep
 * take another step. changeState also writes the account's state and ends the task, and an empty
 * queue means success. The steps share one AccountData, where each leaves its results for the
 * later ones.
 */
#include "AuthFlow.h"

#include "AccountData.h"
#include "AuthEndpoints.h"
#include "MSASignIn.h"
#include "steps/GetSkinStep.h"
#include "steps/LauncherLoginStep.h"
#include "steps/MSADeviceCodeStep.h"
#include "steps/MinecraftProfileStep.h"
#include "steps/XboxAuthorizationStep.h"
#include "steps/XboxUserStep.h"

#include <QDebug>

#include <utility>

namespace {

// Stands where a step's library could not be loaded: it fails the flow, saying why.
class UnavailableStep final : public AuthStep {
public:
    UnavailableStep(AccountData *data, QString problem) : AuthStep(data), m_problem(std::move(problem)) {}
    Q_DISABLE_COPY_MOVE(UnavailableStep)

    QString describe() override { return m_problem; }
    // Reports from inside perform, so the listener must already be connected when the step is
    // started.
    void perform() override { emit finished(AccountTaskState::FailedHard, m_problem); }

private:
    QString m_problem;
};

}  // namespace

AuthFlow::AuthFlow(AccountData *data, Action action) : Task(true), m_data(data)
{
    // Other account types get no steps, so their flow succeeds as soon as it is run.
    if (data->type == AccountKind::MSA) {
        if (action == Action::DeviceCode) {
            auto step = makeShared<MSADeviceCodeStep>(data);
            connect(step.get(), &MSADeviceCodeStep::authorizeWithBrowser, this, &AuthFlow::authorizeWithBrowserWithExtra);
            // Aborting the task also reaches the step directly through this connection.
            connect(this, &Task::aborted, step.get(), &MSADeviceCodeStep::abort);
            m_steps.append(step);
        } else {
            QString problem;
            // A refresh asks for the silent variant of the step; a login asks for the interactive
            // one.
            if (AuthStep *step = MSASignIn::makeStep(data, action == Action::Refresh, &problem)) {
                // By name: the step's class is in the library loaded for it.
                connect(step, SIGNAL(authorizeWithBrowser(QUrl)), this, SIGNAL(authorizeWithBrowser(QUrl)));
                m_steps.append(AuthStep::Ptr(step));
            } else {
                m_steps.append(makeShared<UnavailableStep>(data, problem));
            }
        }
        // From here both kinds of sign-in share the same chain. The order matters, as each step
        // trades the credential obtained before it.
        m_steps.append(makeShared<XboxUserStep>(data));
        m_steps.append(makeShared<XboxAuthorizationStep>(data, &data->xstsToken,
                                                         AuthEndpoints::gameServicesRelyingParty(),
                                                         QStringLiteral("Mojang")));
        m_steps.append(makeShared<LauncherLoginStep>(data));
        m_steps.append(makeShared<MinecraftProfileStep>(data));
        m_steps.append(makeShared<GetSkinStep>(data));
    }
    changeState(AccountTaskState::Created);
}

void AuthFlow::executeTask()
{
    changeState(AccountTaskState::Working, tr("Initializing"));
    nextStep();
}

void AuthFlow::nextStep()
{
    // Checked again here because the flow may have ended before the next step is due.
    if (!isRunning())
        return;
    if (m_steps.isEmpty()) {
        m_currentStep.reset();
        succeed();
        return;
    }
    // The step leaves the queue before it runs, since one that finishes inside perform re-enters
    // nextStep.
    m_currentStep = m_steps.takeFirst();
    qDebug() << "AuthFlow:" << m_currentStep->describe();
    setStatus(m_currentStep->describe());
    connect(m_currentStep.get(), &AuthStep::finished, this, &AuthFlow::stepFinished);
    m_currentStep->perform();
}

void AuthFlow::stepFinished(AccountTaskState state, QString message)
{
    // A step that reports after the flow ended (a browser sign-in completed after an abort) must
    // not change the account any more.
    if (!isRunning())
        return;
    if (changeState(state, message))
        nextStep();
}

void AuthFlow::succeed()
{
    // Set before changeState, which announces success: listeners then already find the account
    // confirmed.
    m_data->certainty = Certainty::Confirmed;
    changeState(AccountTaskState::Succeeded, tr("Finished all authentication steps"));
}

bool AuthFlow::changeState(AccountTaskState newState, QString message)
{
    m_taskState = newState;
    setDetails(message);
    switch (newState) {
    case AccountTaskState::Created:
        setStatus(tr("Waiting..."));
        // A new flow clears the previous error but leaves the account's state alone until it is
        // run.
        m_data->lastErrorText.clear();
        return true;
    case AccountTaskState::Working:
        // Once a step is current, its own description stays as the status.
        if (!m_currentStep)
            setStatus(tr("Preparing to log in..."));
        m_data->state = AccountState::Working;
        return true;
    case AccountTaskState::Succeeded:
        setStatus(tr("Authentication task succeeded."));
        // The state is written before the signal goes out, so that handlers of the success read
        // the new value.
        m_data->state = AccountState::Ready;
        emitSucceeded();
        return false;
    case AccountTaskState::Disabled:
        setStatus(tr("Client ID has changed. New session needs to be created."));
        m_data->state = AccountState::Disabled;
        break;
    case AccountTaskState::FailedSoft:
        setStatus(tr("Encountered an error during authentication."));
        m_data->state = AccountState::Errored;
        break;
    case AccountTaskState::FailedHard:
        setStatus(tr("Failed to authenticate. The session has expired."));
        m_data->state = AccountState::Expired;
        break;
    case AccountTaskState::FailedGone:
        setStatus(tr("Failed to authenticate. The account no longer exists."));
        m_data->state = AccountState::Gone;
        break;
    case AccountTaskState::Offline:
        setStatus(tr("Failed to contact the authentication server."));
        m_data->state = AccountState::Offline;
        break;
    default:
        setStatus(QStringLiteral("..."));
        m_data->state = AccountState::Errored;
        emitFailed(tr("Unknown account task state: %1").arg(int(newState)));
        return false;
    }
    // Reached by the five failure outcomes that break out of the switch. The text is stored before
    // the signal, so a failure handler can already read it.
    m_data->lastErrorText = message;
    emitFailed(message);
    return false;
}

bool AuthFlow::abort()
{
    // There is no current step when the flow is aborted before its first one.
    if (m_currentStep) {
        // A step may answer its abort with a failure of its own (the device code reports one);
        // the flow ends as aborted and leaves the account's state to whoever else signs it in.
        disconnect(m_currentStep.get(), &AuthStep::finished, this, &AuthFlow::stepFinished);
        m_currentStep->abort();
    }
    emitAborted();
    return true;
}
