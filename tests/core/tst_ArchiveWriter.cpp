/*
 * Checks ArchiveWriter by writing zips into a temporary folder and reading them back by
 * independent means. Entry names, types, links and bytes come back through libarchive, while
 * compression methods are taken straight from the bytes of the zip's central directory. A writer
 * has to be opened, filled and closed before its zip is read, so the tests either end the writer's
 * scope first or call close() first. The last test turns the direction round: it unpacks an entry
 * to disk through the disk writer and checks which target paths are refused.
 */
#include <QTemporaryDir>
#include <QTest>

#include "support/TestFiles.h"

#include "ArchiveFixture.h"
#include "core/archive/ArchiveReader.h"
#include "core/archive/ArchiveWriter.h"

using namespace ArchiveFixture;
using KVLZip::ArchiveReader;
using KVLZip::ArchiveWriter;

namespace {

// One entry as read back. The symlink stays empty for entries that are not links, since a null
// UTF-8 pointer turns into a null QString.
struct Seen {
    QString name;
    int type = 0;
    int perm = 0;
    qint64 size = 0;
    QString symlink;
    QByteArray data;
};

// Everything our reader can tell about each entry, read back through libarchive itself.
QList<Seen> entriesOf(const QString &path)
{
    QList<Seen> seen;
    archive *a = archive_read_new();
    // Formats are enabled but no outer filters, which is enough for a zip because deflate belongs
    // to the zip format itself.
    archive_read_support_format_all(a);
    // An archive that cannot be opened gives an empty list, so callers that expect entries fail on
    // their size check. The handle has to be freed on this path too.
    if (archive_read_open_filename(a, QFile::encodeName(path).constData(), 10240) != ARCHIVE_OK) {
        archive_read_free(a);
        return seen;
    }
    archive_entry *entry = nullptr;
    // Reading stops at the first status other than ARCHIVE_OK, whether that is the end or an
    // error. Callers therefore compare the list's size before they index into it.
    while (archive_read_next_header(a, &entry) == ARCHIVE_OK) {
        Seen s;
        s.name = QString::fromUtf8(archive_entry_pathname_utf8(entry));
        s.type = int(archive_entry_filetype(entry));
        s.perm = int(archive_entry_perm(entry));
        s.size = archive_entry_size(entry);
        s.symlink = QString::fromUtf8(archive_entry_symlink_utf8(entry));
        char buffer[4096];
        la_ssize_t n;
        // Zero marks the end of the entry and a negative value an error; both end the loop with
        // the bytes collected so far.
        while ((n = archive_read_data(a, buffer, sizeof(buffer))) > 0)
            s.data.append(buffer, n);
        seen << s;
    }
    archive_read_free(a);
    return seen;
}

// Reads an unsigned little-endian number of up to four bytes by starting at the highest byte and
// shifting. The bytes 50 4b 01 02 grow as 0x02, 0x0201, 0x02014b, 0x02014b50. The caller must keep
// the range inside the data. The cast to quint8 stops bytes above 0x7f from being sign-extended.
quint32 little(const QByteArray &data, qsizetype at, int bytes)
{
    quint32 value = 0;
    for (int i = bytes - 1; i >= 0; --i)
        value = (value << 8) | quint8(data.at(at + i));
    return value;
}

// The compression method of every entry, by name, from the zip's central directory.
QMap<QString, int> methodsOf(const QString &path)
{
    QFile file(path);
    if (!file.open(QFile::ReadOnly))
        return {};
    const QByteArray zip = file.readAll();
    QMap<QString, int> methods;
    // The end record takes the last 22 bytes when the zip has no trailing comment, and the
    // directory's offset sits 16 bytes into it. A zip with a comment would need a search for the
    // record instead.
    qsizetype at = qsizetype(little(zip, zip.size() - 22 + 16, 4));
    // A directory header has a fixed part of 46 bytes. The walk ends at the first record with
    // another signature, normally the end record.
    while (at + 46 <= zip.size() && little(zip, at, 4) == 0x02014b50) {
        const int nameLength = int(little(zip, at + 28, 2));
        methods.insert(QString::fromUtf8(zip.mid(at + 46, nameLength)), int(little(zip, at + 10, 2)));
        // Name, extra field and comment follow the fixed part, and their three lengths have to be
        // added to reach the next header. For "a.bin" without extra field or comment the step is
        // 46 + 5 = 51 bytes.
        at += 46 + nameLength + qsizetype(little(zip, at + 30, 2)) + qsizetype(little(zip, at + 32, 2));
    }
    return methods;
}

}  // namespace

