/*
 * Tests the export of an instance as a Modrinth pack: which files become index entries with a
 * download address, and which are packed under "overrides/". A typical test writes files into the
 * instance, describes some of them with metadata, routes the answer of the version lookup and runs
 * the task. It then compares the recorded request, the entries of the archive and the JSON of the
 * index. The expected hashes are computed from the files on disk, so files have to be written
 * before the reply and the expectations are built. Instance, server and temporary folder live in
 * m_setup, which init() starts and cleanup() stops.
 */
#include <QFile>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

#include "PackExportFixture.h"
#include "PlatformFakes.h"
#include "core/INISettingsObject.h"
#include "instances/NullInstance.h"
#include "modindex/Hashing.h"
#include "modplatform/modrinth/ModrinthPackExportTask.h"
#include "support/ArchiveContent.h"

using namespace PlatformFakes;
using Provider = ModPlatform::ResourceProvider;
using ResolvedFile = ModrinthPackExportTask::ResolvedFile;

// Needed so that the table of index rows can hold a side in a column and QFETCH can read it back.
Q_DECLARE_METATYPE(ModPlatform::Side)

namespace {

// One expected element of the index's "files" list. The order of keys written here does not
// matter, as QJsonObject keeps them sorted, which lets whole indexes be compared byte for byte.
QJsonObject entry(const QString &path, const QJsonObject &env, const QString &url, const QString &sha1, const QString &sha512, qint64 size)
{
    return QJsonObject{{"path", path},
                       {"env", env},
                       {"downloads", QJsonArray{url}},
                       {"hashes", QJsonObject{{"sha1", sha1}, {"sha512", sha512}}},
                       {"fileSize", size}};
}

QJsonObject env(const QString &client, const QString &server)
{
    return QJsonObject{{"client", client}, {"server", server}};
}

// The version of a hash as Modrinth's "/version_files" answers it.
QJsonObject versionFor(const QString &sha512, const QString &fileSha512, const QString &sha1, const QString &url, qint64 size)
{
    QJsonObject hashes{{"sha512", fileSha512}};
    // An empty `sha1` leaves the key out of the reply. The exporter is then expected to write an
    // empty "sha1" into the index entry, as the resource pack p.zip shows.
    if (!sha1.isEmpty())
        hashes.insert("sha1", sha1);
    // The first file is a decoy with hash "0" and another address. An exporter that took the first
    // file of a version, instead of the one whose SHA-512 matches, would write the wrong download.
    return QJsonObject{{"id", "v-" + sha512.left(8)},
                       {"files", QJsonArray{QJsonObject{{"hashes", QJsonObject{{"sha512", "0"}}}, {"url", "https://cdn.modrinth.com/other"}},
                                            QJsonObject{{"hashes", hashes}, {"url", url}, {"size", size}}}}};
}

}  // namespace

// Exports of instances made in the test against a recording Modrinth fake; the archive is read
// back with the program's own zip reader and the index as JSON.
class ModrinthPackExportTaskTest : public QObject {
    Q_OBJECT

    PackExportSetup m_setup;

    // Hashes the file as it lies on disk, so the path has to carry its present name, for example
    // "mods/opt.jar.disabled" even where the index drops the ending.
    QString sha512(const QString &relative) const { return Hashing::hash(m_setup.pack.game(relative), Hashing::Algorithm::Sha512); }
    QString sha1(const QString &relative) const { return Hashing::hash(m_setup.pack.game(relative), Hashing::Algorithm::Sha1); }
    QString output() const { return m_setup.tmp->filePath("out/pack.mrpack"); }

    std::unique_ptr<ModrinthPackExportTask> exportTask(bool optionalFiles = false, const QString &summary = "A pack")
    {
        // The filter returns true for files to leave out: "ignored.txt" appears neither in the
        // index nor under "overrides/".
        return std::make_unique<ModrinthPackExportTask>("Pack", "2.0", summary, optionalFiles, m_setup.pack.instance.get(), output(),
                                                         [](const QFileInfo &file) { return file.fileName() == "ignored.txt"; });
    }

private slots:
    void initTestCase() { QStandardPaths::setTestModeEnabled(true); }
    // These two components come back as the index's "dependencies", where the loader is called
    // "fabric-loader".
    void init() { QVERIFY(m_setup.start({{"net.minecraft", "1.20.1"}, {"net.fabricmc.fabric-loader", "0.15.0"}})); }
    void cleanup() { m_setup.stop(); }

