/*
 * Checks that metadata records survive the trip to disk and back, and that bad input is refused in
 * both directions. Sample packs and versions are turned into records by createModFormat, written
 * by updateModIndex and read back by getIndexForMod. Some tests instead write TOML text by hand,
 * and some parse the written file directly, so that reader and writer are also judged separately.
 * Tests with many cases take their rows from the matching _data slot. Each test that touches files
 * works in its own temporary folder, so none depends on what another left behind.
 */
#include <QFutureSynchronizer>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <QtConcurrentRun>

#include <sys/vfs.h>

#include <atomic>

#include "core/Toml.h"
#include "modindex/Packwiz.h"
#include "support/TestFiles.h"

namespace {

// Starts with a top-level key and ends inside [update.modrinth]. Top-level keys must therefore be
// put in front of it, and text put after it needs a table header of its own or it would land in
// the Modrinth table.
const QByteArray modrinthTail = "filename = \"a.jar\"\n[download]\nmode = \"url\"\n[update.modrinth]\nmod-id = \"AbCd\"\nversion = \"v1\"\n";

// The id is a number for CurseForge and text for the other provider, because the two are written
// as different TOML types. The name holds quotes and a non-ASCII letter, so writing it takes both
// escaping and correct UTF-8.
ModPlatform::IndexedPack pack(ModPlatform::ResourceProvider provider)
{
    ModPlatform::IndexedPack pack;
    pack.provider = provider;
    pack.addonId = provider == ModPlatform::ResourceProvider::FLAME ? QVariant(238222) : QVariant(QStringLiteral("AANobbMI"));
    pack.slug = QStringLiteral("sodium");
    pack.name = QString::fromUtf8("Sodium \"Caf\xc3\xa9\"");
    pack.side = ModPlatform::ServerSide;
    return pack;
}

ModPlatform::IndexedVersion version(ModPlatform::ResourceProvider provider)
{
    ModPlatform::IndexedVersion version;
    const bool flame = provider == ModPlatform::ResourceProvider::FLAME;
    version.fileId = flame ? QVariant(4567890) : QVariant(QStringLiteral("OihdIimA"));
    version.fileName = QStringLiteral("sodium-fabric-0.5.3.jar");
    version.downloadUrl = QStringLiteral("https://cdn.example.invalid/data/sodium-fabric-0.5.3.jar");
    version.hash_type = flame ? QStringLiteral("sha1") : QStringLiteral("sha512");
    version.hash = QStringLiteral("0123abcd");
    // Left unset so that the side has to come from the pack, which says ServerSide.
    version.side = ModPlatform::NoSide;
    version.loaders = ModPlatform::Fabric | ModPlatform::Quilt;
    // Out of order and with 1.20.1 twice: the record is expected to hold 1.19.2, 1.20, 1.20.1.
    version.mcVersion = {QStringLiteral("1.20.1"), QStringLiteral("1.19.2"), QStringLiteral("1.20.1"), QStringLiteral("1.20")};
    version.version_type.type = ModPlatform::IndexedVersionType::VersionType::Beta;
    version.version = QStringLiteral("Sodium 0.5.3");
    // Empty for CurseForge, which makes the record fall back to the version's name, "Sodium
    // 0.5.3".
    version.version_number = flame ? QString() : QStringLiteral("mc1.20.1-0.5.3");
    ModPlatform::Dependency required;
    required.addonId = flame ? QVariant(306612) : QVariant(QStringLiteral("P7dR8mSH"));
    required.type = ModPlatform::DependencyType::REQUIRED;
    required.version = QStringLiteral("0.92.0");
    // Has no version, to show that the written entry then leaves the key out. Its id is text for
    // both providers.
    ModPlatform::Dependency optional;
    optional.addonId = QStringLiteral("Indium");
    optional.type = ModPlatform::DependencyType::OPTIONAL;
    version.dependencies = {required, optional};
    return version;
}

// A file that doesn't parse gives an empty map, so the caller's comparisons fail on missing values
// instead of reading an empty result.
QVariantMap parsed(const QString &path)
{
    return Toml::parse(TestFiles::read(path)).value_or(QVariantMap());
}

// Walks down one key per dot. A missing key, or one that holds no table, turns into an empty map,
// and the walk goes on from there, so a wrong path ends as an empty table and not as an error.
QVariantMap table(const QVariantMap &parent, const QString &path)
{
    QVariantMap current = parent;
    for (const QString &key : path.split(QLatin1Char('.')))
        current = current.value(key).toMap();
    return current;
}

// The folder's files in plain code-point order.
QStringList files(const QDir &dir)
{
    QStringList names = dir.entryList(QDir::Files);
    // QDir's own order ignores case by default, which would make expected lists with names
    // differing only in case ambiguous. Here "Sodium.pw.toml" comes before "sodium-extra.pw.toml"
    // since S sorts before s, while "sodium-extra.pw.toml" comes before "sodium.pw.toml" since the
    // hyphen sorts before the dot.
    std::sort(names.begin(), names.end());
    return names;
}

bool onExt4(const QString &path)
{
    struct statfs info {};
    // The type is looked at only after statfs succeeded. A failed call counts as not ext4, which
    // makes the caller skip its test rather than fail it.
    return statfs(QFile::encodeName(path).constData(), &info) == 0 && info.f_type == 0xEF53;
}

}  // namespace

