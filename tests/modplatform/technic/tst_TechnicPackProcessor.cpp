/*
 * Runs a TechnicPackProcessor on a staging folder inside a temporary directory and compares the
 * instance it leaves there with the one the case expects. A case may first write bin/modpack.jar
 * or bin/version.json; run() then starts the processor and turns its two signals into an Outcome.
 * Components, jar mods, patches and settings are read back from the same staging folder through
 * PackInstallChecks. The directory and the global settings are made anew by init(), so the helpers
 * work only between init() and cleanup().
 */
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QStandardPaths>
#include <QTest>

#include "modplatform/PackInstallChecks.h"
#include "support/TestFiles.h"
#include "support/ZipFixture.h"

#include "core/FileSystem.h"
#include "core/Json.h"
#include "modplatform/technic/TechnicPackProcessor.h"

namespace {

// A launcher version JSON with the libraries (names, or raw JSON values when not strings).
QByteArray versionJson(const QString &inheritsFrom, const QJsonArray &libraries, const QStringList &gameArguments = {})
{
    QJsonObject root{ { "id", "pack" }, { "libraries", libraries } };
    // A null string leaves the key out, while an empty but non-null one would still write it.
    // Cases for an absent inheritsFrom therefore pass QString().
    if (!inheritsFrom.isNull())
        root.insert("inheritsFrom", inheritsFrom);
    if (!gameArguments.isEmpty())
        root.insert("arguments", QJsonObject{ { "game", QJsonArray::fromStringList(gameArguments) } });
    return QJsonDocument(root).toJson();
}

QJsonArray libs(const QStringList &names)
{
    QJsonArray out;
    for (const QString &name : names)
        out.append(QJsonObject{ { "name", name } });
    return out;
}

// What the JSON reader says about `text`.
QString readerError(const QByteArray &text)
{
    // The expected wording is taken from the reader itself, so a row can quote a parse error
    // without repeating the parser's own text.
    try {
        Json::requireDocument(text, QStringLiteral("Document"));
    } catch (const Json::JsonException &e) {
        return e.cause();
    }
    // Text that parses gives a null string.
    return {};
}

}  // namespace

class TechnicPackProcessorTest : public QObject {
    Q_OBJECT

    std::unique_ptr<QTemporaryDir> dir;
    // Backed by global.cfg inside dir, hence released before dir in cleanup().
    std::shared_ptr<SettingsObject> global;

    QString staging() const { return dir->filePath("staging"); }
    QString bin(const QString &name) const { return FS::PathCombine(staging(), "minecraft/bin", name); }

    struct Outcome {
        int succeeded = 0;
        QStringList failed;
    };
    // The result is read as soon as the processor's run() returns, with no event loop in between.
    // A processor that ended later would show up here as no success and no failure.
    Outcome run(const QString &minecraftVersion, const QString &icon = "default", bool isSolder = false)
    {
        Technic::TechnicPackProcessor processor;
        // Both spies must exist before the run, because a spy records nothing that was emitted
        // before it was connected.
        QSignalSpy succeeded(&processor, &Technic::TechnicPackProcessor::succeeded);
        QSignalSpy failed(&processor, &Technic::TechnicPackProcessor::failed);
        processor.run(global, "Technic Pack", icon, staging(), minecraftVersion, isSolder);
        Outcome outcome;
        // Kept as a count and not a flag, so that a signal sent twice gives 2 and fails the
        // comparison with 1.
        outcome.succeeded = int(succeeded.size());
        for (const auto &args : failed)
            outcome.failed << args.at(0).toString();
        return outcome;
    }

private slots:
    // Test mode moves the standard paths to separate locations, away from the user's real settings
    // and data.
    void initTestCase() { QStandardPaths::setTestModeEnabled(true); }
    void init()
    {
        // Qt Test calls init() for every data row too, so no row sees files left by the one
        // before.
        dir = std::make_unique<QTemporaryDir>();
        QVERIFY(dir->isValid());
        // mkpath makes the parents as well. The bin folder is not made here, so the "empty bin"
        // rows run without one.
        QVERIFY(QDir().mkpath(staging() + "/minecraft"));
        global = TestInstances::makeGlobalSettings(dir->filePath("global.cfg"));
    }
    void cleanup()
    {
        global.reset();
        dir.reset();
    }

