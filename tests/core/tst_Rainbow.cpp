/*
 * Checks the colour arithmetic of Rainbow: brightness and contrast, conversion to hue, chroma and
 * luma, and the functions that lighten, mix, tint and overlay. Expected values come from the
 * formulas themselves or from the end points, where the result must equal one of the inputs. Other
 * results are compared with a tolerance, because colours are rounded when stored.
 */
#include <QTest>

#include "core/Rainbow.h"

#include <cmath>

namespace {
// One step of an 8-bit channel. The default of 1.5 steps in near lets a channel be off by one
// after rounding, but not by two.
constexpr double tolerance = 1.0 / 255.0;

bool near(const QColor &a, const QColor &b, double eps = 1.5 * tolerance)
{
    return std::abs(a.redF() - b.redF()) <= eps && std::abs(a.greenF() - b.greenF()) <= eps &&
           std::abs(a.blueF() - b.blueF()) <= eps && std::abs(a.alphaF() - b.alphaF()) <= eps;
}
}  // namespace

class RainbowTest : public QObject {
    Q_OBJECT

private slots:
    void lumaAndContrast()
    {
        // Each channel of white is 1, so its luma is the plain sum of the three weights.
        QCOMPARE(Rainbow::luma(Qt::white), 0.2126 + 0.7152 + 0.0722);
        QCOMPARE(Rainbow::luma(Qt::black), 0.0);
        // (1 + 0.05) / (0 + 0.05) = 21, the largest ratio there is. The next line swaps the
        // colours, as their order must not matter.
        QVERIFY(std::abs(Rainbow::contrastRatio(Qt::white, Qt::black) - 21.0) < 1e-9);
        QVERIFY(std::abs(Rainbow::contrastRatio(Qt::black, Qt::white) - 21.0) < 1e-9);
        QCOMPARE(Rainbow::contrastRatio(QColor(40, 120, 200), QColor(40, 120, 200)), 1.0);
    }

    void hcyRoundTrip_data()
    {
        QTest::addColumn<QColor>("color");
        QTest::newRow("grey") << QColor(128, 128, 128);
        QTest::newRow("red") << QColor(255, 0, 0);
        QTest::newRow("teal") << QColor(20, 160, 150);
        QTest::newRow("purple, translucent") << QColor(120, 30, 200, 100);
        QTest::newRow("yellowish") << QColor(230, 220, 40);
        // With red highest and blue above green, green minus blue is negative, so the hue has to
        // wrap to the upper end of the circle.
        QTest::newRow("pink, blue above green") << QColor(250, 40, 120);
    }
    // shade with no change converts to hue-chroma-luma and back, so it shows the round trip.
    void hcyRoundTrip()
    {
        QFETCH(QColor, color);
        QVERIFY2(near(Rainbow::shade(color, 0, 0), color),
                 qPrintable(Rainbow::shade(color, 0, 0).name(QColor::HexArgb) + " vs " + color.name(QColor::HexArgb)));
    }

    void greyHasNoChroma()
    {
        // -1 is no possible result, so an output that was not written would show.
        double h = -1, c = -1, y = -1, a = -1;
        Rainbow::getHcy(QColor(128, 128, 128, 51), &h, &c, &y, &a);
        QCOMPARE(h, 0.0);
        QCOMPARE(c, 0.0);
        QVERIFY(std::abs(y - Rainbow::luma(QColor(128, 128, 128))) < 1e-12);
        // 51 / 255 = 0.2; the tolerance allows for the precision QColor stores alpha in.
        QVERIFY(std::abs(a - 0.2) < 1e-3);

        double untouched = 42;
        Rainbow::getHcy(Qt::red, &untouched, nullptr, &y);
        // With no place given for the chroma, the call must leave the other outputs alone: the hue
        // keeps 42 instead of becoming red's 0.
        QCOMPARE(untouched, 42.0);
    }

    void lightenDarkenExtremes()
    {
        const QColor color(30, 140, 90);
        QVERIFY(Rainbow::luma(Rainbow::lighten(color, 1, 1)) > 1 - 1e-6);
        QVERIFY(Rainbow::luma(Rainbow::darken(color, 1, 1)) < 1e-6);
        QVERIFY(Rainbow::luma(Rainbow::lighten(color, 0.3, 1)) > Rainbow::luma(color));
        QVERIFY(Rainbow::luma(Rainbow::darken(color, 0.3, 1)) < Rainbow::luma(color));
    }

    void mix()
    {
        // Each channel is mixed by itself, alpha included. Were colours weighted by their alpha,
        // the transparent white would add nothing and the result would be black.
        const QColor half = Rainbow::mix(QColor(0, 0, 0, 255), QColor(255, 255, 255, 0), 0.5);
        QVERIFY(std::abs(half.redF() - 0.5) < 1e-4);
        QVERIFY(std::abs(half.greenF() - 0.5) < 1e-4);
        QVERIFY(std::abs(half.alphaF() - 0.5) < 1e-4);
        QCOMPARE(Rainbow::mix(Qt::red, Qt::blue, 0), QColor(Qt::red));
        // A share below 0 counts as 0, and so does the NaN further down.
        QCOMPARE(Rainbow::mix(Qt::red, Qt::blue, -3), QColor(Qt::red));
        QCOMPARE(Rainbow::mix(Qt::red, Qt::blue, 1), QColor(Qt::blue));
        QCOMPARE(Rainbow::mix(Qt::red, Qt::blue, std::nan("")), QColor(Qt::red));
    }

    void tint()
    {
        const QColor base(30, 30, 40);
        const QColor color(220, 60, 60);
        QCOMPARE(Rainbow::tint(base, color, 0), base);
        QCOMPARE(Rainbow::tint(base, color, 1), color);
        QCOMPARE(Rainbow::tint(base, color, std::nan("")), base);
        for (double amount : {0.2, 0.5, 0.8}) {
            const QColor tinted = Rainbow::tint(base, color, amount);
            // The amount is cubed, so small amounts change little: with a contrast of 4 between
            // the colours, 0.5 aims at 1 + 5 * 0.125 = 1.625.
            const double target = 1 + (Rainbow::contrastRatio(base, color) + 1) * amount * amount * amount;
            const double reached = Rainbow::contrastRatio(base, tinted);
            // 12 halvings, then 8-bit rounding of the candidate
            QVERIFY2(std::abs(reached - target) < 0.05 * target, qPrintable(QString("%1 vs %2").arg(reached).arg(target)));
        }
    }

    void overlay()
    {
        QCOMPARE(Rainbow::overlayColors(QColor(10, 20, 30), QColor(200, 100, 50), QPainter::CompositionMode_SourceOver),
                 QColor(200, 100, 50));
        // The overlay is fully transparent, so the base shows, but opaque: its alpha of 40 is not
        // carried over.
        QCOMPARE(Rainbow::overlayColors(QColor(10, 20, 30, 40), QColor(200, 100, 50, 0), QPainter::CompositionMode_SourceOver),
                 QColor(10, 20, 30));
        const QColor halfway = Rainbow::overlayColors(Qt::black, QColor(255, 255, 255, 128), QPainter::CompositionMode_SourceOver);
        // White at alpha 128 over black gives 255 * 128 / 255 = 128, give or take one for
        // rounding.
        QVERIFY(std::abs(halfway.red() - 128) <= 1);
    }
};

QTEST_GUILESS_MAIN(RainbowTest)
#include "tst_Rainbow.moc"
