#pragma once

#include <QString>

class HttpMetaCache;
class QNetworkAccessManager;
namespace Meta {
class Index;
}

// What the game-data code needs of the application beyond the foundation's ApplicationServices:
// the program's one meta-data index. The application registers itself at start-up; tests
// register their own. The static helpers reach the network manager, the meta cache and the
// global settings through ApplicationServices.
class GameServices {
public:
    virtual ~GameServices() = default;

    // Created on the first call and owned by the registered services until exit.
    virtual Meta::Index *metadataIndex() = 0;

    // Null until something has registered.
    static GameServices *instance();
    static void setInstance(GameServices *services);

    // Null without a registered application.
    static QNetworkAccessManager *network();
    static HttpMetaCache *metacache();
    // A global setting as text; empty without an application or for an unknown key.
    static QString settingText(const QString &key);
};
