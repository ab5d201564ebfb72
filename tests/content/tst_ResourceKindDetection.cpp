/*
 * Checks what kind of content ResourceUtils::identify() sees in a path, judged by what lies inside
 * it. Data rows describe the input and the expected kind or debug message; the test bodies then
 * build a zip, a tar archive, a folder or a plain file at a new path and ask for its kind. The tar
 * rows run the external tar program, so it must be installed along with gzip and bzip2 support.
 */
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

#include "ReaderFixture.h"
#include "content/ResourceUtils.h"
#include "support/TestFiles.h"
#include "support/ZipFixture.h"

using namespace reader_fixture;

using ZipFixture::Entries;
using Kind = ModPlatform::ResourceType;

class ResourceKindDetectionTest : public QObject {
    Q_OBJECT

    CaseFolders m_cases;

    QString nextPath(const QString &name) { return m_cases.next(name); }

private slots:
    void initTestCase() { QStandardPaths::setTestModeEnabled(true); }

    // Many rows put rival markers into one archive to fix which one wins. A change in the order of
    // the checks shows up here as a different kind.
    void archives_data()
    {
        QTest::addColumn<QString>("file");
        QTest::addColumn<Entries>("entries");
        QTest::addColumn<Kind>("kind");
        const QByteArray meta = "{\"pack\": {\"pack_format\": 15, \"description\": \"d\"}}";
        const QByteArray fabric = "{\"id\": \"m\"}";
        QTest::newRow("mod") << "m.jar" << Entries{{"fabric.mod.json", fabric}} << Kind::MOD;
        QTest::newRow("litemod") << "m.litemod" << Entries{{"litemod.json", "{\"name\": \"l\"}"}} << Kind::MOD;
        // Mod metadata wins although the pack.mcmeta comes first in the archive.
        QTest::newRow("mod with a pack.mcmeta") << "m.jar" << Entries{{"pack.mcmeta", meta}, {"fabric.mod.json", fabric}}
                                                << Kind::MOD;
        QTest::newRow("pack is a resource pack, never a data pack")
            << "p.zip" << Entries{{"pack.mcmeta", meta}, {"data/x/recipes/a.json", "{}"}} << Kind::RESOURCE_PACK;
        // There is no pack_format at all; the min_format and max_format pair is enough to make it
        // a pack.
        QTest::newRow("range-only pack") << "p.zip"
                                         << Entries{{"pack.mcmeta", "{\"pack\": {\"min_format\": 82, \"max_format\": 88}}"}}
                                         << Kind::RESOURCE_PACK;
        // The old-style pack.txt is the first entry and still loses, so entry order does not
        // decide.
        QTest::newRow("pack.mcmeta and pack.txt") << "p.zip" << Entries{{"pack.txt", "old"}, {"pack.mcmeta", meta}}
                                                  << Kind::RESOURCE_PACK;
        QTest::newRow("texture pack") << "t.zip" << Entries{{"pack.txt", "old"}, {"pack.png", ZipFixture::png()}}
                                      << Kind::TEXTURE_PACK;
        // A pack_format of 0 does not count as a pack, so the search goes on and finds
        // W/level.dat.
        QTest::newRow("format 0 falls through to a world")
            << "w.zip" << Entries{{"pack.mcmeta", "{\"pack\": {\"pack_format\": 0}}"}, {"W/level.dat", "x"}} << Kind::WORLD_SAVE;
        QTest::newRow("world") << "w.zip" << Entries{{"MyWorld/level.dat", "x"}} << Kind::WORLD_SAVE;
        QTest::newRow("world beats shaders") << "w.zip" << Entries{{"saves/W/level.dat", "x"}, {"shaders/a.fsh", "x"}}
                                             << Kind::WORLD_SAVE;
        // A saves folder alone makes no world; without a level.dat in it, the shaders folder
        // decides.
        QTest::newRow("saves without a world") << "s.zip" << Entries{{"saves/readme", "x"}, {"shaders/a.fsh", "x"}}
                                               << Kind::SHADER_PACK;
        QTest::newRow("shader pack") << "s.zip" << Entries{{"shaders/final.fsh", "x"}} << Kind::SHADER_PACK;
        // The .jar ending alone does not make a mod.
        QTest::newRow("jar of nothing known") << "x.jar" << Entries{{"readme.md", "x"}} << Kind::UNKNOWN;
    }
    void archives()
    {
        QFETCH(QString, file);
        QFETCH(Entries, entries);
        const QString path = nextPath(file);
        QVERIFY(ZipFixture::write(path, entries));
        // QTEST compares with the row's "kind" column by itself, which is why that column is not
        // fetched above.
        QTEST(ResourceUtils::identify(QFileInfo(path)), "kind");
    }

