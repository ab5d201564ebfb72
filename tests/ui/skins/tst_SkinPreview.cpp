/*
 * Checks the skin preview from its geometry up to the drawn frame. The first tests call the cube,
 * box table, matrix and chessboard functions directly and compare numbers, with no window shown.
 * Later ones drive a SkinOpenGLWindow with synthetic mouse and wheel events, or show it, wait for
 * a buffer swap and read pixels back. Qt Test feeds a slot from the slot of the same name ending
 * in _data, one run per row. The rendering tests share a skin image that initTestCase writes to a
 * temporary folder, and the switch variable is unset after every run so that one test cannot
 * disable OpenGL for the next.
 */
#include <QSignalSpy>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <QWheelEvent>

#include "accounts/SkinFixtures.h"
#include "accounts/skins/SkinModel.h"
#include "core/Rainbow.h"
#include "support/ui/UiShots.h"
#include "ui/skins/BoxGeometry.h"
#include "ui/skins/PreviewFixture.h"
#include "ui/skins/Scene.h"
#include "ui/skins/SkinOpenGLWindow.h"
#include "ui/skins/SkinProvider.h"

using namespace SkinFixtures;
using opengl::BoxList;

namespace {

// Hands the window a skin and capes that the test sets directly. The returned pointer refers to
// the provider's own member, so the provider has to outlive whatever uses it.
class FixedProvider final : public SkinProvider {
public:
    // An invalid skin is reported as no selection, so a test that sets no usable skin exercises
    // the null case.
    SkinModel *getSelectedSkin() override { return skin.isValid() ? &skin : nullptr; }
    QHash<QString, QImage> capes() override { return capeImages; }

    SkinModel skin;
    QHash<QString, QImage> capeImages;
};

// Sends one vertical wheel step straight to the window. A delta of 120 is one notch of an ordinary
// wheel, and positive means away from the user. sendEvent delivers before it returns, so the
// caller can read the new camera distance at once, even on a window that was never shown.
void wheel(QWindow *window, int delta)
{
    QWheelEvent event(QPointF(10, 10), QPointF(10, 10), QPoint(), QPoint(0, delta), Qt::NoButton, Qt::NoModifier,
                      Qt::NoScrollPhase, false);
    QCoreApplication::sendEvent(window, &event);
}

// Allows a difference of 2 per channel for rounding on the way through the GPU: red 0x20 matches
// 0x22 but not 0x23. Alpha is ignored.
bool sameColour(QRgb a, QRgb b)
{
    return qAbs(qRed(a) - qRed(b)) <= 2 && qAbs(qGreen(a) - qGreen(b)) <= 2 && qAbs(qBlue(a) - qBlue(b)) <= 2;
}

// A macro rather than a function, so that a failure reports the caller's line and returns from the
// caller. The arguments appear twice in the expansion, so keep them free of side effects. On
// failure both colours are printed in hexadecimal.
#define QCOMPARE_COLOUR(actual, expected)                                                                                  \
    QVERIFY2(sameColour(actual, expected), qPrintable(QStringLiteral("%1 != %2").arg(actual, 8, 16).arg(expected, 8, 16)))

}  // namespace

class SkinPreviewTest : public QObject {
    Q_OBJECT

    QTemporaryDir m_dir;
    // Value of the switch variable before the tests began; null means it was not set, which is
    // different from set but empty.
    QByteArray m_oldDisable;

