/*
 * Checks the reading and writing of CurseForge pack manifests. Reader tests build JSON from a
 * small valid manifest with one part changed, save it in a temporary folder, load it from there
 * and compare either the error text or the resulting fields. Writer tests fill a pack profile with
 * components, export it and compare the bytes or the parsed JSON; two of them feed the exported
 * text back to the reader. Data-driven tests fetch their rows by column name, so a column and the
 * test that uses it have to change together.
 */
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

#include "core/FileSystem.h"
#include "core/Json.h"
#include "game/PackProfile.h"
#include "game/ProfileTestSupport.h"
#include "modplatform/flame/FlamePackIndex.h"
#include "support/TestFiles.h"

using Components = QList<QPair<QString, QString>>;
// The alias keeps the comma of the pair type out of the macro argument, which the preprocessor
// would otherwise split in two. The declaration lets the type serve as a test data column.
Q_DECLARE_METATYPE(Components)

namespace {

// A manifest with every key the reader requires; `change` edits it before it is written.
QJsonObject minimalManifest()
{
    return QJsonObject{{"manifestType", "minecraftModpack"},
                       {"manifestVersion", 1},
                       {"minecraft", QJsonObject{{"version", "1.20.1"}}}};
}

// Changes a key one level down, inside "minecraft", and leaves the game version in place unless
// `key` is "version".
QJsonObject withMinecraft(const QString &key, const QJsonValue &value)
{
    QJsonObject manifest = minimalManifest();
    QJsonObject minecraft = manifest.value("minecraft").toObject();
    minecraft.insert(key, value);
    // toObject() gave a separate copy, so the edit reaches the manifest only when the object is
    // put back.
    manifest.insert("minecraft", minecraft);
    return manifest;
}

// insert() replaces a key that is present, so this either spoils a required value or adds an
// optional one at the top level.
QJsonObject with(const QString &key, const QJsonValue &value)
{
    QJsonObject manifest = minimalManifest();
    manifest.insert(key, value);
    return manifest;
}

// The remaining keys stay valid, so a refusal can only come from the one that was removed.
QJsonObject without(const QString &key)
{
    QJsonObject manifest = minimalManifest();
    manifest.remove(key);
    return manifest;
}

QByteArray text(const QJsonObject &object)
{
    return QJsonDocument(object).toJson(QJsonDocument::Compact);
}

}  // namespace

class FlamePackIndexTest : public QObject {
    Q_OBJECT

private:
    // Shared by the tests of this class and deleted with its contents when the test object goes.
    QTemporaryDir m_temp;

    // Reads `content` as a manifest; the error text, empty when the read succeeded.
    QString read(const QByteArray &content, Flame::Manifest &manifest)
    {
        // Each call uses this same path, so a test has to look at its result through `manifest`
        // and not through the file.
        const QString path = m_temp.filePath("manifest.json");
        // The marker text is not empty and matches no expected error, so a failed write cannot
        // pass for a successful read or for a refusal.
        if (!TestFiles::write(path, content))
            return "<not written>";
        try {
            // Only the JSON exception becomes text. An exception of another type leaves this
            // method and fails the test that called it.
            Flame::loadManifest(manifest, path);
        } catch (const Json::JsonException &error) {
            return error.cause();
        }
        return {};
    }

    // Exports a profile made of `components`, added in the order given. An empty list gives a
    // profile to which no game and no loader was added.
    QByteArray write(const Components &components, const Flame::ManifestExport &pack)
    {
        // The profile is given the address of its owner, so the owner is declared first and
        // destroyed last.
        TestListOwner owner(m_temp.filePath("instance"));
        PackProfile profile(&owner);
        profile.buildingFromScratch();
        for (const auto &[uid, version] : components)
            profile.setComponentVersion(uid, version, false);
        return Flame::writeManifest(profile, pack);
    }

private slots:
    void initTestCase()
    {
        // Sends the standard locations to test folders, which keeps the user's own settings and
        // data out of the run.
        QStandardPaths::setTestModeEnabled(true);
        // A failure here makes Qt Test skip the test functions, which could not write their
        // manifests without the folder.
        QVERIFY(m_temp.isValid());
    }