class ArchiveWriterTest : public QObject {
    Q_OBJECT

private slots:
    void filesBytesAndLinks()
    {
        QTemporaryDir dir;
        QVERIFY(TestFiles::write(dir.filePath("src/a.txt"), "alpha"));
        QVERIFY(TestFiles::write(dir.filePath("src/empty"), ""));
        QVERIFY(QFile::link(dir.filePath("src/a.txt"), dir.filePath("src/link")));
        const QString zip = dir.filePath("out.zip");
        {
            // The inner scope destroys the writer before the zip is read back.
            ArchiveWriter writer(zip);
            QVERIFY(writer.open());
            QVERIFY(writer.addFile(dir.filePath("src/a.txt"), QStringLiteral("dir/a.txt")));
            QVERIFY(writer.addFile(dir.filePath("src/empty"), QStringLiteral("empty")));
            QVERIFY(writer.addFile(dir.filePath("src/link"), QStringLiteral("link")));
            QVERIFY(writer.addFile("manifest.json", QByteArray("{}")));
            QVERIFY(writer.addFile(QString::fromUtf8("мир/файл.txt"), QByteArray("utf-8")));
            QVERIFY(writer.close());
            // A second close() has to succeed as well and leave the archive intact.
            QVERIFY(writer.close());
        }
        const QList<Seen> seen = entriesOf(zip);
        QCOMPARE(seen.size(), 5);
        QCOMPARE(seen[0].name, QString("dir/a.txt"));
        QCOMPARE(seen[0].data, QByteArray("alpha"));
        QCOMPARE(seen[1].size, 0);
        QCOMPARE(seen[2].type, int(AE_IFLNK));
        // The link is stored as a link, with the absolute path of its target, and is not followed
        // to the bytes of a.txt.
        QCOMPARE(seen[2].symlink, QFileInfo(dir.filePath("src/a.txt")).absoluteFilePath());
        QCOMPARE(seen[3].type, int(AE_IFREG));
        // An entry made from bytes has no file on disk to take permissions from, so 0644 is
        // expected.
        QCOMPARE(seen[3].perm, 0644);
        QCOMPARE(seen[3].data, QByteArray("{}"));
        QCOMPARE(seen[4].name, QString::fromUtf8("мир/файл.txt"));
    }

    // Data that deflate cannot shrink is stored as it is; everything else, the entry after a
    // stored one too, is deflated. The bytes read back are the same either way.
    void storesWhatDeflateCannotShrink_data()
    {
        QTest::addColumn<QByteArray>("data");
        QTest::addColumn<int>("method");
        // 35 bytes repeated 3000 times make 105000 bytes, highly repetitive and so easy to
        // deflate.
        const QByteArray text = QByteArray("option.value=42\nblock.name=\"stone\"\n").repeated(3000);
        QTest::newRow("text") << text << 8;
        QTest::newRow("noise") << TestFiles::randomBytes(100000) << 0;
        // This row and the next fix that the start of the data decides the method: 5000 bytes of
        // leading noise get the whole entry stored, though the 105000 bytes of text after them
        // would shrink well. With 5000 bytes of text in front, 100000 bytes of noise are still
        // deflated.
        QTest::newRow("noise, then text") << TestFiles::randomBytes(5000) + text << 0;
        QTest::newRow("text, then noise") << text.left(5000) + TestFiles::randomBytes(100000) << 8;
        // Too short a sample to tell: deflated.
        QTest::newRow("a little noise") << TestFiles::randomBytes(100) << 8;
        QTest::newRow("empty") << QByteArray() << 8;
    }

    void storesWhatDeflateCannotShrink()
    {
        QFETCH(QByteArray, data);
        QFETCH(int, method);
        QTemporaryDir dir;
        const QByteArray after = QByteArray("after\n").repeated(1000);
        QVERIFY(TestFiles::write(dir.filePath("a.bin"), data));
        QVERIFY(TestFiles::write(dir.filePath("b.txt"), after));
        const QString zip = dir.filePath("out.zip");
        {
            ArchiveWriter writer(zip);
            QVERIFY(writer.open());
            QVERIFY(writer.addFile(dir.filePath("a.bin"), QStringLiteral("a.bin")));
            QVERIFY(writer.addFile(dir.filePath("b.txt"), QStringLiteral("b.txt")));
            QVERIFY(writer.close());
        }
        const QMap<QString, int> methods = methodsOf(zip);
        // The default of -1 keeps a missing entry apart from a stored one, whose method is 0.
        QCOMPARE(methods.value("a.bin", -1), method);
        QCOMPARE(methods.value("b.txt", -1), 8);
        const QList<Seen> seen = entriesOf(zip);
        QCOMPARE(seen.size(), 2);
        QCOMPARE(seen[0].data, data);
        QCOMPARE(seen[1].data, after);
    }

