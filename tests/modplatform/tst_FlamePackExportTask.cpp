/*
 * Builds a small game folder for each test, scripts the CurseForge replies, runs the export task
 * on it and compares the outcome. The free functions make reply bodies and flatten requests and
 * manifests into sorted texts, so one comparison covers a whole list. The order in a test matters:
 * files are written first, because the fingerprints in the replies are computed from the files on
 * disk, then the routes are registered, then the task runs. What is checked afterwards is the
 * recorded requests, the names and contents in the zip, the manifest read back from it, and the
 * page of mods.
 */
#include <QFile>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

#include "PackExportFixture.h"
#include "PlatformFakes.h"
#include "core/Exception.h"
#include "modindex/Hashing.h"
#include "modplatform/flame/FlamePackExportTask.h"
#include "modplatform/flame/FlamePackIndex.h"
#include "support/ArchiveContent.h"

using namespace PlatformFakes;
using Provider = ModPlatform::ResourceProvider;

namespace {

// One element of "exactMatches". The fingerprint comes in as decimal text, as the hash function
// returns it, and goes out as a number. The file id stands both on the match and on the file
// inside it.
QJsonObject match(const QString &fingerprint, int modId, int fileId, const QJsonValue &available = true)
{
    QJsonObject file{{"fileFingerprint", fingerprint.toLongLong()}, {"modId", modId}, {"id", fileId}};
    // Gives three cases from one parameter: true, false, or, with QJsonValue::Undefined, no
    // "isAvailable" key at all.
    if (!available.isUndefined())
        file.insert("isAvailable", available);
    return QJsonObject{{"id", fileId}, {"file", file}};
}

// Wraps the array as the "exactMatches" of "data" without looking at its elements, so the data
// rows can also put placeholder texts or an empty object in it.
QByteArray matches(const QJsonArray &exactMatches)
{
    return QJsonDocument(QJsonObject{{"data", QJsonObject{{"exactMatches", exactMatches}}}}).toJson();
}

// Adds the authors to the fixture's project object. An empty list still yields an "authors" key,
// holding an empty array.
QJsonObject project(int id, const QString &name, const QString &slug, const QStringList &authors)
{
    QJsonObject object = flameProject(id, name, slug);
    QJsonArray list;
    for (const QString &author : authors)
        list.append(QJsonObject{{"name", author}, {"url", "https://www.curseforge.com/members/" + author}});
    object.insert("authors", list);
    return object;
}

// Makes a request's id list comparable whatever order it was sent in, and whether ids are texts or
// numbers. The sort is by text, so "1000" comes before "200"; expected lists must be sorted the
// same way.
QStringList sortedTexts(const QJsonValue &array)
{
    QStringList texts;
    for (const QJsonValue &value : array.toArray())
        texts.append(value.isString() ? value.toString() : QString::number(value.toInteger()));
    texts.sort();
    return texts;
}

// The manifest's entries as "projectID/fileID required" texts, in file-id order.
QStringList entries(const Flame::Manifest &manifest)
{
    QStringList list;
    for (const Flame::ManifestFile &file : manifest.files)
        list.append(QStringLiteral("%1/%2 %3").arg(file.projectId).arg(file.fileId).arg(file.required ? "required" : "optional"));
    return list;
}

}  // namespace

// Exports of instances made in the test, against a recording CurseForge fake; the archive is read
// back with the program's own zip reader and its manifest with the manifest reader.
class FlamePackExportTaskTest : public QObject {
    Q_OBJECT

    PackExportSetup m_setup;

    // Hashes the file as it is on disk now, so the file must have been written before this is
    // called and must not change before the export runs.
    QString fingerprint(const QString &relative) const { return Hashing::hash(m_setup.pack.game(relative), Hashing::Algorithm::Murmur2); }
    QString output() const { return m_setup.tmp->filePath("out/pack.zip"); }

    std::unique_ptr<FlamePackExportTask> exportTask(bool optionalFiles = false)
    {
        FlamePackExportOptions options;
        options.name = "Pack";
        options.version = "2.0";
        options.author = "Tess";
        options.optionalFiles = optionalFiles;
        // A plain pointer to the instance the setup holds. The tests keep their task in a local
        // variable, so it is gone before cleanup() stops the setup.
        options.instance = m_setup.pack.instance.get();
        options.outputPath = output();
        // Returning true leaves the file out of the archive.
        options.fileFilter = [](const QFileInfo &file) { return file.fileName() == "ignored.txt"; };
        options.recommendedMemory = 4096;
        return std::make_unique<FlamePackExportTask>(std::move(options));
    }

