/*
 * Reads the system's memory pressure once and lets the launch go on unless the player refuses. A
 * normal level ends the step silently; for other levels a text is chosen, the question is asked if
 * the setting is on, and one message is logged, as a warning or as the fatal reason. The question
 * and the pressure source are functions shared by every instance of the step, so replacing one
 * affects all later launches.
 */
#include "EnsureAvailableMemory.h"

#include "core/GlobalSettingKeys.h"
#include "core/MacOSHardwareInfo.h"
#include "core/UserQuestion.h"
#include "instances/BaseInstance.h"

namespace {
// Without anybody to ask, the launch stops: going on under pressure is what the player was to
// agree to.
bool askThePlayer(const QString &title, const QString &text)
{
    UserQuestion question;
    question.icon = UserQuestion::Icon::Warning;
    question.title = title;
    question.text = text;
    question.buttons = UserQuestion::Yes | UserQuestion::No;
    question.defaultButton = UserQuestion::No;
    question.selection = UserQuestion::TextSelection::MouseAndKeyboard;
    question.safeAnswer.button = UserQuestion::No;
    return UserQuestion::ask(question).button != UserQuestion::No;
}

EnsureAvailableMemory::Question &question()
{
    // Built on first use, and returned by reference so that setQuestion can assign to it.
    static EnsureAvailableMemory::Question current = askThePlayer;
    return current;
}

std::function<quint8()> &pressureSource()
{
    static std::function<quint8()> current = [] { return MacOSHardwareInfo::memoryPressureLevel(); };
    return current;
}
}  // namespace

EnsureAvailableMemory::EnsureAvailableMemory(LaunchTask *parent, BaseInstance *instance) : LaunchStep(parent), m_instance(instance) {}

void EnsureAvailableMemory::setQuestion(Question q)
{
    // An empty function brings the default back, so executeTask never calls an empty
    // std::function, which would throw.
    question() = q ? std::move(q) : Question(askThePlayer);
}

void EnsureAvailableMemory::setPressureSource(std::function<quint8()> source)
{
    pressureSource() = source ? std::move(source) : [] { return MacOSHardwareInfo::memoryPressureLevel(); };
}

void EnsureAvailableMemory::executeTask()
{
    const quint8 level = pressureSource()();
    if (level == MacOSHardwareInfo::Normal) {
        emitSucceeded();
        return;
    }
    QString text;
    if (level == MacOSHardwareInfo::Warning)
        text = tr("The system is under increased memory pressure.\nThis may lead to lag or slowdowns.\n"
                  "If possible, close other applications before continuing.\n\nLaunch anyway?");
    else if (level == MacOSHardwareInfo::Critical)
        text = tr("Your system is under critical memory pressure.\nThis may lead to severe slowdowns, crashes or system "
                  "instability.\nIt is recommended to close other applications or restart your system.\n\nLaunch anyway?");

    // Stays false when LowMemWarning is off: nobody is asked, and the launch goes on with just the
    // warning in the log.
    bool refused = false;
    if (m_instance->settings()->get(GlobalSettingKeys::LowMemWarning))
        refused = !question()(tr("High memory pressure"), text);

    const QString message = tr("The system is under high memory pressure");
    if (refused) {
        emit logLine(message, MessageLevel::Fatal);
        emitFailed(message);
        return;
    }
    emit logLine(message, MessageLevel::Warning);
    emitSucceeded();
}
