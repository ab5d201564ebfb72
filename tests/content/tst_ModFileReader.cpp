/*
 * Builds mod files on disk, runs them through the metadata and icon readers, and checks the id,
 * version, warnings and pixmap that come out. Most tests are table driven: a row lists the
 * entries, writeMod lays them out as a jar, litemod or folder at a path from m_cases, and the
 * reading functions get that path. The metadata test sends the same path through
 * ModUtils::process, ModUtils::validate and LocalModParseTask in turn, announcing the expected
 * warnings before each read. The last test lets ModFolderModel scan a folder of real archives with
 * its default parse tasks.
 */
#include <QSignalSpy>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

#include "ReaderFixture.h"
#include "content/LocalModParseTask.h"
#include "content/Mod.h"
#include "content/ModFolderModel.h"
#include "content/ModUtils.h"
#include "support/TestFiles.h"
#include "support/ZipFixture.h"

using namespace reader_fixture;

using ZipFixture::Entries;

namespace {

// The icon path matches the entry packed by folderModelReadsRealMods, so that the model can load
// an icon for this mod.
const QByteArray fabric = "{\"schemaVersion\": 1, \"id\": \"fab\", \"version\": \"3.0\", \"icon\": \"assets/icon.png\"}";
// The version is a placeholder to be filled from the jar's manifest, so the rows using this text
// show where the final version comes from.
const QByteArray toml = "[[mods]]\nmodId=\"tom\"\nversion=\"${file.jarVersion}\"\n";
// The CRLF line ends matter: the expected "1.4.2" must come out without a trailing carriage
// return.
const QByteArray manifest = "Manifest-Version: 1.0\r\nImplementation-Version: 1.4.2\r\n";

// A mod as a jar, a folder or a litemod, holding the entries.
bool writeMod(const QString &path, const Entries &entries)
{
    // The suffix alone decides the form, so "m" becomes a folder. Names are appended to the path
    // as they are, which lets an entry such as "../outside.png" land beside the folder instead of
    // in it.
    if (!path.endsWith(".jar") && !path.endsWith(".litemod")) {
        for (const auto &[name, data] : entries) {
            if (!TestFiles::write(path + "/" + name, data))
                return false;
        }
        return true;
    }
    return ZipFixture::write(path, entries);
}

}  // namespace

// Qt Test pairs a slot with the slot of the same name plus "_data" and runs it once per row, so
// the column names there must match the QFETCH and QTEST names.
class ModFileReaderTest : public QObject {
    Q_OBJECT

    ImageCaseFolders m_cases;

private slots:
    // Test mode points QStandardPaths at separate test locations, which keeps the run away from
    // the user's own settings and caches.
    void initTestCase() { QStandardPaths::setTestModeEnabled(true); }

