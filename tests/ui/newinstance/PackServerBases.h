#pragma once

#include <QByteArray>
#include <QList>
#include <QPair>
#include <QString>

#include "core/Config.h"
#include "support/FakeWebService.h"

// The build configuration's pack platform addresses pointed at one fake for the fixture's
// lifetime, so that whichever page a dialog opens asks nothing outside this machine: the
// Technic API under "/technic/" (single packs under "/modpack/"), the ATLauncher downloads under
// "/atl/" and its API under "/atl-api/", the FTB API under "/v1/modpacks/public" and the legacy
// FTB distribution under "/FTB2/".
class PackServerBases {
public:
    explicit PackServerBases(const FakeWebService &server)
    {
        for (const auto &[name, path] : overrides()) {
            m_previous.append(qgetenv(name));
            qputenv(name, (server.baseUrl() + path).toUtf8());
        }
        Config::reloadOverrides();
    }
    ~PackServerBases()
    {
        for (qsizetype i = 0; i < overrides().size(); ++i) {
            if (m_previous.at(i).isNull())
                qunsetenv(overrides().at(i).first);
            else
                qputenv(overrides().at(i).first, m_previous.at(i));
        }
        Config::reloadOverrides();
    }
    PackServerBases(const PackServerBases &) = delete;
    PackServerBases &operator=(const PackServerBases &) = delete;

private:
    static QList<QPair<const char *, QString>> overrides()
    {
        return {{"TORVELLAHOLD_TECHNIC_API_BASE_URL", QStringLiteral("/technic/")},
                {"TORVELLAHOLD_ATL_DOWNLOAD_BASE_URL", QStringLiteral("/atl/")},
                {"TORVELLAHOLD_ATL_API_BASE_URL", QStringLiteral("/atl-api/")},
                {"TORVELLAHOLD_FTB_API_BASE_URL", QStringLiteral("/v1/modpacks/public")},
                {"TORVELLAHOLD_LEGACY_FTB_BASE_URL", QStringLiteral("/FTB2/")}};
    }

    QList<QByteArray> m_previous;
};