// The ".pw.toml" metadata files: read through the one TOML reader, written through its writer.
class PackwizTest : public QObject {
    Q_OBJECT

private slots:
    // Runs once before the tests and points QStandardPaths at test locations, away from the user's
    // real settings and data.
    void initTestCase() { QStandardPaths::setTestModeEnabled(true); }

    // Gives the slug put in the record, the one file expected on disk, and the slug read back from
    // it.
    void fileNames_data()
    {
        QTest::addColumn<QString>("slug");
        QTest::addColumn<QString>("file");
        QTest::addColumn<QString>("readSlug");
        QTest::newRow("slug") << "sodium" << "sodium.pw.toml" << "sodium";
        // A slug that already ends in the suffix doesn't get it twice, and it reads back without
        // it.
        QTest::newRow("file name") << "sodium.pw.toml" << "sodium.pw.toml" << "sodium";
        // The suffix is matched with its case: ".PW.toml" counts as part of the slug, so the real
        // suffix is added behind it and only that one is taken off again.
        QTest::newRow("suffix in another case") << "sodium.PW.toml" << "sodium.PW.toml.pw.toml" << "sodium.PW.toml";
    }
    void fileNames()
    {
        QFETCH(QString, slug);
        QFETCH(QString, file);
        QFETCH(QString, readSlug);
        QTemporaryDir dir;
        Packwiz::V1::Mod mod = Packwiz::V1::createModFormat(QDir(), pack(ModPlatform::ResourceProvider::MODRINTH),
                                                            version(ModPlatform::ResourceProvider::MODRINTH));
        mod.slug = slug;
        QVERIFY(Packwiz::V1::updateModIndex(QDir(dir.path()), mod));
        // Compares the whole listing, so a second file left beside the expected one fails too.
        QCOMPARE(QDir(dir.path()).entryList(QDir::Files), QStringList{file});
        QCOMPARE(Packwiz::V1::getIndexForMod(QDir(dir.path()), slug).slug, readSlug);
        // The lookup takes the full file name as well as the slug, and both must lead to the same
        // record.
        QCOMPARE(Packwiz::V1::getIndexForMod(QDir(dir.path()), file).slug, readSlug);
    }

    void reads_data()
    {
        QTest::addColumn<QByteArray>("text");
        QTest::addColumn<QString>("name");  // empty for a file that gives no record

        QTest::newRow("plain") << "name = \"Caf\xc3\xa9 \xe3\x81\x97\"\n" + modrinthTail << QString::fromUtf8("Caf\xc3\xa9 \xe3\x81\x97");
        // The two bytes are one UTF-8 letter standing straight after the closing quote. TOML
        // allows only blanks or a comment there, so the whole file is refused although the rest is
        // in order.
        QTest::newRow("U+0499 after a value") << "name = \"x\"\xd2\x99\n" + modrinthTail << QString();
        // A bare key may not contain a colon. The tail alone would make a good record, so this
        // also shows that nothing is salvaged from a file with a syntax error.
        QTest::newRow("table header starting with a colon") << "name = \"x\"\n[:a]\n" + modrinthTail << QString();
        QTest::newRow("not TOML") << QByteArray("name = \n") + modrinthTail << QString();
        // From here on the text is valid TOML, but the tables a record needs are missing or of the
        // wrong kind. These rows spell out their text because the shared tail would supply the
        // missing tables.
        QTest::newRow("no download table")
            << QByteArray("name = \"x\"\nfilename = \"a.jar\"\n[update.modrinth]\nmod-id = \"AbCd\"\nversion = \"v1\"\n") << QString();
        QTest::newRow("download is no table")
            << QByteArray("name = \"x\"\nfilename = \"a.jar\"\ndownload = 1\n[update.modrinth]\nmod-id = \"AbCd\"\nversion = \"v1\"\n")
            << QString();
        QTest::newRow("no update table") << QByteArray("name = \"x\"\nfilename = \"a.jar\"\n[download]\nmode = \"url\"\n") << QString();
        QTest::newRow("update names no provider")
            << QByteArray("name = \"x\"\nfilename = \"a.jar\"\n[download]\nmode = \"url\"\n[update.github]\nmod-id = \"AbCd\"\n")
            << QString();
        // The file name is joined to the resource folder.
        for (const char *fileName : {"../a.jar", "/tmp/a.jar", "mods/a.jar", "..", "a\\\\b.jar", "", ":a.jar"}) {
            // The name is pasted between TOML quotes, so escapes count twice: the C++ literal with
            // four backslashes puts two in the file, which TOML reads as the single one in
            // a\b.jar. The empty name and ".." are refused like names with a folder in them.
            QTest::addRow("file name \"%s\"", fileName)
                << "name = \"x\"\nfilename = \"" + QByteArray(fileName) +
                       "\"\n[download]\nmode = \"url\"\n[update.modrinth]\nmod-id = \"AbCd\"\nversion = \"v1\"\n"
                << QString();
        }
    }
    void reads()
    {
        QFETCH(QByteArray, text);
        QFETCH(QString, name);
        QTemporaryDir dir;
        QVERIFY(TestFiles::write(dir.filePath("a.pw.toml"), text));
        const Packwiz::V1::Mod mod = Packwiz::V1::getIndexForMod(QDir(dir.path()), QStringLiteral("a"));
        // An empty expected name stands for "no record", so one column decides both validity and
        // content.
        QCOMPARE(mod.isValid(), !name.isEmpty());
        QCOMPARE(mod.name, name);
        if (!name.isEmpty()) {
            QCOMPARE(mod.project_id, QVariant(QStringLiteral("AbCd")));
            QCOMPARE(mod.file_id, QVariant(QStringLiteral("v1")));
        } else {
            // The file was found under the slug "a", yet a refused file must hand back a record
            // without even that slug, not a half-filled one.
            QCOMPARE(mod.slug, QString());
        }
    }