    void readsEveryField();
    // Qt Test finds the rows of a test by the "_data" ending, so both names of a pair must be
    // renamed together.
    void refusesMalformedManifests_data();
    void refusesMalformedManifests();
    void readsOptionalKeysLeniently_data();
    void readsOptionalKeysLeniently();
    void repeatedFileIdKeepsTheLaterEntry();
    void unreadableFileIsAFileSystemError();

    void writesCompactSortedJson();
    void choosesTheLoader_data();
    void choosesTheLoader();
    void marksOptionalFiles_data();
    void marksOptionalFiles();
    void withoutGameTheReaderRefusesIt();
};

void FlamePackIndexTest::readsEveryField()
{
    // File 300 stands before file 100 so that the order check below means something. The second
    // loader leaves out "primary" and the second file leaves out "required", which shows their
    // defaults next to explicit values.
    const QByteArray content = R"({
        "manifestType": "minecraftModpack", "manifestVersion": 1,
        "minecraft": {"version": "1.20.1", "libraries": "libs", "recommendedRam": 6144,
                      "modLoaders": [{"id": "forge-47.2.0", "primary": true}, {"id": "neoforge-47.1.0"}]},
        "name": "All the Things", "version": "2.1", "author": "Someone", "overrides": "extra",
        "files": [{"projectID": 30, "fileID": 300, "required": false}, {"projectID": 10, "fileID": 100}],
        "unknown": {"ignored": true}
    })";
    Flame::Manifest manifest;
    // An empty error text means the read succeeded. On a mismatch QCOMPARE leaves the test, so the
    // fields below are compared only after a good read.
    QCOMPARE(read(content, manifest), QString());

    QVERIFY(manifest.loaded);
    QCOMPARE(manifest.manifestType, "minecraftModpack");
    QCOMPARE(manifest.manifestVersion, 1);
    QCOMPARE(manifest.minecraft.version, "1.20.1");
    QCOMPARE(manifest.minecraft.libraries, "libs");
    QCOMPARE(manifest.minecraft.recommendedRam, 6144);
    QCOMPARE(manifest.minecraft.modLoaders.size(), 2);
    QCOMPARE(manifest.minecraft.modLoaders[0].id, "forge-47.2.0");
    QVERIFY(manifest.minecraft.modLoaders[0].primary);
    QCOMPARE(manifest.minecraft.modLoaders[1].id, "neoforge-47.1.0");
    QVERIFY(!manifest.minecraft.modLoaders[1].primary);
    QCOMPARE(manifest.name, "All the Things");
    QCOMPARE(manifest.version, "2.1");
    QCOMPARE(manifest.author, "Someone");
    QCOMPARE(manifest.overrides, "extra");

    // Ascending file id, whatever the order in the file.
    QCOMPARE(manifest.files.keys(), (QList<int>{100, 300}));
    // This entry gave only its two ids. That it is required, goes to "mods" and counts as a mod
    // are therefore values the reader supplied itself.
    const Flame::ManifestFile first = manifest.files.value(100);
    QCOMPARE(first.projectId, 10);
    QCOMPARE(first.fileId, 100);
    QVERIFY(first.required);
    QCOMPARE(first.targetFolder, "mods");
    QCOMPARE(first.resourceType, ModPlatform::ResourceType::MOD);
    QVERIFY(!manifest.files.value(300).required);
}