    // Shows a fresh 800x600 window, optionally applies a change to it, and returns the last frame
    // drawn. A null image means that the window was not exposed or no frame came within ten
    // seconds, so callers check isNull first. With a shot name the frame is also saved as a PNG.
    QImage renderFrame(FixedProvider &provider, const std::function<void(SkinOpenGLWindow &)> &change = {},
                       const QString &shot = QString())
    {
        SkinOpenGLWindow window(&provider, QColor(Qt::white));
        window.resize(800, 600);
        // The spy must exist before show(), or a first frame swapped early would be missed.
        QSignalSpy swapped(&window, &QOpenGLWindow::frameSwapped);
        window.show();
        // The first swap may already have happened while waiting for exposure. wait() reacts to
        // new signals alone, so the count is looked at first.
        if (!QTest::qWaitForWindowExposed(&window) || !(swapped.count() > 0 || swapped.wait(10000)))
            return {};
        if (change) {
            change(window);
            // Changes show with the next frame; grabbing reads the last one drawn.
            swapped.clear();
            // Without an explicit update there may be no further frame to wait for, since a change
            // need not schedule one by itself.
            window.update();
            if (!swapped.wait(10000))
                return {};
        }
        const QImage frame = window.grabFramebuffer();
        if (!shot.isEmpty())
            frame.save(QDir(UiShots::folder("skins")).filePath(shot + ".png"));
        // A fixed 32-bit format lets callers compare pixel values without caring what format the
        // grab came in.
        return frame.convertToFormat(QImage::Format_RGB32);
    }

private slots:
    // Runs once before the other tests; if the image cannot be saved here, Qt Test runs none of
    // them.
    void initTestCase()
    {
        // Moves the standard paths to test locations, so that a run does not touch the user's own
        // files.
        QStandardPaths::setTestModeEnabled(true);
        // Read the old value before unsetting it: cleanupTestCase puts it back, while a value
        // inherited from the shell would make the rendering tests fail.
        m_oldDisable = qgetenv("TORVELLAHOLD_DISABLE_GLVULKAN");
        qunsetenv("TORVELLAHOLD_DISABLE_GLVULKAN");
        QVERIFY(save(regionSkin(), m_dir.filePath("skin.png")));
    }
    // Runs after every test function and data row, so a value set by glSwitch does not reach the
    // next one.
    void cleanup() { qunsetenv("TORVELLAHOLD_DISABLE_GLVULKAN"); }
    // Runs after the last cleanup(), so the restored value stays. If the variable was unset at the
    // start, it is already unset here.
    void cleanupTestCase()
    {
        if (!m_oldDisable.isNull())
            qputenv("TORVELLAHOLD_DISABLE_GLVULKAN", m_oldDisable);
    }

    // Vertices come in fours per face: 0 front, 4 +x, 8 back, 12 -x, 16 bottom, 20 top. The image
    // unfolds a box from its corner (u, v). The front's lower left is at (u + D, v + D + H), which
    // for the head is (0 + 8, 0 + 8 + 8) = (8, 16).
    void cubeUVs_data()
    {
        QTest::addColumn<QVector3D>("uv");     // u, v, texture height
        QTest::addColumn<QVector3D>("dims");   // W, H, D
        QTest::addColumn<int>("vertex");
        QTest::addColumn<QPointF>("pixel");    // the image pixel the vertex maps to
        const QVector3D head(0, 0, 64), headDims(8, 8, 8);
        QTest::newRow("head front lower left") << head << headDims << 0 << QPointF(8, 16);
        QTest::newRow("head front upper right") << head << headDims << 3 << QPointF(16, 8);
        QTest::newRow("head +x face") << head << headDims << 4 << QPointF(16, 16);
        QTest::newRow("head back") << head << headDims << 8 << QPointF(24, 16);
        QTest::newRow("head -x face") << head << headDims << 12 << QPointF(0, 16);
        QTest::newRow("head bottom (-x,-z)") << head << headDims << 16 << QPointF(16, 0);
        QTest::newRow("head bottom (+x,+z)") << head << headDims << 19 << QPointF(24, 8);
        QTest::newRow("head top (-x,+z)") << head << headDims << 20 << QPointF(8, 8);
        QTest::newRow("head top (+x,-z)") << head << headDims << 23 << QPointF(16, 0);
        QTest::newRow("head layer front") << QVector3D(32, 0, 64) << headDims << 2 << QPointF(40, 8);
        QTest::newRow("slim right arm front") << QVector3D(40, 16, 64) << QVector3D(3, 12, 4) << 1 << QPointF(47, 32);
        // The back lies after both sides and the front, so its far edge depends on the arm's
        // width: 40 + 4 + 3 + 4 = 51 here, and 52 for the four-wide arm in the next row.
        QTest::newRow("slim right arm back") << QVector3D(40, 16, 64) << QVector3D(3, 12, 4) << 10 << QPointF(51, 20);
        QTest::newRow("classic right arm back") << QVector3D(40, 16, 64) << QVector3D(4, 12, 4) << 10 << QPointF(52, 20);
        // The cape's texture is 32 high, not 64, so these rows catch a height that was fixed
        // instead of passed in.
        QTest::newRow("cape front") << QVector3D(0, 0, 32) << QVector3D(10, 16, 1) << 2 << QPointF(1, 1);
        QTest::newRow("cape front lower right") << QVector3D(0, 0, 32) << QVector3D(10, 16, 1) << 1 << QPointF(11, 17);
    }
    void cubeUVs()
    {
        QFETCH(QVector3D, uv);
        QFETCH(QVector3D, dims);
        QFETCH(int, vertex);
        QFETCH(QPointF, pixel);
        const auto uvs = opengl::getCubeUVs(uv.x(), uv.y(), dims.x(), dims.y(), dims.z(), 64, uv.z());
        QCOMPARE(uvs.size(), 24);
        // Image rows count downwards and texture v upwards, hence the 1 - y / height. Pixel (8,
        // 16) in a 64x64 image becomes (0.125, 0.75).
        QCOMPARE(uvs[vertex], QVector2D(float(pixel.x() / 64), float(1 - pixel.y() / uv.z())));
    }