    // Mods and packs are zips: an archive of another format is no content whatever it holds,
    // so that nothing is decompressed whole to find out. And one look into a zip inflates at
    // most its bound: metadata behind more than that is not reached.
    void onlyZipsWithinTheBound_data()
    {
        QTest::addColumn<QString>("file");
        QTest::addColumn<QString>("tarOptions");  // empty: a zip of `entries`
        QTest::addColumn<int>("manifests");       // 8 MiB manifests before the metadata
        QTest::addColumn<Kind>("kind");
        // The tar rows hold metadata that would be recognised in a zip, so UNKNOWN can only come
        // from the container format.
        QTest::newRow("bzip2 tar named .zip") << "p.zip" << "-cjf" << 0 << Kind::UNKNOWN;
        QTest::newRow("gzip tar named .jar") << "m.jar" << "-czf" << 0 << Kind::UNKNOWN;
        QTest::newRow("plain tar named .zip") << "p.zip" << "-cf" << 0 << Kind::UNKNOWN;
        // 9 x 8 MiB = 72 MiB is too much, while 7 x 8 MiB = 56 MiB in the next row still gets
        // through. The bound must stay between the two for both rows to hold.
        QTest::newRow("metadata behind 72 MiB of manifests") << "m.jar" << "" << 9 << Kind::UNKNOWN;
        QTest::newRow("metadata behind 56 MiB of manifests") << "m.jar" << "" << 7 << Kind::MOD;
    }
    void onlyZipsWithinTheBound()
    {
        QFETCH(QString, file);
        QFETCH(QString, tarOptions);
        QFETCH(int, manifests);
        const QString path = nextPath(file);
        if (tarOptions.isEmpty()) {
            Entries entries;
            for (int i = 0; i < manifests; ++i)
                entries.append(std::pair<QString, QByteArray>("META-INF/MANIFEST.MF", QByteArray(8 * 1024 * 1024, ' ')));
            // Appended last, so that a reader going through the entries in order has to pass the
            // manifests first.
            entries.append(std::pair<QString, QByteArray>("fabric.mod.json", "{\"id\": \"m\"}"));
            QVERIFY(ZipFixture::write(path, entries));
        } else {
            QTemporaryDir content;
            QVERIFY(TestFiles::write(content.filePath("pack.mcmeta"), "{\"pack\": {\"pack_format\": 15, \"description\": \"d\"}}"));
            QVERIFY(TestFiles::write(content.filePath("fabric.mod.json"), "{\"id\": \"m\"}"));
            // tar does not create missing folders for its output file.
            QVERIFY(QDir().mkpath(QFileInfo(path).path()));
            QProcess tar;
            // Each option string ends in f, so the path must follow it directly as the archive
            // name.
            tar.start("tar", {tarOptions, path, "-C", content.path(), "pack.mcmeta", "fabric.mod.json"});
            // Also false when tar could not be started, so a machine without it fails these rows
            // instead of skipping them.
            QVERIFY(tar.waitForFinished(60000));
            QCOMPARE(tar.exitCode(), 0);
        }
        QTEST(ResourceUtils::identify(QFileInfo(path)), "kind");
    }

    void othersAreUnknown_data()
    {
        QTest::addColumn<QString>("what");
        // The start of the expected debug message. It separates paths that are not files from
        // files whose content is not recognised, though both give UNKNOWN.
        QTest::addColumn<QString>("debug");
        QTest::newRow("missing path") << "missing" << "Can't find";
        // Its pack.mcmeta would do in a zip, but a folder is turned away before its content
        // counts.
        QTest::newRow("pack folder") << "folder" << "Can't find";
        QTest::newRow("text file") << "text" << "Can't Identify";
        QTest::newRow("broken zip") << "broken" << "Can't Identify";
    }
    void othersAreUnknown()
    {
        QFETCH(QString, what);
        const QString path = nextPath(what == "folder" ? "pack" : what == "text" ? "notes.txt" : "x.zip");
        // "missing" has no branch, so nothing is ever written at its path. The broken file begins
        // with a zip signature and has no archive behind it.
        if (what == "folder")
            QVERIFY(TestFiles::write(path + "/pack.mcmeta", "{\"pack\": {\"pack_format\": 15}}"));
        else if (what == "text")
            QVERIFY(TestFiles::write(path, "hello"));
        else if (what == "broken")
            QVERIFY(TestFiles::write(path, "PK\x03\x04 not really"));
        QFETCH(QString, debug);
        // Anchored at the start and set before the call; QTest fails the row if the message never
        // comes.
        QTest::ignoreMessage(QtDebugMsg, QRegularExpression("^" + debug));
        QCOMPARE(ResourceUtils::identify(QFileInfo(path)), Kind::UNKNOWN);
    }
};

QTEST_GUILESS_MAIN(ResourceKindDetectionTest)
#include "tst_ResourceKindDetection.moc"
