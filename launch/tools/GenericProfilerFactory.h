#pragma once

#include "BaseProfilerFactory.h"

// The generic profiler, for the launch menu and the launch.
class GenericProfilerFactory final : public BaseProfilerFactory {
public:
    QString name() const override { return QStringLiteral("Generic"); }
    void registerSettings(SettingsObjectPtr) override {}
    BaseExternalTool *createTool(BaseInstance *instance, QObject *parent = nullptr) override;
    bool check(QString *) override { return true; }
    bool check(const QString &, QString *) override { return true; }
};