// Each row holds a complete document and the error it must cause. Nearly all start from the valid
// manifest and spoil one thing, so the message can be tied to that change.
void FlamePackIndexTest::refusesMalformedManifests_data()
{
    QTest::addColumn<QByteArray>("content");
    QTest::addColumn<QString>("error");

    // The type is compared exactly: a different capital is refused here and an extra letter at the
    // end in the next row.
    QTest::newRow("type with a capital") << text(with("manifestType", "MinecraftModpack")) << "Not a modpack manifest!";
    QTest::newRow("another type") << text(with("manifestType", "minecraftModpackX")) << "Not a modpack manifest!";
    // Versions 2 and 0 lie on either side of the accepted 1, so neither a "at least 1" nor a "at
    // most 1" test would pass both rows.
    QTest::newRow("version 2") << text(with("manifestVersion", 2)) << "Unknown manifest version (2)";
    QTest::newRow("version 0") << text(with("manifestVersion", 0)) << "Unknown manifest version (0)";
    // 1.5 is refused as a number before the version is judged; it is not cut down to the valid 1.
    QTest::newRow("fractional version") << text(with("manifestVersion", 1.5)) << "'manifestVersion' is not an integer";
    // The foundation's integer check names a value that is no number at all "not a double".
    QTest::newRow("version as text") << text(with("manifestVersion", "1")) << "'manifestVersion' is not a double";
    QTest::newRow("type missing") << text(without("manifestType"))
                                  << "'manifestType's parent does not contain 'manifestType'";
    QTest::newRow("type not text") << text(with("manifestType", 1)) << "'manifestType' is not a string";
    QTest::newRow("version missing") << text(without("manifestVersion"))
                                     << "'manifestVersion's parent does not contain 'manifestVersion'";
    QTest::newRow("minecraft missing") << text(without("minecraft")) << "'minecraft's parent does not contain 'minecraft'";
    QTest::newRow("minecraft not an object") << text(with("minecraft", "1.20.1")) << "'minecraft' is not an object";
    // The message names the key without its path. The top level may lack "version" without an
    // error, so this text can only mean the one inside "minecraft".
    QTest::newRow("game version missing") << text(with("minecraft", QJsonObject{}))
                                          << "'version's parent does not contain 'version'";
    QTest::newRow("game version a number") << text(with("minecraft", QJsonObject{{"version", 1.2}}))
                                           << "'version' is not a string";
    // An array element has no key to quote, so the message speaks of a "Value" instead.
    QTest::newRow("loader a string") << text(withMinecraft("modLoaders", QJsonArray{"forge-47.2.0"}))
                                     << "Value is not an object";
    QTest::newRow("loader without id") << text(withMinecraft("modLoaders", QJsonArray{QJsonObject{{"primary", true}}}))
                                       << "'id's parent does not contain 'id'";
    QTest::newRow("file a number") << text(with("files", QJsonArray{5})) << "Value is not an object";
    QTest::newRow("file without project") << text(with("files", QJsonArray{QJsonObject{{"fileID", 5}}}))
                                          << "'projectID's parent does not contain 'projectID'";
    QTest::newRow("file id as text") << text(with("files", QJsonArray{QJsonObject{{"projectID", 1}, {"fileID", "5"}}}))
                                     << "'fileID' is not a double";
    QTest::newRow("fractional file id") << text(with("files", QJsonArray{QJsonObject{{"projectID", 1}, {"fileID", 5.5}}}))
                                        << "'fileID' is not an integer";
    // Puts a good entry in front of the tested one, so a reader that checked only the first file
    // would let these rows through. The parameters are JSON values because some ids do not fit an
    // int.
    const auto fileEntry = [](const QJsonValue &project, const QJsonValue &file) {
        return text(with("files", QJsonArray{QJsonObject{{"projectID", 1}, {"fileID", 2}},
                                             QJsonObject{{"projectID", project}, {"fileID", file}}}));
    };
    // %1 is the project id and %2 the file id, the same order in which fileEntry takes them.
    const QString notPositive = QStringLiteral("A file of the manifest has project id %1 and file id %2; both must be positive "
                                               "whole numbers.");
    QTest::newRow("file id zero") << fileEntry(1, 0) << notPositive.arg("1", "0");
    QTest::newRow("file id negative") << fileEntry(1, -5) << notPositive.arg("1", "-5");
    QTest::newRow("project id zero") << fileEntry(0, 5) << notPositive.arg("0", "5");
    QTest::newRow("project id negative") << fileEntry(-1, 5) << notPositive.arg("-1", "5");
    // 4294967297 is 2^32 + 1, which becomes 1 when cut to 32 bits and would look like a valid id.
    // The range has to be checked before the conversion, and the message must show the number in
    // full digits.
    QTest::newRow("file id beyond int") << fileEntry(1, 4294967297.0) << notPositive.arg("1", "4294967297");
    // 2147483648 is 2^31, the first value above the largest 32-bit int, 2147483647.
    QTest::newRow("project id beyond int") << fileEntry(2147483648.0, 5) << notPositive.arg("2147483648", "5");
    // This is valid JSON, so it gets past the parser and is refused for its top-level type.
    QTest::newRow("an array") << QByteArray("[]") << "Document is not an object";
    // The length is given because the literal contains zero bytes; without it the array would end
    // at the first of them, after five bytes.
    QTest::newRow("binary JSON") << QByteArray("qbjs\x01\x00\x00\x00", 8) << "The document is in the binary form of JSON, which is no longer read.";
    // The compact text ends with the game version's closing quote and two braces, and these are
    // the three characters cut off.
    QTest::newRow("truncated") << text(minimalManifest()).chopped(3) << "The document is not valid JSON: ";
    QTest::newRow("empty file") << QByteArray() << "The document is not valid JSON: ";
}

