/*
 * Checks how files that a modpack brings are listed, matched to a hash algorithm and moved to the
 * folder for their kind. Each test function and data row gets a temporary folder holding a game
 * folder and, beside it, a folder named "outside". Links between the two show which steps may
 * follow a link and which must refuse to leave the game folder. The placement tests build small
 * archives, so the kind is recognised from real content.
 */
#include <QDir>
#include <QFile>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

#include "support/TestFiles.h"
#include "support/ZipFixture.h"
#include "worlds/LevelDatFixture.h"

#include "modplatform/modpack/PackFiles.h"

using Kind = ModPlatform::ResourceType;

class PackFilesTest : public QObject {
    Q_OBJECT

    std::unique_ptr<QTemporaryDir> dir;

    QString game() const { return dir->filePath("game"); }
    QString outside() const { return dir->filePath("outside"); }

    // QVERIFY returns only from this helper: after a failed write the test is marked as failed,
    // but its caller runs on.
    void writeZip(const QString &path, const ZipFixture::Entries &entries) { QVERIFY(ZipFixture::write(path, entries)); }

private slots:
    void initTestCase() { QStandardPaths::setTestModeEnabled(true); }
    // Runs before every test function and every data row, so links and files of one row cannot
    // affect the next.
    void init()
    {
        dir = std::make_unique<QTemporaryDir>();
        QVERIFY(dir->isValid());
        QVERIFY(QDir().mkpath(game()));
        QVERIFY(QDir().mkpath(outside()));
    }
    void cleanup() { dir.reset(); }

    // Code the archive brought: everything below "mods" and "jarmods", links followed, and
    // nothing of the other folders.
    void filesBroughtAsCode()
    {
        QVERIFY(TestFiles::write(game() + "/mods/a.jar", "a"));
        QVERIFY(TestFiles::write(game() + "/mods/deep/b.jar", "b"));
        QVERIFY(TestFiles::write(game() + "/mods/.hidden.jar", "h"));
        QVERIFY(TestFiles::write(game() + "/jarmods/c.jar", "c"));
        QVERIFY(TestFiles::write(game() + "/config/d.toml", "d"));
        // "modsx" begins with "mods": comparing path prefixes without the slash would list this
        // file too.
        QVERIFY(TestFiles::write(game() + "/modsx/e.jar", "e"));
        QVERIFY(TestFiles::write(outside() + "/linked/f.jar", "f"));
        // The linked file is expected under the path of the link, "mods/linked/f.jar", not under
        // its real place outside.
        QVERIFY(QFile::link(outside() + "/linked", game() + "/mods/linked"));

        QStringList listed = PackFiles::filesBroughtAsCode(game());
        listed.sort();
        QCOMPARE(listed, QStringList({"jarmods/c.jar", "mods/.hidden.jar", "mods/a.jar", "mods/deep/b.jar", "mods/linked/f.jar"}));
        // A game folder that does not exist gives an empty list.
        QCOMPARE(PackFiles::filesBroughtAsCode(dir->filePath("none")), QStringList());
    }

    // The algorithm travels as an int, so that -1 can stand for an empty result; no
    // QCryptographicHash algorithm has a negative value.
    void hashAlgorithm_data()
    {
        QTest::addColumn<QString>("type");
        QTest::addColumn<int>("algorithm");  // -1: none
        QTest::newRow("sha1") << "sha1" << int(QCryptographicHash::Sha1);
        QTest::newRow("sha256") << "sha256" << int(QCryptographicHash::Sha256);
        QTest::newRow("sha512") << "sha512" << int(QCryptographicHash::Sha512);
        QTest::newRow("md5") << "md5" << int(QCryptographicHash::Md5);
        QTest::newRow("fingerprint") << "murmur2" << -1;
        // Names are matched with their letter case, so "SHA1" finds nothing although "sha1" does.
        QTest::newRow("letter case") << "SHA1" << -1;
        QTest::newRow("empty") << "" << -1;
    }
    void hashAlgorithm()
    {
        QFETCH(QString, type);
        QFETCH(int, algorithm);
        const auto found = PackFiles::hashAlgorithm(type);
        QCOMPARE(found ? int(*found) : -1, algorithm);
    }

