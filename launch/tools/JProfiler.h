#pragma once

#include "BaseProfiler.h"

// Attaches JProfiler to the game through its bin/jpenable program.
class JProfiler final : public BaseProfiler {
    Q_OBJECT

public:
    using BaseProfiler::BaseProfiler;

protected slots:
    void profilerStarted() override;

protected:
    void beginProfilingImpl(LaunchTask *process) override;

private:
    int listeningPort = 0;
};

class JProfilerFactory final : public BaseProfilerFactory {
public:
    QString name() const override { return QStringLiteral("JProfiler"); }
    void registerSettings(SettingsObjectPtr settings) override;
    BaseExternalTool *createTool(BaseInstance *instance, QObject *parent = nullptr) override;
    bool check(QString *error) override;
    bool check(const QString &path, QString *error) override;
};
