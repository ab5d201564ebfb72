#include <QStandardItemModel>
#include <QStandardPaths>
#include <QTest>

#include "support/ui/UiShots.h"
#include "ui/widgets/VersionListView.h"

namespace {

QPalette paletteOf(const QColor &window, const QColor &base, const QColor &text)
{
    QPalette palette;
    palette.setColor(QPalette::Window, window);
    palette.setColor(QPalette::Base, base);
    palette.setColor(QPalette::WindowText, text);
    palette.setColor(QPalette::Text, text);
    palette.setColor(QPalette::Mid, window.darker(130));
    return palette;
}

// The share of the picture's pixels that stand out from the window's lightness: the text
// itself, and a panel only if it is painted in a colour foreign to the window.
double foreignShare(const QImage &image, bool darkWindow)
{
    qsizetype foreign = 0;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            const int lightness = image.pixelColor(x, y).lightness();
            if (darkWindow ? lightness > 160 : lightness < 96)
                ++foreign;
        }
    }
    return double(foreign) / (image.width() * image.height());
}

}  // namespace

// What an empty list says in its place sits in the window's own colours: no dark slab in a
// light window, no light one in a dark window.
class PlaceholderTextTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { QStandardPaths::setTestModeEnabled(true); }

    void followsThePalette_data()
    {
        QTest::addColumn<QPalette>("palette");
        QTest::addColumn<bool>("dark");
        QTest::newRow("light") << paletteOf(QColor(0xef, 0xf0, 0xf1), Qt::white, QColor(0x23, 0x26, 0x29)) << false;
        QTest::newRow("dark") << paletteOf(QColor(0x31, 0x36, 0x3b), QColor(0x23, 0x26, 0x29), QColor(0xef, 0xf0, 0xf1)) << true;
    }
    void followsThePalette()
    {
        QFETCH(QPalette, palette);
        QFETCH(bool, dark);
        QStandardItemModel empty;
        VersionListView view;
        view.setPalette(palette);
        view.setModel(&empty);
        view.setEmptyString(QStringLiteral("No versions are currently available for this game version and loader."));
        view.resize(320, 220);
        view.show();
        QVERIFY(QTest::qWaitForWindowExposed(&view));
        const QImage picture = view.viewport()->grab().toImage();
        const double share = foreignShare(picture, dark);
        QVERIFY2(share > 0.005, "the text is drawn");
        QVERIFY2(share < 0.12, qPrintable(QString::number(share)));
        UiShots::save(&view, QStringLiteral("widgets"), QStringLiteral("PlaceholderText-") + QTest::currentDataTag());
    }
};

QTEST_MAIN(PlaceholderTextTest)
#include "tst_PlaceholderText.moc"
