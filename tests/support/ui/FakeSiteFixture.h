#pragma once

#include <QNetworkAccessManager>
#include <QTemporaryDir>

#include "support/LoopbackOnlyNetwork.h"
#include "net/HttpMetaCache.h"
#include "net/NetTestSupport.h"
#include "support/FakeWebService.h"

// A fake web site on 127.0.0.1, a meta cache in a temporary folder and the parts of the
// application the network layer asks for, for the tests of windows that download. Installed
// as the application while it lives.
struct FakeSiteFixture {
    LoopbackOnlyNetwork network;
    FakeWebService site;
    QTemporaryDir dir;
    HttpMetaCache cache{dir.filePath("metacache")};
    TestApplication app;

    // False when the site could not listen.
    bool start()
    {
        app.cache = &cache;
        app.networkManager = &network;
        return dir.isValid() && site.start();
    }
};
