/*
 * Checks the Digest functions against published digests and against Qt's own QCryptographicHash.
 * The same input goes through the one-shot hash, an Accumulator fed in pieces, an Accumulator fed
 * from a device, and hashFile(), and the results have to agree. Further tests cover inputs of
 * several megabytes, reading a result before more data is added, and inputs that cannot be read.
 * The test files live in one temporary folder shared by the whole run.
 */
#include <QBuffer>
#include <QCryptographicHash>
#include <QFile>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QTest>

#include "core/Digest.h"

namespace {

using Algorithm = QCryptographicHash::Algorithm;

// Pieces of sizes that never line up with the 64- and 128-byte blocks of the digests.
QByteArray hashInPieces(const QByteArray &input, Algorithm algorithm)
{
    // The sizes are used in turn and start over after the seventh. "abc" is fed as 1 byte and then
    // 2, because the 55 is cut to what is left.
    static const qsizetype sizes[] = {1, 55, 64, 129, 1000, 4099, 63};
    Digest::Accumulator hasher(algorithm);
    qsizetype position = 0;
    for (int i = 0; position < input.size(); ++i) {
        // Cutting to the remaining length keeps sliced() inside the input, which it requires.
        // Empty input skips the loop, so result() is asked without any data added.
        const qsizetype size = qMin(sizes[i % std::size(sizes)], input.size() - position);
        hasher.addData(QByteArrayView(input).sliced(position, size));
        position += size;
    }
    return hasher.result();
}

// Opening for writing truncates, so a short input leaves no tail of a longer one from an earlier
// row. The file is closed on return, which puts the content on disk before it is hashed.
bool writeFile(const QString &path, const QByteArray &content)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(content) == content.size();
}

}  // namespace

class DigestTest : public QObject {
    Q_OBJECT

private slots:
    // Runs before each test function and data row, and stops a test early if the shared folder
    // could not be made.
    void init() { QVERIFY(m_dir.isValid()); }