    void exportsKnownFilesAsIndexEntries_data()
    {
        QTest::addColumn<bool>("optionalFiles");
        QTest::newRow("disabled files required") << false;
        QTest::newRow("disabled files optional") << true;
    }

    void exportsKnownFilesAsIndexEntries()
    {
        QFETCH(bool, optionalFiles);
        // Lies beside the instance and is reached through the two links made below, one to a file
        // and one to a folder. Neither may bring "secret.jar" into the request or the archive.
        const QString outside = m_setup.tmp->filePath("outside");
        QVERIFY(TestFiles::write(outside + "/secret.jar", "secret"));

        // Resolved from its metadata alone, so its hash is missing from the request. The space in
        // the address has to come out as "%20" in the index, the size 11 is the length of
        // "indexed-jar", and the client side setting gives "required" and "unsupported".
        QVERIFY(m_setup.pack.write("mods/indexed.jar", "indexed-jar"));
        QVERIFY(m_setup.pack.describe("indexed.jar", Provider::MODRINTH, "PrjA", "VerA", "indexed", "Indexed",
                                "https://cdn.modrinth.com/data/PrjA/versions/VerA/indexed mod.jar", ModPlatform::ClientSide));
        // A host that only begins like a trusted one is not trusted.
        QVERIFY(m_setup.pack.write("mods/untrusted.jar", "untrusted-jar"));
        QVERIFY(m_setup.pack.describe("untrusted.jar", Provider::MODRINTH, "PrjB", "VerB", "untrusted", "Untrusted",
                                "https://cdn.modrinth.com.evil.example/untrusted.jar"));
        // The files up to "notes.txt" cover the ways a file in the mods folder can go: known to
        // the server, disabled, not answered, answered with a foreign hash, and with endings that
        // are not looked up. The upper-case "a.JAR" belongs to the last group and is packed as an
        // override.
        QVERIFY(m_setup.pack.write("mods/known.jar", "known-jar"));
        QVERIFY(m_setup.pack.write("mods/opt.jar.disabled", "opt-jar"));
        QVERIFY(m_setup.pack.write("mods/unknown.jar", "unknown-jar"));
        QVERIFY(m_setup.pack.write("mods/wrong.jar", "wrong-jar"));
        QVERIFY(m_setup.pack.write("mods/a.JAR", "upper-jar"));
        QVERIFY(m_setup.pack.write("mods/notes.txt", "notes"));
        // A jar outside the content folders is packed as it is and not looked up.
        QVERIFY(m_setup.pack.write("config/a.jar", "config-jar"));
        // Two files with the same content share one hash. The request names it twice, while the
        // reply can hold it once, so this one answer has to serve both files: both entries get the
        // address of p.zip.
        QVERIFY(m_setup.pack.write("resourcepacks/p.zip", "same-zip"));
        QVERIFY(m_setup.pack.write("shaderpacks/s.zip", "same-zip"));
        QVERIFY(m_setup.pack.write("ignored.txt", "left out"));
        QVERIFY(QFile::link(outside + "/secret.jar", m_setup.pack.game("mods/linked.jar")));
        QVERIFY(QFile::link(outside, m_setup.pack.game("coremods")));

        const QString cdn = "https://cdn.modrinth.com/data/";
        // Keyed by the hash that was asked for. "mods/unknown.jar" has no key here and so ends up
        // under "overrides/".
        QJsonObject reply{
            {sha512("mods/known.jar"), versionFor(sha512("mods/known.jar"), sha512("mods/known.jar"), "k1", cdn + "K/known.jar", 9)},
            {sha512("mods/opt.jar.disabled"),
             versionFor(sha512("mods/opt.jar.disabled"), sha512("mods/opt.jar.disabled"), "o1", cdn + "O/opt.jar", 7)},
            {sha512("mods/untrusted.jar"),
             versionFor(sha512("mods/untrusted.jar"), sha512("mods/untrusted.jar"), "u1", cdn + "U/untrusted.jar", 13)},
            // A version whose files carry other hashes says nothing about this file.
            {sha512("mods/wrong.jar"), versionFor(sha512("mods/wrong.jar"), "f00", "w1", cdn + "W/wrong.jar", 9)},
            {sha512("resourcepacks/p.zip"), versionFor(sha512("resourcepacks/p.zip"), sha512("resourcepacks/p.zip"), "", cdn + "P/p.zip", 8)},
        };
        m_setup.services->modrinth.route("POST", "/v2/version_files", FakeReply::json(QJsonDocument(reply)));

        auto task = exportTask(optionalFiles);
        QVERIFY(run(*task));
        QVERIFY2(task->wasSuccessful(), qPrintable(task->failReason()));

        // One request with every pending hash in path order, the shared content twice; a file
        // resolved from trusted metadata and files outside the content folders are not asked for.
        const auto requests = m_setup.services->modrinth.requests("POST", "/v2/version_files");
        // Lookups are gathered into a single request instead of one for each file.
        QCOMPARE(requests.size(), 1);
        const QJsonObject body = bodyOf(requests.first()).object();
        QCOMPARE(body.value("algorithm").toString(), QString("sha512"));
        QCOMPARE(body.value("hashes").toArray(),
                 QJsonArray::fromStringList({sha512("mods/known.jar"), sha512("mods/opt.jar.disabled"), sha512("mods/unknown.jar"),
                                             sha512("mods/untrusted.jar"), sha512("mods/wrong.jar"), sha512("resourcepacks/p.zip"),
                                             sha512("shaderpacks/s.zip")}));

        // QMap returns its keys in ascending order, so the list below is sorted too. Files with an
        // index entry are missing from the overrides, but the metadata files under ".index" are
        // still packed, even for those mods.
        const QMap<QString, QByteArray> archive = archiveContent(output());
        QCOMPARE(archive.keys(), (QStringList{"modrinth.index.json", "overrides/config/a.jar", "overrides/mods/.index/indexed.pw.toml",
                                              "overrides/mods/.index/untrusted.pw.toml", "overrides/mods/a.JAR",
                                              "overrides/mods/notes.txt", "overrides/mods/unknown.jar", "overrides/mods/wrong.jar"}));

        // The option affects the disabled file alone. With it the entry reads "mods/opt.jar" and
        // is optional on both sides; without it the name keeps ".disabled" and the file is
        // required.
        const QJsonObject optional = optionalFiles ? env("optional", "optional") : env("required", "required");
        const QJsonObject expected{
            {"formatVersion", 1},
            {"game", "minecraft"},
            {"name", "Pack"},
            {"versionId", "2.0"},
            {"summary", "A pack"},
            {"dependencies", QJsonObject{{"minecraft", "1.20.1"}, {"fabric-loader", "0.15.0"}}},
            {"files",
             QJsonArray{entry("mods/indexed.jar", env("required", "unsupported"), cdn + "PrjA/versions/VerA/indexed%20mod.jar",
                              sha1("mods/indexed.jar"), sha512("mods/indexed.jar"), 11),
                        entry("mods/known.jar", env("required", "required"), cdn + "K/known.jar", "k1", sha512("mods/known.jar"), 9),
                        entry(optionalFiles ? "mods/opt.jar" : "mods/opt.jar.disabled", optional, cdn + "O/opt.jar", "o1",
                              sha512("mods/opt.jar.disabled"), 7),
                        entry("mods/untrusted.jar", env("required", "required"), cdn + "U/untrusted.jar", "u1",
                              sha512("mods/untrusted.jar"), 13),
                        entry("resourcepacks/p.zip", env("required", "required"), cdn + "P/p.zip", "", sha512("resourcepacks/p.zip"), 8),
                        entry("shaderpacks/s.zip", env("required", "required"), cdn + "P/p.zip", "", sha512("shaderpacks/s.zip"), 8)}}};
        // Byte for byte: compact, and every object's keys in ascending order.
        QCOMPARE(archive.value("modrinth.index.json"), QJsonDocument(expected).toJson(QJsonDocument::Compact));
    }