    void modFiles_data()
    {
        QTest::addColumn<QString>("file");
        QTest::addColumn<Entries>("entries");
        QTest::addColumn<bool>("processed");
        QTest::addColumn<QString>("id");
        QTest::addColumn<QString>("version");
        QTest::addColumn<QStringList>("warnings");
        // This row and the next hold the same two files in opposite order. Fabric wins both times,
        // so the result must not depend on the order of entries in the archive.
        QTest::newRow("fabric before mods.toml") << "m.jar" << Entries{{"fabric.mod.json", fabric}, {"META-INF/mods.toml", toml}}
                                                 << true << "fab" << "3.0" << QStringList{};
        QTest::newRow("mods.toml before fabric") << "m.jar" << Entries{{"META-INF/mods.toml", toml}, {"fabric.mod.json", fabric}}
                                                 << true << "fab" << "3.0" << QStringList{};
        // The toml gives "${file.jarVersion}", and the manifest's Implementation-Version then
        // turns it into "1.4.2".
        QTest::newRow("manifest after mods.toml")
            << "m.jar" << Entries{{"META-INF/mods.toml", toml}, {"META-INF/MANIFEST.MF", manifest}} << true << "tom" << "1.4.2"
            << QStringList{};
        // Here the manifest comes before the placeholder it has to fill, so filling it in must not
        // rely on meeting the toml first. The row also covers the neoforge file name.
        QTest::newRow("manifest before mods.toml")
            << "m.jar" << Entries{{"META-INF/MANIFEST.MF", manifest}, {"META-INF/neoforge.mods.toml", toml}} << true << "tom"
            << "1.4.2" << QStringList{};
        QTest::newRow("manifest key in lower case")
            << "m.jar" << Entries{{"META-INF/mods.toml", toml}, {"META-INF/MANIFEST.MF", "implementation-version: 2.0\n"}}
            << true << "tom" << "2.0" << QStringList{};
        // A manifest that lacks the version line turns the placeholder into "NONE", whereas a jar
        // with no manifest at all keeps the placeholder text, as a later row shows.
        QTest::newRow("manifest without the line")
            << "m.jar" << Entries{{"META-INF/mods.toml", toml}, {"META-INF/MANIFEST.MF", "Manifest-Version: 1.0\n"}} << true
            << "tom" << "NONE" << QStringList{};
        // This value is the printed form of a Gradle property, not a version, so it counts as
        // missing and gives "NONE".
        QTest::newRow("manifest of an unset build")
            << "m.jar"
            << Entries{{"META-INF/mods.toml", toml},
                       {"META-INF/MANIFEST.MF", "Implementation-Version: task ':jar' property 'archiveVersion'\n"}}
            << true << "tom" << "NONE" << QStringList{};
        QTest::newRow("placeholder stays without manifest") << "m.jar" << Entries{{"META-INF/mods.toml", toml}} << true
                                                            << "tom" << "${file.jarVersion}" << QStringList{};
        // A toml whose version is still a placeholder does not end the search: mcmod.info replaces
        // both the id and the version.
        QTest::newRow("mcmod.info after a placeholder")
            << "m.jar" << Entries{{"META-INF/mods.toml", toml}, {"mcmod.info", "[{\"modid\": \"old\", \"version\": \"1\"}]"}}
            << true << "old" << "1" << QStringList{};
        // The id is taken from the css file's name, "mymod.nilmod.css" giving "mymod", and the
        // version from the @nilmod block. A block without a version gives "?", as in the next row.
        QTest::newRow("nilmod") << "m.jar"
                                << Entries{{"META-INF/nil/mappings.json", "{}"}, {"mymod.nilmod.css", "@nilmod { version: 2; }"}}
                                << true << "mymod" << "2" << QStringList{};
        QTest::newRow("nilmod, css first") << "m.jar"
                                           << Entries{{"mymod.nilmod.css", "@nilmod { }"}, {"META-INF/nil/mappings.json", "{}"}}
                                           << true << "mymod" << "?" << QStringList{};
        // The loader's own css does not supply an id. The jar still counts as processed, but with
        // its empty id it must fail validation.
        QTest::newRow("only the loader's own css")
            << "m.jar" << Entries{{"META-INF/nil/mappings.json", "{}"}, {"nilloader.nilmod.css", "@nilmod { }"}} << true << ""
            << "?" << QStringList{};
        QTest::newRow("nilmod css without mappings") << "m.jar" << Entries{{"mymod.nilmod.css", "@nilmod { }"}} << false << ""
                                                     << "" << QStringList{};
        // Entry names are matched exactly: the capital M in "Mods.toml" and the "sub/" prefix are
        // each enough for a file to be passed over.
        QTest::newRow("names differ in case") << "m.jar" << Entries{{"META-INF/Mods.toml", toml}, {"sub/mcmod.info", "[]"}}
                                              << false << "" << "" << QStringList{};
        QTest::newRow("fabric without id") << "m.jar" << Entries{{"fabric.mod.json", "{\"version\": \"1\"}"}} << true << ""
                                           << "1" << QStringList{};
        // Finding a metadata file is what makes process() return true, even when its JSON cannot
        // be parsed. The details then stay empty.
        QTest::newRow("unreadable metadata still counts")
            << "m.jar" << Entries{{"quilt.mod.json", "{ nope"}} << true << "" << "" << QStringList{"Unable to parse mod info:"};
        // 9 << 20 is 9437184 bytes, or 9 MiB, above the size limit. Two warnings follow, one for
        // the size and one because what reaches the toml parser has no mods array.
        QTest::newRow("huge metadata")
            << "m.jar" << Entries{{"META-INF/mods.toml", QByteArray(9 << 20, '#')}} << true << "" << ""
            << QStringList{"is larger than", "Couldn't find [[mods]] array!"};
        QTest::newRow("folder") << "m" << Entries{{"mcmod.info", "[{\"modid\": \"dir\", \"version\": \"5\"}]"}} << true << "dir"
                                << "5" << QStringList{};
        // In a folder, an empty mcmod.info is treated like a missing one: not processed, and no
        // warning expected.
        QTest::newRow("folder, empty mcmod.info") << "m" << Entries{{"mcmod.info", ""}} << false << "" << ""
                                                  << QStringList{};
        // The same fabric file that is accepted in a jar does not make a folder a mod.
        QTest::newRow("folder without mcmod.info") << "m" << Entries{{"fabric.mod.json", fabric}} << false << "" << ""
                                                   << QStringList{};
        // A litemod's id is taken from its "name" field.
        QTest::newRow("litemod") << "m.litemod" << Entries{{"litemod.json", "{\"name\": \"lite\", \"version\": \"9\"}"}} << true
                                 << "lite" << "9" << QStringList{};
        QTest::newRow("litemod without litemod.json") << "m.litemod" << Entries{{"mcmod.info", "[]"}} << false << "" << ""
                                                      << QStringList{};
    }
    void modFiles()
    {
        QFETCH(QString, file);
        QFETCH(Entries, entries);
        QFETCH(QStringList, warnings);
        const QString path = m_cases.next(file);
        QVERIFY(writeMod(path, entries));

        // The file is parsed afresh by each of the three calls below and warns again each time, so
        // the expectations are set up anew before every call.
        expectWarnings(warnings);
        Mod mod{QFileInfo(path)};
        QTEST(ModUtils::process(mod), "processed");
        QTEST(mod.details().mod_id, "id");
        QTEST(mod.details().version, "version");

        expectWarnings(warnings);
        QFETCH(QString, id);
        // validate() is stricter than process(): it needs a non-empty id. "fabric without id" is
        // therefore processed but not valid.
        QCOMPARE(ModUtils::validate(QFileInfo(path)), !id.isEmpty());

        // The parse task never fails: a file that is not a mod gives empty details.
        expectWarnings(warnings);
        LocalModParseTask task(3, mod.type(), QFileInfo(path));
        task.start();
        QVERIFY(task.wasSuccessful());
        QCOMPARE(task.result()->details.mod_id, id);
    }

