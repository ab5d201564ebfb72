/*
 * Runs the dependency resolution of a component list against a local web server that serves a
 * small made-up set of packages. Each test fills a list from short text entries, resolves it, and
 * compares the error text and the resulting "uid=version" entries, in order. The environment's
 * meta address points at that server, so downloads and the stored copies in the temporary folder
 * take the real path through the code. Server, environment and packages are made anew for each
 * test, so what one test stored cannot help another.
 */
#include "game/ProfileTestSupport.h"

#include "game/Component.h"
#include "game/ComponentUpdateTask.h"
#include "versions/LaunchProfile.h"
#include "game/PackProfile.h"

#include <QSignalSpy>
#include <QTest>

namespace {

using Reqs = std::initializer_list<std::tuple<const char *, const char *, const char *>>;

QJsonObject lib(const char *name)
{
    return QJsonObject { { "name", name } };
}

}  // namespace

class ComponentResolutionTest : public QObject {
    Q_OBJECT

private:
    std::unique_ptr<GameTestEnvironment> env;
    std::unique_ptr<FakeWebService> server;
    std::unique_ptr<FakeMetaServer> meta;
    std::unique_ptr<TestListOwner> owner;

    // The packages the tests resolve. A requirement is a uid, an exact version and a suggested
    // version, either of which may be empty. Several packages exist for one row of the data table,
    // so a change here can alter expected lists and messages further down.
    void publishPackages()
    {
        // Suggests LWJGL 3.3.1 without insisting on it. An LWJGL already in the list at another
        // version would therefore not conflict with the game alone.
        meta->addVersion("net.minecraft",
                         { { "version", "1.20.1" },
                           { "name", "Minecraft" },
                           { "mainClass", "net.minecraft.client.main.Main" },
                           { "minecraftArguments", "--username ${auth_player_name} --version ${version_name}" },
                           { "assetIndex", QJsonObject { { "id", "5" }, { "sha1", "0123456789abcdef0123456789abcdef01234567" },
                                                         { "size", 1 }, { "totalSize", 2 }, { "url", "http://127.0.0.1/5.json" } } },
                           { "compatibleJavaMajors", QJsonArray { 17, 21 } },
                           { "libraries", QJsonArray { lib("com.mojang:patchy:1.3.9") } },
                           { "requires", FakeMetaServer::reqs({ { "org.lwjgl3", "", "3.3.1" } }) } },
                         true);
        // The same library name appears twice, once plain and once with natives. The profile test
        // expects one ordinary and one native library from the pair.
        meta->addVersion("org.lwjgl3",
                         { { "version", "3.3.1" },
                           { "name", "LWJGL 3" },
                           { "volatile", true },
                           { "libraries", QJsonArray { lib("org.lwjgl:lwjgl:3.3.1"),
                                                       QJsonObject { { "name", "org.lwjgl:lwjgl:3.3.1" },
                                                                     { "natives", QJsonObject { { "linux", "natives-linux" } } } } } } },
                         true);
        // Asks for intermediary without naming a version; the expected lists show that it takes
        // the version of the game. Its main class replaces the game's in the finished profile.
        meta->addVersion("net.fabricmc.fabric-loader",
                         { { "version", "0.15.0" },
                           { "name", "Fabric Loader" },
                           { "mainClass", "net.fabricmc.loader.impl.launch.knot.KnotClient" },
                           { "libraries", QJsonArray { lib("net.fabricmc:fabric-loader:0.15.0") } },
                           { "requires", FakeMetaServer::reqs({ { "net.fabricmc.intermediary", "", "" } }) } });
        meta->addVersion("net.fabricmc.intermediary",
                         { { "version", "1.20.1" },
                           { "name", "Intermediary Mappings" },
                           { "volatile", true },
                           { "libraries", QJsonArray { lib("net.fabricmc:intermediary:1.20.1") } },
                           { "requires", FakeMetaServer::reqs({ { "net.minecraft", "1.20.1", "" } }) } });
        // Has neither libraries nor a main class: it serves only to meet Fabric Loader in one
        // list.
        meta->addVersion("net.minecraftforge", { { "version", "47.2.0" }, { "name", "Forge" },
                                                 { "requires", FakeMetaServer::reqs({ { "net.minecraft", "1.20.1", "" } }) } });
        // The package org.example.missing is added nowhere, so its download has to fail.
        meta->addVersion("org.example.needsmissing",
                         { { "version", "1" }, { "requires", FakeMetaServer::reqs({ { "org.example.missing", "1.0", "" } }) } });
        // Two packages that need each other: the first wants exactly version 1 of the second, the
        // second accepts any version of the first.
        meta->addVersion("org.example.a", { { "version", "1" }, { "requires", FakeMetaServer::reqs({ { "org.example.b", "1", "" } }) } });
        meta->addVersion("org.example.b", { { "version", "1" }, { "requires", FakeMetaServer::reqs({ { "org.example.a", "", "" } }) } });
        meta->addVersion("org.example.wantsliar",
                         { { "version", "1" }, { "requires", FakeMetaServer::reqs({ { "org.example.liar", "2.0", "" } }) } });
        // Served as 2.0 but names itself 3.0: the requirement can never be met.
        meta->addVersion("org.example.liar", { { "version", "3.0" } }, false, "2.0");
        // This package and the next want different exact versions of LWJGL, 3.3.1 and 3.2.0. Both
        // versions are published, so the failure comes from the conflict and not from a download.
        meta->addVersion("org.example.strict",
                         { { "version", "1" }, { "requires", FakeMetaServer::reqs({ { "org.lwjgl3", "3.3.1", "" } }) } });
        meta->addVersion("org.example.other",
                         { { "version", "1" }, { "requires", FakeMetaServer::reqs({ { "org.lwjgl3", "3.2.0", "" } }) } });
        meta->addVersion("org.lwjgl3", { { "version", "3.2.0" }, { "name", "LWJGL 3" } });
        // Has no requirements, unlike 1.20.1, so that moving to it leaves LWJGL without anyone who
        // needs it.
        meta->addVersion("net.minecraft", { { "version", "1.20.2" }, { "name", "Minecraft" } });
        meta->addVersion("net.fabricmc.intermediary",
                         { { "version", "1.20.2" },
                           { "requires", FakeMetaServer::reqs({ { "net.minecraft", "1.20.2", "" } }) } });
        meta->publish();
    }