    // Files that name both providers are CurseForge's: its integer ids win.
    void bothProviderTablesReadAsCurseForge()
    {
        // The Modrinth table comes first in the text, so the result can't be explained by the
        // first table winning. The project id is written as 123.0 to show that a whole float is
        // taken as an integer here too.
        QTemporaryDir dir;
        QVERIFY(TestFiles::write(dir.filePath("a.pw.toml"), "filename = \"a.jar\"\n[download]\nmode = \"url\"\n"
                                                            "[update.modrinth]\nmod-id = \"AbCd\"\nversion = \"v1\"\n"
                                                            "[update.curseforge]\nfile-id = 4567\nproject-id = 123.0\n"));
        const Packwiz::V1::Mod mod = Packwiz::V1::getIndexForMod(QDir(dir.path()), QStringLiteral("a"));
        QCOMPARE(mod.provider, ModPlatform::ResourceProvider::FLAME);
        QCOMPARE(mod.file_id, QVariant(4567));
        // QVariant compares numbers by value across integer types, so the comparison above would
        // also pass for a 64-bit id. The type is checked on its own.
        QCOMPARE(mod.file_id.typeId(), QMetaType::Int);
        QCOMPARE(mod.project_id, QVariant(123));
        QCOMPARE(mod.project_id.typeId(), QMetaType::Int);
    }

    // Pairs a raw TOML value with the id it must give, where 0 means no usable id.
    void readsIntegerIds_data()
    {
        QTest::addColumn<QByteArray>("value");
        QTest::addColumn<int>("id");
        QTest::newRow("integer") << QByteArray("123") << 123;
        QTest::newRow("largest 32-bit") << QByteArray("2147483647") << 2147483647;
        // One past the largest 32-bit value. It must become 0, not wrap round to -2147483648.
        QTest::newRow("past 32 bits") << QByteArray("2147483648") << 0;
        QTest::newRow("whole float") << QByteArray("123.0") << 123;
        QTest::newRow("fraction") << QByteArray("123.5") << 0;
        QTest::newRow("infinity") << QByteArray("inf") << 0;
        QTest::newRow("boolean") << QByteArray("true") << 1;
        // Digits inside quotes are text in TOML and are not converted to a number.
        QTest::newRow("text") << QByteArray("\"123\"") << 0;
    }
    void readsIntegerIds()
    {
        QFETCH(QByteArray, value);
        QFETCH(int, id);
        QTemporaryDir dir;
        // The value is added without quotes, so the row itself decides its TOML type. The file id
        // stays a valid 1, which leaves the project id as the only thing that varies.
        QVERIFY(TestFiles::write(dir.filePath("a.pw.toml"), "filename = \"a.jar\"\n[download]\nmode = \"metadata:curseforge\"\n"
                                                            "[update.curseforge]\nfile-id = 1\nproject-id = " + value + "\n"));
        QCOMPARE(Packwiz::V1::getIndexForMod(QDir(dir.path()), QStringLiteral("a")).project_id, QVariant(id));
    }

