/*
 * Checks which pixmap size a tool button requests for its icon, when its inner label shows text or
 * icon, and where a separate icon label paints. A made-up icon engine with a fixed aspect ratio
 * stands behind the icons; it writes requested sizes into a list owned by the test and fills its
 * area with one colour. The size test reads that list, while the painting test looks for the
 * colour in a rendered image.
 */
#include <QIconEngine>
#include <QImage>
#include <QLabel>
#include <QPainter>
#include <QStandardPaths>
#include <QTest>

#include "support/ui/RussianTexts.h"
#include "support/ui/UiShots.h"
#include "ui/widgets/IconLabel.h"
#include "ui/widgets/LabeledToolButton.h"

namespace {

// An icon of a fixed shape that notes every size it is asked for.
class ShapeEngine final : public QIconEngine {
public:
    // The list is not owned and may be null when a test does not need the sizes; otherwise it must
    // outlive the icon and its copies.
    ShapeEngine(QSize shape, QList<QSize> *asked) : m_shape(shape), m_asked(asked) {}
    // Gives the largest size of the same ratio that fits: a 20 by 40 shape in 80 by 80 gives 40 by
    // 80.
    QSize actualSize(const QSize &size, QIcon::Mode, QIcon::State) override { return m_shape.scaled(size, Qt::KeepAspectRatio); }
    QPixmap pixmap(const QSize &size, QIcon::Mode mode, QIcon::State state) override
    {
        // Notes the size as requested, before it is fitted to the shape.
        if (m_asked)
            *m_asked << size;
        QPixmap pixmap(actualSize(size, mode, state));
        pixmap.fill(Qt::darkGreen);
        return pixmap;
    }
    void paint(QPainter *painter, const QRect &rect, QIcon::Mode, QIcon::State) override
    {
        painter->fillRect(rect, Qt::darkGreen);
    }
    // A copy shares the list, so requests made through a copied icon are noted as well.
    QIconEngine *clone() const override { return new ShapeEngine(m_shape, m_asked); }

private:
    QSize m_shape;
    QList<QSize> *m_asked;
};

}  // namespace

// The labelled tool button's icon sizes and its label's text-or-icon rule, and where the icon
// label paints.
class LabeledToolButtonTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase()
    {
        QStandardPaths::setTestModeEnabled(true);
        // The fixture's instance name.
        RussianTexts::allowNames({QStringLiteral("My very long instance name")});
    }

    // The height is 80 and the width follows the ratio up to 160: 30 by 20 gives 120, while 300 by
    // 50 would give 480 and is held at 160.
    void iconSize_data()
    {
        QTest::addColumn<QSize>("shape");
        QTest::addColumn<QSize>("asked");
        QTest::newRow("square") << QSize(32, 32) << QSize(80, 80);
        QTest::newRow("twice as wide") << QSize(64, 32) << QSize(160, 80);
        QTest::newRow("wider still") << QSize(300, 50) << QSize(160, 80);
        QTest::newRow("tall") << QSize(20, 40) << QSize(40, 80);
        QTest::newRow("odd ratio") << QSize(30, 20) << QSize(120, 80);
    }

    void iconSize()
    {
        QFETCH(QSize, shape);
        QFETCH(QSize, asked);
        QList<QSize> sizes;
        LabeledToolButton button;
        // QIcon takes ownership of the engine.
        button.setIcon(QIcon(new ShapeEngine(shape, &sizes)));
        // With an empty list value(0) gives an invalid size, so the comparison fails instead of
        // reading past the end.
        QCOMPARE(sizes.value(0), asked);
        auto *label = button.findChild<QLabel *>();
        QCOMPARE(label->minimumHeight(), 80);
        QVERIFY(!label->pixmap().isNull());
    }

    // The label shows what was set last; with an icon stored, a resize brings the icon back
    // over a text set afterwards. The label sits 4 pixels inside the button.
    void textOrIcon()
    {
        LabeledToolButton button;
        auto *label = button.findChild<QLabel *>();
        button.setText(QStringLiteral("My very long instance name"));
        QCOMPARE(button.text(), QStringLiteral("My very long instance name"));
        QVERIFY(label->pixmap().isNull());
        button.show();
        button.resize(120, 100);
        // Four pixels go on each side: 120 less 8 is 112, and 100 less 8 is 92.
        QCOMPARE(label->geometry(), QRect(4, 4, 112, 92));
        QCOMPARE(button.text(), QStringLiteral("My very long instance name"));
        UiShots::save(&button, QStringLiteral("dialogs"), QStringLiteral("LabeledToolButton-text"));
        QVERIFY(button.sizeHint().height() >= label->sizeHint().height());

        button.setIcon(QIcon(new ShapeEngine(QSize(32, 32), nullptr)));
        QVERIFY(!label->pixmap().isNull());
        button.setText(QStringLiteral("Renamed"));
        QVERIFY(label->pixmap().isNull());
        button.resize(130, 110);
        QVERIFY(!label->pixmap().isNull());
        UiShots::save(&button, QStringLiteral("dialogs"), QStringLiteral("LabeledToolButton-icon"));
    }

    void iconLabelSquare_data()
    {
        QTest::addColumn<QSize>("size");
        QTest::addColumn<QRect>("square");
        QTest::newRow("wide") << QSize(100, 40) << QRect(30, 0, 40, 40);
        // The spare height is 61, and half of it rounds down to 30, so the odd pixel is left below
        // the square.
        QTest::newRow("tall") << QSize(40, 101) << QRect(0, 30, 40, 40);
        QTest::newRow("square") << QSize(50, 50) << QRect(0, 0, 50, 50);
    }

    // The icon goes into the centred square, and nothing is painted outside it.
    void iconLabelSquare()
    {
        QFETCH(QSize, size);
        QFETCH(QRect, square);
        IconLabel label(nullptr, QIcon(new ShapeEngine(QSize(16, 16), nullptr)), QSize(64, 64));
        QCOMPARE(label.sizeHint(), QSize(64, 64));
        label.resize(size);
        QCOMPARE(IconLabel::iconSquare(label.contentsRect()), square);
        QImage image(size, QImage::Format_ARGB32);
        image.fill(Qt::transparent);
        // Empty render flags keep the widget's background from being drawn, so pixels the icon
        // does not touch stay transparent and can be told by their alpha.
        label.render(&image, QPoint(), QRegion(), QWidget::RenderFlags());
        QCOMPARE(image.pixelColor(square.center()), QColor(Qt::darkGreen));
        QCOMPARE(image.pixelColor(square.topLeft()), QColor(Qt::darkGreen));
        // A pixel beside the square exists only when there is a margin; the square row has none on
        // either axis.
        if (square.left() > 0)
            QCOMPARE(image.pixelColor(square.left() - 1, square.center().y()).alpha(), 0);
        if (square.top() > 0)
            QCOMPARE(image.pixelColor(square.center().x(), square.top() - 1).alpha(), 0);
        if (size == QSize(100, 40))
            UiShots::save(&label, QStringLiteral("dialogs"), QStringLiteral("IconLabel"));
    }
};

QTEST_MAIN(LabeledToolButtonTest)
#include "tst_LabeledToolButton.moc"
