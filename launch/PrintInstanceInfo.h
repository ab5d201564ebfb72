#pragma once

#include <memory>

#include "LaunchStep.h"
#include "instances/MinecraftTarget.h"
#include "accounts/AuthSession.h"

// Writes a block of system information and the instance's own description into the launch log.
class PrintInstanceInfo final : public LaunchStep {
    Q_OBJECT

public:
    PrintInstanceInfo(LaunchTask *parent, AuthSession::Ptr session, MinecraftTarget::Ptr target);

    bool canAbort() const override { return false; }

protected:
    void executeTask() override;

private:
    AuthSession::Ptr m_session;
    MinecraftTarget::Ptr m_target;
};
