/*
 * Checks how two resource packs, a downloaded texture pack and a bundled font pack, are installed
 * and selected in a game folder. One host and one small zip serve the whole class, and init pins
 * that zip by address, digest and size through environment variables that cleanup removes. The
 * path under test is downloadMissing, then the job it returns, then enableDefaults, which unpacks,
 * edits options.txt and writes a marker; needsSetup tells whether that is still to be done. Tests
 * that are not about the download put the archive in place themselves and go straight to
 * enableDefaults.
 */
#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QNetworkAccessManager>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

#include "branded/VarnoResourcePacks.h"
#include "core/archive/ArchiveWriter.h"
#include "net/NetJob.h"
#include "support/FakeWebService.h"
#include "support/TestFiles.h"

namespace {

const QByteArray TexturePackPath = "/packs/Classic_Faithful_32x_1.7.10.zip";
// Marks a finished set-up. Where the tests read it, it holds "4\n", just like the v4 file they
// write for an older set-up, so there it is the name that tells the two apart.
const QString CurrentMarker = QStringLiteral("config/torvella-resource-packs-v5");
// Where the download is stored. It is apart from resourcepacks, where a player may have put a
// loose copy of the same archive.
const QString LauncherArchive = QStringLiteral("config/torvella-resource-archives/Classic_Faithful_32x_1.7.10.zip");

QByteArray bundledFontPack()
{
    // Read from the resources built into the program, so the installed font pack is compared with
    // the very bytes it was copied from.
    QFile file(QStringLiteral(":/varno/font/Torvella Varno Font.zip"));
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Builds the zip as a file, reads it back and removes it, so the folder can be used again. An
// archive that cannot be opened gives empty bytes, which initTestCase checks for.
QByteArray makeZip(const QString &folder, const QMap<QString, QByteArray> &entries)
{
    const QString path = QDir(folder).filePath(QStringLiteral("built.zip"));
    KVLZip::ArchiveWriter zip(path);
    if (!zip.open())
        return {};
    for (auto it = entries.begin(); it != entries.end(); ++it)
        zip.addFile(it.key(), it.value());
    // Must come before the read: a zip gets its central directory at the end, so the file is not
    // complete until it is closed.
    zip.close();
    const QByteArray bytes = TestFiles::read(path);
    QFile::remove(path);
    return bytes;
}

}  // namespace

class VarnoResourcePacksTest : public QObject {
    Q_OBJECT

    QTemporaryDir m_work;
    FakeWebService m_host;
    QNetworkAccessManager m_network;
    QByteArray m_archive;

    // Changes what the code under test expects, not what the host serves. Pinning other bytes than
    // m_archive is how a test gets a download that does not match.
    void pinArchive(const QByteArray &archive)
    {
        qputenv("TORVELLAHOLD_VARNO_TEXTURE_PACK_URL", m_host.url(QString::fromLatin1(TexturePackPath)).toString().toUtf8());
        qputenv("TORVELLAHOLD_VARNO_TEXTURE_PACK_SHA256", QCryptographicHash::hash(archive, QCryptographicHash::Sha256).toHex());
        qputenv("TORVELLAHOLD_VARNO_TEXTURE_PACK_SIZE", QByteArray::number(archive.size()));
    }

    // A game folder whose archive has been fetched already.
    void placeArchive(const QString &game) { QVERIFY(TestFiles::write(QDir(game).filePath(LauncherArchive), m_archive)); }

private slots:
    void initTestCase()
    {
        // Points the standard paths at test locations, away from the user's own settings and
        // caches.
        QStandardPaths::setTestModeEnabled(true);
        NetJob::setRetryPrompt({});
        QVERIFY(m_host.start());
        // The smallest pack the tests need: the description that marks a folder as a pack, and one
        // texture to look for after unpacking.
        m_archive = makeZip(m_work.path(), {{"pack.mcmeta", "{\"pack\":{\"pack_format\":1,\"description\":\"32x\"}}"},
                                            {"assets/minecraft/textures/blocks/stone.png", "stone"}});
        QVERIFY(!m_archive.isEmpty());
        m_host.route("GET", QString::fromLatin1(TexturePackPath), FakeReply::text(m_archive, 200, "application/zip"));
    }

    void init()
    {
        // Pinned again before each test and data row, since cleanup removes the variables and some
        // tests change them.
        pinArchive(m_archive);
        // The host lives as long as the class, so requests of earlier tests would otherwise count
        // in this one.
        m_host.clearRequests();
    }

    void cleanup()
    {
        qunsetenv("TORVELLAHOLD_VARNO_TEXTURE_PACK_URL");
        qunsetenv("TORVELLAHOLD_VARNO_TEXTURE_PACK_SHA256");
        qunsetenv("TORVELLAHOLD_VARNO_TEXTURE_PACK_SIZE");
    }