    // What the pack's bin folder holds, and the instance it gives.
    void components_data()
    {
        QTest::addColumn<ZipFixture::Entries>("jar");       // empty: no modpack.jar
        QTest::addColumn<QByteArray>("looseJson");          // null: no bin/version.json
        QTest::addColumn<QString>("minecraftVersion");
        QTest::addColumn<QString>("reason");                // empty: succeeds
        // Compared as an ordered list, so a component in the wrong place fails as well as a wrong
        // version.
        QTest::addColumn<QStringList>("components");

        const ZipFixture::Entries noJar;
        const QByteArray noJson;
        QTest::newRow("empty bin: the caller's version") << noJar << noJson << "1.20.1" << "" << QStringList{ "*net.minecraft=1.20.1" };
        // An unknown version is no failure here: the game component is still written, with an
        // empty version.
        QTest::newRow("empty bin, no version at all") << noJar << noJson << "" << "" << QStringList{ "*net.minecraft=" };
        // The caller gives no version, so 1.12.2 comes from inheritsFrom. The lwjgl entry is
        // passed over, and the forge version loses its part up to the first hyphen.
        QTest::newRow("forge library")
            << noJar << versionJson("1.12.2", libs({ "org.lwjgl:lwjgl:2.9", "net.minecraftforge:forge:1.12.2-14.23.5.2860" })) << ""
            << "" << QStringList{ "*net.minecraft=1.12.2", "net.minecraftforge=14.23.5.2860" };
        // After the first hyphen "10.13.4.1614-1.7.10" is left, and the cut at the second gives
        // 10.13.4.1614.
        QTest::newRow("1.7.10 forge cut at its second hyphen")
            << noJar << versionJson("1.7.10", libs({ "net.minecraftforge:forge:1.7.10-10.13.4.1614-1.7.10" })) << "" << ""
            << QStringList{ "*net.minecraft=1.7.10", "net.minecraftforge=10.13.4.1614" };
        // Same shape as the 1.7.10 row, but only the leading "1.8-" is removed.
        QTest::newRow("1.8 forge keeps its tail")
            << noJar << versionJson("1.8", libs({ "net.minecraftforge:forge:1.8-11.14.4.1563-1.8" })) << "" << ""
            << QStringList{ "*net.minecraft=1.8", "net.minecraftforge=11.14.4.1563-1.8" };
        QTest::newRow("fmlloader counts as forge")
            << noJar << versionJson("1.20.1", libs({ "net.minecraftforge:fmlloader:1.20.1-47.2.0" })) << "" << ""
            << QStringList{ "*net.minecraft=1.20.1", "net.minecraftforge=47.2.0" };
        // "14.23.5" has no hyphen to cut at, so the entry yields no component and the fabric
        // loader behind it is still found.
        QTest::newRow("forge without hyphen: scan goes on")
            << noJar << versionJson("1.12.2", libs({ "net.minecraftforge:forge:14.23.5", "net.fabricmc:fabric-loader:0.14.21" })) << ""
            << "" << QStringList{ "*net.minecraft=1.12.2", "net.fabricmc.fabric-loader=0.14.21" };
        QTest::newRow("the later fabric loader stands")
            << noJar
            << versionJson("1.20.1", libs({ "net.fabricmc:fabric-loader:0.14.21", "x:y:1", "net.fabricmc:fabric-loader:0.15.0" }))
            << "" << "" << QStringList{ "*net.minecraft=1.20.1", "net.fabricmc.fabric-loader=0.15.0" };
        // The order matters: the fabric loader comes after forge and is never reached.
        QTest::newRow("forge ends the scan")
            << noJar << versionJson("1.20.1", libs({ "net.minecraftforge:forge:1.20.1-47.2.0", "net.fabricmc:fabric-loader:0.14.21" }))
            << "" << "" << QStringList{ "*net.minecraft=1.20.1", "net.minecraftforge=47.2.0" };
        // Finding quilt does not stop the scan, so both loaders are expected. Under the name
        // minecraftforge a version without a hyphen is taken whole, unlike under forge.
        QTest::newRow("quilt and old minecraftforge names")
            << noJar
            << versionJson("1.6.4", libs({ "org.quiltmc:quilt-loader:0.20.0", "net.minecraftforge:minecraftforge:9.11.1.965" }))
            << "" << "" << QStringList{ "*net.minecraft=1.6.4", "org.quiltmc.quilt-loader=0.20.0", "net.minecraftforge=9.11.1.965" };
        // The library's own version 1.0 is not used; 47.1.3 is the argument that follows
        // --fml.forgeVersion.
        QTest::newRow("neoforge from the game arguments, then the scan ends")
            << noJar
            << versionJson("1.20.1", libs({ "net.neoforged.fancymodloader:loader:1.0", "net.fabricmc:fabric-loader:0.14.21" }),
                           { "--launchTarget", "forgeclient", "--fml.forgeVersion", "47.1.3" })
            << "" << "" << QStringList{ "*net.minecraft=1.20.1", "net.neoforged=47.1.3" };
        // No value follows the flag, so there is no neoforge component, yet the run succeeds.
        QTest::newRow("neoforge version flag as the last argument")
            << noJar << versionJson("1.20.4", libs({ "net.neoforged.fancymodloader:loader:1.0" }), { "--fml.neoForgeVersion" }) << ""
            << "" << QStringList{ "*net.minecraft=1.20.4" };
        // A bare string, a number and an object whose name is a number are each skipped without
        // failing the run, even though the string reads like a forge library.
        QTest::newRow("library elements that are no objects")
            << noJar << versionJson("1.12.2", QJsonArray{ "net.minecraftforge:forge:1.12.2-1", 5, QJsonObject{ { "name", 7 } } })
            << "" << "" << QStringList{ "*net.minecraft=1.12.2" };
        // The caller's 1.12.2 does not stand in for inheritsFrom once a loose JSON exists.
        QTest::newRow("loose json without inheritsFrom")
            << noJar << versionJson(QString(), libs({})) << "1.12.2" << "Could not understand \"version.json\":\ninheritsFrom is missing"
            << QStringList{};
        QTest::newRow("loose json that is no JSON")
            << noJar << QByteArray("{ nope") << "" << "Could not understand \"version.json\":\n" + readerError("{ nope")
            << QStringList{};
        // "[1]" is valid JSON, so the reason speaks of its shape and carries no parser message.
        QTest::newRow("loose json that is an array")
            << noJar << QByteArray("[1]") << "" << "Could not understand \"version.json\":\nversion.json is not an object" << QStringList{};

        QTest::newRow("jar with version.json wins over the loose one")
            << ZipFixture::Entries{ { "version.json", versionJson("1.16.5", libs({ "net.minecraftforge:forge:1.16.5-36.2.39" })) } }
            << versionJson("1.12.2", libs({})) << "" << ""
            << QStringList{ "*net.minecraft=1.16.5", "net.minecraftforge=36.2.39" };
        // Here version.json may lack inheritsFrom, because the properties file already gave 1.6.4.
        // With a version.json in the jar, no jar mod is expected.
        QTest::newRow("jar: game version from fmlversion.properties")
            << ZipFixture::Entries{ { "fmlversion.properties", "fmlbuild.mcversion=1.6.4\n" },
                                    { "version.json", versionJson(QString(), libs({})) } }
            << noJson << "" << "" << QStringList{ "*net.minecraft=1.6.4" };
        QTest::newRow("jar without version.json, no game version")
            << ZipFixture::Entries{ { "net/minecraft/Main.class", "bytes" } } << noJson << ""
            << "Could not find \"version.json\" inside \"bin/modpack.jar\", but Minecraft version is unknown" << QStringList{};
        // The four numbers are joined with dots: 10, 13, 4 and 1614 give 10.13.4.1614.
        QTest::newRow("jar as a jar mod with forge")
            << ZipFixture::Entries{ { "forgeversion.properties", "forge.major.number=10\nforge.minor.number=13\n"
                                                                "forge.revision.number=4\nforge.build.number=1614\n" } }
            << noJson << "1.7.10" << "" << QStringList{ "*net.minecraft=1.7.10", "jarmod", "net.minecraftforge=10.13.4.1614" };
        // Three numbers of four are refused; no shorter version such as 10.13.4 is made of them.
        QTest::newRow("jar as a jar mod, forge build missing")
            << ZipFixture::Entries{ { "forgeversion.properties", "forge.major.number=10\nforge.minor.number=13\nforge.revision.number=4\n" } }
            << noJson << "1.7.10" << "Invalid \"forgeversion.properties\"!" << QStringList{};
    }
    void components()
    {
        QFETCH(ZipFixture::Entries, jar);
        QFETCH(QByteArray, looseJson);
        QFETCH(QString, minecraftVersion);
        QFETCH(QString, reason);
        QFETCH(QStringList, components);
        if (!jar.isEmpty())
            QVERIFY(ZipFixture::write(bin("modpack.jar"), jar));
        // noJson is null and writes nothing, whereas an empty but non-null array would count as a
        // file to write.
        if (!looseJson.isNull())
            QVERIFY(TestFiles::write(bin("version.json"), looseJson));

        const auto outcome = run(minecraftVersion);
        // Both signals are checked on either branch, so a run that reported success and failure
        // together would not pass. Failing rows leave their components column uncompared.
        if (reason.isEmpty()) {
            QCOMPARE(outcome.failed, QStringList());
            QCOMPARE(outcome.succeeded, 1);
            QCOMPARE(PackInstallChecks::components(staging()), components);
        } else {
            QCOMPARE(outcome.succeeded, 0);
            QCOMPARE(outcome.failed, QStringList{ reason });
        }
        // instance.cfg carries the name whatever happened after it.
        QCOMPARE(PackInstallChecks::setting(staging(), "name"), QString("Technic Pack"));
    }

