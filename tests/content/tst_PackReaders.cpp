/*
 * Checks how texture packs, shader packs and world saves are recognised and read, both as zips and
 * as folders. A row lists the entries of a pack, writePack() puts them on disk, and the test then
 * runs the quick validate() and the full parse task on the same path. For shader packs and worlds
 * the two must agree, while texture packs have a column for each because they can differ. Expected
 * log messages are registered just before the call that prints them, since Qt Test fails a test
 * whose expected message does not come. The last test gives broken files to all three validators.
 */
#include <QPixmapCache>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

#include "ReaderFixture.h"
#include "content/LocalShaderPackParseTask.h"
#include "content/LocalTexturePackParseTask.h"
#include "content/LocalWorldSaveParseTask.h"
#include "content/ShaderPackUtils.h"
#include "content/TexturePackUtils.h"
#include "content/WorldSaveUtils.h"
#include "support/TestFiles.h"
#include "support/ZipFixture.h"

using namespace reader_fixture;

using ZipFixture::Entries;

namespace {

// A zip of the entries, or the same tree as a folder.
bool writePack(const QString &path, const Entries &entries, bool zip)
{
    // Entries go into the zip in the order of the list, and several rows depend on which one is
    // met first.
    if (zip)
        return ZipFixture::write(path, entries);
    QDir().mkpath(path);
    for (const auto &[name, data] : entries) {
        // A name ending in a slash makes an empty folder and its data is ignored. For names such
        // as shaders/final.fsh nothing here creates the parent folder, so TestFiles::write() is
        // relied on for that. The first failure ends the loop and leaves the tree half written.
        if (name.endsWith('/') ? !QDir().mkpath(path + "/" + name) : !TestFiles::write(path + "/" + name, data))
            return false;
    }
    return true;
}

}  // namespace

// The slots share m_cases and ask it for a path whenever they write a pack, as many rows use the
// same file name.
class PackReadersTest : public QObject {
    Q_OBJECT

    ImageCaseFolders m_cases;

private slots:
    void initTestCase() { QStandardPaths::setTestModeEnabled(true); }

    void texturePacks_data()
    {
        QTest::addColumn<bool>("zip");
        QTest::addColumn<Entries>("entries");
        // valid is the answer of validate() and parsed that of the full task. With an empty
        // pack.txt beside a good image they are false and true.
        QTest::addColumn<bool>("valid");
        QTest::addColumn<bool>("parsed");
        QTest::addColumn<QString>("description");
        QTest::addColumn<QStringList>("warnings");
        const QByteArray png = ZipFixture::png();
        // Each of these rows must give the same result for both kinds; the prefix keeps the row
        // names distinct.
        for (const bool zip : {true, false}) {
            const QString kind = zip ? "zip: " : "folder: ";
            QTest::newRow(qPrintable(kind + "text and image"))
                << zip << Entries{{"pack.txt", "Old\nstyle"}, {"pack.png", png}} << true << true << "Old\nstyle" << QStringList{};
            QTest::newRow(qPrintable(kind + "image first"))
                << zip << Entries{{"pack.png", png}, {"pack.txt", "Old"}} << true << true << "Old" << QStringList{};
            QTest::newRow(qPrintable(kind + "empty text"))
                << zip << Entries{{"pack.txt", ""}, {"pack.png", png}} << false << true << "" << QStringList{};
            // 9 << 20 is 9 MiB, or 9,437,184 bytes. The text is refused as a whole instead of
            // being cut, so the description stays empty. A zip needs no image, so there the size
            // alone makes the read fail.
            QTest::newRow(qPrintable(kind + "huge text"))
                << zip << Entries{{"pack.txt", QByteArray(9 << 20, 'a')}} << false << false << "" << QStringList{"is larger than"};
        }
        // A zip pack needs no image; a folder pack does for its full read.
        QTest::newRow("zip: no image") << true << Entries{{"pack.txt", "Old"}} << true << true << "Old" << QStringList{};
        QTest::newRow("folder: no image") << false << Entries{{"pack.txt", "Old"}} << true << false << "Old" << QStringList{};
        QTest::newRow("zip: no text") << true << Entries{{"pack.png", png}} << false << true << "" << QStringList{};
        QTest::newRow("folder: no text") << false << Entries{{"pack.png", png}} << false << false << "" << QStringList{};
        // The zip is read in entry order, so the bad image stops the reading before pack.txt is
        // reached and the description stays empty.
        QTest::newRow("zip: corrupt image first")
            << true << Entries{{"pack.png", "garbage"}, {"pack.txt", "Old"}} << false << false << ""
            << QStringList{"Failed to parse pack.png."};
        // In a folder the text is read despite the bad image, so validate() accepts the pack and
        // just the full read fails.
        QTest::newRow("folder: corrupt image")
            << false << Entries{{"pack.png", "garbage"}, {"pack.txt", "Old"}} << true << false << "Old"
            << QStringList{"Failed to parse pack.png."};
    }
    void texturePacks()
    {
        QFETCH(bool, zip);
        QFETCH(Entries, entries);
        QFETCH(QStringList, warnings);
        const QString path = m_cases.next(zip ? "pack.zip" : "pack");
        QVERIFY(writePack(path, entries, zip));

        // Validation reads the image only when a zip lists it before pack.txt.
        QFETCH(bool, valid);
        const bool imageFirst = entries.first().first == "pack.png";
        // True when the bad image is met before the text in a zip. That ends the walk through the
        // archive, which logs a critical message on top of the warning, in validation and in the
        // full read alike.
        const bool walkFails = zip && imageFirst && warnings.contains("Failed to parse pack.png.");
        // Registers just the warnings that validation will print. A bad image in a folder is not
        // looked at in this pass, so its warning is held back, while the size warning for pack.txt
        // is expected in both passes.
        for (const QString &warning : warnings) {
            if (!warning.contains("png") || (zip && imageFirst))
                expectWarnings({warning});
        }
        if (walkFails)
            QTest::ignoreMessage(QtCriticalMsg, QRegularExpression("^Failed to parse file:"));
        QCOMPARE(TexturePackUtils::validate(QFileInfo(path)), valid);

        // A registered message is used up by one match, so the full read needs its own set.
        expectWarnings(warnings);
        if (walkFails)
            QTest::ignoreMessage(QtCriticalMsg, QRegularExpression("^Failed to parse file:"));
        auto pack = makeShared<TexturePack>(QFileInfo(path));
        LocalTexturePackParseTask task(1, pack);
        // The spy has to exist before start(): the result is checked straight after that call, so
        // the signal comes while it runs.
        QSignalSpy failed(&task, &Task::failed);
        task.start();
        QTEST(task.wasSuccessful(), "parsed");
        // value(0) gives an empty default when no signal was recorded, so a missing failure shows
        // up as a failed comparison and not as an access out of range.
        if (!task.wasSuccessful())
            QCOMPARE(failed.value(0).value(0).toString(), QStringLiteral("this is not a texture pack"));
        // Compared after a failed read as well: a folder without an image fails but keeps the text
        // it has already read.
        QTEST(pack->description(), "description");
    }