    // The manifest reader takes a path, so the bytes from the zip go to a file first. The reader
    // throws an Exception on content it cannot accept.
    Flame::Manifest manifestOf(const QMap<QString, QByteArray> &archive)
    {
        const QString path = m_setup.tmp->filePath("read/manifest.json");
        TestFiles::write(path, archive.value("manifest.json"));
        Flame::Manifest manifest;
        Flame::loadManifest(manifest, path);
        return manifest;
    }

    // A mod CurseForge names in its metadata and one it knows by fingerprint.
    void writeSmallInstance()
    {
        QVERIFY(m_setup.pack.write("mods/meta.jar", "meta-jar"));
        // The metadata supplies project 100, file 1000 and the name, which is why this mod becomes
        // the entry "100/1000" and appears on the page without any request.
        QVERIFY(m_setup.pack.describe("meta.jar", Provider::FLAME, 100, 1000, "meta-mod", "Meta Mod"));
        QVERIFY(m_setup.pack.write("mods/hashed.jar", "hashed-jar"));
    }

private slots:
    // Points QStandardPaths at Qt's test locations, so the tests do not touch the user's own
    // settings and data.
    void initTestCase() { QStandardPaths::setTestModeEnabled(true); }
    // Each test gets a new setup with these two components; the manifest is expected to give the
    // loader as "forge-47.2.0".
    void init() { QVERIFY(m_setup.start({{"net.minecraft", "1.20.1"}, {"net.minecraftforge", "47.2.0"}})); }
    void cleanup() { m_setup.stop(); }

    void exportsKnownFilesAsEntries_data()
    {
        // The option changes one thing in the result: whether the entry of the disabled mod is
        // marked optional or required.
        QTest::addColumn<bool>("optionalFiles");
        QTest::newRow("disabled files required") << false;
        QTest::newRow("disabled files optional") << true;
    }