    // The jar itself becomes the instance's jar mod, with its own patch.
    void jarWithoutVersionJsonIsTheJarMod()
    {
        const ZipFixture::Entries entries{ { "a/B.class", "class bytes" } };
        QVERIFY(ZipFixture::write(bin("modpack.jar"), entries));
        // Read before the run, so the comparison does not depend on what the run does with the
        // file in bin.
        const QByteArray jarBytes = TestFiles::read(bin("modpack.jar"));
        const auto outcome = run("1.5.2");
        QCOMPARE(outcome.succeeded, 1);
        QCOMPARE(PackInstallChecks::components(staging()), QStringList({ "*net.minecraft=1.5.2", "jarmod" }));
        QCOMPARE(PackInstallChecks::jarMods(staging()), QList<QByteArray>{ jarBytes });
        QCOMPARE(PackInstallChecks::patchCount(staging()), 1);
    }

    void jarThatIsNoArchive()
    {
        // A game version is given, so the unreadable archive is the one reason left to fail.
        QVERIFY(TestFiles::write(bin("modpack.jar"), "not a zip at all"));
        QCOMPARE(run("1.7.10").failed, QStringList{ "Unable to open \"bin/modpack.jar\" file!" });
    }

    // The jar mod cannot be installed: the run fails instead of making a bare game.
    void jarModThatCannotBeInstalled()
    {
        QVERIFY(ZipFixture::write(bin("modpack.jar"), { { "a/B.class", "x" } }));
        // A plain file on that path keeps a folder of the same name from being made, which forces
        // the failure without touching permissions.
        QVERIFY(TestFiles::write(FS::PathCombine(staging(), "jarmods"), "a file where the folder goes"));
        const auto outcome = run("1.5.2");
        QCOMPARE(outcome.succeeded, 0);
        QCOMPARE(outcome.failed, QStringList{ "Unable to install \"bin/modpack.jar\" as a jar mod." });
    }

    void iconKey_data()
    {
        QTest::addColumn<QString>("icon");
        QTest::addColumn<bool>("isSolder");
        QTest::addColumn<QString>("stored");
        // An empty stored value means that iconKey reads back empty; isSolder makes no difference
        // to that.
        QTest::newRow("default is not written") << "default" << false << "";
        QTest::newRow("default, from Solder") << "default" << true << "";
        // The comparison with "default" is case-sensitive.
        QTest::newRow("other case is a key of its own") << "Default" << false << "Default";
        QTest::newRow("chosen key") << "technic" << true << "technic";
    }
    void iconKey()
    {
        QFETCH(QString, icon);
        QFETCH(bool, isSolder);
        QFETCH(QString, stored);
        // Neither jar nor JSON is written, so the game version passed in is the whole component
        // list whatever the icon.
        QCOMPARE(run("1.12.2", icon, isSolder).succeeded, 1);
        QCOMPARE(PackInstallChecks::setting(staging(), "iconKey"), stored);
        QCOMPARE(PackInstallChecks::components(staging()), QStringList{ "*net.minecraft=1.12.2" });
    }
};

QTEST_GUILESS_MAIN(TechnicPackProcessorTest)
#include "tst_TechnicPackProcessor.moc"
