#pragma once

#include "game/GameTestSupport.h"
#include "instances/MinecraftTarget.h"

#include <QList>

#include <utility>

// Stands in for the application's launches while it lives and notes each launch that was to
// join a server or a world; the test environment's services come back afterwards.
class JoinRecorder final : public GameServices {
public:
    explicit JoinRecorder(GameTestEnvironment *env) : m_env(env) { GameServices::setInstance(this); }
    ~JoinRecorder() override { GameServices::setInstance(m_env); }
    JoinRecorder(const JoinRecorder &) = delete;
    JoinRecorder &operator=(const JoinRecorder &) = delete;

    Meta::Index *metadataIndex() override { return m_env->metadataIndex(); }
    bool launchAndJoin(BaseInstance *instance, std::shared_ptr<MinecraftTarget> target) override
    {
        joined << std::make_pair(instance, *target);
        return true;
    }

    QList<std::pair<BaseInstance *, MinecraftTarget>> joined;

private:
    GameTestEnvironment *m_env;
};