    // The identity must leave the corners unchanged. The second matrix uses a different factor and
    // shift on each axis, so that swapped axes show up.
    void transformVectors()
    {
        const QList<QVector4D> corners = opengl::cubeVertices();
        QCOMPARE(corners.size(), 24);
        QCOMPARE(opengl::transformVectors(QMatrix4x4(), corners), corners);
        QMatrix4x4 m;
        // Qt multiplies each step on the right, so a vertex is scaled first and shifted
        // afterwards: x becomes 1 + 2x, not 2(1 + x).
        m.translate(1, 2, 3);
        m.scale(2, 4, 6);
        const auto moved = opengl::transformVectors(m, corners);
        QCOMPARE(moved.size(), 24);
        for (int i = 0; i < 24; ++i)
            QCOMPARE(moved[i], QVector4D(1 + 2 * corners[i].x(), 2 + 4 * corners[i].y(), 3 + 6 * corners[i].z(), 1));
        const auto &indices = opengl::cubeIndices();
        // 34 is the length of one triangle strip over six faces of four vertices with two extra
        // indices at each of the five joins: 6 * 4 + 5 * 2.
        QCOMPARE(indices.size(), 34);
        QCOMPARE(indices.first(), quint16(0));
        QCOMPARE(indices.last(), quint16(23));
    }