    // Published digests, through every way in: at once, in odd pieces, from a device, from a file.
    void knownDigests_data()
    {
        QTest::addColumn<int>("algorithm");
        QTest::addColumn<QByteArray>("input");
        QTest::addColumn<QByteArray>("expectedHex");
        const QByteArray empty;
        const QByteArray abc("abc");
        // These are 56 bytes. With the padding byte and the 8-byte length that makes 65, one more
        // than a 64-byte block holds, so SHA-1 and SHA-256 need a second block.
        const QByteArray twoBlocks("abcdbcdecdefdefgefghfghighijhijkijkljklmklmnlmnomnopnopq");
        const QByteArray millionA(1000000, 'a');

        QTest::newRow("md5 empty") << int(Algorithm::Md5) << empty << QByteArray("d41d8cd98f00b204e9800998ecf8427e");
        QTest::newRow("md5 abc") << int(Algorithm::Md5) << abc << QByteArray("900150983cd24fb0d6963f7d28e17f72");
        QTest::newRow("md5 million a") << int(Algorithm::Md5) << millionA << QByteArray("7707d6ae4e027c70eea2a935c2296f21");

        QTest::newRow("sha1 empty") << int(Algorithm::Sha1) << empty << QByteArray("da39a3ee5e6b4b0d3255bfef95601890afd80709");
        QTest::newRow("sha1 abc") << int(Algorithm::Sha1) << abc << QByteArray("a9993e364706816aba3e25717850c26c9cd0d89d");
        QTest::newRow("sha1 two blocks") << int(Algorithm::Sha1) << twoBlocks
                                         << QByteArray("84983e441c3bd26ebaae4aa1f95129e5e54670f1");
        QTest::newRow("sha1 million a") << int(Algorithm::Sha1) << millionA
                                        << QByteArray("34aa973cd4c4daa4f61eeb2bdbad27316534016f");

        QTest::newRow("sha256 empty") << int(Algorithm::Sha256) << empty
                                      << QByteArray("e3b0c44298fc1c149afbf4c8996fb92427ae41e4649b934ca495991b7852b855");
        QTest::newRow("sha256 abc") << int(Algorithm::Sha256) << abc
                                    << QByteArray("ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad");
        QTest::newRow("sha256 two blocks") << int(Algorithm::Sha256) << twoBlocks
                                           << QByteArray("248d6a61d20638b8e5c026930c3e6039a33ce45964ff2167f6ecedd419db06c1");
        QTest::newRow("sha256 million a") << int(Algorithm::Sha256) << millionA
                                          << QByteArray("cdc76e5c9914fb9281a1c7e284d73e67f1809a48a497200e046d39ccc7112cd0");

        QTest::newRow("sha512 empty") << int(Algorithm::Sha512) << empty
                                      << QByteArray("cf83e1357eefb8bdf1542850d66d8007d620e4050b5715dc83f4a921d36ce9ce"
                                                    "47d0d13c5d85f2b0ff8318d2877eec2f63b931bd47417a81a538327af927da3e");
        QTest::newRow("sha512 abc") << int(Algorithm::Sha512) << abc
                                    << QByteArray("ddaf35a193617abacc417349ae20413112e6fa4e89a97ea20a9eeee64b55d39a"
                                                  "2192992a274fc1a836ba3c23a3feebbd454d4423643ce80e2a9ac94fa54ca49f");
        QTest::newRow("sha512 million a") << int(Algorithm::Sha512) << millionA
                                          << QByteArray("e718483d0ce769644e2e42c7bc15b4638e1f98b13b2044285632a803afa973eb"
                                                        "de0ff244877ea60a4cb0432ce577c31beb009c5c2c49aa2e4eadb217ad8cc09b");

        // Not one of libcrypto's: mod platforms may still name it, and it is left to Qt.
        QTest::newRow("md4 abc") << int(Algorithm::Md4) << abc << QByteArray("a448017aaf21d8525fc10ae87aa6729d");
    }
    void knownDigests()
    {
        // The algorithm travels through the data table as an int and is cast back to the enum
        // below.
        QFETCH(int, algorithm);
        QFETCH(QByteArray, input);
        QFETCH(QByteArray, expectedHex);
        const auto which = Algorithm(algorithm);

        QCOMPARE(Digest::hash(input, which).toHex(), expectedHex);
        QCOMPARE(hashInPieces(input, which).toHex(), expectedHex);

        QBuffer buffer(&input);
        QVERIFY(buffer.open(QIODevice::ReadOnly));
        Digest::Accumulator fromDevice(which);
        // The device overload reports through its return value whether reading worked, so it is
        // checked before the digest is.
        QVERIFY(fromDevice.addData(&buffer));
        QCOMPARE(fromDevice.result().toHex(), expectedHex);

        const QString path = m_dir.filePath(QStringLiteral("input.bin"));
        QVERIFY(writeFile(path, input));
        QCOMPARE(Digest::hashFile(path, which).toHex(), expectedHex);
    }

    // Files larger than one read block, and a device read from the middle, agree with Qt's digest
    // of the same bytes.
    void largeInputs_data()
    {
        QTest::addColumn<int>("algorithm");
        QTest::newRow("md5") << int(Algorithm::Md5);
        QTest::newRow("sha1") << int(Algorithm::Sha1);
        QTest::newRow("sha256") << int(Algorithm::Sha256);
        QTest::newRow("sha512") << int(Algorithm::Sha512);
    }
    void largeInputs()
    {
        QFETCH(int, algorithm);
        const auto which = Algorithm(algorithm);
        // 3 MiB and 17 bytes are 3145745, a length that is not a multiple of a power of two and so
        // leaves a partial block at the end.
        QByteArray content(3 * 1024 * 1024 + 17, '\0');
        // The fixed seed gives the same content on each run. Filling works in 4-byte words:
        // 3145745 / 4 gives 786436 words, or 3145744 bytes, so the last byte stays zero.
        QRandomGenerator(7).fillRange(reinterpret_cast<quint32 *>(content.data()), content.size() / 4);

        const QString path = m_dir.filePath(QStringLiteral("large.bin"));
        QVERIFY(writeFile(path, content));
        QCOMPARE(Digest::hashFile(path, which), QCryptographicHash::hash(content, which));

        QFile file(path);
        QVERIFY(file.open(QIODevice::ReadOnly));
        // Hashing a device starts at its current position and not at its beginning. From 1048571
        // on there are 2097174 bytes left, and only those may enter the digest.
        QVERIFY(file.seek(1024 * 1024 - 5));
        Digest::Accumulator rest(which);
        QVERIFY(rest.addData(&file));
        QCOMPARE(rest.result(), QCryptographicHash::hash(QByteArrayView(content).sliced(1024 * 1024 - 5), which));
    }