    void writesTheIndexRows_data()
    {
        QTest::addColumn<QString>("summary");
        QTest::addColumn<bool>("gameInstance");
        QTest::addColumn<bool>("optionalFiles");
        QTest::addColumn<QString>("path");
        QTest::addColumn<ModPlatform::Side>("side");
        QTest::addColumn<QString>("writtenPath");
        QTest::addColumn<QString>("client");
        QTest::addColumn<QString>("server");

        // An empty summary leaves the key out of the index instead of writing an empty text.
        QTest::newRow("empty summary") << "" << true << false << "mods/b.jar" << ModPlatform::NoSide << "mods/b.jar" << "required"
                                       << "required";
        // `gameInstance` false passes a null instance to writeIndex(), which then writes no
        // "dependencies" at all.
        QTest::newRow("not a game instance") << "S" << false << false << "mods/b.jar" << ModPlatform::UniversalSide << "mods/b.jar"
                                             << "required" << "required";
        QTest::newRow("disabled, no optional files") << "S" << true << false << "mods/b.jar.disabled" << ModPlatform::NoSide
                                                     << "mods/b.jar.disabled" << "required" << "required";
        // Two things change together: the ending ".disabled" is cut from the path, and "required"
        // becomes "optional".
        QTest::newRow("disabled, optional files") << "S" << true << true << "mods/b.jar.disabled" << ModPlatform::NoSide << "mods/b.jar"
                                                  << "optional" << "optional";
        QTest::newRow("enabled, optional files") << "S" << true << true << "mods/b.jar" << ModPlatform::NoSide << "mods/b.jar"
                                                 << "required" << "required";
        QTest::newRow("client only") << "S" << true << false << "mods/b.jar" << ModPlatform::ClientSide << "mods/b.jar" << "required"
                                     << "unsupported";
        // The side wins over the option on the server: the client gets "optional", the server
        // stays "unsupported".
        QTest::newRow("client only, optional") << "S" << true << true << "mods/b.jar.disabled" << ModPlatform::ClientSide
                                               << "mods/b.jar" << "optional" << "unsupported";
        // Unlike the client side, the server side does not mark the other one as unsupported.
        QTest::newRow("server only changes nothing") << "S" << true << false << "mods/b.jar" << ModPlatform::ServerSide << "mods/b.jar"
                                                     << "required" << "required";
    }