    // Where each box of the model lies: the extents that make a player of the usual shape.
    void boxTable_data()
    {
        QTest::addColumn<int>("row");
        QTest::addColumn<int>("list");
        QTest::addColumn<QVector3D>("low");
        QTest::addColumn<QVector3D>("high");
        QTest::newRow("head") << 0 << int(BoxList::BodyParts) << QVector3D(-4, 0, -4) << QVector3D(4, 8, 4);
        QTest::newRow("body") << 1 << int(BoxList::BodyParts) << QVector3D(-4, -12, -2) << QVector3D(4, 0, 2);
        // The legs are shifted by 0.1 and overlap between x = -0.1 and 0.1, and they sit 0.1
        // further back than the body, so their faces do not lie in the same plane.
        QTest::newRow("right leg") << 2 << int(BoxList::BodyParts) << QVector3D(-3.9f, -24, -2.1f) << QVector3D(0.1f, -12, 1.9f);
        QTest::newRow("left leg") << 3 << int(BoxList::BodyParts) << QVector3D(-0.1f, -24, -2.1f) << QVector3D(3.9f, -12, 1.9f);
        QTest::newRow("classic right arm") << 4 << int(BoxList::ClassicArms) << QVector3D(-8, -12, -2) << QVector3D(-4, 0, 2);
        QTest::newRow("slim right arm") << 6 << int(BoxList::SlimArms) << QVector3D(-7, -12, -2) << QVector3D(-4, 0, 2);
        QTest::newRow("slim left arm") << 7 << int(BoxList::SlimArms) << QVector3D(4, -12, -2) << QVector3D(7, 0, 2);
        // The head's outer layer stands out 0.5 on every side; the arm layer below stands out
        // 0.25.
        QTest::newRow("head layer") << 8 << int(BoxList::OuterLayer) << QVector3D(-4.5f, -0.5f, -4.5f) << QVector3D(4.5f, 8.5f, 4.5f);
        QTest::newRow("slim left arm layer") << 15 << int(BoxList::SlimArmLayers) << QVector3D(3.75f, -12.25f, -2.25f)
                                             << QVector3D(7.25f, 0.25f, 2.25f);
        QTest::newRow("cape") << 16 << int(BoxList::Cape) << QVector3D(-5, -16, 2) << QVector3D(5, 0, 3);
        QTest::newRow("wing") << 17 << int(BoxList::Elytra) << QVector3D(-6, -24, -4) << QVector3D(6, -2, 0);
    }
    // Places the cube with the row's position and size, then takes the smallest and largest
    // coordinate on each axis. This checks the space a box fills, whatever the order of its
    // vertices.
    void boxTable()
    {
        QFETCH(int, row);
        QFETCH(int, list);
        QFETCH(QVector3D, low);
        QFETCH(QVector3D, high);
        const auto &boxes = opengl::playerBoxes();
        QCOMPARE(boxes.size(), 19);
        const opengl::BoxSpec &box = boxes[row];
        QCOMPARE(int(box.list), list);
        QMatrix4x4 m;
        m.translate(box.position);
        m.scale(box.size);
        const auto corners = opengl::transformVectors(m, opengl::cubeVertices());
        QVector3D min(1e9f, 1e9f, 1e9f), max(-1e9f, -1e9f, -1e9f);
        for (const QVector4D &c : corners) {
            for (int axis = 0; axis < 3; ++axis) {
                min[axis] = std::min(min[axis], c[axis]);
                max[axis] = std::max(max[axis], c[axis]);
            }
        }
        // qFuzzyCompare is relative and useless near zero, where several extents lie. Adding 100
        // moves the values away from zero and makes the tolerance about 0.001.
        QVERIFY2(qFuzzyCompare(min + QVector3D(100, 100, 100), low + QVector3D(100, 100, 100)), qPrintable(QString("%1 %2 %3").arg(min.x()).arg(min.y()).arg(min.z())));
        QVERIFY2(qFuzzyCompare(max + QVector3D(100, 100, 100), high + QVector3D(100, 100, 100)), qPrintable(QString("%1 %2 %3").arg(max.x()).arg(max.y()).arg(max.z())));
        QCOMPARE(box.textureSize, box.list == BoxList::Cape || box.list == BoxList::Elytra ? QSize(64, 32) : QSize(64, 64));
    }

    // The cape turns to hang behind the body with its outside facing away from the camera's
    // start, tilted outward at the bottom; the right wing mirrors the left across x = 0.
    void capeAndWingTransforms()
    {
        // With w = 0 this is a direction, so the matrix's translation does not affect it.
        const QVector4D outward = opengl::capeMatrix() * QVector4D(0, 0, 1, 0);
        QVERIFY(outward.z() < -0.9f);
        // The upward part of the turned normal is the sine of the tilt, 10.8 degrees, or about
        // 0.187. The long factor converts degrees to radians.
        QVERIFY(qAbs(outward.y() - std::sin(10.8f * 0.017453292f)) < 1e-4f);
        // The middle of the cape's bottom edge, taken from its box of y -16 to 0 and z 2 to 3. It
        // has to end up clear of the body, whose back is at z = -2.
        const QVector4D bottom = opengl::capeMatrix() * QVector4D(0, -16, 2.5f, 1);
        QVERIFY(bottom.z() < -2.5f);
        for (const QVector4D p : {QVector4D(3, -5, 1, 1), QVector4D(-2, -20, -3, 1)}) {
            const QVector4D left = opengl::wingMatrix(false) * p;
            const QVector4D right = opengl::wingMatrix(true) * p;
            QVERIFY(qAbs(right.x() + left.x()) < 1e-5f);
            QVERIFY(qAbs(right.y() - left.y()) < 1e-5f);
            QVERIFY(qAbs(right.z() - left.z()) < 1e-5f);
        }
    }