    void exportsKnownFilesAsEntries()
    {
        QFETCH(bool, optionalFiles);
        // A folder beside the game folder. Links leading here must bring neither the file nor the
        // folder into the archive.
        const QString outside = m_setup.tmp->filePath("outside");
        QVERIFY(TestFiles::write(outside + "/secret.jar", "secret"));
        // Shares the game folder's name as a prefix, and still lies beside it.
        QVERIFY(TestFiles::write(m_setup.pack.game() + "-other/f.txt", "beside"));

        writeSmallInstance();
        // From here each file stands for one case: matched but not available, matched by nothing,
        // disabled, an upper-case suffix, a resource pack, and a jar outside the mod and resource
        // pack folders. Files that do not become entries must turn up as overrides, or the pack
        // would lose them.
        QVERIFY(m_setup.pack.write("mods/gone.jar", "gone-jar"));
        QVERIFY(m_setup.pack.write("mods/unknown.jar", "unknown-jar"));
        QVERIFY(m_setup.pack.write("mods/off.jar.disabled", "off-jar"));
        QVERIFY(m_setup.pack.write("mods/a.JAR", "upper-jar"));
        QVERIFY(m_setup.pack.write("resourcepacks/pack.zip", "pack-zip"));
        QVERIFY(m_setup.pack.write("config/tool.jar", "config-jar"));
        QVERIFY(m_setup.pack.write("config/options.txt", "options"));
        QVERIFY(m_setup.pack.write("ignored.txt", "left out"));
        QVERIFY(QFile::link(outside + "/secret.jar", m_setup.pack.game("mods/linked.jar")));
        QVERIFY(QFile::link(outside, m_setup.pack.game("shared")));
        // Comparing bare path prefixes would take the "-other" folder for part of the game folder
        // and pack this file.
        QVERIFY(QFile::link(m_setup.pack.game() + "-other/f.txt", m_setup.pack.game("config/sibling.txt")));
        // A link whose target lies inside the game folder is packed, with the target's content.
        // The dangling link below is left out without failing the export.
        QVERIFY(QFile::link(m_setup.pack.game("config/options.txt"), m_setup.pack.game("config/alias.txt")));
        QVERIFY(QFile::link(m_setup.tmp->filePath("nowhere"), m_setup.pack.game("config/dangling.txt")));

        // The reply has no match for unknown.jar and marks gone.jar as not available; both must
        // therefore end up among the overrides.
        m_setup.services->curseForge.route("POST", "/v1/fingerprints",
                                     FakeReply::json(matches({match(fingerprint("mods/hashed.jar"), 200, 2000),
                                                              match(fingerprint("mods/gone.jar"), 250, 2500, false),
                                                              match(fingerprint("mods/off.jar.disabled"), 300, 3000),
                                                              match(fingerprint("resourcepacks/pack.zip"), 400, 4000)})));
        // Several projects are asked for in one POST, while a single one goes through GET. The "&"
        // and the two authors are here to show on the page as "&amp;" and "Ola, Per".
        m_setup.services->curseForge.route("POST", "/v1/mods",
                                     FakeReply::json(QJsonDocument(QJsonObject{
                                         {"data", QJsonArray{project(200, "Hashed Mod", "hashed", {"Hana"}),
                                                             project(300, "Off & On", "off", {"Ola", "Per"}),
                                                             project(400, "Pack", "pack", {"Pia"})}}})));

        auto task = exportTask(optionalFiles);
        QVERIFY(run(*task));
        QVERIFY2(task->wasSuccessful(), qPrintable(task->failReason()));

        // Only jar and zip files that are mods or resource packs are fingerprinted, and a mod
        // whose metadata names CurseForge needs none.
        const auto fingerprintRequests = m_setup.services->curseForge.requests("POST", "/v1/fingerprints");
        QCOMPARE(fingerprintRequests.size(), 1);
        QStringList expectedFingerprints{fingerprint("mods/hashed.jar"), fingerprint("mods/gone.jar"), fingerprint("mods/unknown.jar"),
                                         fingerprint("mods/off.jar.disabled"), fingerprint("resourcepacks/pack.zip")};
        // Sorted as text, to match the order sortedTexts() returns.
        expectedFingerprints.sort();
        QCOMPARE(sortedTexts(bodyOf(fingerprintRequests.first()).object().value("fingerprints")), expectedFingerprints);
        const auto projectRequests = m_setup.services->curseForge.requests("POST", "/v1/mods");
        QCOMPARE(projectRequests.size(), 1);
        // Project 250 is absent because its file is not available, and 100 because its name is
        // already known from the metadata.
        QCOMPARE(sortedTexts(bodyOf(projectRequests.first()).object().value("modIds")), (QStringList{"200", "300", "400"}));

        const QMap<QString, QByteArray> archive = archiveContent(output());
        // The keys of a QMap come out sorted, so the expected names must be listed in that order.
        // The metadata file of meta.jar is packed although the jar itself is only an entry.
        QCOMPARE(archive.keys(), (QStringList{"manifest.json", "modlist.html", "overrides/config/alias.txt", "overrides/config/options.txt",
                                              "overrides/config/tool.jar", "overrides/mods/.index/meta-mod.pw.toml",
                                              "overrides/mods/a.JAR", "overrides/mods/gone.jar", "overrides/mods/unknown.jar"}));
        QCOMPARE(archive.value("overrides/config/alias.txt"), QByteArray("options"));

        const Flame::Manifest manifest = manifestOf(archive);
        QCOMPARE(manifest.name, QString("Pack"));
        QCOMPARE(manifest.version, QString("2.0"));
        QCOMPARE(manifest.author, QString("Tess"));
        QCOMPARE(manifest.overrides, QString("overrides"));
        QCOMPARE(manifest.minecraft.version, QString("1.20.1"));
        QCOMPARE(manifest.minecraft.recommendedRam, 4096);
        QCOMPARE(manifest.minecraft.modLoaders.size(), 1);
        QCOMPARE(manifest.minecraft.modLoaders.first().id, QString("forge-47.2.0"));
        // File 2500 must not appear here, since gone.jar was packed as an override instead.
        QCOMPARE(entries(manifest), (QStringList{"100/1000 required", "200/2000 required",
                                                 QString("300/3000 ") + (optionalFiles ? "optional" : "required"), "400/4000 required"}));

        // Resource packs are no mods and stay off the page; the metadata's name needs no lookup.
        QCOMPARE(archive.value("modlist.html"),
                 QByteArray("<ul><li><a href=\"https://www.curseforge.com/projects/200\">Hashed Mod (by Hana)</a></li>\n"
                            "<li><a href=\"https://www.curseforge.com/projects/100\">Meta Mod</a></li>\n"
                            "<li><a href=\"https://www.curseforge.com/projects/300\">Off &amp; On (by Ola, Per)</a></li>\n"
                            "</ul>"));
    }