// The parser's own words follow a parse error, so only its beginning is compared there.
void FlamePackIndexTest::refusesMalformedManifests()
{
    QFETCH(QByteArray, content);
    QFETCH(QString, error);

    Flame::Manifest manifest;
    const QString thrown = read(content, manifest);
    // An expected text that ends in a colon and a space is only a prefix. The other rows must
    // match in full, so a message that gains or loses words is noticed.
    if (error.endsWith(": "))
        QVERIFY2(thrown.startsWith(error), qPrintable(thrown));
    else
        QCOMPARE(thrown, error);
    // The flag must stay false after a refusal, so a caller that catches the exception can still
    // tell that the manifest was not read.
    QVERIFY(!manifest.loaded);
}

// A wrong type in an optional key does not refuse the manifest but yields the key's default. Each
// row lists the expected value of every column, so a change that disturbs a neighbouring field
// shows up too.
void FlamePackIndexTest::readsOptionalKeysLeniently_data()
{
    QTest::addColumn<QByteArray>("content");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("author");
    QTest::addColumn<QString>("overrides");
    QTest::addColumn<int>("ram");
    QTest::addColumn<int>("loaders");
    QTest::addColumn<bool>("primary");
    QTest::addColumn<int>("files");
    QTest::addColumn<bool>("required");

    QTest::newRow("defaults") << text(minimalManifest()) << "Unnamed" << "Anonymous" << "overrides" << 0 << 0 << false << 0 << true;
    // with() changes only one key, so a lambda called on the spot makes the three changes. The
    // author is an array holding a text, which must not be unwrapped into "a".
    QTest::newRow("names not text") << text([] {
        QJsonObject manifest = minimalManifest();
        manifest.insert("name", 3);
        manifest.insert("author", QJsonArray{"a"});
        manifest.insert("overrides", false);
        return manifest;
    }()) << "Unnamed" << "Anonymous" << "overrides" << 0 << 0 << false << 0 << true;
    // The text "4096" is not converted to a number; the memory stays at its default of 0.
    QTest::newRow("memory as text") << text(withMinecraft("recommendedRam", "4096")) << "Unnamed" << "Anonymous" << "overrides"
                                    << 0 << 0 << false << 0 << true;
    // A fraction is not rounded: 2048.5 gives 0, while the whole 2048 further down is kept.
    QTest::newRow("fractional memory") << text(withMinecraft("recommendedRam", 2048.5)) << "Unnamed" << "Anonymous"
                                       << "overrides" << 0 << 0 << false << 0 << true;
    // A number too large for an int falls back to 0 and is not capped at the largest int.
    QTest::newRow("memory beyond int") << text(withMinecraft("recommendedRam", 4294967296.0)) << "Unnamed" << "Anonymous"
                                       << "overrides" << 0 << 0 << false << 0 << true;
    QTest::newRow("whole memory") << text(withMinecraft("recommendedRam", 2048)) << "Unnamed" << "Anonymous" << "overrides"
                                  << 2048 << 0 << false << 0 << true;
    // The object would be a good entry inside an array, but standing alone it is not taken as a
    // list of one.
    QTest::newRow("loaders not an array") << text(withMinecraft("modLoaders", QJsonObject{{"id", "forge-1"}})) << "Unnamed"
                                          << "Anonymous" << "overrides" << 0 << 0 << false << 0 << true;
    // The loader itself is kept, and only its flag falls back to false. A missing "id", in
    // contrast, refuses the whole manifest.
    QTest::newRow("primary as text") << text(withMinecraft("modLoaders", QJsonArray{QJsonObject{{"id", "forge-1"}, {"primary", "true"}}}))
                                     << "Unnamed" << "Anonymous" << "overrides" << 0 << 1 << false << 0 << true;
    QTest::newRow("files not an array") << text(with("files", QJsonObject{{"projectID", 1}, {"fileID", 2}})) << "Unnamed"
                                        << "Anonymous" << "overrides" << 0 << 0 << false << 0 << true;
    // The text "false" is not a boolean, so the file keeps the default and stays required.
    QTest::newRow("required as text") << text(with("files", QJsonArray{QJsonObject{{"projectID", 1}, {"fileID", 2}, {"required", "false"}}}))
                                      << "Unnamed" << "Anonymous" << "overrides" << 0 << 0 << false << 1 << true;
}

