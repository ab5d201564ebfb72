/*
 * Checks World against real files: each case writes world folders or archives, some damaged on
 * purpose, into a temporary directory, builds a World from the path and compares what it reports,
 * or what its operations leave on disk. The table-driven tests take their rows from the slot of
 * the same name ending in _data, and the row's bytes go to disk before the World is built. Where a
 * change to level.dat matters, the file is read back by a separate helper rather than by asking
 * World again. The replacement trash is the one thing the tests share; it has to be in place
 * before the first of them runs.
 */
#include "LevelDatFixture.h"

#include "core/archive/ArchiveWriter.h"
#include "support/ZipFixture.h"
#include "worlds/World.h"
#include "worlds/nbt/io/stream_reader.h"

#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

#include <unistd.h>

using namespace nbt;
using namespace fixture;
using Tree = std::shared_ptr<tag_compound>;
using ZipFixture::RawEntry;
// Lets a list of raw entries travel through a QTest column and QFETCH, which keep values by meta
// type. It has to stand at global scope and before the first use of the type.
Q_DECLARE_METATYPE(QList<ZipFixture::RawEntry>)

namespace {

// The root of a world's level.dat, read back.
std::unique_ptr<tag_compound> readLevelDat(const QString &folder)
{
    // Null means that the file could not be opened or is not gzip, so callers check the pointer
    // before using it. The root's own name, the first half of the pair, is dropped.
    QFile file(QDir(folder).filePath("level.dat"));
    if (!file.open(QIODevice::ReadOnly))
        return nullptr;
    QByteArray raw;
    if (!GZip::unzip(file.readAll(), raw))
        return nullptr;
    std::istringstream in(raw.toStdString());
    return io::read_compound(in).second;
}

// A gzip-compressed tar of one file, as a world archive may hold one: the reader goes by the
// content, not by the name.
QByteArray gzippedTar(const QByteArray &name, const QByteArray &data)
{
    // A tar header is one block of 512 bytes with fields at fixed offsets; numbers are octal text.
    // The replace in field puts in as many bytes as it takes out, so the block keeps its length as
    // long as the value fits before the end.
    QByteArray header(512, 0);
    const auto field = [&header](int offset, const QByteArray &value) { header.replace(offset, value.size(), value); };
    field(0, name);
    field(100, "0000644");
    field(108, "0000000");
    field(116, "0000000");
    // Eleven octal digits, the twelfth byte staying zero as the terminator. For 16 MiB, which is
    // 16777216 bytes, this gives "00100000000".
    field(124, QByteArray::number(data.size(), 8).rightJustified(11, '0'));
    field(136, "14000000000");
    // The checksum is defined over the header with its own field filled with spaces, so these must
    // be in place before the sum is taken and are overwritten afterwards.
    field(148, QByteArray(8, ' '));
    field(156, "0");
    // The length is given because the text holds a zero byte, where a plain conversion would stop.
    // The literal is split since "\000" in one piece would be read as a single octal escape: one
    // byte instead of three.
    field(257, QByteArray("ustar\0" "00", 8));
    // Bytes are added as unsigned: where char is signed, a byte above 127 would lower the sum.
    int sum = 0;
    for (const char c : header)
        sum += quint8(c);
    // Six digits, a zero byte and a space: eight bytes, covering exactly the spaces put there
    // before.
    field(148, QByteArray::number(sum, 8).rightJustified(6, '0') + QByteArray("\0 ", 2));
    QByteArray tar = header + data;
    // Data is padded to whole blocks. The outer modulo turns a full 512 into 0, so data that
    // already ends on a block boundary gets no extra block.
    tar += QByteArray((512 - tar.size() % 512) % 512, 0);
    // Two blocks of zeros mark the end of a tar.
    tar += QByteArray(1024, 0);
    return gzipped(tar);
}

}  // namespace

// Each test makes its own QTemporaryDir, which is removed when the test returns, even early after
// a failed check, so no test depends on files left by another. Only the trash is common, and names
// looked up in it should therefore stay distinct between tests.
class WorldTest : public QObject {
    Q_OBJECT

    std::unique_ptr<TrashInTempDir> m_trash;

private slots:
    void initTestCase()
    {
        // From here on QStandardPaths answers with test locations, which keeps the user's own data
        // and settings folders out of the run.
        QStandardPaths::setTestModeEnabled(true);
        m_trash = std::make_unique<TrashInTempDir>();
    }
    void cleanupTestCase() { m_trash.reset(); }