    // uid=version entries; a leading "*" makes the component important.
    void fill(PackProfile &list, const QStringList &components)
    {
        list.buildingFromScratch();
        // A copy of each entry, because the star is cut off in place. "*net.minecraft=1.20.1"
        // becomes an important component with uid "net.minecraft" and version "1.20.1".
        for (auto entry : components) {
            const bool important = entry.startsWith('*');
            if (important)
                entry.remove(0, 1);
            const auto parts = entry.split('=');
            ComponentPtr component(new Component(&list, parts[0]));
            // An entry without "=" gives an empty version here, where an index would be out of
            // range.
            component->m_version = parts.value(1);
            component->m_important = important;
            list.appendComponent(component);
        }
    }

    // The failure text, empty on success.
    QString resolve(PackProfile &list, Net::Mode mode = Net::Mode::Online)
    {
        list.resolve(mode);
        // No current task means that the resolution has already ended, and its result can be read
        // at once.
        if (auto task = list.getCurrentTask()) {
            // Attached after the start, so this counts on an ended task no longer being the
            // current one; the wait would otherwise see no signal and run its full minute.
            QSignalSpy finished(task.get(), &Task::finished);
            if (!finished.wait(60000))
                return QStringLiteral("resolution did not end");
        }
        return list.lastResolveError();
    }

    // Writes the list in the notation fill reads, without the star. The version comes from
    // getVersion, which reports what the loaded file says and not what was asked for: the liar
    // package is required as 2.0 but appears as 3.0, and a component with nothing loaded appears
    // as "uid=".
    static QStringList uids(const PackProfile &list)
    {
        QStringList out;
        for (int i = 0; i < list.size(); ++i)
            out.append(list.getComponent(i)->getID() + "=" + list.getComponent(i)->getVersion());
        return out;
    }

private slots:
    void init()
    {
        env = std::make_unique<GameTestEnvironment>();
        server = std::make_unique<FakeWebService>();
        // Has to listen before its base address is asked for on the next line.
        QVERIFY(server->start());
        // Set before any list exists, so that the first request for meta data already goes to the
        // local server.
        env->set("MetaURLOverride", server->baseUrl() + "/v1/");
        meta = std::make_unique<FakeMetaServer>(*server);
        owner = std::make_unique<TestListOwner>(env->path("instances/test"));
        publishPackages();
    }
    void cleanup()
    {
        // Requests released through deleteLater go now, while the server and the network cache
        // they may refer to still exist.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        owner.reset();
        // Was given a reference to the server, so it goes before it. The server goes last, after
        // the environment whose requests it answers.
        meta.reset();
        env.reset();
        server.reset();
    }

