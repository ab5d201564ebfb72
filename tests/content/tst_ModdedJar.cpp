/*
 * Builds a small game jar and several mods in a temporary directory, merges them with
 * createModdedJar() and inspects the resulting archive. The game jar is written once in
 * initTestCase() and is the shared input of all the cases, while each case uses output names of
 * its own. The cases cover what is left out, which source wins when names collide, and what
 * remains on disk after a failure.
 */
#include <QTemporaryDir>
#include <QTest>

#include "support/ArchiveContent.h"

#include "content/Mod.h"
#include "content/ModdedJar.h"
#include "core/archive/ArchiveReader.h"
#include "core/archive/ArchiveWriter.h"

using KVLZip::ArchiveReader;

namespace {

// Writes the entries in the given order and returns false at the first one that cannot be added.
bool makeZip(const QString &path, const QList<QPair<QString, QByteArray>> &entries)
{
    KVLZip::ArchiveWriter writer(path);
    if (!writer.open())
        return false;
    for (const auto &[name, data] : entries) {
        if (!writer.addFile(name, data))
            return false;
    }
    // The result of close() counts too, since an archive is only complete once it has been
    // finished.
    return writer.close();
}


}  // namespace

class ModdedJarTest : public QObject {
    Q_OBJECT

    QTemporaryDir m_dir;
    // Set by initTestCase() and only read afterwards, so the cases do not depend on their order.
    QString m_gameJar;

private slots:
    void initTestCase()
    {
        m_gameJar = m_dir.filePath("minecraft.jar");
        // The META-INF entries are there to be dropped; the two class files are a target for
        // overriding.
        QVERIFY(makeZip(m_gameJar, {{"META-INF/MANIFEST.MF", "manifest"},
                                    {"META-INF/MOJANGCS.SF", "signature"},
                                    {"x/Y.class", "game"},
                                    {"net/Game.class", "game"}}));
    }

    void noModsDropsMetaInf()
    {
        const QString out = m_dir.filePath("plain.jar");
        QVERIFY(KVLZip::createModdedJar(m_gameJar, out, {}));
        // The expected names are in sorted order, although makeZip() wrote x/Y.class first.
        QCOMPARE(archiveContent(out).keys(), QStringList({"net/Game.class", "x/Y.class"}));
    }

    // All the archives collide with a game entry on purpose, so the content shows which source an
    // entry came from.
    void laterModsWin()
    {
        const QString a = m_dir.filePath("a.zip");
        const QString b = m_dir.filePath("b.zip");
        const QString off = m_dir.filePath("off.zip");
        QVERIFY(makeZip(a, {{"x/Y.class", "A"}, {"a/Only.class", "A"}}));
        QVERIFY(makeZip(b, {{"x/Y.class", "B"}}));
        QVERIFY(makeZip(off, {{"net/Game.class", "disabled"}}));
        QFile single(m_dir.filePath("extra.properties"));
        QVERIFY(single.open(QIODevice::WriteOnly));
        single.write("single");
        // Closing flushes the buffered bytes, so the file is complete on disk before the merge
        // reads it.
        single.close();
        QDir().mkpath(m_dir.filePath("folder/assets"));
        QFile inFolder(m_dir.filePath("folder/assets/x.png"));
        QVERIFY(inFolder.open(QIODevice::WriteOnly));
        inFolder.write("png");
        inFolder.close();

        Mod modA(QFileInfo(a), ResourceType::ZIPFILE, true);
        Mod modOff(QFileInfo(off), ResourceType::ZIPFILE, false);
        Mod modB(QFileInfo(b), ResourceType::ZIPFILE, true);
        Mod modSingle(QFileInfo(single.fileName()), ResourceType::SINGLEFILE, true);
        Mod modFolder(QFileInfo(m_dir.filePath("folder")), ResourceType::FOLDER, true);

        const QString out = m_dir.filePath("modded.jar");
        // The list order is the priority: modB follows modA and so supplies x/Y.class. modOff is
        // disabled and must leave net/Game.class as it was in the game jar.
        QVERIFY(KVLZip::createModdedJar(m_gameJar, out, {&modA, &modOff, &modB, &modSingle, &modFolder}));
        const auto content = archiveContent(out);
        QCOMPARE(content.value("x/Y.class"), QByteArray("B"));
        QCOMPARE(content.value("a/Only.class"), QByteArray("A"));
        QCOMPARE(content.value("net/Game.class"), QByteArray("game"));
        QCOMPARE(content.value("extra.properties"), QByteArray("single"));
        // Entries from a folder keep the folder's own name as a prefix.
        QCOMPARE(content.value("folder/assets/x.png"), QByteArray("png"));
        QVERIFY(!content.contains("META-INF/MANIFEST.MF"));
    }

    // Two failures share one output path; the first check that it is gone makes the second one
    // meaningful.
    void unknownKindFailsAndRemovesTheJar()
    {
        Mod lite(QFileInfo(m_dir.filePath("x.litemod")), ResourceType::LITEMOD, true);
        const QString out = m_dir.filePath("broken.jar");
        // Registered before the call; an ignored message that does not arrive fails the test as
        // well.
        QTest::ignoreMessage(QtCriticalMsg, QRegularExpression("^Failed to add unknown mod type"));
        QVERIFY(!KVLZip::createModdedJar(m_gameJar, out, {&lite}));
        QVERIFY(!QFileInfo::exists(out));

        // A supported type whose file does not exist. Two messages are expected: one for opening
        // the archive and one for the mod that could not be added.
        Mod missing(QFileInfo(m_dir.filePath("missing.zip")), ResourceType::ZIPFILE, true);
        QTest::ignoreMessage(QtCriticalMsg, QRegularExpression("^Failed to open archive file:"));
        QTest::ignoreMessage(QtCriticalMsg, QRegularExpression("^Failed to add \"missing.zip\""));
        QVERIFY(!KVLZip::createModdedJar(m_gameJar, out, {&missing}));
        QVERIFY(!QFileInfo::exists(out));
    }
};

QTEST_GUILESS_MAIN(ModdedJarTest)
#include "tst_ModdedJar.moc"
