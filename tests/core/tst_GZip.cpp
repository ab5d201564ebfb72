/*
 * Tests GZip in both its forms: zip and unzip on whole byte arrays, and readGzFileByBlocks, which
 * inflates a file and hands the output to a callback piece by piece. The data rows are chosen for
 * sizes and compression ratios that force buffers to grow or blocks to be split, and for input
 * that is damaged or not gzip at all. The file tests first write packed data to a temporary folder
 * and then read it back through a QFile.
 */
#include <QTemporaryDir>
#include <QTest>

#include "support/TestFiles.h"

#include "core/GZip.h"

namespace {

// qCompress puts a four-byte length before a zlib-wrapped stream.
QByteArray zlibWrapped(const QByteArray &data)
{
    // What remains is sound deflate data in a zlib wrapper, so a refusal can only come from the
    // wrapper not being gzip.
    return qCompress(data).mid(4);
}

// Delivers the first read normally, then fails like a device that lost its medium.
class FailingFile : public QFile {
public:
    using QFile::QFile;

protected:
    qint64 readData(char *data, qint64 maxSize) override
    {
        // The first call sees 0 and reads from the file; the second sees 1 and returns -1, which
        // QIODevice takes as an error.
        if (m_reads++ > 0)
            return -1;
        return QFile::readData(data, maxSize);
    }

private:
    int m_reads = 0;
};

// Returns an empty path when the write fails. A QFile without a name does not open, so the
// caller's check of open() catches it.
QString writeFile(const QTemporaryDir &dir, const QString &name, const QByteArray &content)
{
    const QString path = dir.filePath(name);
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(content) != content.size())
        return {};
    return path;
}

}  // namespace

class GZipTest : public QObject {
    Q_OBJECT

private slots:
    void roundTrip_data()
    {
        QTest::addColumn<QByteArray>("input");
        QTest::newRow("empty") << QByteArray();
        QTest::newRow("one byte") << QByteArray("x");
        QTest::newRow("text") << QByteArray("level.dat is a gzip stream of NBT");
        // Random data does not compress, so the header and trailer make the packed form longer
        // than the input.
        QTest::newRow("random 100k, grows past the input size") << TestFiles::randomBytes(100000);
        QTest::newRow("zeros inflate 100x: the buffer doubles many times") << QByteArray(1 << 20, '\0');
    }
    void roundTrip()
    {
        QFETCH(QByteArray, input);
        QByteArray packed;
        QVERIFY(GZip::zip(input, packed));
        // The two signature bytes of gzip are checked only for input that has content; the empty
        // row has just the round trip to pass.
        if (!input.isEmpty()) {
            QCOMPARE(quint8(packed.at(0)), quint8(0x1f));
            QCOMPARE(quint8(packed.at(1)), quint8(0x8b));
        }
        // The old content must be replaced, not added to, also when the result is empty.
        QByteArray unpacked("stale");
        QVERIFY(GZip::unzip(packed, unpacked));
        QCOMPARE(unpacked, input);
    }

    void unzipRefuses_data()
    {
        QTest::addColumn<QByteArray>("input");
        QByteArray good;
        GZip::zip(TestFiles::randomBytes(5000), good);
        QTest::newRow("zlib-wrapped") << zlibWrapped("not a gzip stream");
        QTest::newRow("cut short") << good.left(good.size() / 2);
        // Ten bytes are the fixed part of a gzip header, so here the deflate data is missing
        // altogether.
        QTest::newRow("header only") << good.left(10);
        QTest::newRow("plain text") << QByteArray("hello world");
        QByteArray corrupted = good;
        // Bytes 20 and 21 lie behind the ten-byte header, in the packed data; 0x55 flips four of
        // the eight bits in each.
        corrupted[20] = char(corrupted[20] ^ 0x55);
        corrupted[21] = char(corrupted[21] ^ 0x55);
        QTest::newRow("flipped bits") << corrupted;
    }
    void unzipRefuses()
    {
        QFETCH(QByteArray, input);
        QByteArray out;
        QVERIFY(!GZip::unzip(input, out));
    }