    // Every branded launch scans folders whose files were written before the launcher's keys
    // carried its name.
    void readsOldKeys()
    {
        QTemporaryDir dir;
        // Changes a sample file in memory so that the values differ from the stored ones. A
        // replacement whose text isn't found changes nothing, so if the sample's wording changes,
        // the comparisons below fail.
        QVERIFY(TestFiles::write(dir.filePath("a.pw.toml"), TestFiles::read(QStringLiteral(TH_TESTS_DIR "/fuzz/seeds/packwiz/curseforge.pw.toml"))
                                                                .replace("x-release-type = 0", "x-release-type = 2")
                                                                .replace("[\"fabric\"]", "[\"fabric\", \"quilt\"]")
                                                                .replace("[\"1.20.1\"]", "[\"1.20.1\", \"1.19.2\"]")));
        const Packwiz::V1::Mod mod = Packwiz::V1::getIndexForMod(QDir(dir.path()), QStringLiteral("a"));
        QVERIFY(mod.isValid());
        QCOMPARE(mod.loaders, ModPlatform::Fabric | ModPlatform::Quilt);
        // Put in the file as 1.20.1, 1.19.2: the reader sorts the list as well.
        QCOMPARE(mod.mcVersions, (QStringList{"1.19.2", "1.20.1"}));
        // The old key holds a number, and 2 must read as Beta; the current key holds the word
        // "beta".
        QCOMPARE(mod.releaseType.type, ModPlatform::IndexedVersionType::VersionType::Beta);
        QCOMPARE(mod.project_id, QVariant(123));
        // The older file yields no version number and no dependencies, which must read as empty
        // values and not make the record invalid.
        QCOMPARE(mod.version_number, QString());
        QVERIFY(mod.dependencies.isEmpty());
    }

    void createsTheRecord()
    {
        const Packwiz::V1::Mod flame = Packwiz::V1::createModFormat(QDir(), pack(ModPlatform::ResourceProvider::FLAME),
                                                                    version(ModPlatform::ResourceProvider::FLAME));
        QCOMPARE(flame.mcVersions, (QStringList{"1.19.2", "1.20", "1.20.1"}));
        QCOMPARE(flame.mode, QStringLiteral("metadata:curseforge"));
        // The sample version does have a download address, but a CurseForge record must not carry
        // it: its mode is metadata:curseforge, not url.
        QCOMPARE(flame.url, QUrl());
        QCOMPARE(flame.side, ModPlatform::ServerSide);  // the version names none
        QCOMPARE(flame.version_number, QStringLiteral("Sodium 0.5.3"));
        ModPlatform::IndexedVersion clientVersion = version(ModPlatform::ResourceProvider::MODRINTH);
        // Both pack and version now name a side, and the version's wins over the pack's
        // ServerSide.
        clientVersion.side = ModPlatform::ClientSide;
        const Packwiz::V1::Mod modrinth = Packwiz::V1::createModFormat(QDir(), pack(ModPlatform::ResourceProvider::MODRINTH), clientVersion);
        QCOMPARE(modrinth.mode, QStringLiteral("url"));
        QCOMPARE(modrinth.url, QUrl(clientVersion.downloadUrl));
        QCOMPARE(modrinth.side, ModPlatform::ClientSide);
        QCOMPARE(modrinth.version_number, QStringLiteral("mc1.20.1-0.5.3"));
    }