    // 2.4142136 is 1 / tan(22.5 degrees), a vertical field of view of 45 degrees. Horizontally it
    // is divided by the aspect ratio: 2.4142136 / (800 / 600) = 1.8106602. A height of 0 must give
    // the same result as 1, not a division by zero.
    void projection_data()
    {
        QTest::addColumn<QSize>("size");
        QTest::addColumn<float>("m00");
        QTest::newRow("800x600") << QSize(800, 600) << 1.8106602f;
        QTest::newRow("height 0") << QSize(2, 0) << float(2.414213562373095 / 2);
        QTest::newRow("height 1") << QSize(2, 1) << float(2.414213562373095 / 2);
        QTest::newRow("square") << QSize(300, 300) << 2.4142136f;
    }
    void projection()
    {
        QFETCH(QSize, size);
        QFETCH(float, m00);
        const QMatrix4x4 m = SkinOpenGLWindow::projectionFor(size.width(), size.height());
        // QMatrix4x4 indexes (row, column); the column-major m[column][row] is its transpose.
        QCOMPARE(m(0, 0), m00);
        QCOMPARE(m(1, 1), 2.4142136f);
        // This entry makes w the distance in front of the eye. The point at z = -30 gets w = 30
        // and z = 15, so the depth below is (30 - 15) / 30 = 0.5.
        QCOMPARE(m(3, 2), -1.0f);
        QCOMPARE(m(2, 3), 15.0f);
        QCOMPARE(m(2, 2), 0.0f);
        QCOMPARE(m(3, 3), 0.0f);
        // After the shader's w - z the depth is 1 - 15 / distance: nearer than 7.5 is clipped.
        const QVector4D far = m * QVector4D(0, 0, -30, 1);
        QCOMPARE((far.w() - far.z()) / far.w(), 0.5f);
    }

    // At 90 degrees the camera stands on the +z side, where the face is. Its height of -8 is the
    // middle of the model, which reaches from y = 8 at the head to -24 at the feet. x and z get a
    // tolerance because the cosine of 90 degrees is not exactly zero in floating point.
    void eyeStartsInFrontOfTheFace()
    {
        QCOMPARE(SkinOpenGLWindow::eyePosition(48, 90, 0).y(), -8.0f);
        QVERIFY(qAbs(SkinOpenGLWindow::eyePosition(48, 90, 0).x()) < 1e-4f);
        QVERIFY(qAbs(SkinOpenGLWindow::eyePosition(48, 90, 0).z() - 48) < 1e-4f);
    }

    // A dark base is lightened and a light one darkened. The second colour is derived by two
    // steps, so the two cells differ even for pure black or white.
    void chessboard_data()
    {
        QTest::addColumn<QColor>("base");
        QTest::addColumn<QColor>("a");
        QTest::addColumn<QColor>("b");
        QTest::newRow("black") << QColor(Qt::black) << Rainbow::lighten(Qt::black, 0.05f, 1.0)
                               << Rainbow::lighten(Rainbow::lighten(Qt::black, 0.05f, 1.0), 0.05f, 1.0);
        QTest::newRow("white") << QColor(Qt::white) << Rainbow::darken(Qt::white, 0.45f, 1.0)
                               << Rainbow::darken(Rainbow::darken(Qt::white, 0.2f, 1.0), 0.45f, 1.0);
    }
    void chessboard()
    {
        QFETCH(QColor, base);
        QFETCH(QColor, a);
        QFETCH(QColor, b);
        const QImage board = SkinOpenGLWindow::generateChessboardImage(32, 32, 1, base);
        QCOMPARE(board.size(), QSize(32, 32));
        QCOMPARE(board.format(), QImage::Format_RGB888);
        // If both colours came out equal, the pixel checks below could not tell the cells apart.
        QVERIFY(a.rgb() != b.rgb());
        QCOMPARE(board.pixel(0, 0), a.rgb());
        QCOMPARE(board.pixel(1, 0), b.rgb());
        QCOMPARE(board.pixel(0, 1), b.rgb());
        // Cells whose column and row add up to an even number take the first colour: 31 + 31 = 62.
        QCOMPARE(board.pixel(31, 31), a.rgb());
        // With cells two pixels wide, pixel (1, 1) is still in the first cell and (2, 1) is in its
        // right neighbour.
        QCOMPARE(SkinOpenGLWindow::generateChessboardImage(8, 8, 2, base).pixel(1, 1), a.rgb());
        QCOMPARE(SkinOpenGLWindow::generateChessboardImage(8, 8, 2, base).pixel(2, 1), b.rgb());
    }

