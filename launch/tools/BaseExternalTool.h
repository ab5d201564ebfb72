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
