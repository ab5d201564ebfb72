#pragma once

#include "BaseProfilerFactory.h"

// JProfiler, when the global settings say where it is installed.
class JProfilerFactory final : public BaseProfilerFactory {
public:
    QString name() const override { return QStringLiteral("JProfiler"); }
    void registerSettings(SettingsObjectPtr settings) override;
    BaseExternalTool *createTool(BaseInstance *instance, QObject *parent = nullptr) override;
    bool check(QString *error) override;
    bool check(const QString &path, QString *error) override;
};
