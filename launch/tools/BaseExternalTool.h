#pragma once

#include <QObject>
#include <QPointer>

#include "core/SettingsObject.h"

class BaseInstance;

// A program outside the launcher that the user names in the global settings.
class BaseExternalTool : public QObject {
    Q_OBJECT

public:
    // `settings` may be null (the generic profiler keeps none).
    BaseExternalTool(SettingsObjectPtr settings, BaseInstance *instance, QObject *parent = nullptr);
    ~BaseExternalTool() override;

protected:
    BaseInstance *m_instance;
    SettingsObjectPtr globalSettings;
};

// The factories of one kind of tool; the application keeps one of each for the whole run.
class BaseExternalToolFactory {
public:
    virtual ~BaseExternalToolFactory();

    virtual QString name() const = 0;
    virtual void registerSettings(SettingsObjectPtr settings) = 0;
    virtual BaseExternalTool *createTool(BaseInstance *instance, QObject *parent = nullptr) = 0;
    virtual bool check(QString *error) = 0;
    virtual bool check(const QString &path, QString *error) = 0;

protected:
    SettingsObjectPtr globalSettings;
};