    // Any non-empty value turns OpenGL off, even "0" or "no": the text is not read as a boolean.
    void glSwitch_data()
    {
        QTest::addColumn<QByteArray>("value");
        QTest::addColumn<bool>("available");
        QTest::newRow("one") << QByteArray("1") << false;
        QTest::newRow("zero") << QByteArray("0") << false;
        QTest::newRow("word") << QByteArray("no") << false;
        // Empty or unset, the context decides; on the test display there must be one.
        QTest::newRow("empty") << QByteArray("") << true;
        QTest::newRow("unset") << QByteArray() << true;
    }
    void glSwitch()
    {
        QFETCH(QByteArray, value);
        QFETCH(bool, available);
        // A null QByteArray stands for unset and an empty one for set without content, so isNull
        // is needed here rather than isEmpty.
        if (value.isNull())
            qunsetenv("TORVELLAHOLD_DISABLE_GLVULKAN");
        else
            qputenv("TORVELLAHOLD_DISABLE_GLVULKAN", value);
        QCOMPARE(SkinOpenGLWindow::hasOpenGL(), available);
    }

    // Runs on a window that is never shown and has no provider, so the camera must work without a
    // scene or a drawn frame.
    void cameraFollowsMouseAndWheel()
    {
        SkinOpenGLWindow window(nullptr, Qt::white);
        window.resize(800, 600);
        QCOMPARE(window.cameraDistance(), 48.0f);
        QCOMPARE(window.horizontalAngle(), 90.0f);
        QCOMPARE(window.verticalAngle(), 0.0f);
        for (int i = 0; i < 10; ++i)
            wheel(&window, 120);
        // Each notch moves the camera by 1.2, so ten notches take it from 48 to 36.
        QCOMPARE(window.cameraDistance(), 36.0f);
        for (int i = 0; i < 25; ++i)
            wheel(&window, 120);
        // Twenty-five more notches would reach 6, but the distance stops at 16, and another notch
        // leaves it there.
        QCOMPARE(window.cameraDistance(), 16.0f);
        wheel(&window, 120);
        QCOMPARE(window.cameraDistance(), 16.0f);
        for (int i = 0; i < 100; ++i)
            wheel(&window, -120);
        // 16 + 100 * 1.2 = 136. No excess is stored at the near limit, so zooming out takes effect
        // from the first notch.
        QCOMPARE(window.cameraDistance(), 136.0f);

        QTest::mousePress(&window, Qt::LeftButton, {}, QPoint(10, 10));
        QTest::mouseMove(&window, QPoint(110, 10));
        // Dragging turns the camera half a degree per pixel: 100 pixels add 50 to the starting 90.
        QCOMPARE(window.horizontalAngle(), 140.0f);
        QTest::mouseMove(&window, QPoint(110, 30));
        QCOMPARE(window.verticalAngle(), 10.0f);
        QTest::mouseMove(&window, QPoint(560, 30));
        // 450 pixels add 225, and 140 + 225 = 365 wraps round to 5.
        QCOMPARE(window.horizontalAngle(), 5.0f);
        QTest::mouseRelease(&window, Qt::LeftButton, {}, QPoint(560, 30));

        // The right button starts a drag that the first move without the left one ends.
        QTest::mousePress(&window, Qt::RightButton, {}, QPoint(10, 10));
        // The event says that the right button is held and the left is not. Had the 190 pixels
        // counted as a drag, the angle would be 100 instead of 5.
        QMouseEvent move(QEvent::MouseMove, QPointF(200, 10), QPointF(200, 10), QPointF(200, 10), Qt::NoButton,
                         Qt::RightButton, Qt::NoModifier);
        QCoreApplication::sendEvent(&window, &move);
        QCOMPARE(window.horizontalAngle(), 5.0f);
    }