    void writesTheIndexRows()
    {
        QFETCH(QString, summary);
        QFETCH(bool, gameInstance);
        QFETCH(bool, optionalFiles);
        QFETCH(QString, path);
        QFETCH(ModPlatform::Side, side);
        QFETCH(QString, writtenPath);
        QFETCH(QString, client);
        QFETCH(QString, server);

        // The members are the SHA-1, the SHA-512, the address, the size and the side, in that
        // order. "aa" and "bb" differ so that swapped hashes would show up in the last comparison.
        const QMap<QString, ResolvedFile> files{{path, ResolvedFile{"aa", "bb", "https://cdn.modrinth.com/b.jar", 5, side}}};
        // writeIndex() is static and takes files that are already resolved, so neither a task nor
        // the server is involved.
        const QByteArray written =
            ModrinthPackExportTask::writeIndex("N", "V", summary, optionalFiles, gameInstance ? m_setup.pack.instance.get() : nullptr, files);
        // Together these two lines hold the output to one compact line.
        QVERIFY(written.startsWith('{'));
        QVERIFY(!written.contains('\n'));
        const QJsonObject index = QJsonDocument::fromJson(written).object();
        QCOMPARE(index.contains("summary"), !summary.isEmpty());
        QCOMPARE(index.contains("dependencies"), gameInstance);
        const QJsonArray fileList = index.value("files").toArray();
        QCOMPARE(fileList.size(), 1);
        QCOMPARE(fileList.first().toObject(), entry(writtenPath, env(client, server), "https://cdn.modrinth.com/b.jar", "aa", "bb", 5));
    }

    // Every loader the index can name, with the version asked for in the component list.
    void namesEveryComponentItKnows()
    {
        // A separate instance, since the one from init() has two components. Six go in and five
        // come out: "net.minecraftforge" turns into "forge" and "net.neoforged" into "neoforge",
        // while "com.mumfrey.liteloader" has no name in the index and is dropped.
        PackExportInstance all;
        QVERIFY(all.create(m_setup.tmp->filePath("all"), {{"net.minecraft", "1.20.1"},
                                                    {"org.quiltmc.quilt-loader", "0.23.0"},
                                                    {"net.fabricmc.fabric-loader", "0.15.0"},
                                                    {"net.minecraftforge", "47.2.0"},
                                                    {"net.neoforged", "47.1.0"},
                                                    {"com.mumfrey.liteloader", "1.12.2"}}));
        const QJsonObject index = QJsonDocument::fromJson(ModrinthPackExportTask::writeIndex("N", "V", "", false, all.instance.get(), {})).object();
        QCOMPARE(index.value("dependencies").toObject(), (QJsonObject{{"minecraft", "1.20.1"},
                                                                      {"quilt-loader", "0.23.0"},
                                                                      {"fabric-loader", "0.15.0"},
                                                                      {"forge", "47.2.0"},
                                                                      {"neoforge", "47.1.0"}}));
        QCOMPARE(index.value("files").toArray(), QJsonArray());
    }