    void readsTheFingerprintReply_data()
    {
        // The reply may hold placeholder texts that the test replaces. An empty failure means that
        // the export must succeed with the expected entries.
        QTest::addColumn<QByteArray>("reply");
        QTest::addColumn<int>("status");
        QTest::addColumn<QString>("failure");
        QTest::addColumn<QStringList>("expected");

        const QStringList onlyMetadata{"100/1000 required"};
        const QStringList both{"100/1000 required", "200/2000 required"};
        // A failed fingerprint request does not fail the export; the mod is simply packed as an
        // override.
        QTest::newRow("request fails") << QByteArray() << 404 << QString() << onlyMetadata;
        QTest::newRow("no exact matches") << matches({}) << 200 << QString() << onlyMetadata;
        QTest::newRow("not JSON") << notJson << 200 << parserError() << QStringList();
        QTest::newRow("not available") << matches({"<hashed>:false"}) << 200 << QString() << onlyMetadata;
        // A missing availability counts as not available.
        QTest::newRow("availability missing") << matches({"<hashed>:missing"}) << 200 << QString() << onlyMetadata;
        // Becomes a match for fingerprint 12345, which no file has. It is skipped and the reading
        // goes on, so the second match still counts.
        QTest::newRow("fingerprint nobody waits for") << matches({"12345", "<hashed>"}) << 200 << QString() << both;
        // Unlike an unknown fingerprint, an empty object ends the reading: the valid match after
        // it is never reached, which leaves one entry and not two.
        QTest::newRow("empty match stops the reading") << matches({QJsonObject(), "<hashed>"}) << 200 << QString() << onlyMetadata;
        QTest::newRow("match without project id") << matches({"<hashed>:no modId"}) << 200 << QString() << onlyMetadata;
        QTest::newRow("data missing") << QByteArray("{}") << 200 << QString() << onlyMetadata;
    }

    void readsTheFingerprintReply()
    {
        QFETCH(QByteArray, reply);
        QFETCH(int, status);
        QFETCH(QString, failure);
        QFETCH(QStringList, expected);
        writeSmallInstance();

        // Placeholders in the rows stand for matches of the hashed mod, made once its fingerprint is known.
        const QString hashed = fingerprint("mods/hashed.jar");
        QJsonDocument document = QJsonDocument::fromJson(reply);
        // Replies that are not a JSON object, such as the broken one, are sent on byte for byte.
        if (document.isObject()) {
            QJsonArray list;
            for (const QJsonValue &value : document.object().value("data").toObject().value("exactMatches").toArray()) {
                const QString text = value.toString();
                // Values that are no texts, such as the empty object, are passed through
                // unchanged.
                if (!value.isString())
                    list.append(value);
                else if (text == "<hashed>")
                    list.append(match(hashed, 200, 2000));
                else if (text == "<hashed>:false")
                    list.append(match(hashed, 200, 2000, false));
                else if (text == "<hashed>:missing")
                    list.append(match(hashed, 200, 2000, QJsonValue::Undefined));
                else if (text == "<hashed>:no modId") {
                    QJsonObject object = match(hashed, 200, 2000);
                    // This is a copy, as QJsonObject is a value type, so the shortened file has to
                    // be put back into the match.
                    QJsonObject file = object.value("file").toObject();
                    file.remove("modId");
                    object.insert("file", file);
                    list.append(object);
                } else
                    list.append(match(text, 999, 9999));
            }
            // The row with "{}" tests a reply lacking "data", and rebuilding it would add that
            // key.
            if (document.object().contains("data"))
                reply = matches(list);
        }
        m_setup.services->curseForge.route("POST", "/v1/fingerprints", status == 200 ? FakeReply::json(reply) : FakeReply::statusOnly(status));
        m_setup.services->curseForge.route("GET", "/v1/mods/200",
                                     FakeReply::json(QJsonDocument(QJsonObject{{"data", project(200, "Hashed Mod", "hashed", {})}})));

        auto task = exportTask();
        QVERIFY(run(*task));
        // A failed export leaves no archive, so these rows end before anything is read back.
        if (!failure.isEmpty()) {
            QCOMPARE(task->getState(), Task::State::Failed);
            QCOMPARE(task->failReason(), failure);
            QVERIFY(!QFile::exists(output()));
            return;
        }
        QVERIFY2(task->wasSuccessful(), qPrintable(task->failReason()));
        const QMap<QString, QByteArray> archive = archiveContent(output());
        QCOMPARE(entries(manifestOf(archive)), expected);
        // Two expected entries mean that hashed.jar was recognised. It must then be missing from
        // the overrides, and be present there otherwise, so that it is neither lost nor shipped
        // twice.
        const bool matched = expected.size() == 2;
        QCOMPARE(archive.contains("overrides/mods/hashed.jar"), !matched);
        QVERIFY(!archive.contains("overrides/mods/meta.jar"));
        // One project lacking its name is asked for alone, and its reply's "data" is the project.
        QCOMPARE(m_setup.services->curseForge.requests("GET", "/v1/mods/200").size(), matched ? 1 : 0);
        QCOMPARE(archive.value("modlist.html").contains("Hashed Mod"), matched);
        QCOMPARE(m_setup.services->curseForge.requests("POST", "/v1/mods").size(), 0);
    }

