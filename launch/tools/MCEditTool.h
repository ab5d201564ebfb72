#pragma once

#include "core/SettingsObject.h"

// The world editor whose folder the user names in the global settings.
class MCEditTool {
public:
    explicit MCEditTool(SettingsObjectPtr settings);

    void setPath(const QString &path);
    QString path() const;
    bool check(const QString &toolPath, QString &error);
    QString getProgramPath();

private:
    SettingsObjectPtr m_settings;
};