    // The rows cover where each value comes from, what is used when it is absent or has the wrong
    // tag type, and which files are refused altogether.
    void readsLevelDat_data()
    {
        QTest::addColumn<QByteArray>("levelDat");  // null: no level.dat
        QTest::addColumn<QByteArray>("worldGen");  // null: no world_gen_settings.dat
        QTest::addColumn<bool>("valid");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("gameMode");
        QTest::addColumn<qint64>("seed");
        QTest::addColumn<bool>("lastPlayedFromFolder");

        // Puts the given compound under "Data" in a root and packs the result, the shape a valid
        // level.dat has in these rows.
        const auto world = [](const tag_compound &data) { return gzipped(nbtBytes(tag_compound{{"Data", tag_compound(data)}})); };
        QTest::newRow("plain") << world(levelData("Plain", 1)) << QByteArray() << true << "Plain" << "Creative" << qint64(42) << false;

        tag_compound both = levelData("Both", 2);
        // The fixture already carries RandomSeed 42, as the row above shows. With both present the
        // result must be 7.
        both.put("WorldGenSettings", tag_compound{{"seed", 7LL}});
        QTest::newRow("WorldGenSettings wins") << world(both) << QByteArray() << true << "Both" << "Adventure" << qint64(7) << false;

        // Neither RandomSeed nor a last played time is here, so the seed must come from the second
        // file, under lower-case "data", and the time from the folder. A negative seed shows that
        // the sign survives.
        tag_compound noSeed{{"LevelName", "Gen"}, {"GameType", 3}};
        QTest::newRow("seed from world_gen_settings.dat")
            << world(noSeed) << gzipped(nbtBytes(tag_compound{{"data", tag_compound{{"seed", -99LL}}}})) << true << "Gen" << "Spectator"
            << qint64(-99) << true;
        // RandomSeed is an int tag here, not a long. It is not converted: the seed stays 0 instead
        // of becoming 5.
        QTest::newRow("seed of the wrong type") << world(tag_compound{{"LevelName", "S"}, {"GameType", 0}, {"RandomSeed", 5}})
                                                << QByteArray() << true << "S" << "Survival" << qint64(0) << true;
        // A number without a known mode is kept and shown in the text, so 7 becomes "Unknown (7)".
        // That differs from "Undefined", which stands for no usable value at all.
        QTest::newRow("unknown game type") << world(levelData("Seven", 7)) << QByteArray() << true << "Seven" << "Unknown (7)" << qint64(42) << false;
        QTest::newRow("negative game type") << world(levelData("Neg", -1)) << QByteArray() << true << "Neg" << "Unknown (-1)" << qint64(42) << false;
        // With no LevelName the folder's own name is used, which is why the test always calls it
        // "folder".
        QTest::newRow("no game type, no name") << world(tag_compound{{"RandomSeed", 1LL}}) << QByteArray() << true << "folder"
                                               << "Undefined" << qint64(1) << true;
        // A byte tag of 1 is not read as Creative: the mode counts as absent unless the tag is an
        // int.
        QTest::newRow("game type of the wrong type") << world(tag_compound{{"LevelName", "B"}, {"GameType", static_cast<signed char>(1)}})
                                                     << QByteArray() << true << "B" << "Undefined" << qint64(0) << true;

        // Filler for the rows below: the test returns once it has seen that the world is invalid,
        // so their name, mode, seed and time are not compared.
        const QString invalid;
        QTest::newRow("no level.dat") << QByteArray() << QByteArray() << false << invalid << invalid << qint64(0) << false;
        // Differs from a good file in the case of one letter: "data" does not pass for "Data".
        QTest::newRow("Data missing") << gzipped(nbtBytes(tag_compound{{"data", tag_compound{}}})) << QByteArray() << false << invalid
                                      << invalid << qint64(0) << false;
        QTest::newRow("Data not a compound") << gzipped(nbtBytes(tag_compound{{"Data", 1}})) << QByteArray() << false << invalid
                                             << invalid << qint64(0) << false;
        // The NBT itself is well formed; only the compression is left off.
        QTest::newRow("not gzip") << nbtBytes(tag_compound{{"Data", levelData("x")}}) << QByteArray() << false << invalid << invalid
                                  << qint64(0) << false;
        // Only the gzip wrapper counts: a zlib stream of the same data is refused.
        QTest::newRow("zlib-wrapped") << qCompress(nbtBytes(tag_compound{{"Data", levelData("x")}})).mid(4) << QByteArray() << false
                                      << invalid << invalid << qint64(0) << false;
        // The cut is made before packing, so the gzip stream is whole and it is the NBT parser
        // that has to notice the missing end.
        QTest::newRow("truncated NBT") << gzipped(nbtBytes(tag_compound{{"Data", levelData("x")}}).chopped(4)) << QByteArray() << false
                                       << invalid << invalid << qint64(0) << false;
        // The extra argument names the root tag. The rows that are accepted leave it out.
        QTest::newRow("root with a name") << gzipped(nbtBytes(tag_compound{{"Data", levelData("x")}}, "root")) << QByteArray() << false
                                          << invalid << invalid << qint64(0) << false;
        // 64 MiB of zeros inflate from a few kilobytes; the reader gives up at its cap.
        QTest::newRow("inflates past the cap") << gzipped(QByteArray(64 * 1024 * 1024, '\0')) << QByteArray() << false << invalid
                                               << invalid << qint64(0) << false;
    }
    // Writes whichever files the row provides, then checks validity first and the values only for
    // a valid world.
    void readsLevelDat()
    {
        QFETCH(QByteArray, levelDat);
        QFETCH(QByteArray, worldGen);
        QFETCH(bool, valid);
        QFETCH(QString, name);
        QFETCH(QString, gameMode);
        QFETCH(qint64, seed);
        QFETCH(bool, lastPlayedFromFolder);

        QTemporaryDir dir;
        const QString folder = dir.filePath("folder");
        QVERIFY(QDir().mkpath(folder));
        // Tests for null rather than empty, so a row could still ask for a level.dat of zero
        // bytes.
        if (!levelDat.isNull())
            QVERIFY(writeFile(folder + "/level.dat", levelDat));
        if (!worldGen.isNull())
            QVERIFY(writeFile(folder + "/data/minecraft/world_gen_settings.dat", worldGen));

        // Braces matter here: with parentheses, World world(QFileInfo(folder)) would declare a
        // function taking a QFileInfo called folder.
        const World world{QFileInfo(folder)};
        QCOMPARE(world.isValid(), valid);
        // Comes before the early return because the folder name does not depend on a readable
        // level.dat.
        QCOMPARE(world.folderName(), QString("folder"));
        if (!valid)
            return;
        QCOMPARE(world.name(), name);
        // The test installs no translator, so the translated text is the source text and both
        // forms can be held against one column.
        QCOMPARE(world.gameType().toTranslatedString(), gameMode);
        QCOMPARE(world.gameType().toLogString(), gameMode);
        QCOMPARE(world.seed(), seed);
        // The fallback is the folder's modification time, which moves when an entry is added to
        // it, so nothing may be created there between the setup and this comparison. The other
        // branch expects the fixed time from the fixture, in milliseconds since the epoch.
        if (lastPlayedFromFolder)
            QCOMPARE(world.lastPlayed(), QFileInfo(folder).lastModified());
        else
            QCOMPARE(world.lastPlayed(), QDateTime::fromMSecsSinceEpoch(1700000000000LL));
        QVERIFY(world.iconFile().isNull());
        // Not measured yet: that is the list's work.
        QCOMPARE(world.bytes(), qint64(-1));
    }