    // Each row holds the list to start with, the exact error text and the list afterwards. Failing
    // rows check the list as well, since components added before the failure stay in it.
    void resolvesAgainstTheMetaServer_data()
    {
        QTest::addColumn<QStringList>("components");
        QTest::addColumn<QString>("error");
        QTest::addColumn<QStringList>("result");
        // An added dependency is placed in front of the component that needs it, so LWJGL ends up
        // before the game.
        QTest::newRow("vanilla") << QStringList { "*net.minecraft=1.20.1" } << QString()
                                 << QStringList { "org.lwjgl3=3.3.1", "net.minecraft=1.20.1" };
        QTest::newRow("fabric with intermediary")
            << QStringList { "*net.minecraft=1.20.1", "net.fabricmc.fabric-loader=0.15.0" } << QString()
            << QStringList { "org.lwjgl3=3.3.1", "net.minecraft=1.20.1", "net.fabricmc.intermediary=1.20.1",
                             "net.fabricmc.fabric-loader=0.15.0" };
        // Version 1 of b is added in front of a. What b needs is then already there in any
        // version, so nothing is left to add.
        QTest::newRow("requirement cycle settles") << QStringList { "org.example.a=1" } << QString()
                                                   << QStringList { "org.example.b=1", "org.example.a=1" };
        // The missing component was added before its download failed. Its version is shown empty
        // because no file was loaded, though the message names the 1.0 that was wanted.
        QTest::newRow("missing dependency")
            << QStringList { "org.example.needsmissing=1" }
            << QString("Component metadata update task failed while downloading from remote server:\n"
                       "Could not download metadata for org.example.missing 1.0. Please change the version or try again later.")
            << QStringList { "org.example.missing=", "org.example.needsmissing=1" };
        // The added component reports 3.0 while 2.0 is required, so every round finds the
        // requirement unmet until the limit of 32 ends it.
        QTest::newRow("never settles")
            << QStringList { "org.example.wantsliar=1" }
            << QString("The components did not settle after 32 rounds of dependency resolution. "
                       "A requirement cannot be met; check the components' versions.")
            << QStringList { "org.example.liar=3.0", "org.example.wantsliar=1" };
        // No LWJGL is added for either side: the list comes out as it went in.
        QTest::newRow("conflicting exact versions")
            << QStringList { "org.example.strict=1", "org.example.other=1" }
            << QString("Conflicting requirements detected during dependency checking!")
            << QStringList { "org.example.strict=1", "org.example.other=1" };
        // LWJGL was put in the list directly and not added as a dependency, so the resolver
        // reports the mismatch and leaves 3.2.0 alone.
        QTest::newRow("user's own version cannot change")
            << QStringList { "org.lwjgl3=3.2.0", "org.example.strict=1" } << QString("Instance has conflicting dependencies.")
            << QStringList { "org.lwjgl3=3.2.0", "org.example.strict=1" };
    }
    void resolvesAgainstTheMetaServer()
    {
        QFETCH(QStringList, components);
        QFETCH(QString, error);
        QFETCH(QStringList, result);
        // Local to the test, so it is gone before cleanup destroys the owner it points to.
        PackProfile list(owner.get());
        fill(list, components);
        QCOMPARE(resolve(list), error);
        QCOMPARE(uids(list), result);
        if (error.isEmpty()) {
            // Added dependencies are covered too, because the loop runs over the resolved list and
            // not over the entries of the row.
            for (int i = 0; i < list.size(); ++i)
                QCOMPARE(list.getComponent(i)->getProblemSeverity(), ProblemSeverity::None);
        }
    }