    void firstSetUpFetchesInstallsAndSelectsBothPacks()
    {
        QTemporaryDir game;
        const QDir dir(game.path());
        QVERIFY(VarnoResourcePacks::needsSetup(game.path()));
        std::unique_ptr<NetJob> job(VarnoResourcePacks::downloadMissing(game.path(), &m_network));
        QVERIFY(job);
        // finished comes after a failure as well, so it serves for the waiting and succeeded for
        // the verdict. Both spies are connected before start so that neither signal is missed.
        QSignalSpy succeeded(job.get(), &Task::succeeded);
        QSignalSpy finished(job.get(), &Task::finished);
        job->start();
        QVERIFY(finished.wait(20000));
        QCOMPARE(succeeded.count(), 1);
        QCOMPARE(m_host.requests("GET", QString::fromLatin1(TexturePackPath)).size(), 1);
        // The stored archive is byte for byte the served one; unpacking is left to enableDefaults.
        QCOMPARE(TestFiles::read(dir.filePath(LauncherArchive)), m_archive);

        QVERIFY(VarnoResourcePacks::enableDefaults(game.path()));
        QCOMPARE(TestFiles::read(dir.filePath("resourcepacks/Classic Faithful 32x/assets/minecraft/textures/blocks/stone.png")),
                 QByteArray("stone"));
        QCOMPARE(TestFiles::read(dir.filePath("resourcepacks/Torvella Varno Font.zip")), bundledFontPack());
        // The game folder had no options.txt, so it is created with this one line. The texture
        // pack is listed by its folder name because it is unpacked, the font by its file name
        // because it stays a zip.
        QCOMPARE(TestFiles::read(dir.filePath("options.txt")),
                 QByteArray("resourcePacks:[\"Classic Faithful 32x\",\"Torvella Varno Font.zip\"]\n"));
        QCOMPARE(TestFiles::read(dir.filePath(CurrentMarker)), QByteArray("4\n"));
        QVERIFY(!VarnoResourcePacks::needsSetup(game.path()));
        // No staging folder is left behind.
        QCOMPARE(QDir(dir.filePath("resourcepacks")).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot).size(), 2);

        // With the set-up done there is no job to run, and downloadMissing returns null.
        QVERIFY(!VarnoResourcePacks::downloadMissing(game.path(), &m_network));
        QVERIFY(QFile::remove(dir.filePath("options.txt")));
        // A second call succeeds without doing the work again. The deleted options.txt stays away,
        // so a selection the player changes later is not overwritten at the next start.
        QVERIFY(VarnoResourcePacks::enableDefaults(game.path()));
        QVERIFY(!QFileInfo::exists(dir.filePath("options.txt")));
    }

    void downloadWithAnotherDigestLeavesNoArchive()
    {
        QTemporaryDir game;
        // The host still serves m_archive while the pin is made from bytes that are eight longer,
        // so neither size nor digest matches and the job has to fail.
        pinArchive(m_archive + "tampered");
        std::unique_ptr<NetJob> job(VarnoResourcePacks::downloadMissing(game.path(), &m_network));
        QVERIFY(job);
        QSignalSpy failed(job.get(), &Task::failed);
        job->start();
        QVERIFY(failed.wait(20000));
        // A rejected download must not stay at the final path, where a later set-up would come
        // upon it.
        QVERIFY(!QFileInfo::exists(QDir(game.path()).filePath(LauncherArchive)));
    }

    // An archive on disk is used only when it is the pinned one; anything else is fetched again.
    void archiveOnDiskIsCheckedByDigest_data()
    {
        QTest::addColumn<QString>("where");
        QTest::addColumn<bool>("sameContent");
        QTest::addColumn<bool>("offersDownload");
        QTest::newRow("loose pinned archive") << "resourcepacks/Classic_Faithful_32x_1.7.10.zip" << true << false;
        QTest::newRow("loose archive, same size, other bytes") << "resourcepacks/Classic_Faithful_32x_1.7.10.zip" << false << true;
        QTest::newRow("launcher's archive, same size, other bytes") << LauncherArchive << false << true;
    }

