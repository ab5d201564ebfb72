/*
 * Exercises the reading and writing of ".pw.toml" files on disk. One table-driven test writes raw
 * text, loads it with getIndexForMod and expects either a filled Mod or an invalid one with an
 * empty name. The other stores a filled Mod with updateModIndex and loads it again by its slug.
 * Both work in a temporary folder of their own, so no state passes between rows.
 */
#include <QTemporaryDir>
#include <QTest>

#include "modplatform/packwiz/Packwiz.h"
#include "support/TestFiles.h"

// The ".pw.toml" metadata files: read through the one TOML reader, written through its writer.
class PackwizTest : public QObject {
    Q_OBJECT

private slots:
    void reads_data()
    {
        QTest::addColumn<QByteArray>("text");
        QTest::addColumn<QString>("name");  // empty for a file that gives no record

        // Appended to all rows and enough for a valid record after a good name line, so the first
        // lines of a row decide its outcome.
        const QByteArray tail = "filename = \"a.jar\"\n[update.modrinth]\nmod-id = \"AbCd\"\nversion = \"v1\"\n";
        QTest::newRow("plain") << "name = \"Caf\xc3\xa9 \xe3\x81\x97\"\n" + tail << QString::fromUtf8("Caf\xc3\xa9 \xe3\x81\x97");
        // The bytes D2 99 are U+0499 in UTF-8; TOML allows no such character between a value and
        // the line's end.
        QTest::newRow("U+0499 after a value") << "name = \"x\"\xd2\x99\n" + tail << QString();
        QTest::newRow("table header starting with a colon") << "name = \"x\"\n[:a]\n" + tail << QString();
        QTest::newRow("not TOML") << QByteArray("name = \n") + tail << QString();
    }
    void reads()
    {
        QFETCH(QByteArray, text);
        QFETCH(QString, name);
        QTemporaryDir dir;
        QVERIFY(TestFiles::write(dir.filePath("a.pw.toml"), text));
        const Packwiz::V1::Mod mod = Packwiz::V1::getIndexForMod(QDir(dir.path()), QStringLiteral("a"));
        // An empty expected name means the whole file is refused, although its tail is well
        // formed.
        QCOMPARE(mod.isValid(), !name.isEmpty());
        QCOMPARE(mod.name, name);
        if (!name.isEmpty()) {
            QCOMPARE(mod.project_id, QVariant(QStringLiteral("AbCd")));
            QCOMPARE(mod.file_id, QVariant(QStringLiteral("v1")));
        }
    }

    void writesWhatItReads()
    {
        QTemporaryDir dir;
        Packwiz::V1::Mod mod;
        mod.slug = QStringLiteral("proj");
        // The inner quotes must be escaped by the writer and the accent must survive as UTF-8.
        mod.name = QString::fromUtf8("Caf\xc3\xa9 \"quoted\"");
        mod.filename = QStringLiteral("proj-1.0.jar");
        mod.side = ModPlatform::ClientSide;
        mod.loaders = ModPlatform::Fabric;
        mod.mcVersions = {QStringLiteral("1.20.1"), QStringLiteral("1.20.2")};
        mod.mode = QStringLiteral("metadata:curseforge");
        mod.hash_format = QStringLiteral("sha1");
        mod.hash = QStringLiteral("abc");
        mod.provider = ModPlatform::ResourceProvider::FLAME;
        mod.file_id = qint64(4567);
        mod.project_id = qint64(123);
        QVERIFY(Packwiz::V1::updateModIndex(QDir(dir.path()), mod));
        const Packwiz::V1::Mod back = Packwiz::V1::getIndexForMod(QDir(dir.path()), QStringLiteral("proj"));
        QCOMPARE(back.name, mod.name);
        QCOMPARE(back.filename, mod.filename);
        QCOMPARE(back.side, mod.side);
        QCOMPARE(back.loaders, mod.loaders);
        QCOMPARE(back.mcVersions, mod.mcVersions);
        QCOMPARE(back.mode, mod.mode);
        QCOMPARE(back.hash_format, mod.hash_format);
        QCOMPARE(back.hash, mod.hash);
        QCOMPARE(back.provider, mod.provider);
        // Compared as numbers, so the integer type held by the QVariant does not matter.
        QCOMPARE(back.file_id.toLongLong(), qint64(4567));
        QCOMPARE(back.project_id.toLongLong(), qint64(123));
    }
};

QTEST_GUILESS_MAIN(PackwizTest)
#include "tst_Packwiz.moc"