    void textureImageIsReloadedAfterEviction()
    {
        const QString path = m_cases.next("pack.zip");
        QVERIFY(ZipFixture::write(path, {{"pack.txt", "Old"}, {"pack.png", ZipFixture::png(100, 50)}}));
        TexturePack pack{QFileInfo(path)};
        // Gives the pack an image to lose; it is not called again, so the later reload has to come
        // from image() itself.
        QVERIFY(TexturePackUtils::process(pack));
        // The shorter side is brought to 64: 50 x 1.28 is 64, and 100 x 1.28 is 128.
        QCOMPARE(pack.image({}).size(), QSize(128, 64));
        QPixmapCache::clear();
        QTest::ignoreMessage(QtDebugMsg, QRegularExpression("^Texture Pack .* Had it's image evicted"));
        QCOMPARE(pack.image({32, 32}, Qt::IgnoreAspectRatio).size(), QSize(32, 32));
    }

    void shaderPacks_data()
    {
        QTest::addColumn<bool>("zip");
        QTest::addColumn<Entries>("entries");
        // One column serves three checks: validate(), the success of the task and the format
        // stored in the pack.
        QTest::addColumn<bool>("valid");
        QTest::newRow("zip: top folder") << true << Entries{{"shaders/final.fsh", "x"}} << true;
        QTest::newRow("zip: inside a first folder") << true << Entries{{"MyShaders/shaders/final.fsh", "x"}} << true;
        QTest::newRow("zip: letter case") << true << Entries{{"Shaders/composite.fsh", "x"}} << true;
        // In a zip the shaders folder may lie at any depth and in any letter case.
        QTest::newRow("zip: deeper") << true << Entries{{"a/b/SHADERS/x", "x"}} << true;
        // The whole folder name has to match, not just its beginning.
        QTest::newRow("zip: look-alike") << true << Entries{{"shadersx/a", "x"}} << false;
        QTest::newRow("zip: file named shaders.txt") << true << Entries{{"shaders.txt", "x"}} << false;
        QTest::newRow("folder: shaders folder") << false << Entries{{"shaders/final.fsh", "x"}} << true;
        // The folder itself is enough, as its contents are not examined. A plain file of that
        // name, as in the next row, does not count.
        QTest::newRow("folder: empty shaders folder") << false << Entries{{"shaders/", ""}} << true;
        QTest::newRow("folder: file named shaders") << false << Entries{{"shaders", "x"}} << false;
        // Unlike in a zip, the shaders folder must lie directly inside the pack folder.
        QTest::newRow("folder: only deeper") << false << Entries{{"inner/shaders/final.fsh", "x"}} << false;
    }
    void shaderPacks()
    {
        QFETCH(bool, zip);
        QFETCH(Entries, entries);
        const QString path = m_cases.next(zip ? "pack.zip" : "pack");
        QVERIFY(writePack(path, entries, zip));
        QTEST(ShaderPackUtils::validate(QFileInfo(path)), "valid");

        auto pack = makeShared<ShaderPack>(QFileInfo(path));
        LocalShaderPackParseTask task(1, pack);
        QSignalSpy failed(&task, &Task::failed);
        task.start();
        QTEST(task.wasSuccessful(), "valid");
        QTEST(pack->packFormat() == ShaderPackFormat::VALID, "valid");
        if (!task.wasSuccessful())
            QCOMPARE(failed.value(0).value(0).toString(), QStringLiteral("this is not a shader pack"));
    }