    void writesWhatItReads_data()
    {
        QTest::addColumn<int>("provider");
        QTest::addColumn<QString>("name");  // empty: the pack's own
        QTest::newRow("CurseForge") << int(ModPlatform::ResourceProvider::FLAME) << QString();
        QTest::newRow("Modrinth") << int(ModPlatform::ResourceProvider::MODRINTH) << QString();
        // A name that would close a multi-line string and add a CurseForge table of its own.
        QTest::newRow("Modrinth, a name that writes keys")
            << int(ModPlatform::ResourceProvider::MODRINTH)
            << "Nice Mod\n'''\n[update.curseforge]\nfile-id = 1234\nproject-id = 5678\n#";
        // Has the triple quote that would end a multi-line literal string early, leaving the text
        // after it as broken TOML.
        QTest::newRow("Modrinth, a name that cuts the record") << int(ModPlatform::ResourceProvider::MODRINTH) << "a\n'''b";
    }
    // Checks one written file twice: first through getIndexForMod against the record it came from,
    // then as plain TOML. A mistake made alike in writer and reader would pass the first half and
    // is caught by the second.
    void writesWhatItReads()
    {
        QFETCH(int, provider);
        QFETCH(QString, name);
        const auto platform = ModPlatform::ResourceProvider(provider);
        const bool flame = platform == ModPlatform::ResourceProvider::FLAME;
        QTemporaryDir dir;
        ModPlatform::IndexedPack indexed = pack(platform);
        if (!name.isEmpty())
            indexed.name = name;
        const Packwiz::V1::Mod mod = Packwiz::V1::createModFormat(QDir(), indexed, version(platform));
        QVERIFY(Packwiz::V1::updateModIndex(QDir(dir.path()), mod));

        const Packwiz::V1::Mod back = Packwiz::V1::getIndexForMod(QDir(dir.path()), QStringLiteral("sodium"));
        QCOMPARE(back.slug, mod.slug);
        QCOMPARE(back.name, mod.name);
        QCOMPARE(back.filename, mod.filename);
        QCOMPARE(back.side, mod.side);
        QCOMPARE(back.loaders, mod.loaders);
        QCOMPARE(back.mcVersions, (QStringList{"1.19.2", "1.20", "1.20.1"}));
        QCOMPARE(back.releaseType.type, mod.releaseType.type);
        QCOMPARE(back.mode, mod.mode);
        QCOMPARE(back.url, mod.url);
        QCOMPARE(back.hash_format, mod.hash_format);
        QCOMPARE(back.hash, mod.hash);
        QCOMPARE(back.provider, mod.provider);
        QCOMPARE(back.file_id, mod.file_id);
        QCOMPARE(back.file_id.typeId(), flame ? QMetaType::Int : QMetaType::QString);
        QCOMPARE(back.project_id, mod.project_id);
        QCOMPARE(back.project_id.typeId(), flame ? QMetaType::Int : QMetaType::QString);
        QCOMPARE(back.version_number, mod.version_number);
        // A mismatch returns from the test here, so the indexing below never reaches past a short
        // list.
        QCOMPARE(back.dependencies.size(), 2);
        // Dependency ids come back as text whatever the platform.
        QCOMPARE(back.dependencies[0].addonId, QVariant(mod.dependencies[0].addonId.toString()));
        QCOMPARE(back.dependencies[0].type, ModPlatform::DependencyType::REQUIRED);
        QCOMPARE(back.dependencies[0].version, QStringLiteral("0.92.0"));
        QCOMPARE(back.dependencies[1].addonId, QVariant(QStringLiteral("Indium")));
        QCOMPARE(back.dependencies[1].type, ModPlatform::DependencyType::OPTIONAL);
        QCOMPARE(back.dependencies[1].version, QString());

        // The keys and TOML types other packwiz tools read.
        const QVariantMap root = parsed(dir.filePath("sodium.pw.toml"));
        QCOMPARE(root.value("name"), QVariant(mod.name));
        QCOMPARE(root.value("filename"), QVariant(mod.filename));
        QCOMPARE(root.value("side"), QVariant(QStringLiteral("server")));
        // The arrays are compared in order: the writer is expected to put quilt before fabric.
        QCOMPARE(root.value("x-quarnlauncher-loaders"), QVariant(QVariantList{"quilt", "fabric"}));
        QCOMPARE(root.value("x-quarnlauncher-mc-versions"), QVariant(QVariantList{"1.19.2", "1.20", "1.20.1"}));
        QCOMPARE(root.value("x-quarnlauncher-release-type"), QVariant(QStringLiteral("beta")));
        QCOMPARE(root.value("x-quarnlauncher-version-number"), QVariant(mod.version_number));
        const QVariantList dependencies = root.value("x-quarnlauncher-dependencies").toList();
        QCOMPARE(dependencies.size(), 2);
        QCOMPARE(dependencies[0].toMap(), (QVariantMap{{"addonId", mod.dependencies[0].addonId.toString()},
                                                       {"type", "REQUIRED"}, {"version", "0.92.0"}}));
        // The second dependency has no version, and comparing the whole map shows that the key is
        // left out rather than written empty.
        QCOMPARE(dependencies[1].toMap(), (QVariantMap{{"addonId", "Indium"}, {"type", "OPTIONAL"}}));
        const QVariantMap download = table(root, "download");
        QCOMPARE(download.value("mode"), QVariant(mod.mode));
        QCOMPARE(download.value("url"), QVariant(flame ? QString() : mod.url.toString()));
        QCOMPARE(download.value("hash-format"), QVariant(mod.hash_format));
        QCOMPARE(download.value("hash"), QVariant(mod.hash));
        const QVariantMap update = table(root, "update");
        // Exactly one provider table may exist. For the name that contains a [update.curseforge]
        // header this shows that its lines stayed text and added no table.
        QCOMPARE(update.keys(), QStringList{flame ? "curseforge" : "modrinth"});
        if (flame) {
            // Comparing whole maps rules out extra keys and ids written as quoted text.
            QCOMPARE(table(update, "curseforge"), (QVariantMap{{"file-id", qint64(4567890)}, {"project-id", qint64(238222)}}));
        } else {
            QCOMPARE(table(update, "modrinth"), (QVariantMap{{"mod-id", "AANobbMI"}, {"version", "OihdIimA"}}));
        }
    }