    // One entry varies per row; the archive around it stays the same.
    void readsZipWorlds_data()
    {
        QTest::addColumn<QString>("entry");
        QTest::addColumn<QByteArray>("content");
        QTest::addColumn<QString>("archiveName");
        QTest::addColumn<bool>("valid");
        const QByteArray good = gzipped(nbtBytes(tag_compound{{"Data", levelData("Zipped")}}));
        QTest::newRow("at the top") << "level.dat" << good << "w.zip" << true;
        // The entry is found two folders down and without regard to case.
        QTest::newRow("in a folder, in capitals") << "Saved/World/LEVEL.DAT" << good << "w.zip" << true;
        QTest::newRow("unparsable level.dat") << "World/level.dat" << QByteArray("garbage") << "w.zip" << false;
        // The content would make a good level.dat, but under another name it is not considered.
        QTest::newRow("no level.dat") << "World/region.mca" << good << "w.zip" << false;
        // Same bytes as the first row. Unlike the entry name, the suffix of the archive is matched
        // with its case.
        QTest::newRow("suffix in capitals") << "level.dat" << good << "w.ZIP" << false;
    }
    void readsZipWorlds()
    {
        QFETCH(QString, entry);
        QFETCH(QByteArray, content);
        QFETCH(QString, archiveName);
        QFETCH(bool, valid);

        QTemporaryDir dir;
        const QString archivePath = dir.filePath(archiveName);
        KVLZip::ArchiveWriter writer(archivePath);
        QVERIFY(writer.open());
        // An unrelated entry goes in first, so the reader cannot rely on level.dat being the first
        // one.
        QVERIFY(writer.addFile("README.txt", QByteArray("hello")));
        QVERIFY(writer.addFile(entry, content));
        // The archive has to be closed before World opens it, since a zip's directory is written
        // at its end.
        QVERIFY(writer.close());

        World world{QFileInfo(archivePath)};
        QCOMPARE(world.isValid(), valid);
        QVERIFY(world.iconFile().isNull());
        if (valid) {
            QCOMPARE(world.name(), QString("Zipped"));
            // An archive can be read but not renamed: the call reports false and the file stays
            // under its name.
            QVERIFY(!world.rename("New"));
            QVERIFY(QFileInfo::exists(archivePath));
        }
    }

