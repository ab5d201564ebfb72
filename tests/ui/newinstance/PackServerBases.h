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
// "/atl/" and its API under "/atl-api/".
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
                {"TORVELLAHOLD_ATL_API_BASE_URL", QStringLiteral("/atl-api/")}};
    }

    QList<QByteArray> m_previous;
};