    void dataAfterTheFirstMemberIsIgnored()
    {
        QByteArray first;
        QByteArray second;
        QVERIFY(GZip::zip("first", first));
        QVERIFY(GZip::zip("second", second));
        QByteArray out;
        // Two complete gzip streams in a row: unzip stops at the end of the first and still
        // reports success.
        QVERIFY(GZip::unzip(first + second, out));
        QCOMPARE(out, QByteArray("first"));
    }

    void readByBlocks_data()
    {
        QTest::addColumn<QByteArray>("content");
        QTest::addColumn<QByteArray>("expected");
        QTest::addColumn<QString>("error");
        const QByteArray big = TestFiles::randomBytes(200000);
        QByteArray packedBig;
        GZip::zip(big, packedBig);
        // Packs to a tiny fraction of its size, yet inflates to 300000 bytes. At 16384 bytes or
        // less per block that takes at least 19 callbacks.
        const QByteArray zeros(300000, '\0');
        QByteArray packedZeros;
        GZip::zip(zeros, packedZeros);
        QTest::newRow("random, many input blocks") << packedBig << big << QString();
        QTest::newRow("zeros, many output blocks per input") << packedZeros << zeros << QString();
        QTest::newRow("empty file") << QByteArray() << QByteArray() << "invalid or incomplete deflate data";
        QTest::newRow("plain text") << QByteArray("just text\n") << QByteArray() << "invalid or incomplete deflate data";
        // The end of the stream is missing, so the error can come after good blocks were already
        // handed out.
        QTest::newRow("truncated") << packedBig.left(packedBig.size() - 100) << QByteArray() << "invalid or incomplete deflate data";
    }
    void readByBlocks()
    {
        QFETCH(QByteArray, content);
        QFETCH(QByteArray, expected);
        QFETCH(QString, error);
        QTemporaryDir dir;
        QFile file(writeFile(dir, "log.gz", content));
        QVERIFY(file.open(QIODevice::ReadOnly));
        QByteArray collected;
        int largest = 0;
        // The callback returns true to go on. The result is an empty string on success and the
        // error text otherwise.
        const QString result = GZip::readGzFileByBlocks(&file, [&](const QByteArray &block) {
            collected += block;
            largest = std::max(largest, int(block.size()));
            return true;
        });
        QCOMPARE(result, error);
        QVERIFY(largest <= 16384);
        // After an error the blocks collected so far may hold part of the content, so they are not
        // compared.
        if (error.isEmpty())
            QCOMPARE(collected, expected);
    }

    void callbackStopsReading()
    {
        QTemporaryDir dir;
        QByteArray packed;
        QVERIFY(GZip::zip(TestFiles::randomBytes(100000), packed));
        QFile file(writeFile(dir, "log.gz", packed));
        QVERIFY(file.open(QIODevice::ReadOnly));
        int calls = 0;
        // The first call raises calls to 1, and 1 < 1 is false, so reading ends there. Being
        // stopped by the callback is no error, hence the empty result.
        QCOMPARE(GZip::readGzFileByBlocks(&file, [&](const QByteArray &) { return ++calls < 1; }), QString());
        QCOMPARE(calls, 1);
    }

    void readFailureMidway()
    {
        QTemporaryDir dir;
        QByteArray packed;
        QVERIFY(GZip::zip(TestFiles::randomBytes(100000), packed));
        FailingFile file(writeFile(dir, "log.gz", packed));
        // Unbuffered lets each read reach readData directly, without QIODevice's own buffer in
        // between, so the failure comes at the second block of input.
        QVERIFY(file.open(QIODevice::ReadOnly | QIODevice::Unbuffered));
        qint64 delivered = 0;
        const QString result = GZip::readGzFileByBlocks(&file, [&](const QByteArray &block) {
            delivered += block.size();
            return true;
        });
        QCOMPARE(result, QString("error handling file"));
        // What the first read gave was passed on before the failure: a caller may have received
        // data although the result is an error.
        QVERIFY(delivered > 0);
    }
};

QTEST_GUILESS_MAIN(GZipTest)
#include "tst_GZip.moc"