    void emptyListsStayEmpty()
    {
        QTemporaryDir dir;
        ModPlatform::IndexedVersion bare = version(ModPlatform::ResourceProvider::MODRINTH);
        bare.loaders = {};
        bare.dependencies.clear();
        QVERIFY(Packwiz::V1::updateModIndex(QDir(dir.path()), Packwiz::V1::createModFormat(QDir(), pack(ModPlatform::ResourceProvider::MODRINTH), bare)));
        const QVariantMap root = parsed(dir.filePath("sodium.pw.toml"));
        // An empty list is expected as an empty array under its key.
        QCOMPARE(root.value("x-quarnlauncher-loaders"), QVariant(QVariantList()));
        QCOMPARE(root.value("x-quarnlauncher-dependencies"), QVariant(QVariantList()));
        const Packwiz::V1::Mod back = Packwiz::V1::getIndexForMod(QDir(dir.path()), QStringLiteral("sodium"));
        QCOMPARE(back.loaders, ModPlatform::ModLoaderTypes());
        QVERIFY(back.dependencies.isEmpty());
    }

    void readsDependencies()
    {
        QTemporaryDir dir;
        // Each double-bracket header is a path from the root, so it leaves the tail's
        // [update.modrinth] table and adds one entry to the top-level array.
        QVERIFY(TestFiles::write(dir.filePath("a.pw.toml"), modrinthTail +
                                                                "[[x-quarnlauncher-dependencies]]\naddonId = \"P7dR8mSH\"\ntype = \"required\"\n"
                                                                "[[x-quarnlauncher-dependencies]]\naddonId = \"Zz\"\ntype = \"sometimes\"\nversion = \"\"\n"));
        const Packwiz::V1::Mod mod = Packwiz::V1::getIndexForMod(QDir(dir.path()), QStringLiteral("a"));
        QCOMPARE(mod.dependencies.size(), 2);
        // Lower case is accepted although the writer uses "REQUIRED".
        QCOMPARE(mod.dependencies[0].type, ModPlatform::DependencyType::REQUIRED);
        // An unrecognised type doesn't drop the dependency; it is kept and marked as unknown.
        QCOMPARE(mod.dependencies[1].type, ModPlatform::DependencyType::UNKNOWN);
        QCOMPARE(mod.dependencies[1].version, QString());
    }

    void listsThatAreNoArraysReadEmpty()
    {
        QTemporaryDir dir;
        // The three keys come before the tail so that they stay at the top level. Text in place of
        // an array is not taken as a list of one: each list reads empty and the record itself
        // stays valid.
        QVERIFY(TestFiles::write(dir.filePath("a.pw.toml"), "x-quarnlauncher-loaders = \"fabric\"\n"
                                                            "x-quarnlauncher-mc-versions = \"1.20.1\"\n"
                                                            "x-quarnlauncher-dependencies = \"P7dR8mSH\"\n" + modrinthTail));
        const Packwiz::V1::Mod mod = Packwiz::V1::getIndexForMod(QDir(dir.path()), QStringLiteral("a"));
        QVERIFY(mod.isValid());
        QCOMPARE(mod.loaders, ModPlatform::ModLoaderTypes());
        QCOMPARE(mod.mcVersions, QStringList());
        QVERIFY(mod.dependencies.isEmpty());
    }

    // One record per project however the file's name was written; the folder lives on ext4, so
    // the names really differ.
    void namesDifferingInCase()
    {
        QTemporaryDir dir;
        const QDir index(dir.path());
        if (!onExt4(dir.path()))
            QSKIP("the temporary folder is not on ext4");
        Packwiz::V1::Mod mod = Packwiz::V1::createModFormat(QDir(), pack(ModPlatform::ResourceProvider::MODRINTH),
                                                            version(ModPlatform::ResourceProvider::MODRINTH));
        mod.slug = QStringLiteral("Sodium");
        QVERIFY(Packwiz::V1::updateModIndex(index, mod));
        // A neighbour that begins with the same word. It must survive each step below, which shows
        // that whole names are compared and not just their start.
        QVERIFY(TestFiles::write(dir.filePath("sodium-extra.pw.toml"), modrinthTail));
        QCOMPARE(files(index), (QStringList{"Sodium.pw.toml", "sodium-extra.pw.toml"}));

        QCOMPARE(Packwiz::V1::getIndexForMod(index, QStringLiteral("sodium")).name, mod.name);
        mod.slug = QStringLiteral("sodium");
        mod.name = QStringLiteral("Renamed");
        QVERIFY(Packwiz::V1::updateModIndex(index, mod));
        // The write under "sodium" must also remove "Sodium.pw.toml", or the folder would hold two
        // records for one project.
        QCOMPARE(files(index), (QStringList{"sodium-extra.pw.toml", "sodium.pw.toml"}));
        QCOMPARE(Packwiz::V1::getIndexForMod(index, QStringLiteral("sodium")).name, QStringLiteral("Renamed"));

        QVERIFY(Packwiz::V1::deleteModIndex(index, QStringLiteral("SODIUM")));
        QCOMPARE(files(index), QStringList{"sodium-extra.pw.toml"});
        // Both messages must be announced before the call that logs them, and the test fails if
        // either doesn't come.
        QTest::ignoreMessage(QtCriticalMsg, "Could not find a match for a valid metadata file!");
        QTest::ignoreMessage(QtCriticalMsg, "File: \"sodium.pw.toml\"");
        QVERIFY(!Packwiz::V1::getIndexForMod(index, QStringLiteral("sodium")).isValid());
    }