void FlamePackIndexTest::readsOptionalKeysLeniently()
{
    QFETCH(QByteArray, content);
    Flame::Manifest manifest;
    QCOMPARE(read(content, manifest), QString());

    QVERIFY(manifest.loaded);
    // QTEST compares the value with the column of that name in the current row, so these columns
    // need no QFETCH.
    QTEST(manifest.name, "name");
    QTEST(manifest.author, "author");
    QTEST(manifest.overrides, "overrides");
    // None of the rows sets a version or a libraries folder, so both are compared with the empty
    // text directly.
    QCOMPARE(manifest.version, QString());
    QCOMPARE(manifest.minecraft.libraries, QString());
    QTEST(manifest.minecraft.recommendedRam, "ram");
    // The cast matches the int column; QTEST needs the same type on both sides.
    QTEST(int(manifest.minecraft.modLoaders.size()), "loaders");
    // The size test guards the index and gives false for an empty list, which is what rows without
    // loaders expect.
    QTEST(!manifest.minecraft.modLoaders.isEmpty() && manifest.minecraft.modLoaders[0].primary, "primary");
    QTEST(int(manifest.files.size()), "files");
    // Here an empty list gives true, matching the "required" column of rows without files.
    QTEST(manifest.files.isEmpty() || manifest.files.first().required, "required");
}

// Files are keyed by file id, so two entries with id 7 leave one. Project 2 and the false flag
// both come from the second entry, which shows that it replaced the first as a whole.
void FlamePackIndexTest::repeatedFileIdKeepsTheLaterEntry()
{
    Flame::Manifest manifest;
    QCOMPARE(read(text(with("files", QJsonArray{QJsonObject{{"projectID", 1}, {"fileID", 7}},
                                                  QJsonObject{{"projectID", 2}, {"fileID", 7}, {"required", false}}})),
                  manifest),
             QString());
    QCOMPARE(manifest.files.size(), 1);
    QCOMPARE(manifest.files.value(7).projectId, 2);
    QVERIFY(!manifest.files.value(7).required);
}

// Calls the loader directly because read() would first write a file. The folder "absent" does not
// exist, so opening fails before there is any JSON to judge.
void FlamePackIndexTest::unreadableFileIsAFileSystemError()
{
    Flame::Manifest manifest;
    QVERIFY_THROWS_EXCEPTION(FS::FileSystemException, Flame::loadManifest(manifest, m_temp.filePath("absent/manifest.json")));
    QVERIFY(!manifest.loaded);
}