    // A result in the middle does not end the digest, and reset() starts a new one.
    void resultThenMoreData_data() { largeInputs_data(); }
    void resultThenMoreData()
    {
        QFETCH(int, algorithm);
        const auto which = Algorithm(algorithm);
        Digest::Accumulator hasher(which);
        hasher.addData("ab");
        QCOMPARE(hasher.result(), QCryptographicHash::hash("ab", which));
        // Asking twice must give the same value, so result() may not use up or finish the running
        // state.
        QCOMPARE(hasher.result(), QCryptographicHash::hash("ab", which));
        hasher.addData("c");
        // The digest of "abc" shows that "c" was added to the earlier "ab" although results had
        // been taken in between.
        QCOMPARE(hasher.result(), QCryptographicHash::hash("abc", which));
        hasher.reset();
        hasher.addData("xyz");
        // Had reset() kept anything, this would be the digest of "abcxyz".
        QCOMPARE(hasher.result(), QCryptographicHash::hash("xyz", which));
        hasher.reset();
        // After a reset without new data the result is the full digest of empty input, not an
        // empty array.
        QCOMPARE(hasher.result(), QCryptographicHash::hash("", which));
    }

    void unreadableInputs()
    {
        // hashFile() reports failure as an empty array. That cannot be mistaken for an empty file,
        // whose SHA-1 digest still has 20 bytes.
        QVERIFY(Digest::hashFile(m_dir.filePath(QStringLiteral("missing.bin")), Algorithm::Sha1).isEmpty());
        // A folder exists but has no content to read, so it counts as a failure too.
        QVERIFY(Digest::hashFile(m_dir.path(), Algorithm::Sha1).isEmpty());

        QFile writeOnly(m_dir.filePath(QStringLiteral("written.bin")));
        QVERIFY(writeOnly.open(QIODevice::WriteOnly));
        Digest::Accumulator hasher(Algorithm::Sha256);
        // A device opened only for writing cannot be read, and addData() has to say so instead of
        // leaving the digest of no data to pass as a result.
        QVERIFY(!hasher.addData(&writeOnly));

        const QString path = m_dir.filePath(QStringLiteral("locked.bin"));
        QVERIFY(writeFile(path, "content"));
        QVERIFY(QFile::setPermissions(path, QFileDevice::WriteOwner));
        // Root, for example, can open the file in spite of its permissions, and then the failure
        // checked below cannot be produced. The test is skipped in that case.
        if (QFile(path).open(QIODevice::ReadOnly))
            QSKIP("running as a user who reads every file");
        QVERIFY(Digest::hashFile(path, Algorithm::Sha256).isEmpty());
    }

private:
    // Created once with the test object and removed with it, so files stay from one test to the
    // next unless they are overwritten.
    QTemporaryDir m_dir;
};

// Runs the tests with a QCoreApplication, so no display is needed. The moc file is included after
// it because the class with Q_OBJECT is defined in this source file and not in a header.
QTEST_GUILESS_MAIN(DigestTest)
#include "tst_Digest.moc"