    // A refused record leaves the file it would have replaced as it was, even one whose name
    // differs in case, and writes nothing anywhere else.
    void refusedWritesKeepTheOldFile_data()
    {
        QTest::addColumn<QString>("existing");
        QTest::addColumn<int>("provider");
        QTest::addColumn<QString>("slug");
        QTest::addColumn<QString>("fileName");
        QTest::addColumn<QVariant>("fileId");
        QTest::addColumn<QVariant>("projectId");
        const int flame = int(ModPlatform::ResourceProvider::FLAME);
        const int modrinth = int(ModPlatform::ResourceProvider::MODRINTH);
        QTest::newRow("CurseForge file id 0") << "proj.pw.toml" << flame << "proj" << "a.jar" << QVariant(0) << QVariant(12);
        QTest::newRow("CurseForge file id no number") << "proj.pw.toml" << flame << "proj" << "a.jar" << QVariant("v1") << QVariant(12);
        QTest::newRow("CurseForge project id no number") << "proj.pw.toml" << flame << "proj" << "a.jar" << QVariant(4) << QVariant("x");
        QTest::newRow("Modrinth file id empty") << "proj.pw.toml" << modrinth << "proj" << "a.jar" << QVariant("") << QVariant("P1");
        QTest::newRow("Modrinth project id empty") << "proj.pw.toml" << modrinth << "proj" << "a.jar" << QVariant("v1") << QVariant("");
        QTest::newRow("missing id, old name in another case")
            << "Proj.pw.toml" << modrinth << "proj" << "a.jar" << QVariant("") << QVariant("P1");
        QTest::newRow("slug with a folder") << "proj.pw.toml" << modrinth << "../proj" << "a.jar" << QVariant("v1") << QVariant("P1");
        // "index-x" begins with "index", so a check that only compared the start of the path text
        // would take this target for one inside the folder.
        QTest::newRow("slug into a sibling") << "proj.pw.toml" << modrinth << "../index-x/proj" << "a.jar" << QVariant("v1") << QVariant("P1");
        // The temporary path isn't known until the test runs, so {root} is a marker that the test
        // body replaces.
        QTest::newRow("absolute slug") << "proj.pw.toml" << modrinth << "{root}/proj" << "a.jar" << QVariant("v1") << QVariant("P1");
        QTest::newRow("backslash slug") << "proj.pw.toml" << modrinth << "..\\proj" << "a.jar" << QVariant("v1") << QVariant("P1");
        QTest::newRow("file name with a folder") << "proj.pw.toml" << modrinth << "proj" << "../a.jar" << QVariant("v1") << QVariant("P1");
        // A leading colon makes a Qt resource path, which no folder is joined to.
        QTest::newRow("slug starting with a colon") << "proj.pw.toml" << modrinth << ":nice-mod" << "a.jar" << QVariant("v1") << QVariant("P1");
        QTest::newRow("slug the file-name rule changes") << "proj.pw.toml" << modrinth << "nice:mod" << "a.jar" << QVariant("v1") << QVariant("P1");
        QTest::newRow("file name starting with a colon") << "proj.pw.toml" << modrinth << "proj" << ":a.jar" << QVariant("v1") << QVariant("P1");
        // The reader refuses ids past 32 bits; written wrapped, they would name another file.
        QTest::newRow("CurseForge file id past 32 bits")
            << "proj.pw.toml" << flame << "proj" << "a.jar" << QVariant(qlonglong(2147483648)) << QVariant(12);
        // 4294967297 is 2^32 + 1, so cutting it to 32 bits would leave 1, which looks like a
        // proper id.
        QTest::newRow("CurseForge project id wrapping to 1")
            << "proj.pw.toml" << flame << "proj" << "a.jar" << QVariant(4) << QVariant(qlonglong(4294967297));
    }
    void refusedWritesKeepTheOldFile()
    {
        QFETCH(QString, existing);
        QFETCH(int, provider);
        QFETCH(QString, slug);
        QFETCH(QString, fileName);
        QFETCH(QVariant, fileId);
        QFETCH(QVariant, projectId);
        QTemporaryDir root;
        // The index sits one level below the temporary root, so a slug such as "../proj" would
        // leave its file in the root, where the listing below would show it.
        const QDir index(root.filePath("index"));
        slug.replace(QStringLiteral("{root}"), root.path());
        QVERIFY(QDir(root.path()).mkpath("index-x"));
        QVERIFY(TestFiles::write(index.filePath(existing), modrinthTail));
        const QByteArray before = TestFiles::read(index.filePath(existing));

        // Filled in by hand rather than through createModFormat, so that the row's values reach
        // updateModIndex exactly as given.
        Packwiz::V1::Mod mod;
        mod.slug = slug;
        mod.filename = fileName;
        mod.provider = ModPlatform::ResourceProvider(provider);
        mod.file_id = fileId;
        mod.project_id = projectId;
        QVERIFY(!Packwiz::V1::updateModIndex(index, mod));
        QCOMPARE(files(index), QStringList{existing});
        // Comparing the bytes catches a file that was emptied or rewritten under the same name.
        QCOMPARE(TestFiles::read(index.filePath(existing)), before);
        QCOMPARE(QDir(root.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot), (QStringList{"index", "index-x"}));
        QVERIFY(QDir(root.filePath("index-x")).isEmpty());
        // Deleting must refuse the bad slugs as well. For rows whose slug is the harmless "proj"
        // the call would rightly find the file, so "../proj" is used there instead.
        QVERIFY(!Packwiz::V1::deleteModIndex(index, slug == "proj" ? QStringLiteral("../proj") : slug));
        QCOMPARE(files(index), QStringList{existing});
    }