    void placeByKind_data()
    {
        QTest::addColumn<QString>("fileName");
        QTest::addColumn<QString>("targetFolder");
        QTest::addColumn<QString>("content");  // "resourcepack", "world", "text"
        QTest::addColumn<QString>("linkOut");  // a folder of the game folder made a link to outside
        QTest::addColumn<int>("kind");
        QTest::addColumn<QString>("placed");   // relative to the game folder; empty: not placed

        QTest::newRow("resource pack under mods") << "look.zip" << "mods" << "resourcepack" << "" << int(Kind::RESOURCE_PACK)
                                                  << "resourcepacks/look.zip";
        QTest::newRow("resource pack in place") << "look.zip" << "resourcepacks" << "resourcepack" << "" << int(Kind::RESOURCE_PACK)
                                                << "resourcepacks/look.zip";
        // The kind comes from the content: a name ending in ".zip" does not make plain text a
        // pack.
        QTest::newRow("unknown stays") << "notes.zip" << "mods" << "text" << "" << int(Kind::UNKNOWN) << "mods/notes.zip";
        QTest::newRow("world in saves") << "isle.zip" << "saves" << "world" << "" << int(Kind::WORLD_SAVE) << "saves/isle.zip";
        QTest::newRow("world under mods") << "isle.zip" << "mods" << "world" << "" << int(Kind::WORLD_SAVE) << "saves/isle.zip";
        // "resourcepacks" leads outside here, so the file stays in "mods", yet its kind is still
        // reported.
        QTest::newRow("kind folder links out") << "look.zip" << "mods" << "resourcepack" << "resourcepacks" << int(Kind::RESOURCE_PACK)
                                               << "mods/look.zip";
        // "game/mods/../../look.zip" resolves to "look.zip" beside the game folder. Such a file
        // gets no path, and its kind stays UNKNOWN although the content is a resource pack.
        QTest::newRow("name climbs out") << "../../look.zip" << "mods" << "resourcepack" << "" << int(Kind::UNKNOWN) << "";
        // Here the folder the file already lies in is the link, so the result is the same refusal
        // as for a climbing name.
        QTest::newRow("target folder links out") << "look.zip" << "mods" << "resourcepack" << "mods" << int(Kind::UNKNOWN) << "";
    }
    // A file goes to the folder of its kind, and never out of the game folder on the way.
    void placeByKind()
    {
        QFETCH(QString, fileName);
        QFETCH(QString, targetFolder);
        QFETCH(QString, content);
        QFETCH(QString, linkOut);
        QFETCH(int, kind);
        QFETCH(QString, placed);

        // The link comes before mkpath, which would otherwise create a real folder of that name
        // and make the linking fail.
        if (!linkOut.isEmpty())
            QVERIFY(QFile::link(outside(), game() + "/" + linkOut));
        // The file is written where the unresolved name really leads, so the climbing row has a
        // real file that could be picked up.
        const QString source = QDir::cleanPath(game() + "/" + targetFolder + "/" + fileName);
        QVERIFY(QDir().mkpath(QFileInfo(source).path()));
        if (content == "resourcepack")
            writeZip(source, {{"pack.mcmeta", R"({"pack":{"pack_format":15,"description":"x"}})"}});
        else if (content == "world")
            writeZip(source, {{"Isle/level.dat", fixture::gzipped(fixture::nbtBytes(nbt::tag_compound{{"Data", fixture::levelData("Isle")}}))}});
        else
            QVERIFY(TestFiles::write(source, "just text"));

        const PackFiles::Placement placement = PackFiles::placeByKind(game(), fileName, targetFolder);
        QCOMPARE(int(placement.kind), kind);
        QCOMPARE(placement.path, placed.isEmpty() ? QString() : QDir::cleanPath(game() + "/" + placed));
        if (!placed.isEmpty())
            QVERIFY(QFileInfo::exists(placement.path));
        // Nothing reached the folder outside except what the test put there.
        const QStringList outsideFiles = QDir(outside()).entryList(QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot);
        // With "mods" as the link, writing to "game/mods/look.zip" above created
        // "outside/look.zip". That one file is the test's own and must still be there; in the
        // other rows the folder stays empty.
        if (linkOut == "mods")
            QCOMPARE(outsideFiles, QStringList({fileName}));
        else
            QCOMPARE(outsideFiles, QStringList());
        // A world is also unpacked, into the folder named inside the archive ("Isle"), while the
        // archive itself lies at "saves/isle.zip".
        if (content == "world" && !placed.isEmpty())
            QVERIFY(QFileInfo::exists(game() + "/saves/Isle/level.dat"));
    }
};

QTEST_GUILESS_MAIN(PackFilesTest)
#include "tst_PackFiles.moc"
