#pragma once

#include "BaseProfilerFactory.h"

// VisualVM, found on the path or named in the global settings.
class JVisualVMFactory final : public BaseProfilerFactory {
public:
    QString name() const override { return QStringLiteral("VisualVM"); }
    void registerSettings(SettingsObjectPtr settings) override;
    BaseExternalTool *createTool(BaseInstance *instance, QObject *parent = nullptr) override;
    bool check(QString *error) override;
    bool check(const QString &path, QString *error) override;
};