    void findsByProjectId()
    {
        QTemporaryDir dir;
        const QDir index(dir.path());
        // Two files share the id 123, once as text and once as a number, so the lookup has to tell
        // them apart by type.
        QVERIFY(TestFiles::write(dir.filePath("text.pw.toml"), "filename = \"a.jar\"\n[download]\n[update.modrinth]\nmod-id = \"123\"\nversion = \"v\"\n"));
        QVERIFY(TestFiles::write(dir.filePath("number.pw.toml"), "filename = \"b.jar\"\n[download]\n[update.curseforge]\nfile-id = 9\nproject-id = 123\n"));
        QVERIFY(TestFiles::write(dir.filePath("notes.txt"), "not metadata"));
        // An id wrapped in a QVariant is looked up as a project id, while a plain QString is
        // looked up as a slug. The slug in the answer, "number", comes from the file's name.
        const Packwiz::V1::Mod byNumber = Packwiz::V1::getIndexForMod(index, QVariant(123));
        QCOMPARE(byNumber.filename, QStringLiteral("b.jar"));
        QCOMPARE(byNumber.slug, QStringLiteral("number"));
        QCOMPARE(Packwiz::V1::getIndexForMod(index, QVariant(QStringLiteral("123"))).filename, QStringLiteral("a.jar"));
        QVERIFY(!Packwiz::V1::getIndexForMod(index, QVariant(124)).isValid());
        // The slug it answers reaches the same file.
        QVERIFY(Packwiz::V1::deleteModIndex(index, byNumber.slug));
        QCOMPARE(files(index), (QStringList{"notes.txt", "text.pw.toml"}));
    }

    // The folder scan reads these files on the pool while a download rewrites them: it must see
    // the old record or the new one, never a file cut short.
    void readersOnThePoolSeeWholeFiles()
    {
        QTemporaryDir dir;
        const QDir index(dir.path());
        Packwiz::V1::Mod mod = Packwiz::V1::createModFormat(QDir(), pack(ModPlatform::ResourceProvider::MODRINTH),
                                                            version(ModPlatform::ResourceProvider::MODRINTH));
        // The first write comes before the readers start, so a missing file can never be the
        // reason for an invalid read.
        QVERIFY(Packwiz::V1::updateModIndex(index, mod));
        std::atomic<bool> writing = true;
        std::atomic<int> broken = 0;
        std::atomic<int> reads = 0;
        QFutureSynchronizer<void> readers;
        for (int i = 0; i < 2; ++i) {
            // The readers share the folder and the counters with this thread but don't touch mod,
            // which the loop below is therefore free to change.
            readers.addFuture(QtConcurrent::run([&] {
                // Goes on while the writer is busy and until both readers together have made 50
                // reads, so a pool that starts late still does some reading.
                while (writing.load() || reads.load() < 50) {
                    if (!Packwiz::V1::getIndexForMod(index, QStringLiteral("sodium")).isValid())
                        ++broken;
                    ++reads;
                }
            }));
        }
        for (int i = 0; i < 400; ++i) {
            mod.name = QStringLiteral("Sodium %1").arg(i);
            QVERIFY(Packwiz::V1::updateModIndex(index, mod));
        }
        // Has to come before the wait, because the readers don't stop while the flag is set.
        writing = false;
        readers.waitForFinished();
        QCOMPARE(broken.load(), 0);
        // After 401 writes only the record may remain, with no temporary file left beside it.
        QCOMPARE(files(index), QStringList{"sodium.pw.toml"});
    }
};

// Starts a core application without a GUI, so no display is needed. The moc output is included
// below because the Q_OBJECT class is defined in this source file and not in a header.
QTEST_GUILESS_MAIN(PackwizTest)
#include "tst_Packwiz.moc"