    // The frame as a player sees it: the face in front of the chessboard, clear outer-layer
    // pixels leaving the base layer visible, arms three pixels wide when slim, and the cape or
    // the wings behind the body only when a cape is given.
    void renderedFrame_data()
    {
        QTest::addColumn<bool>("slim");
        QTest::addColumn<bool>("cape");
        QTest::addColumn<bool>("elytra");
        QTest::newRow("classic") << false << false << false;
        QTest::newRow("slim with cape") << true << true << false;
        QTest::newRow("elytra") << false << true << true;
    }
    // Renders every model from the front and again from behind, and looks up places on the model
    // by their scene coordinates.
    void renderedFrame()
    {
        QFETCH(bool, slim);
        QFETCH(bool, cape);
        QFETCH(bool, elytra);
        QVERIFY2(SkinOpenGLWindow::hasOpenGL(), "no OpenGL context: the preview cannot be checked");
        FixedProvider provider;
        provider.skin = SkinModel(m_dir.filePath("skin.png"));
        provider.skin.setModel(slim ? SkinModel::SLIM : SkinModel::CLASSIC);
        if (cape) {
            // The id on the skin and the key in the provider's map have to match for the cape to
            // be found.
            provider.skin.setCapeId("c1");
            provider.capeImages.insert("c1", regionCape());
        }
        const QString tag = QString::fromLatin1(QTest::currentDataTag()).replace(' ', '-');
        const QImage front = renderFrame(provider, {}, "preview-" + tag);
        QVERIFY(!front.isNull());
        // The pixel positions below rely on this size; a display scale other than 1 would fail
        // here first.
        QCOMPARE(front.size(), QSize(800, 600));

        const QColor base(Qt::white);
        const QRgb a = Rainbow::darken(base, 0.45f, 1.0).rgb();
        const QRgb b = Rainbow::darken(Rainbow::darken(base, 0.2f, 1.0), 0.45f, 1.0).rgb();
        // Neighbouring cells of the board hold its two colours; which one the corner gets
        // depends on the texture's row order, not on anything a player sees.
        const QRgb corner = front.pixel(2, 2);
        // The board has 32 cells across 800 pixels, 25 each, so x = 27 is two pixels into the
        // second cell. Likewise y = 20 further down lies in the second row, which starts at 18.75.
        const QRgb next = front.pixel(800 / 32 + 2, 2);
        QVERIFY((sameColour(corner, a) && sameColour(next, b)) || (sameColour(corner, b) && sameColour(next, a)));
        QCOMPARE_COLOUR(front.pixel(2, 600 / 32 + 2), next);

        // The sample points lie 0.01 in front of the surface they check: the face is at z = 4 and
        // the front of the body at z = 2.
        QCOMPARE_COLOUR(PreviewFixture::at(front, {0, 4, 4.01f}), headFront);
        QCOMPARE_COLOUR(PreviewFixture::at(front, {0, -6, 2.01f}), bodyColour);
        // The outer column of the right arm: arm in the classic model, background when slim.
        const QRgb edge = PreviewFixture::at(front, {-7.6f, -6, 2.01f});
        if (slim)
            QVERIFY(sameColour(edge, a) || sameColour(edge, b));
        else
            QCOMPARE_COLOUR(edge, rightArm);
        QCOMPARE_COLOUR(PreviewFixture::at(front, {-6.5f, -6, 2.01f}), rightArm);

        // Dragging 360 pixels at half a degree each turns the camera by 180, from 90 to 270, which
        // is directly behind the player.
        const QImage back = renderFrame(provider, [elytra](SkinOpenGLWindow &window) {
            QTest::mousePress(&window, Qt::LeftButton, {}, QPoint(10, 10));
            QTest::mouseMove(&window, QPoint(370, 10));
            QTest::mouseRelease(&window, Qt::LeftButton, {}, QPoint(370, 10));
            if (window.scene())
                window.setElytraVisible(elytra);
        }, "preview-back-" + tag);
        QVERIFY(!back.isNull());
        // From behind: the cape's outside, or the two wings, and neither without a cape.
        QCOMPARE(PreviewFixture::count(back, capeBack) > 500, cape && !elytra);
        QCOMPARE(PreviewFixture::count(back, wing) > 500, elytra);
        if (!cape)
            QCOMPARE_COLOUR(PreviewFixture::at(back, {0, -6, -2.01f}, 270), bodyColour);
    }

