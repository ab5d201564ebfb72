/*
 * Checks the streaming Murmur2::hash against fixed values and against a one-shot hash of the same
 * bytes. The length goes into the starting value, so the input is read twice: once to count the
 * kept bytes, then, after a rewind, to mix them. In-memory readers stand in for a file: one serves
 * a byte array and counts its rewinds, the other builds on that count to fail at a chosen read of
 * a chosen pass.
 */
#include <QBuffer>
#include <QTest>

#include "core/Murmur2.h"

namespace {

class BufferReader : public Murmur2::Reader {
public:
    // The buffer reads the reader's own m_data, which is declared before it and therefore built
    // first and destroyed last.
    explicit BufferReader(const QByteArray &data) : m_data(data), m_buffer(&m_data)
    {
        m_buffer.open(QIODevice::ReadOnly);
    }
    int read(char *buffer, int n) override { return int(m_buffer.read(buffer, n)); }
    bool atEnd() override { return m_buffer.atEnd(); }
    void rewind() override
    {
        m_buffer.seek(0);
        // The pass number is 0 until the first rewind and 1 after it, matching the 0 and 1 in the
        // rows of readErrorGivesNoHash.
        ++m_pass;
    }
    void close() override { m_buffer.close(); }

protected:
    int m_pass = 0;

private:
    QByteArray m_data;
    QBuffer m_buffer;
};

// Fails its n-th read of a pass: a disk error part way through the file.
class FailingReader final : public BufferReader {
public:
    FailingReader(const QByteArray &data, int failingPass, int failingRead)
        : BufferReader(data), m_failingPass(failingPass), m_failingRead(failingRead)
    {
    }
    int read(char *buffer, int n) override
    {
        // A new pass restarts the count, so m_failingRead is a zero-based index within one pass.
        if (m_pass != m_lastPass) {
            m_lastPass = m_pass;
            m_reads = 0;
        }
        // The count moves only in the failing pass, as && stops early elsewhere. With
        // m_failingRead 2, the third read of that pass returns -1.
        if (m_pass == m_failingPass && m_reads++ == m_failingRead)
            return -1;
        return BufferReader::read(buffer, n);
    }

private:
    int m_failingPass;
    int m_failingRead;
    int m_lastPass = 0;
    int m_reads = 0;
};

// The published one-shot MurmurHash2, as a yardstick for the streaming version.
quint32 referenceMurmur2(const QByteArray &data, quint32 seed)
{
    const quint32 m = 0x5bd1e995;
    const int r = 24;
    quint32 len = quint32(data.size());
    quint32 h = seed ^ len;
    const auto *p = reinterpret_cast<const unsigned char*>(data.constData());
    while (len >= 4) {
        // Shifts build the word low byte first whatever the byte order of the machine. The cast on
        // p[3] keeps a byte above 127 from being shifted into the sign bit of an int.
        quint32 k = p[0] | p[1] << 8 | p[2] << 16 | quint32(p[3]) << 24;
        k *= m;
        k ^= k >> r;
        k *= m;
        h *= m;
        h ^= k;
        p += 4;
        len -= 4;
    }
    // One to three bytes are left over. The cases fall through to gather them, and the
    // multiplication happens once, in case 1; with nothing left h stays as it is.
    switch (len) {
        case 3: h ^= p[2] << 16; [[fallthrough]];
        case 2: h ^= p[1] << 8; [[fallthrough]];
        case 1: h ^= p[0]; h *= m;
    }
    h ^= h >> 13;
    h *= m;
    h ^= h >> 15;
    return h;
}

// The filter names the bytes to drop, so false for each byte hashes the input unchanged, as the
// reference does.
bool keepAll(char)
{
    return false;
}

}  // namespace