    void archiveOnDiskIsCheckedByDigest()
    {
        QFETCH(QString, where);
        QFETCH(bool, sameContent);
        QFETCH(bool, offersDownload);
        QTemporaryDir game;
        QByteArray bytes = m_archive;
        // fill() without a size keeps the length, so the size check passes and the digest alone
        // can tell the bytes apart.
        if (!sameContent)
            bytes.fill('x');
        QVERIFY(TestFiles::write(QDir(game.path()).filePath(where), bytes));
        std::unique_ptr<NetJob> job(VarnoResourcePacks::downloadMissing(game.path(), &m_network));
        // A null job means that nothing has to be fetched; a job means that the file on disk was
        // not accepted.
        QCOMPARE(bool(job), offersDownload);
        if (!offersDownload) {
            QVERIFY(VarnoResourcePacks::enableDefaults(game.path()));
            // The loose archive was unpacked from where it lay, with no download and no copy
            // placed by the test.
            QVERIFY(QFileInfo::exists(QDir(game.path()).filePath("resourcepacks/Classic Faithful 32x/pack.mcmeta")));
        } else {
            // Never extracted, whatever its size says.
            QTest::ignoreMessage(QtWarningMsg, QRegularExpression("missing or not the pinned one"));
            // The offered job is not started, so the wrong bytes still lie there when
            // enableDefaults runs. It has to refuse them by itself and leave the set-up open.
            QVERIFY(!VarnoResourcePacks::enableDefaults(game.path()));
            QVERIFY(VarnoResourcePacks::needsSetup(game.path()));
        }
    }

    void selectionIsEdited_data()
    {
        QTest::addColumn<QByteArray>("before");
        QTest::addColumn<QByteArray>("after");
        QTest::addColumn<bool>("olderMarker");

        // The retired entry goes, ours are put before "Other", and the fov and lang lines around
        // the selection keep their place and bytes.
        QTest::newRow("retired entry removed, ours in front")
            << QByteArray("fov:0.5\nresourcePacks:[\"Soartex Invictus 64x64\",\"Other\"]\nlang:ru_RU\n")
            << QByteArray("fov:0.5\nresourcePacks:[\"Classic Faithful 32x\",\"Torvella Varno Font.zip\",\"Other\"]\nlang:ru_RU\n")
            << false;
        // The blanks after the colon and the comma would be lost if the line were written anew, so
        // equal bytes show that it was left alone.
        QTest::newRow("both present in any order: bytes kept")
            << QByteArray("resourcePacks: [\"Torvella Varno Font.zip\", \"Classic Faithful 32x\"]\n")
            << QByteArray("resourcePacks: [\"Torvella Varno Font.zip\", \"Classic Faithful 32x\"]\n") << false;
        // The added line ends in \r\n like the rest of the file.
        QTest::newRow("crlf without a selection")
            << QByteArray("fov:0.5\r\nlang:ru_RU\r\n")
            << QByteArray("fov:0.5\r\nlang:ru_RU\r\nresourcePacks:[\"Classic Faithful 32x\",\"Torvella Varno Font.zip\"]\r\n") << false;
        // A line feed has to be put after "fov:0.5" first, or the selection would run on in the
        // same line.
        QTest::newRow("last line without a line feed")
            << QByteArray("fov:0.5") << QByteArray("fov:0.5\nresourcePacks:[\"Classic Faithful 32x\",\"Torvella Varno Font.zip\"]\n")
            << false;
        // The first line keeps ["A"] untouched; ours go before "B" in the second.
        QTest::newRow("two selection lines: the last one wins")
            << QByteArray("resourcePacks:[\"A\"]\nresourcePacks:[\"B\"]\n")
            << QByteArray("resourcePacks:[\"A\"]\nresourcePacks:[\"Classic Faithful 32x\",\"Torvella Varno Font.zip\",\"B\"]\n") << false;
        // After an older set-up a missing texture pack is not put back into the selection. The new
        // font alone is added, in front.
        QTest::newRow("older set-up: font only")
            << QByteArray("resourcePacks:[\"Other\"]\n") << QByteArray("resourcePacks:[\"Torvella Varno Font.zip\",\"Other\"]\n") << true;
        // Here the texture pack is still selected, second after "Other". It stays there and the
        // font goes right behind it instead of to the front.
        QTest::newRow("older set-up keeps the texture pack's place")
            << QByteArray("resourcePacks:[\"Other\",\"Classic Faithful 32x\"]\n")
            << QByteArray("resourcePacks:[\"Other\",\"Classic Faithful 32x\",\"Torvella Varno Font.zip\"]\n") << true;
    }