    // The level name is "Packed" in each row, while the folder inside the archive and the further
    // entries vary.
    void installsZipWorlds_data()
    {
        QTest::addColumn<QString>("folder");          // the world's folder in the archive
        QTest::addColumn<QList<RawEntry>>("extra");  // further entries below that folder
        QTest::addColumn<bool>("installs");
        const RawEntry region{"region/r.0.0.mca", "region data"};
        QTest::newRow("plain") << "Packed" << QList<RawEntry>{region} << true;
        QTest::newRow("folder name to clean") << "Cool World!" << QList<RawEntry>{region} << true;
        QTest::newRow("folder name with a drive colon") << "C: Cool!" << QList<RawEntry>{region} << true;
        // Becomes "Packed/../../evil.txt" once the test has put the folder in front, so from
        // saves/inner/ it would land in saves/.
        QTest::newRow("entry climbing out") << "Packed" << QList<RawEntry>{{"../../evil.txt", "data"}} << false;
        // The first region holds 3000 bytes but declares 5000. A complete one follows it, so
        // success on the last entry must not hide the earlier failure.
        QTest::newRow("region shorter than it declares")
            << "Packed" << QList<RawEntry>{{"region/r.0.0.mca", QByteArray(3000, 'r'), false, 5000}, {"region/r.0.1.mca", QByteArray(4000, 'n')}}
            << false;
        QTest::newRow("region with a bad checksum")
            << "Cool World!" << QList<RawEntry>{{"region/r.0.0.mca", QByteArray(5000, 'r'), true, -1, 1}} << false;
    }
    void installsZipWorlds()
    {
        QFETCH(QString, folder);
        QFETCH(QList<RawEntry>, extra);
        QFETCH(bool, installs);
        QTemporaryDir dir;
        const QString archive = dir.filePath("packed.zip");
        // level.dat goes first and is intact in each row, so the world counts as valid and any
        // failure comes from the entries after it.
        QList<RawEntry> entries{{folder + "/level.dat", gzipped(nbtBytes(tag_compound{{"Data", levelData("Packed")}})), true}};
        // Taken by value, since the name gets the folder put in front and the fetched list is
        // const.
        for (RawEntry entry : extra) {
            entry.name = folder + "/" + entry.name;
            entries << entry;
        }
        QVERIFY(ZipFixture::writeHandMade(archive, entries));

        World world{QFileInfo(archive)};
        QVERIFY(world.isValid());
        // Neither saves nor saves/inner exists yet, so a successful install has to create both.
        QCOMPARE(world.install(dir.filePath("saves/inner")), installs);
        // The target folder is named after the level, not after the folder in the archive: "Cool
        // World!" and "C: Cool!" both end up as Packed.
        QCOMPARE(QFileInfo::exists(dir.filePath("saves/inner/Packed/level.dat")), installs);
        QCOMPARE(QFileInfo::exists(dir.filePath("saves/inner/Packed/region/r.0.0.mca")), installs);
        if (installs)
            QVERIFY(World{QFileInfo(dir.filePath("saves/inner/Packed"))}.isValid());
        // The two places the climbing entry could reach: saves/ if it is resolved below the
        // world's folder, the directory above that if it is resolved from saves/inner itself.
        QVERIFY(!QFileInfo::exists(dir.filePath("evil.txt")));
        QVERIFY(!QFileInfo::exists(dir.filePath("saves/evil.txt")));
        // A failed install must leave nothing, not even the files unpacked before the error.
        // Hidden entries are listed too, so a leftover with a leading dot would show up.
        if (!installs)
            QCOMPARE(QDir(dir.filePath("saves/inner")).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot), QStringList());
    }

    // An archive without a level.dat holds no world: nothing to name a folder after.
    void installRefusesArchivesWithoutAWorld()
    {
        QTemporaryDir dir;
        const QString archive = dir.filePath("stuff.zip");
        QVERIFY(ZipFixture::writeHandMade(archive, {{"stuff/readme.txt", "hello"}, {"stuff/region/r.0.0.mca", "region"}}));
        QVERIFY(QDir().mkpath(dir.filePath("saves")));
        World world{QFileInfo(archive)};
        QVERIFY(!world.isValid());
        // Called although the world is known to be invalid: install has to refuse by itself and
        // not count on the caller having asked isValid.
        QVERIFY(!world.install(dir.filePath("saves")));
        QCOMPARE(QDir(dir.filePath("saves")).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot), QStringList());
    }

    // The level.dat of an archive is refused by the size it declares, before it is read: the
    // list reads every world when it loads.
    void levelDatReadsAreCapped_data()
    {
        QTest::addColumn<QByteArray>("archive");
        QTest::addColumn<bool>("valid");
        const QByteArray good = gzipped(nbtBytes(tag_compound{{"Data", levelData("Big")}}));
        // 16777216 bytes, the same number the expected warning carries.
        const qint64 cap = 16 * 1024 * 1024;
        // after the gzip stream: bytes the level reader passes over once it has the stream
        const auto padded = [&good](qint64 size) { return good + QByteArray(size - good.size(), 0); };
        // Exactly at the limit is still accepted, so the comparison must let equality through. The
        // tar is also stored under a .zip name by the test.
        QTest::newRow("at the cap, in a gzip tar") << gzippedTar("w/level.dat", padded(cap)) << true;
        QTest::newRow("64 MiB in a gzip tar") << gzippedTar("w/level.dat", padded(64 * 1024 * 1024)) << false;
        // The data is as small and valid as in a good archive; the declared size alone has to
        // cause the refusal.
        QTest::newRow("a gibibyte declared over a little data")
            << ZipFixture::handMadeZip({{"w/level.dat", good, true, 1024LL * 1024 * 1024}}) << false;
    }
    void levelDatReadsAreCapped()
    {
        QFETCH(QByteArray, archive);
        QFETCH(bool, valid);
        QTemporaryDir dir;
        QVERIFY(writeFile(dir.filePath("big.zip"), archive));
        // The padding is zeros and shrinks to almost nothing, so the file on disk stays small and
        // its own size cannot be what gets it refused.
        QVERIFY(archive.size() < 200 * 1024);
        // Has to be registered before the World is built, as the warning comes while the archive
        // is read. QTest fails the case if the message never appears, so this also checks that the
        // refusal is reported.
        if (!valid)
            QTest::ignoreMessage(QtWarningMsg, QRegularExpression("is larger than 16777216 bytes"));
        const World world{QFileInfo(dir.filePath("big.zip"))};
        QCOMPARE(world.isValid(), valid);
    }

    // A rename changes two things, the LevelName in level.dat and the folder; each is checked
    // separately.
    void renamesWorlds()
    {
        QTemporaryDir dir;
        const QString saves = dir.filePath("saves");
        QVERIFY(makeWorld(saves + "/Old", levelData("Old")));
        QVERIFY(makeWorld(saves + "/Taken", levelData("Taken")));
        QVERIFY(writeFile(saves + "/Old/region/r.0.0.mca", "region data"));

        World world{QFileInfo(saves + "/Old")};
        // A slash is fine in a level name but not in a folder name: LevelName keeps "Taken/Slash"
        // while the folder becomes Taken-Slash. The existing folder Taken is not in the way.
        QVERIFY(world.rename("Taken/Slash"));
        QCOMPARE(world.name(), QString("Taken/Slash"));
        QVERIFY(!QFileInfo::exists(saves + "/Old"));
        const QString moved = saves + "/Taken-Slash";
        QVERIFY(QFileInfo::exists(moved + "/region/r.0.0.mca"));
        // Read from disk, since the name held by the World object would match even if nothing had
        // been written.
        const auto root = readLevelDat(moved);
        QVERIFY(root);
        QCOMPARE(static_cast<const std::string &>(root->at("Data").at("LevelName")), std::string("Taken/Slash"));
        // Every other key stays as it was.
        QCOMPARE(static_cast<const std::string &>(root->at("Data").at("Other")), std::string("kept"));
        QCOMPARE(static_cast<long long>(root->at("Data").at("RandomSeed")), 42LL);

        // The plain name is taken by the folder itself, so the folder moves to the next free one.
        World same{QFileInfo(saves + "/Taken")};
        QVERIFY(same.rename("Taken"));
        QVERIFY(QFileInfo::exists(saves + "/Taken(1)/level.dat"));

        // Nothing to write into: false, nothing moved.
        QVERIFY(QDir().mkpath(saves + "/Broken"));
        // The file unpacks and parses, but there is no "Data" compound that could take the new
        // name.
        QVERIFY(writeFile(saves + "/Broken/level.dat", gzipped(nbtBytes(tag_compound{{"data", 1}}))));
        World broken{QFileInfo(saves + "/Broken")};
        QVERIFY(!broken.rename("Fixed"));
        QVERIFY(QFileInfo::exists(saves + "/Broken"));
    }

    void installsFolderWorlds()
    {
        QTemporaryDir dir;
        QVERIFY(makeWorld(dir.filePath("source/My/World"), levelData("My/World")));
        QVERIFY(writeFile(dir.filePath("source/My/World/region/r.0.0.mca"), "region"));
        // Occupies the name the install would choose. The level is called "My/World", which gives
        // My-World, so the copy has to go to My-World(1) and leave this folder alone.
        QVERIFY(QDir().mkpath(dir.filePath("saves/My-World")));

        World world{QFileInfo(dir.filePath("source/My/World"))};
        QVERIFY(world.isValid());
        QVERIFY(world.install(dir.filePath("saves")));
        QVERIFY(QFileInfo::exists(dir.filePath("saves/My-World(1)/region/r.0.0.mca")));
        QVERIFY(World{QFileInfo(dir.filePath("saves/My-World(1)"))}.isValid());

        // An explicit name is used for both the folder and the LevelName of the copy; the source
        // keeps its own.
        QVERIFY(world.install(dir.filePath("saves"), "Copy"));
        const World copy{QFileInfo(dir.filePath("saves/Copy"))};
        QVERIFY(copy.isValid());
        QCOMPARE(copy.name(), QString("Copy"));
        QVERIFY(QFileInfo::exists(dir.filePath("source/My/World/level.dat")));
    }

    void installRemovesAPartialCopy()
    {
        // A file deep enough that its path fits below the source but not below the target,
        // whose folder name is long: the copy fails part way.
        QTemporaryDir dir;
        // 200 characters are still allowed for a single folder name; only the whole path gets too
        // long.
        const std::string longName(200, 'n');
        const QString source = dir.filePath("s");
        QVERIFY(makeWorld(source, levelData(longName)));
        QString deep = source;
        // Each round adds 51 characters, so the loop ends between 3900 and 3950. Below the source
        // that stays under Linux's limit of 4096. The target swaps "/s" for "/saves/" and the 200
        // letters, 205 more, which makes at least 4105.
        while (deep.size() < 3900)
            deep += "/" + QString(50, u'd');
        QVERIFY(writeFile(deep + "/f", "deep"));

        World world{QFileInfo(source)};
        QVERIFY(world.isValid());
        QVERIFY(!world.install(dir.filePath("saves")));
        QVERIFY(QDir(dir.filePath("saves")).isEmpty(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden));
    }

    void destroysWorlds()
    {
        QTemporaryDir dir;
        const QString saves = dir.filePath("saves");
        QVERIFY(makeWorld(saves + "/Gone", levelData("Gone")));
        World gone{QFileInfo(saves + "/Gone")};
        QVERIFY(gone.destroy());
        QVERIFY(!QFileInfo::exists(saves + "/Gone"));

        // A folder without a level.dat is not a world, and destroy must refuse it instead of
        // removing whatever it holds.
        QVERIFY(QDir().mkpath(saves + "/NotAWorld"));
        World notAWorld{QFileInfo(saves + "/NotAWorld")};
        QVERIFY(!notAWorld.destroy());
        QVERIFY(QFileInfo::exists(saves + "/NotAWorld"));

        QVERIFY(m_trash->trashed().contains("Gone"));

        // Through a link only the link goes; the original stays whole. The link is not
        // trashed either: emptying a trash may follow it into the original.
        QVERIFY(makeWorld(dir.filePath("elsewhere/Original"), levelData("Original")));
        QVERIFY(QFile::link(dir.filePath("elsewhere/Original"), saves + "/Linked"));
        World linked{QFileInfo(saves + "/Linked")};
        QVERIFY(linked.isValid());
        QVERIFY(linked.isSymLinkUnder(dir.path()));
        QVERIFY(linked.destroy());
        // Asks about the link itself: exists() follows links and would also be false for one left
        // dangling.
        QVERIFY(!QFileInfo(saves + "/Linked").isSymLink());
        QVERIFY(!m_trash->trashed().contains("Linked"));
        QVERIFY(QFileInfo::exists(dir.filePath("elsewhere/Original/level.dat")));
    }

    void replaceCopiesBeforeDeleting()
    {
        QTemporaryDir dir;
        const QString saves = dir.filePath("saves");
        QVERIFY(makeWorld(saves + "/Mine", levelData("Mine")));
        QVERIFY(makeWorld(dir.filePath("other/Theirs"), levelData("Theirs")));

        World mine{QFileInfo(saves + "/Mine")};
        World missing{QFileInfo(dir.filePath("other/Missing"))};
        // The source does not exist, so the copy cannot succeed. The old world must still be there
        // afterwards, which rules out deleting it first.
        QVERIFY(!mine.replace(missing));
        QVERIFY(QFileInfo::exists(saves + "/Mine/level.dat"));

        World theirs{QFileInfo(dir.filePath("other/Theirs"))};
        QVERIFY(mine.replace(theirs));
        QVERIFY(!QFileInfo::exists(saves + "/Mine"));
        // After a replacement the object stands for the new world: folder and level name both
        // change, and the old folder name is not kept.
        QCOMPARE(mine.folderName(), QString("Theirs"));
        QCOMPARE(mine.name(), QString("Theirs"));
        QVERIFY(QFileInfo::exists(saves + "/Theirs/level.dat"));
    }

    void linksAndIcons()
    {
        QTemporaryDir dir;
        const QString saves = dir.filePath("saves");
        QVERIFY(makeWorld(saves + "/Plain", levelData("Plain")));
        QVERIFY(writeFile(saves + "/Plain/icon.png", "png"));
        World plain{QFileInfo(saves + "/Plain")};
        QVERIFY(!plain.isSymLinkUnder(dir.path()));
        QVERIFY(!plain.isMoreThanOneHardLink());
        QCOMPARE(plain.iconFile(), QFileInfo(saves + "/Plain/icon.png").absoluteFilePath());
        QVERIFY(plain.resetIcon());
        QVERIFY(plain.iconFile().isNull());
        QVERIFY(!QFileInfo::exists(saves + "/Plain/icon.png"));
        // There is no icon left to remove, so a second reset reports false rather than success.
        QVERIFY(!plain.resetIcon());

        QVERIFY(makeWorld(saves + "/Hard", levelData("Hard")));
        // Gives level.dat a second name outside the world, which raises its link count to 2. One
        // such file is enough for the whole world to be reported. The call returns 0 on success.
        QCOMPARE(::link(QFile::encodeName(saves + "/Hard/level.dat").constData(), QFile::encodeName(dir.filePath("copy.dat")).constData()), 0);
        QVERIFY(World{QFileInfo(saves + "/Hard")}.isMoreThanOneHardLink());

        // A saves folder reached through a link makes every world in it linked.
        QVERIFY(QDir().mkpath(dir.filePath("instance")));
        QVERIFY(QFile::link(saves, dir.filePath("instance/saves")));
        QVERIFY(World{QFileInfo(dir.filePath("instance/saves/Hard"))}.isSymLinkUnder(dir.filePath("instance")));
    }
};

// Provides a main with a QCoreApplication and no GUI. The moc file is included below because the
// Q_OBJECT class is defined in this source file and not in a header.
QTEST_GUILESS_MAIN(WorldTest)
#include "tst_World.moc"
