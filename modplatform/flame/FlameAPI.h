#pragma once

#include "modplatform/ResourceAPI.h"

// The CurseForge client. Its base address is BuildConfig.curseForgeApiUrl.
class FlameAPI : public ResourceAPI {
protected:
    QString getInfoURL(const QString &addonId) const override;
};