    // The index names the game and its loader whether or not anything read the component list;
    // a list that names no game version fails the export.
    void namesTheGameVersionOrFails_data() { addGameVersionRows(); }
    void namesTheGameVersionOrFails()
    {
        // An empty object knows no hash, so a lookup succeeds without resolving anything.
        m_setup.services->modrinth.route("POST", "/v2/version_files", FakeReply::json(QByteArray("{}")));
        checkGameVersionRow(
            m_setup,
            [this](MinecraftInstance *instance) {
                // The instance is the one handed in as an argument, not m_setup's taken directly,
                // so the caller decides what is exported. The empty filter function leaves nothing
                // out.
                return std::make_unique<ModrinthPackExportTask>("Pack", "2.0", "", false, instance, output(), KVLZip::FilterFileFunction());
            },
            output(), [this] {
                // Reads the finished archive, so this check suits rows whose export succeeds. It
                // expects Forge, not the Fabric loader that init() sets up.
                const QJsonObject index = QJsonDocument::fromJson(archiveContent(output()).value("modrinth.index.json")).object();
                QCOMPARE(index.value("dependencies").toObject(), (QJsonObject{{"minecraft", "1.20.1"}, {"forge", "47.2.0"}}));
            });
    }

    void failedLookupFailsTheExport_data()
    {
        QTest::addColumn<int>("status");
        QTest::addColumn<QByteArray>("reply");
        QTest::addColumn<QString>("failure");
        // This row gives no expected text, so whatever non-empty reason the task reports is
        // accepted; startsWith() holds for an empty prefix.
        QTest::newRow("request fails") << 404 << QByteArray() << QString();
        QTest::newRow("reply not JSON") << 200 << notJson << "Failed to parse versions response: The document is not valid JSON: a value is not valid (line 1, column 2).";
    }

    void failedLookupFailsTheExport()
    {
        QFETCH(int, status);
        QFETCH(QByteArray, reply);
        QFETCH(QString, failure);
        // At least one file must be waiting for a lookup, otherwise the task would succeed without
        // sending the request that is meant to fail.
        QVERIFY(m_setup.pack.write("mods/known.jar", "known-jar"));
        m_setup.services->modrinth.route("POST", "/v2/version_files", status == 200 ? FakeReply::json(reply) : FakeReply::statusOnly(status));
        auto task = exportTask();
        QVERIFY(run(*task));
        QCOMPARE(task->getState(), Task::State::Failed);
        // The JSON reader adds where in the reply it stopped.
        QVERIFY2(!task->failReason().isEmpty() && task->failReason().startsWith(failure), qPrintable(task->failReason()));
        // A failed export must not leave an archive behind at the output path.
        QVERIFY(!QFile::exists(output()));
    }

    // With nothing to look up, the archive is made without asking Modrinth.
    void withNothingPendingNothingIsAsked()
    {
        // Neither file needs the server: the text file lies outside the content folders, and the
        // jar is resolved from its metadata.
        QVERIFY(m_setup.pack.write("config/settings.txt", "s"));
        QVERIFY(m_setup.pack.write("mods/indexed.jar", "indexed-jar"));
        QVERIFY(m_setup.pack.describe("indexed.jar", Provider::MODRINTH, "PrjA", "VerA", "indexed", "Indexed",
                                "https://cdn.modrinth.com/data/PrjA/indexed.jar"));
        auto task = exportTask(false, "");
        QVERIFY(run(*task));
        QVERIFY2(task->wasSuccessful(), qPrintable(task->failReason()));
        // Called without arguments, requests() covers whatever reached the fake, not just the
        // lookup address.
        QCOMPARE(m_setup.services->modrinth.requests().size(), 0);
        const QMap<QString, QByteArray> archive = archiveContent(output());
        QCOMPARE(archive.keys(), (QStringList{"modrinth.index.json", "overrides/config/settings.txt", "overrides/mods/.index/indexed.pw.toml"}));
        const QJsonObject index = QJsonDocument::fromJson(archive.value("modrinth.index.json")).object();
        QVERIFY(!index.contains("summary"));
        // The jar is an index entry here, which is why the overrides above hold its metadata but
        // not the jar itself.
        QCOMPARE(index.value("files").toArray().size(), 1);
    }