    void abortDecidesOnlyAGoodRead()
    {
        const QString good = m_cases.next("good.zip");
        QVERIFY(ZipFixture::write(good, {{"shaders/a", "x"}}));
        const QString bad = m_cases.next("bad.zip");
        QVERIFY(ZipFixture::write(bad, {{"readme", "x"}}));
        // The pairs are spelled out so that both list elements have the same type, which the loop
        // needs.
        for (const auto &[path, state] : {std::pair{good, Task::State::AbortedByUser}, std::pair{bad, Task::State::Failed}}) {
            LocalShaderPackParseTask task(1, makeShared<ShaderPack>(QFileInfo(path)));
            QVERIFY(task.canAbort());
            // Aborting before start() takes timing out of the test. The request is remembered and
            // turns a good read into AbortedByUser, but a pack that cannot be recognised still
            // ends as Failed, so the abort does not hide the failure.
            QVERIFY(task.abort());
            task.start();
            QCOMPARE(task.getState(), state);
        }
    }

    void worldSaves_data()
    {
        QTest::addColumn<bool>("zip");
        QTest::addColumn<Entries>("entries");
        QTest::addColumn<QString>("folder");  // empty: not a world
        QTest::addColumn<bool>("inSaves");
        QTest::newRow("zip: plain") << true << Entries{{"MyWorld/level.dat", "x"}} << "MyWorld" << false;
        QTest::newRow("zip: in saves") << true << Entries{{"saves/MyWorld/level.dat", "x"}} << "MyWorld" << true;
        // A world under saves wins even though another one is listed before it.
        QTest::newRow("zip: saves hides others")
            << true << Entries{{"Other/level.dat", "x"}, {"saves/MyWorld/level.dat", "x"}} << "MyWorld" << true;
        // The letter case of saves does not matter, whereas level.dat has to match exactly, as a
        // later row shows.
        QTest::newRow("zip: saves in other case") << true << Entries{{"Saves/W/level.dat", "x"}} << "W" << true;
        QTest::newRow("zip: level.dat at the top") << true << Entries{{"level.dat", "x"}} << "" << false;
        // A world folder must lie at the top or directly under saves.
        QTest::newRow("zip: too deep") << true << Entries{{"a/b/level.dat", "x"}} << "" << false;
        QTest::newRow("zip: name case counts") << true << Entries{{"MyWorld/LEVEL.DAT", "x"}} << "" << false;
        // The folder name becomes the save's directory name, so an empty name, a dot and a dot-dot
        // are refused in this and the next three rows.
        QTest::newRow("zip: empty folder name") << true << Entries{{"/level.dat", "x"}} << "" << false;
        QTest::newRow("zip: dot folder") << true << Entries{{"./level.dat", "x"}} << "" << false;
        QTest::newRow("zip: dot-dot folder") << true << Entries{{"../level.dat", "x"}} << "" << false;
        QTest::newRow("zip: dot-dot in saves") << true << Entries{{"saves/../level.dat", "x"}} << "" << false;
        // A refused name is skipped and does not end the search.
        QTest::newRow("zip: refused name, then a good one")
            << true << Entries{{"../level.dat", "x"}, {"Good/level.dat", "x"}} << "Good" << false;
        QTest::newRow("folder: plain") << false << Entries{{"MyWorld/level.dat", "x"}} << "MyWorld" << false;
        QTest::newRow("folder: in saves") << false << Entries{{"saves/World1/level.dat", "x"}} << "World1" << true;
        // In a folder, entries are taken in name order, and once saves is reached nothing after it
        // is considered, even if saves holds no world. In the next row aaa comes before saves and
        // is therefore found first, unlike in a zip.
        QTest::newRow("folder: empty saves hides later")
            << false << Entries{{"saves/empty/readme", "x"}, {"zzz/level.dat", "x"}} << "" << false;
        QTest::newRow("folder: earlier world found first")
            << false << Entries{{"aaa/level.dat", "x"}, {"saves/W/level.dat", "x"}} << "aaa" << false;
        // The folder itself and its parent are never taken for world folders.
        QTest::newRow("folder: level.dat at the top") << false << Entries{{"level.dat", "x"}} << "" << false;
        // The trailing slash makes level.dat a folder, and the marker has to be a file.
        QTest::newRow("folder: level.dat is a folder") << false << Entries{{"W/level.dat/", ""}} << "" << false;
        QTest::newRow("folder: hidden world skipped") << false << Entries{{".hidden/level.dat", "x"}} << "" << false;
    }
    void worldSaves()
    {
        QFETCH(bool, zip);
        QFETCH(Entries, entries);
        QFETCH(QString, folder);
        QFETCH(bool, inSaves);
        const QString parent = m_cases.next("holder");
        // The pack lies one level down, so the parent can be given a level.dat of its own without
        // touching other rows.
        const QString path = parent + (zip ? "/world.zip" : "/world");
        QVERIFY(writePack(path, entries, zip));
        if (!zip)
            QVERIFY(TestFiles::write(parent + "/level.dat", "parent"));  // must not count as a world of "..".
        // An empty folder column means that no world is expected. The same value is compared with
        // saveDirName() below, so a failed read must leave that name empty.
        QCOMPARE(WorldSaveUtils::validate(QFileInfo(path)), !folder.isEmpty());

        auto save = makeShared<WorldSave>(QFileInfo(path));
        LocalWorldSaveParseTask task(1, save);
        task.start();
        QCOMPARE(task.wasSuccessful(), !folder.isEmpty());
        QCOMPARE(save->saveDirName(), folder);
        // A world under saves gives MULTI and one at the top gives SINGLE: saves/World1/level.dat
        // is MULTI with the name World1.
        const WorldSaveFormat format =
            folder.isEmpty() ? WorldSaveFormat::INVALID : (inSaves ? WorldSaveFormat::MULTI : WorldSaveFormat::SINGLE);
        QCOMPARE(save->saveFormat(), format);
        if (!task.wasSuccessful())
            QCOMPARE(task.failReason(), QStringLiteral("this is not a world"));
    }

