#pragma once

#include "BaseProfiler.h"

// Starts no program: it only tells the game's process id, for a profiler the user attaches.
class GenericProfiler final : public BaseProfiler {
    Q_OBJECT

public:
    using BaseProfiler::BaseProfiler;

protected:
    void beginProfilingImpl(LaunchTask *process) override;
};

class GenericProfilerFactory final : public BaseProfilerFactory {
public:
    QString name() const override { return QStringLiteral("Generic"); }
    void registerSettings(SettingsObjectPtr) override {}
    BaseExternalTool *createTool(BaseInstance *instance, QObject *parent = nullptr) override;
    bool check(QString *) override { return true; }
    bool check(const QString &, QString *) override { return true; }
};