void FlamePackIndexTest::writesCompactSortedJson()
{
    Flame::ManifestExport pack;
    pack.name = "Pack";
    pack.version = "1.0";
    pack.author = "Me";
    pack.recommendedMemory = 4096;
    pack.optionalFiles = true;
    // The values are project id, file id and whether the file is enabled. File 20 stands first to
    // show that the writer keeps this order, while the reader's map later gives 10 before 20.
    pack.files = {{2, 20, true}, {1, 10, false}};

    const QByteArray written = write({{"net.minecraft", "1.20.1"}, {"net.neoforged", "47.1.0"}}, pack);
    // QJsonObject holds its keys in sorted order, which makes the output predictable enough to
    // compare byte by byte. The loader id carries the game version because this is NeoForge on
    // 1.20.1.
    QCOMPARE(written, QByteArray(R"({"author":"Me","files":[{"fileID":20,"projectID":2,"required":true},)"
                                 R"({"fileID":10,"projectID":1,"required":false}],"manifestType":"minecraftModpack",)"
                                 R"("manifestVersion":1,"minecraft":{"modLoaders":[{"id":"neoforge-1.20.1-47.1.0","primary":true}],)"
                                 R"("recommendedRam":4096,"version":"1.20.1"},"name":"Pack","overrides":"overrides","version":"1.0"})"));

    // What the writer puts, the reader takes back.
    Flame::Manifest manifest;
    QCOMPARE(read(written, manifest), QString());
    QCOMPARE(manifest.minecraft.modLoaders[0].id, "neoforge-1.20.1-47.1.0");
    QCOMPARE(manifest.files.keys(), (QList<int>{10, 20}));
    QVERIFY(!manifest.files.value(10).required);

    // Empty texts are written too; no memory and no loader leave an empty loader list.
    const QJsonObject bare = QJsonDocument::fromJson(write({{"net.minecraft", "1.12.2"}}, {})).object();
    // A missing key would give an undefined value, which differs from an empty string, so this
    // also proves that the key was written.
    QCOMPARE(bare.value("name"), QJsonValue(""));
    QCOMPARE(bare.value("author"), QJsonValue(""));
    QCOMPARE(bare.value("files"), QJsonValue(QJsonArray{}));
    QCOMPARE(bare.value("minecraft"), QJsonValue(QJsonObject{{"version", "1.12.2"}, {"modLoaders", QJsonArray{}}}));
    // A negative amount of memory is left out and not written as -1. No game component is needed
    // here, as the writer accepts a profile without one.
    Flame::ManifestExport negative;
    negative.recommendedMemory = -1;
    QVERIFY(!QJsonDocument::fromJson(write({}, negative)).object().value("minecraft").toObject().contains("recommendedRam"));
}