    void brokenFilesAreNoneOfTheKinds_data()
    {
        QTest::addColumn<QString>("file");
        QTest::addColumn<QByteArray>("bytes");
        QTest::newRow("text named zip") << "x.zip" << QByteArray("hello");
        QTest::newRow("empty zip") << "x.zip" << QByteArray();
        // Starts like a zip but ends after four bytes, so there is no archive structure to read.
        QTest::newRow("zip signature only") << "x.zip" << QByteArray("PK\x05\x06", 4);
        // The text holds the very names the readers look for, which shows that they search entry
        // names and not the contents of a file.
        QTest::newRow("plain file") << "x.txt" << QByteArray("shaders/ level.dat pack.txt");
    }
    void brokenFilesAreNoneOfTheKinds()
    {
        QFETCH(QString, file);
        QFETCH(QByteArray, bytes);
        const QString path = m_cases.next(file);
        QVERIFY(TestFiles::write(path, bytes));
        // A file that is neither a zip nor a folder is turned away by type, with one warning from
        // each validator. The broken zips pass that check and fail later, so these warnings are
        // not expected for them.
        const bool plain = file.endsWith(".txt");
        if (plain) {
            QTest::ignoreMessage(QtWarningMsg, "Invalid type for resource pack parse task!");
            QTest::ignoreMessage(QtWarningMsg, "Invalid type for shader pack parse task!");
            QTest::ignoreMessage(QtWarningMsg, "Invalid type for world save parse task!");
        }
        QVERIFY(!TexturePackUtils::validate(QFileInfo(path)));
        QVERIFY(!ShaderPackUtils::validate(QFileInfo(path)));
        QVERIFY(!WorldSaveUtils::validate(QFileInfo(path)));
    }
};

// The image reload test works with pixmaps, which need a GUI application object.
QTEST_MAIN(PackReadersTest)
#include "tst_PackReaders.moc"