    void selectionIsEdited()
    {
        QFETCH(QByteArray, before);
        QFETCH(QByteArray, after);
        QFETCH(bool, olderMarker);
        QTemporaryDir game;
        const QDir dir(game.path());
        QVERIFY(TestFiles::write(dir.filePath("options.txt"), before));
        if (olderMarker) {
            QVERIFY(TestFiles::write(dir.filePath("config/torvella-resource-packs-v4"), "4\n"));
            // The v4 marker is enough for no download to be offered although no archive is on
            // disk.
            QVERIFY(!VarnoResourcePacks::downloadMissing(game.path(), &m_network));
        } else {
            placeArchive(game.path());
        }
        QVERIFY(VarnoResourcePacks::enableDefaults(game.path()));
        QCOMPARE(TestFiles::read(dir.filePath("options.txt")), after);
        // An older set-up gets no texture folder, which fits the missing archive: the test placed
        // none for it.
        QCOMPARE(QFileInfo::exists(dir.filePath("resourcepacks/Classic Faithful 32x")), !olderMarker);
        // Both kinds of set-up end with the current marker, so an older folder is brought up to
        // date once.
        QCOMPARE(TestFiles::read(dir.filePath(CurrentMarker)), QByteArray("4\n"));
    }

    // A build that pins no texture pack sets up the font pack alone, once, and leaves textures
    // out of the selection; a later build that pins one sets the folder up again for it.
    void buildWithoutATexturePackSetsUpTheFontAlone()
    {
        // init has just pinned the archive; this takes the pins away again and gives the state of
        // a build without a texture pack.
        cleanup();
        QTemporaryDir game;
        const QDir dir(game.path());
        QVERIFY(TestFiles::write(dir.filePath("options.txt"), "resourcePacks:[\"Other\"]\n"));
        QVERIFY(!VarnoResourcePacks::takesTexturePack(game.path()));
        QVERIFY(!VarnoResourcePacks::downloadMissing(game.path(), &m_network));
        QVERIFY(VarnoResourcePacks::enableDefaults(game.path()));
        QCOMPARE(TestFiles::read(dir.filePath("options.txt")), QByteArray("resourcePacks:[\"Torvella Varno Font.zip\",\"Other\"]\n"));
        QCOMPARE(TestFiles::read(dir.filePath("resourcepacks/Torvella Varno Font.zip")), bundledFontPack());
        QVERIFY(!QFileInfo::exists(dir.filePath("resourcepacks/Classic Faithful 32x")));
        QVERIFY(!VarnoResourcePacks::needsSetup(game.path()));

        pinArchive(m_archive);
        // The set-up counted as done a moment ago. Pinning a texture pack is enough to open it
        // again, so the marker's mere presence does not decide.
        QVERIFY(VarnoResourcePacks::needsSetup(game.path()));
        QVERIFY(VarnoResourcePacks::takesTexturePack(game.path()));
        placeArchive(game.path());
        QVERIFY(VarnoResourcePacks::enableDefaults(game.path()));
        // The texture pack goes before the font that is already listed, giving the same order as a
        // first set-up, and the font is not listed twice.
        QCOMPARE(TestFiles::read(dir.filePath("options.txt")),
                 QByteArray("resourcePacks:[\"Classic Faithful 32x\",\"Torvella Varno Font.zip\",\"Other\"]\n"));
        QCOMPARE(TestFiles::read(dir.filePath(CurrentMarker)), QByteArray("4\n"));
        QVERIFY(!VarnoResourcePacks::needsSetup(game.path()));
    }

    void failuresLeaveTheSetUpToBeDoneAgain()
    {
        QTemporaryDir game;
        const QDir dir(game.path());
        placeArchive(game.path());
        // The value is valid JSON but an object, not a list. It can't be edited as a selection, so
        // the line must survive byte for byte and the set-up must stay open.
        QVERIFY(TestFiles::write(dir.filePath("options.txt"), "resourcePacks:{\"not\":\"a list\"}\n"));
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression("Invalid resource pack selection in \".*options.txt\""));
        QVERIFY(!VarnoResourcePacks::enableDefaults(game.path()));
        QCOMPARE(TestFiles::read(dir.filePath("options.txt")), QByteArray("resourcePacks:{\"not\":\"a list\"}\n"));
        QVERIFY(VarnoResourcePacks::needsSetup(game.path()));

        // A pack folder of that name without its description is not ours to replace.
        QTemporaryDir other;
        placeArchive(other.path());
        QVERIFY(TestFiles::write(QDir(other.path()).filePath("resourcepacks/Classic Faithful 32x/readme.txt"), "mine"));
        // The archive is in place and correct, so the refusal comes from the folder alone. The
        // player's file must still be there afterwards.
        QVERIFY(!VarnoResourcePacks::enableDefaults(other.path()));
        QCOMPARE(TestFiles::read(QDir(other.path()).filePath("resourcepacks/Classic Faithful 32x/readme.txt")), QByteArray("mine"));
        QVERIFY(VarnoResourcePacks::needsSetup(other.path()));
    }
};

// Gives a main with a QCoreApplication: the downloads need its event loop, but nothing here needs
// a display.
QTEST_GUILESS_MAIN(VarnoResourcePacksTest)
#include "tst_VarnoResourcePacks.moc"
