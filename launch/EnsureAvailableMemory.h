#pragma once

#include <functional>

#include "LaunchStep.h"

class BaseInstance;

// Looks at the system's memory pressure before the game starts: a warning in the log, or, when
// the instance asks for it, a question that lets the user stop the launch.
class EnsureAvailableMemory final : public LaunchStep {
    Q_OBJECT

public:
    EnsureAvailableMemory(LaunchTask *parent, BaseInstance *instance);

    bool canAbort() const override { return false; }

    // Answers true to launch anyway. The default asks the player (UserQuestion).
    using Question = std::function<bool(const QString &title, const QString &text)>;
    static void setQuestion(Question question);
    // The pressure level source (1 normal, 2 raised, 4 critical); the system's by default.
    static void setPressureSource(std::function<quint8()> source);

protected:
    void executeTask() override;

private:
    BaseInstance *m_instance;
};