void FlamePackIndexTest::choosesTheLoader_data()
{
    QTest::addColumn<Components>("components");
    QTest::addColumn<QString>("id");

    // The first three rows fix the order Quilt, Fabric, Forge, NeoForge. In each the winner is
    // listed last, so taking the first loader found would fail.
    QTest::newRow("Quilt beats Fabric") << Components{{"net.minecraft", "1.20.1"}, {"net.fabricmc.fabric-loader", "0.15.0"},
                                                      {"org.quiltmc.quilt-loader", "0.21.0"}}
                                        << "quilt-0.21.0";
    QTest::newRow("Fabric beats Forge") << Components{{"net.minecraftforge", "47.2.0"}, {"net.fabricmc.fabric-loader", "0.15.0"}}
                                        << "fabric-0.15.0";
    QTest::newRow("Forge beats NeoForge") << Components{{"net.minecraft", "1.20.1"}, {"net.neoforged", "47.1.0"},
                                                        {"net.minecraftforge", "47.2.0"}}
                                          << "forge-47.2.0";
    // Only for game version 1.20.1 does the id put the game version before the loader's:
    // "neoforge-", then "1.20.1-", then "47.1.0".
    QTest::newRow("NeoForge on 1.20.1") << Components{{"net.minecraft", "1.20.1"}, {"net.neoforged", "47.1.0"}}
                                        << "neoforge-1.20.1-47.1.0";
    QTest::newRow("NeoForge on 1.20.2") << Components{{"net.minecraft", "1.20.2"}, {"net.neoforged", "20.2.86"}}
                                        << "neoforge-20.2.86";
    // "1.20.10" begins with "1.20.1", so a comparison by prefix would wrongly add the game version
    // here.
    QTest::newRow("NeoForge on 1.20.10") << Components{{"net.minecraft", "1.20.10"}, {"net.neoforged", "20.10.1"}}
                                         << "neoforge-20.10.1";
    // Without a game component there is no version to compare, and the short form is used.
    QTest::newRow("NeoForge without game") << Components{{"net.neoforged", "47.1.0"}} << "neoforge-47.1.0";
    // An empty id stands for an empty loader list.
    QTest::newRow("no loader") << Components{{"net.minecraft", "1.20.1"}} << QString();
}

void FlamePackIndexTest::choosesTheLoader()
{
    QFETCH(Components, components);
    QFETCH(QString, id);

    // Each step yields an empty object or array when its key is missing, so a wrong shape ends in
    // a failed comparison and not in a crash.
    const QJsonArray loaders =
        QJsonDocument::fromJson(write(components, {})).object().value("minecraft").toObject().value("modLoaders").toArray();
    if (id.isEmpty()) {
        QCOMPARE(loaders, QJsonArray{});
    } else {
        // The whole array is compared, so the chosen loader must be the only entry and be marked
        // primary. The extra parentheses keep the commas in the braces from splitting the macro's
        // arguments.
        QCOMPARE(loaders, (QJsonArray{QJsonObject{{"id", id}, {"primary", true}}}));
    }
}

// The four rows cover each combination of the two flags. A file is written as optional only when
// optional files are allowed and it is disabled.
void FlamePackIndexTest::marksOptionalFiles_data()
{
    QTest::addColumn<bool>("optionalFiles");
    QTest::addColumn<bool>("enabled");
    QTest::addColumn<bool>("required");

    QTest::newRow("without optional files a disabled one is required") << false << false << true;
    QTest::newRow("without optional files") << false << true << true;
    QTest::newRow("with optional files a disabled one is optional") << true << false << false;
    QTest::newRow("with optional files an enabled one is required") << true << true << true;
}

void FlamePackIndexTest::marksOptionalFiles()
{
    QFETCH(bool, optionalFiles);
    QFETCH(bool, enabled);
    Flame::ManifestExport pack;
    pack.optionalFiles = optionalFiles;
    // Project 5, file 50; only the third value varies between the rows.
    pack.files = {{5, 50, enabled}};
    const QJsonArray files = QJsonDocument::fromJson(write({}, pack)).object().value("files").toArray();
    QCOMPARE(files.size(), 1);
    QTEST(files[0].toObject().value("required").toBool(), "required");
}

// The writer does not refuse a profile without the game but leaves "version" out, and it is the
// reader that then rejects the result. A caller has to make sure of the game before exporting.
void FlamePackIndexTest::withoutGameTheReaderRefusesIt()
{
    const QByteArray written = write({{"net.fabricmc.fabric-loader", "0.15.0"}}, {});
    QVERIFY(!QJsonDocument::fromJson(written).object().value("minecraft").toObject().contains("version"));
    Flame::Manifest manifest;
    QCOMPARE(read(written, manifest), "'version's parent does not contain 'version'");
}

// Runs the tests with a QCoreApplication, so no display is needed. The moc file is included
// because the Q_OBJECT class is defined in this source file.
QTEST_GUILESS_MAIN(FlamePackIndexTest)
#include "tst_FlamePackIndex.moc"