    void theResolvedProfileHasWhatTheLaunchNeeds()
    {
        PackProfile list(owner.get());
        fill(list, { "*net.minecraft=1.20.1", "net.fabricmc.fabric-loader=0.15.0" });
        QCOMPARE(resolve(list), QString());
        auto profile = list.getProfile();
        QVERIFY(profile);
        QCOMPARE(profile->getMinecraftVersion(), QString("1.20.1"));
        // Fabric comes after the game in the list, so its main class wins. It has no arguments of
        // its own, so the game's remain in the next check.
        QCOMPARE(profile->getMainClass(), QString("net.fabricmc.loader.impl.launch.knot.KnotClient"));
        QCOMPARE(profile->getMinecraftArguments(), QString("--username ${auth_player_name} --version ${version_name}"));
        QCOMPARE(profile->getMinecraftAssets()->id, QString("5"));
        QCOMPARE(profile->getCompatibleJavaMajors(), QList<int>({ 17, 21 }));
        QStringList names;
        for (const auto &library : profile->getLibraries())
            names.append(library->rawName().toString());
        // Libraries follow the order of the components, dependencies first, and the native LWJGL
        // entry is not among them.
        QCOMPARE(names, QStringList({ "org.lwjgl:lwjgl:3.3.1", "com.mojang:patchy:1.3.9", "net.fabricmc:intermediary:1.20.1",
                                      "net.fabricmc:fabric-loader:0.15.0" }));
        // Depends on the test owner always reporting Linux, the one system the package has natives
        // for.
        QCOMPARE(profile->getNativeLibraries().size(), 1);
        QCOMPARE(profile->getProblemSeverity(), ProblemSeverity::None);
        // Cached until the list changes.
        QCOMPARE(list.getProfile(), profile);
        list.invalidateLaunchProfile();
        QVERIFY(list.getProfile() != profile);
    }

    void knownLoaderConflictsAreWarnings()
    {
        PackProfile list(owner.get());
        fill(list, { "*net.minecraft=1.20.1", "net.fabricmc.fabric-loader=0.15.0", "net.minecraftforge=47.2.0" });
        // The conflict is no failure: the resolution succeeds and only the component carries a
        // warning.
        QCOMPARE(resolve(list), QString());
        auto fabric = list.getComponent("net.fabricmc.fabric-loader");
        QCOMPARE(fabric->getProblemSeverity(), ProblemSeverity::Warning);
        // The message uses the names from the packages' files, "Fabric Loader" and "Forge", and
        // not their uids.
        QCOMPARE(fabric->getProblems().last().description,
                 QString("Fabric Loader and Forge are known to not work together. It is recommended to remove one of them."));
    }

    void offlineUsesOnlyWhatIsStored()
    {
        {
            PackProfile list(owner.get());
            fill(list, { "*net.minecraft=1.20.1" });
            // Nothing has been downloaded in this test yet, so even the game's own file is
            // missing.
            QCOMPARE(resolve(list, Net::Mode::Offline), QString("Some component metadata load tasks failed."));
        }
        {
            PackProfile list(owner.get());
            fill(list, { "*net.minecraft=1.20.1" });
            // An online run, there to store the files that the offline checks below rely on.
            QCOMPARE(resolve(list), QString());
        }
        // Forgets the requests of the online run, so that the count at the end covers only the
        // offline ones.
        server->clearRequests();
        // Known now; offline the check finds the dependency in place and asks nothing.
        PackProfile list(owner.get());
        // LWJGL is listed by hand, because an offline check adds nothing by itself.
        fill(list, { "org.lwjgl3=3.3.1", "*net.minecraft=1.20.1" });
        QCOMPARE(resolve(list, Net::Mode::Offline), QString());
        // But an addition is not made offline.
        PackProfile missing(owner.get());
        fill(missing, { "*net.minecraft=1.20.1" });
        QCOMPARE(resolve(missing, Net::Mode::Offline),
                 QString("Instance has unresolved dependencies while loading/checking for launch."));
        // The list still holds just the game, although the LWJGL file is stored and could have
        // been used.
        QCOMPARE(missing.size(), 1);
        QCOMPARE(server->requestCount(), 0);
    }

    void changingAnImportantVersionMovesItsDependents()
    {
        PackProfile list(owner.get());
        fill(list, { "*net.minecraft=1.20.1", "net.fabricmc.fabric-loader=0.15.0" });
        QCOMPARE(resolve(list), QString());
        // The test does not call resolve again: the version change itself has to bring the
        // dependents in line, and the code below only waits for a task that is still running.
        QVERIFY(list.setComponentVersion("net.minecraft", "1.20.2", true));
        if (auto task = list.getCurrentTask()) {
            QSignalSpy finished(task.get(), &Task::finished);
            QVERIFY(finished.wait(60000));
        }
        QCOMPARE(list.lastResolveError(), QString());
        // The old version's LWJGL requirement is gone with it; intermediary follows the game.
        QCOMPARE(uids(list), QStringList({ "net.minecraft=1.20.2", "net.fabricmc.intermediary=1.20.2",
                                           "net.fabricmc.fabric-loader=0.15.0" }));
    }
};

// The event loop of a plain core application is enough for the local server and the waiting on
// signals.
QTEST_GUILESS_MAIN(ComponentResolutionTest)
#include "tst_ComponentResolution.moc"
