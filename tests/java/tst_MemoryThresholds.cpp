/*
 * Checks which single notice a choice of heap sizes gets, measured against the machine's memory,
 * the minimum heap and the limit for 32-bit Java. Each row gives one set of sizes and the one
 * notice expected; most rows sit right at a limit to fix on which side the limit itself falls.
 */
#include <QTest>

#include "java/MemoryThresholds.h"

// What the Java editors say about a heap against the machine's memory.
class MemoryThresholdsTest : public QObject {
    Q_OBJECT

private slots:
    void notice_data()
    {
        using MemoryThresholds::Notice;
        QTest::addColumn<quint64>("max");
        QTest::addColumn<quint64>("min");
        QTest::addColumn<quint64>("total");
        QTest::addColumn<bool>("for32Bit");
        QTest::addColumn<int>("notice");
        // A maximum equal to the total already counts as exceeding it.
        QTest::newRow("all of the memory") << quint64(16384) << quint64(512) << quint64(16384) << false << int(Notice::ExceedsSystem);
        // 90 % of 16384 is 14745.6, so 15000 lies above it and 14745 in the next row just below.
        QTest::newRow("above 90 %") << quint64(15000) << quint64(512) << quint64(16384) << false << int(Notice::CloseToSystem);
        QTest::newRow("just under 90 %") << quint64(14745) << quint64(512) << quint64(16384) << false << int(Notice::None);
        // The minimum may equal the maximum; only a smaller maximum is reported.
        QTest::newRow("equal heap sizes") << quint64(8192) << quint64(8192) << quint64(16384) << false << int(Notice::None);
        QTest::newRow("below the minimum") << quint64(1024) << quint64(2048) << quint64(16384) << false << int(Notice::BelowMinimum);
        // An unknown total is 0, and a maximum of 512 exceeds that.
        QTest::newRow("memory unknown") << quint64(512) << quint64(256) << quint64(0) << false << int(Notice::ExceedsSystem);
        // Exactly 2048 is still allowed for 32-bit Java. One more gives the notice, and the same
        // 2049 gives none for 64-bit.
        QTest::newRow("32-bit at its limit") << quint64(2048) << quint64(512) << quint64(16384) << true << int(Notice::None);
        QTest::newRow("32-bit above it") << quint64(2049) << quint64(512) << quint64(16384) << true << int(Notice::Exceeds32Bit);
        QTest::newRow("64-bit above it") << quint64(2049) << quint64(512) << quint64(16384) << false << int(Notice::None);
    }
    void notice()
    {
        QFETCH(quint64, max);
        QFETCH(quint64, min);
        QFETCH(quint64, total);
        QFETCH(bool, for32Bit);
        QFETCH(int, notice);
        // The column holds the notice as an int, so the result is cast to the same type for the
        // comparison.
        QCOMPARE(int(MemoryThresholds::notice(max, min, total, for32Bit)), notice);
    }
};

QTEST_GUILESS_MAIN(MemoryThresholdsTest)
#include "tst_MemoryThresholds.moc"
