#pragma once

#include "BaseProfiler.h"

// Opens VisualVM on the game's process.
class JVisualVM final : public BaseProfiler {
    Q_OBJECT

public:
    using BaseProfiler::BaseProfiler;

protected slots:
    void profilerStarted() override;

protected:
    void beginProfilingImpl(LaunchTask *process) override;
};

class JVisualVMFactory final : public BaseProfilerFactory {
public:
    QString name() const override { return QStringLiteral("VisualVM"); }
    void registerSettings(SettingsObjectPtr settings) override;
    BaseExternalTool *createTool(BaseInstance *instance, QObject *parent = nullptr) override;
    bool check(QString *error) override;
    bool check(const QString &path, QString *error) override;
};