    // An instance that is no game instance has no mods folder model: every candidate is looked
    // up, metadata or not, and the index names no components.
    void exportsAnInstanceThatIsNoGame()
    {
        const QString root = m_setup.tmp->filePath("plain");
        QVERIFY(TestFiles::write(root + "/mods/a.jar", "plain-jar"));
        // The metadata names another address than the reply does. The entry expected at the end
        // has the one from the reply, which shows that the metadata was not used.
        QVERIFY(TestFiles::write(root + "/mods/.index/a.pw.toml", "[download]\nurl = \"https://cdn.modrinth.com/a.jar\"\n"));
        QVERIFY(TestFiles::write(root + "/notes.txt", "notes"));
        auto global = std::make_shared<INISettingsObject>(m_setup.tmp->filePath("plain.cfg"));
        NullInstance plain(global, std::make_unique<INISettingsObject>(root + "/instance.cfg"), root);
        const QString hash = Hashing::hash(root + "/mods/a.jar", Hashing::Algorithm::Sha512);
        m_setup.services->modrinth.route(
            "POST", "/v2/version_files",
            FakeReply::json(QJsonDocument(QJsonObject{{hash, versionFor(hash, hash, "a1", "https://cdn.modrinth.com/data/A/a.jar", 9)}})));

        // Declared after `plain`, so the task is destroyed before the instance it was given a
        // pointer to.
        ModrinthPackExportTask task("Plain", "1", "", false, &plain, output(), {});
        QVERIFY(run(task));
        QVERIFY2(task.wasSuccessful(), qPrintable(task.failReason()));
        const auto requests = m_setup.services->modrinth.requests("POST", "/v2/version_files");
        QCOMPARE(requests.size(), 1);
        QCOMPARE(bodyOf(requests.first()).object().value("hashes").toArray(), QJsonArray{hash});
        const QMap<QString, QByteArray> archive = archiveContent(output());
        // The exported folder is the instance's root itself, so "instance.cfg" is packed as well.
        QCOMPARE(archive.keys(), (QStringList{"modrinth.index.json", "overrides/instance.cfg", "overrides/mods/.index/a.pw.toml",
                                              "overrides/notes.txt"}));
        const QJsonObject index = QJsonDocument::fromJson(archive.value("modrinth.index.json")).object();
        QVERIFY(!index.contains("dependencies"));
        QCOMPARE(index.value("files").toArray(),
                 (QJsonArray{entry("mods/a.jar", env("required", "required"), "https://cdn.modrinth.com/data/A/a.jar", "a1", hash, 9)}));
    }

    void missingGameFolderFails()
    {
        auto task = exportTask();
        checkMissingGameFolderFails(*task, m_setup.pack);
        // The export has to stop before an archive is created.
        QVERIFY(!QFile::exists(output()));
    }

    // Abort is refused while files are searched and hashed, and ends the export during the lookup.
    void abortsOnlyOnceTheLookupRuns()
    {
        QVERIFY(m_setup.pack.write("mods/known.jar", "known-jar"));
        // The lookup gets no answer, so the request is still open when the abort arrives and the
        // export cannot complete first.
        m_setup.services->modrinth.route("POST", "/v2/version_files", FakeReply{.delivery = FakeReply::Delivery::Silent});
        auto task = exportTask();
        checkAbortOnlyDuringRequest(*task, m_setup.services->modrinth, "/v2/version_files", output());
    }
};

// Runs the tests with a QCoreApplication, without a display. The class is defined in a source
// file, so the moc output has to be included after it.
QTEST_GUILESS_MAIN(ModrinthPackExportTaskTest)
#include "tst_ModrinthPackExportTask.moc"