    void refusals()
    {
        QTemporaryDir dir;
        QDir().mkpath(dir.filePath("folder"));
        QVERIFY(QFile::link(dir.filePath("nowhere"), dir.filePath("dangling")));
        ArchiveWriter writer(dir.filePath("out.zip"));
        QVERIFY(writer.open());
        // The expected message has to be announced before the call that logs it. The test also
        // fails if the message never comes.
        QTest::ignoreMessage(QtCriticalMsg, QRegularExpression("^Unsupported file type:"));
        QVERIFY(!writer.addFile(dir.filePath("folder"), QStringLiteral("folder")));
        QTest::ignoreMessage(QtCriticalMsg, QRegularExpression("^File does not exist:"));
        // The link itself exists but its target does not, and that counts as a missing file.
        QVERIFY(!writer.addFile(dir.filePath("dangling"), QStringLiteral("dangling")));
        // Refused entries do not spoil the writer: it still closes successfully.
        QVERIFY(writer.close());
        QCOMPARE(entriesOf(dir.filePath("out.zip")).size(), 0);

        QTest::ignoreMessage(QtCriticalMsg, "Archive m_filename not set.");
        ArchiveWriter unnamed("");
        QVERIFY(!unnamed.open());

        QTest::ignoreMessage(QtCriticalMsg, QRegularExpression("^Failed to open archive file:"));
        ArchiveWriter nowhere(dir.filePath("missing/folder/out.zip"));
        QVERIFY(!nowhere.open());
        // A failed open() must not leave the missing parent folders behind.
        QVERIFY(!QFileInfo::exists(dir.filePath("missing")));
    }

    void copiesEntriesOfAnotherArchive()
    {
        QTemporaryDir dir;
        const QString source = dir.filePath("in.tar");
        QVERIFY(ArchiveFixture::write(source, {ArchiveFixture::folderEntry("d/"), ArchiveFixture::fileEntry("d/f", "payload")}, "pax"));
        const QString zip = dir.filePath("copy.zip");
        ArchiveWriter writer(zip);
        QVERIFY(writer.open());
        ArchiveReader reader(source);
        // The writer's answer is passed on as the callback's result, so a failed copy is reported
        // to the reader.
        QVERIFY(reader.parse([&](ArchiveReader::File *f) { return writer.addFile(f); }));
        QVERIFY(writer.close());
        const QList<Seen> seen = entriesOf(zip);
        QCOMPARE(seen.size(), 2);
        // A folder taken over from another archive is accepted, unlike the path of a folder on
        // disk in refusals().
        QCOMPARE(seen[0].type, int(AE_IFDIR));
        QCOMPARE(seen[1].data, QByteArray("payload"));
    }

    void diskWriter()
    {
        QTemporaryDir dir;
        const QString root = dir.filePath("root");
        QVERIFY(TestFiles::write(root + "/existing.txt", "old"));
        QVERIFY(TestFiles::write(dir.filePath("outside/x"), "keep"));
        QVERIFY(QFile::link(dir.filePath("outside"), root + "/out"));
        const QString source = dir.filePath("in.zip");
        QVERIFY(ArchiveFixture::write(source, {ArchiveFixture::fileEntry("e", "new")}));

        // Unpacks the single entry of the source to the given path, with a new reader and disk
        // writer per call so that a refused write cannot affect the next one. The result stays
        // false if the callback is never reached.
        auto writeAs = [&](const QString &target) {
            ArchiveReader reader(source);
            auto disk = ArchiveWriter::createDiskWriter();
            bool ok = false;
            reader.parse([&](ArchiveReader::File *f) {
                ok = f->writeFile(disk.get(), target, false);
                return true;
            });
            return ok;
        };
        QVERIFY(writeAs(root + "/existing.txt"));
        QCOMPARE(TestFiles::read(root + "/existing.txt"), QByteArray("new"));

        QTest::ignoreMessage(QtCriticalMsg, QRegularExpression("^Failed to write header to entry:"));
        // From root/sub the two steps up lead to the folder above root, so the file would land
        // beside root instead of in it.
        QVERIFY(!writeAs(root + "/sub/../../escaped.txt"));
        QVERIFY(!QFileInfo::exists(dir.filePath("escaped.txt")));

        QTest::ignoreMessage(QtCriticalMsg, QRegularExpression("^Failed to write header to entry:"));
        // The path looks as if it stays in root, but "out" is a link to the outside folder. The
        // write has to fail and leave the file behind the link unchanged.
        QVERIFY(!writeAs(root + "/out/x"));
        QCOMPARE(TestFiles::read(dir.filePath("outside/x")), QByteArray("keep"));
    }
};

QTEST_GUILESS_MAIN(ArchiveWriterTest)
#include "tst_ArchiveWriter.moc"