    void damagedFilesAreNotMods_data()
    {
        QTest::addColumn<QString>("file");
        QTest::addColumn<QByteArray>("bytes");
        // A value of -1 writes the bytes column unchanged. Zero or more ignores that column and
        // writes a real zip cut down to the given length.
        QTest::addColumn<qint64>("keep");
        QTest::newRow("text named jar") << "m.jar" << QByteArray("hello\n") << qint64(-1);
        QTest::newRow("empty jar") << "m.jar" << QByteArray() << qint64(-1);
        // A zip has its central directory at the end, so a jar cut near its start has lost the
        // list of its entries.
        QTest::newRow("cut jar") << "m.jar" << QByteArray() << qint64(30);
        QTest::newRow("plain file") << "notes.txt" << QByteArray("[[mods]]") << qint64(-1);
        QTest::newRow("text named litemod") << "m.litemod" << QByteArray("x") << qint64(-1);
    }
    void damagedFilesAreNotMods()
    {
        QFETCH(QString, file);
        QFETCH(QByteArray, bytes);
        QFETCH(qint64, keep);
        const QString path = m_cases.next(file);
        if (keep >= 0)
            QVERIFY(ZipFixture::writeTruncated(path, {{"fabric.mod.json", fabric + QByteArray(2000, ' ')}}, keep));
        else
            QVERIFY(TestFiles::write(path, bytes));
        // The .txt row is neither an archive nor a folder and so draws a type warning. Qt Test
        // fails a test whose ignored message never arrives, hence the message is announced for
        // this row alone.
        if (file.endsWith(".txt"))
            QTest::ignoreMessage(QtWarningMsg, QRegularExpression("^Invalid type .* for mod parse task!"));
        QVERIFY(!ModUtils::validate(QFileInfo(path)));
    }

