#pragma once

#include <QObject>
#include <QString>

#include "core/SettingsObject.h"

class BaseExternalTool;
class BaseInstance;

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