    // The first image after showing is drawn again by itself, once.
    void firstFrameDrawnTwice()
    {
        QVERIFY2(SkinOpenGLWindow::hasOpenGL(), "no OpenGL context: the preview cannot be checked");
        FixedProvider provider;
        SkinOpenGLWindow window(&provider, Qt::black);
        window.resize(200, 200);
        QSignalSpy swapped(&window, &QOpenGLWindow::frameSwapped);
        window.show();
        QTRY_COMPARE_WITH_TIMEOUT(swapped.count(), 2, 10000);
        // Anything the two frames left queued runs now; no third frame comes of it.
        QCoreApplication::processEvents();
        QCoreApplication::processEvents();
        QCOMPARE(swapped.count(), 2);
    }

    // Changes cape, wings and skin on a live window, checking the box lists after each step and
    // the final skin in the drawn frame.
    void replacingSkinAndCape()
    {
        QVERIFY2(SkinOpenGLWindow::hasOpenGL(), "no OpenGL context: the preview cannot be checked");
        FixedProvider provider;
        provider.skin = SkinModel(m_dir.filePath("skin.png"));
        // The checks in the lambda return from the lambda alone. renderFrame still goes on to
        // draw, and Qt Test has recorded the failure.
        const QImage frame = renderFrame(provider, [&](SkinOpenGLWindow &window) {
            QVERIFY(window.scene());
            // Six body parts with an outer layer each make 12 boxes; the arms of the model not in
            // use are left out.
            QCOMPARE(window.scene()->skinBoxes().size(), 12);
            QVERIFY(window.scene()->capeBoxes().isEmpty());
            window.updateCape(regionCape());
            QCOMPARE(window.scene()->capeBoxes().size(), 1);
            window.setElytraVisible(true);
            // The wings are two boxes in place of the cape's one, textured from the same cape
            // image.
            QCOMPARE(window.scene()->capeBoxes().size(), 2);
            // A null image takes the cape away, and the wings go with it although they are still
            // switched on.
            window.updateCape(QImage());
            QVERIFY(window.scene()->capeBoxes().isEmpty());
            SkinModel green(m_dir.filePath("skin.png"));
            QVERIFY(save(blank(64, 64, 0xff20c020), m_dir.filePath("green.png")));
            green = SkinModel(m_dir.filePath("green.png"));
            green.setModel(SkinModel::SLIM);
            window.updateScene(&green);
            // Null must leave the previous skin in place: the pixels checked after the frame are
            // still green.
            window.updateScene(nullptr);
        });
        QVERIFY(!frame.isNull());
        QCOMPARE_COLOUR(PreviewFixture::at(frame, {0, 4, 4.01f}), 0xff20c020u);
        QCOMPARE_COLOUR(PreviewFixture::at(frame, {-6.5f, -6, 2.01f}), 0xff20c020u);
    }
};

// Supplies main() and runs the private slots in order. The .moc include after it is needed because
// the Q_OBJECT class is defined in a source file, not a header.
QTEST_MAIN(SkinPreviewTest)
#include "tst_SkinPreview.moc"