    void icons_data()
    {
        QTest::addColumn<QString>("file");
        QTest::addColumn<Entries>("entries");
        QTest::addColumn<QString>("icon");
        QTest::addColumn<bool>("loaded");
        QTest::addColumn<QStringList>("warnings");
        const QByteArray png = ZipFixture::png(32, 32);
        const QString invalid = "does not have a valid icon:";
        QTest::newRow("jar") << "m.jar" << Entries{{"assets/icon.png", png}} << "assets/icon.png" << true << QStringList{};
        QTest::newRow("jar, missing entry") << "m.jar" << Entries{{"other.png", png}} << "assets/icon.png" << false
                                            << QStringList{invalid + " \"Failed to set"};
        QTest::newRow("jar, not an image") << "m.jar" << Entries{{"icon.png", "text"}} << "icon.png" << false
                                           << QStringList{"Failed to parse mod logo:", "invalid png image"};
        // Both sides exceed what the reader accepts, so the image is refused although it is a
        // proper png. The two usual logo warnings follow the one about size.
        QTest::newRow("jar, huge image") << "m.jar" << Entries{{"icon.png", ZipFixture::png(5000, 5000)}} << "icon.png"
                                         << false << QStringList{"too large", "Failed to parse mod logo:", "invalid png image"};
        QTest::newRow("folder") << "m" << Entries{{"pics/icon.png", png}} << "pics/icon.png" << true << QStringList{};
        QTest::newRow("folder, missing") << "m" << Entries{{"mcmod.info", "[]"}} << "icon.png" << false
                                         << QStringList{"does not exists or is not a file"};
        // The png does exist, one level above the mod folder. The refusal thus comes from where it
        // lies and not from its absence; the next two rows try the same by absolute path and by
        // link.
        QTest::newRow("folder, leads outside") << "m" << Entries{{"../outside.png", png}} << "../outside.png" << false
                                               << QStringList{"does not exists or is not a file"};
        // "@abs" and "@link" are markers that icons() replaces, because the real path is not known
        // until the case folder has been made.
        QTest::newRow("folder, absolute name") << "m" << Entries{{"../abs.png", png}} << "@abs" << false
                                               << QStringList{"does not exists or is not a file"};
        QTest::newRow("folder, link out") << "m" << Entries{{"../linked.png", png}} << "@link" << false
                                          << QStringList{"does not exists or is not a file"};
        QTest::newRow("litemod") << "m.litemod" << Entries{{"icon.png", png}} << "icon.png" << false
                                 << QStringList{"litemods do not have icons"};
        QTest::newRow("no icon named") << "m.jar" << Entries{{"icon.png", png}} << "" << false
                                       << QStringList{"No Iconfile set, be sure to parse the mod first"};
    }
    void icons()
    {
        QFETCH(QString, file);
        QFETCH(Entries, entries);
        QFETCH(QString, icon);
        QFETCH(QStringList, warnings);
        const QString path = m_cases.next(file);
        QVERIFY(writeMod(path, entries));
        if (icon == "@abs") {
            icon = QFileInfo(path + "/../abs.png").absoluteFilePath();
        } else if (icon == "@link") {
            // The icon name itself looks harmless here. It is the link inside the folder that
            // leads out, so checking the name alone would not catch it.
            QVERIFY(QFile::link(QFileInfo(path + "/../linked.png").absoluteFilePath(), path + "/icon.png"));
            icon = "icon.png";
        }
        Mod mod{QFileInfo(path)};
        ModDetails details;
        details.mod_id = "m";
        // loadIconFile takes the entry name from the mod's details. They are filled by hand
        // because process() is not run in this test.
        details.icon_file = icon;
        mod.setDetails(details);
        expectWarnings(warnings);
        QPixmap pixmap;
        QTEST(ModUtils::loadIconFile(mod, &pixmap), "loaded");
        QFETCH(bool, loaded);
        // A failed load must leave the pixmap null, not half filled.
        QCOMPARE(pixmap.isNull(), !loaded);
        // The source images are 32 by 32, so the expected 64 by 64 shows that the loader scales
        // them up.
        if (loaded)
            QCOMPARE(pixmap.size(), QSize(64, 64));
    }