    // Without a name for the page the export would be incomplete: a failed project request fails
    // it, and no archive is left behind.
    void failedProjectRequestFailsTheExport()
    {
        writeSmallInstance();
        m_setup.services->curseForge.route("POST", "/v1/fingerprints", FakeReply::json(matches({match(fingerprint("mods/hashed.jar"), 200, 2000)})));
        // The same status is tolerated for the fingerprint request but not here, where the file is
        // already matched and only its project's name is lacking.
        m_setup.services->curseForge.route("GET", "/v1/mods/200", FakeReply::statusOnly(404));
        auto task = exportTask();
        QVERIFY(run(*task));
        QCOMPARE(task->getState(), Task::State::Failed);
        QVERIFY(!task->failReason().isEmpty());
        QVERIFY(!QFile::exists(output()));
    }

    // Nothing that could be an entry: no request at all, every file an override.
    void withoutPackFilesNothingIsAsked()
    {
        QVERIFY(m_setup.pack.write("config/a.txt", "a"));
        // Lies in the mods folder, but its suffix is neither jar nor zip, so it is not
        // fingerprinted.
        QVERIFY(m_setup.pack.write("mods/notes.litemod", "lite"));
        auto task = exportTask();
        QVERIFY(run(*task));
        QVERIFY2(task->wasSuccessful(), qPrintable(task->failReason()));
        QCOMPARE(m_setup.services->curseForge.requests().size(), 0);
        const QMap<QString, QByteArray> archive = archiveContent(output());
        QCOMPARE(archive.keys(), (QStringList{"manifest.json", "modlist.html", "overrides/config/a.txt", "overrides/mods/notes.litemod"}));
        // The page is written even with no mods to list.
        QCOMPARE(archive.value("modlist.html"), QByteArray("<ul></ul>"));
        QCOMPARE(entries(manifestOf(archive)), QStringList());
    }

    // The manifest names the game and its loader whether or not anything read the component
    // list; a list that names no game version fails the export.
    void namesTheGameVersionOrFails_data() { addGameVersionRows(); }
    void namesTheGameVersionOrFails()
    {
        m_setup.services->curseForge.route("POST", "/v1/fingerprints", FakeReply::json(matches({})));
        // The shared check gets a function that builds the task for the instance it is handed, and
        // one that inspects the archive of a successful export.
        checkGameVersionRow(
            m_setup,
            [this](MinecraftInstance *instance) {
                FlamePackExportOptions options;
                options.name = "Pack";
                options.instance = instance;
                options.outputPath = output();
                return std::make_unique<FlamePackExportTask>(std::move(options));
            },
            output(), [this] {
                Flame::Manifest manifest;
                // Turns a manifest that cannot be read into a test failure that shows the reader's
                // message.
                try {
                    manifest = manifestOf(archiveContent(output()));
                } catch (const Exception &e) {
                    QFAIL(qPrintable("The manifest does not read back: " + e.cause()));
                }
                QCOMPARE(manifest.minecraft.version, QString("1.20.1"));
                QCOMPARE(manifest.minecraft.modLoaders.size(), 1);
                QCOMPARE(manifest.minecraft.modLoaders.first().id, QString("forge-47.2.0"));
            });
    }

    void missingGameFolderFails()
    {
        auto task = exportTask();
        checkMissingGameFolderFails(*task, m_setup.pack);
        QVERIFY(!QFile::exists(output()));
    }

    // Abort is refused while the files are searched and the mods rescanned, and ends the export
    // once a request runs; the output is not written then.
    void abortsOnlyOnceARequestRuns()
    {
        // hashed.jar is what makes the export send a fingerprint request; with meta.jar alone
        // there would be no request to abort.
        writeSmallInstance();
        m_setup.services->curseForge.route("POST", "/v1/fingerprints", FakeReply{.delivery = FakeReply::Delivery::Silent});
        auto task = exportTask();
        checkAbortOnlyDuringRequest(*task, m_setup.services->curseForge, "/v1/fingerprints", output());
    }
};

// Runs on a QCoreApplication, so no display is needed. The include below is required because the
// Q_OBJECT class is defined in a source file.
QTEST_GUILESS_MAIN(FlamePackExportTaskTest)
#include "tst_FlamePackExportTask.moc"