class Murmur2Test : public QObject {
    Q_OBJECT

private slots:
    void knownValues_data()
    {
        QTest::addColumn<QByteArray>("input");
        QTest::addColumn<quint32>("expected");
        // With no bytes kept and seed 1, h starts at 1 ^ 0 = 1. The final mixing gives 1 *
        // 0x5bd1e995, then 0x5bd1e995 ^ 0xb7a3 = 0x5bd15e36, which is 1540447798.
        QTest::newRow("empty") << QByteArray() << quint32(1540447798);
        QTest::newRow("only whitespace") << QByteArray(" \t\r\n  ") << quint32(1540447798);
        QTest::newRow("abc") << QByteArray("abc") << quint32(1621425345);
        QTest::newRow("abc with whitespace") << QByteArray(" a\tb\r\nc ") << quint32(1621425345);
    }
    void knownValues()
    {
        QFETCH(QByteArray, input);
        QFETCH(quint32, expected);
        BufferReader reader(input);
        QCOMPARE(Murmur2::hash(&reader, 4194304, Murmur2::isFingerprintWhitespace), std::optional<quint32>(expected));
    }

    // Block boundaries of the reader fall everywhere relative to the four-byte steps, and the
    // high bytes must be mixed unsigned.
    void matchesReference_data()
    {
        QTest::addColumn<QByteArray>("input");
        QTest::addColumn<int>("bufferSize");
        QByteArray high;
        for (int i = 128; i < 256; ++i)
            high.append(char(i));
        QByteArray mixed;
        // 131 is odd, so each run of 256 bytes holds every byte value once. 1031 = 4 * 257 + 3
        // leaves a tail of three bytes.
        for (int i = 0; i < 1031; ++i)
            mixed.append(char((i * 131 + 7) & 0xff));
        // Buffers of 1 and 3 are shorter than a step and 5 and 7 are no multiple of it, so a step
        // has to be carried from one read to the next.
        for (int size : {1, 3, 4, 5, 7, 4096}) {
            QTest::addRow("high bytes, buffer %d", size) << high << size;
            QTest::addRow("1031 bytes, buffer %d", size) << mixed << size;
        }
        // Lengths 1 to 9 cover each tail of 0 to 3 bytes.
        for (int length = 1; length <= 9; ++length)
            QTest::addRow("length %d", length) << mixed.left(length) << 2;
    }
    void matchesReference()
    {
        QFETCH(QByteArray, input);
        QFETCH(int, bufferSize);
        BufferReader reader(input);
        QCOMPARE(Murmur2::hash(&reader, std::size_t(bufferSize), keepAll), std::optional<quint32>(referenceMurmur2(input, 1)));
    }

    // 715 blanks are mixed into 5000 letters. Counting them in the first pass would start from
    // length 5715 instead of 5000 and change the hash, even if the second pass dropped them.
    void filterIsAppliedInBothPasses()
    {
        QByteArray withSpaces;
        QByteArray without;
        for (int i = 0; i < 5000; ++i) {
            const char c = char('a' + i % 26);
            withSpaces.append(c);
            without.append(c);
            if (i % 7 == 0)
                withSpaces.append(i % 2 ? '\n' : ' ');
        }
        BufferReader reader(withSpaces);
        QCOMPARE(Murmur2::hash(&reader, 64, Murmur2::isFingerprintWhitespace), std::optional<quint32>(referenceMurmur2(without, 1)));
    }

    // The hash of the bytes before a failed read would name another file.
    void readErrorGivesNoHash_data()
    {
        QTest::addColumn<int>("pass");
        QTest::addColumn<int>("read");
        QTest::newRow("counting, first read") << 0 << 0;
        QTest::newRow("counting, later read") << 0 << 2;
        QTest::newRow("hashing, first read") << 1 << 0;
        QTest::newRow("hashing, later read") << 1 << 2;
    }
    void readErrorGivesNoHash()
    {
        QFETCH(int, pass);
        QFETCH(int, read);
        // 100 bytes in reads of 16 take seven reads, so both read 0 and read 2 fail with data
        // still to come.
        FailingReader reader(QByteArray(100, 'x'), pass, read);
        QCOMPARE(Murmur2::hash(&reader, 16, Murmur2::isFingerprintWhitespace), std::optional<quint32>());
    }
};

QTEST_GUILESS_MAIN(Murmur2Test)
#include "tst_Murmur2.moc"