    void abortedParseKeepsItsResult()
    {
        const QString path = m_cases.next("m.jar");
        QVERIFY(ZipFixture::write(path, {{"fabric.mod.json", fabric}}));
        LocalModParseTask task(1, ResourceType::ZIPFILE, QFileInfo(path));
        QVERIFY(task.canAbort());
        QVERIFY(task.abort());
        // The spy is created after abort(), so the one signal it counts comes from start(). The
        // parse still runs and fills the result, but the task ends as aborted.
        QSignalSpy aborted(&task, &Task::aborted);
        task.start();
        QCOMPARE(aborted.size(), 1);
        QCOMPARE(task.result()->details.mod_id, QStringLiteral("fab"));
    }

    void folderModelReadsRealMods()
    {
        const QDir dir(m_cases.next("mods"));
        QVERIFY(ZipFixture::write(dir.filePath("a.jar"), {{"fabric.mod.json", fabric}, {"assets/icon.png", ZipFixture::png()}}));
        // The top level is an array where an object is needed, so this jar is the one behind the
        // parse warning expected below.
        QVERIFY(ZipFixture::write(dir.filePath("broken.jar"), {{"quilt.mod.json", "[]"}}));
        QVERIFY(TestFiles::write(dir.filePath("junk.jar"), "not a zip"));
        ModFolderModel model(dir, nullptr, false, false);
        QSignalSpy updated(&model, &ResourceFolderModel::updateFinished);
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression("Unable to parse mod info:"));
        QVERIFY(model.update());
        QVERIFY(updated.wait(30000));
        // updateFinished reports the folder scan. Parse tasks may still be running then, so the
        // test waits for them separately before reading any details.
        QTRY_VERIFY_WITH_TIMEOUT(!model.hasPendingParseTasks(), 30000);
        // All three stay listed because the real parse task succeeds even on a file that is not a
        // zip. Such mods are left with an empty id and are not valid.
        QCOMPARE(model.allMods().size(), 3);
        QStringList valid;
        for (const Mod *mod : model.allMods()) {
            if (mod->valid())
                valid << mod->name() + " " + mod->version();
        }
        // The fabric file has no name, so name() falls back to the id "fab".
        QCOMPARE(valid, QStringList{"fab 3.0"});
        for (const Mod *mod : model.allMods()) {
            if (mod->valid())
                QCOMPARE(mod->icon({16, 16}).size(), QSize(16, 16));
        }
    }
};

// The macro supplies the GUI application object that QPixmap needs. The .moc include has to follow
// because the Q_OBJECT class is defined in this source file.
QTEST_MAIN(ModFileReaderTest)
#include "tst_ModFileReader.moc"
