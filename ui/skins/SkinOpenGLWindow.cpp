/*
 * Draws the chosen skin and its cape in an OpenGL window that the mouse can turn and zoom. Qt
 * calls initializeGL() once the context exists; it builds the shaders, the chessboard texture and
 * the scene from what the provider reports. Each paintGL() then draws the background first and the
 * scene over it, using the projection stored by resizeGL(). The mouse handlers change only the
 * angles and the distance, then ask for a repaint. updateScene() and updateCape() swap textures in
 * the existing scene and do nothing before it exists.
 */
#include "SkinOpenGLWindow.h"

#include <QMouseEvent>
#include <QOpenGLContext>
#include <QOpenGLShaderProgram>
#include <QOpenGLTexture>
#include <QWheelEvent>

#include <algorithm>
#include <cmath>

#include "BoxGeometry.h"
#include "Scene.h"
#include "SkinProvider.h"
#include "accounts/skins/SkinModel.h"
#include "core/Config.h"
#include "core/Rainbow.h"

namespace {

// Whole pixels are kept as the drag's reference point, matching the whole-pixel steps taken in
// mouseMoveEvent().
QVector2D roundedPosition(const QPointF &position)
{
    return QVector2D(float(std::round(position.x())), float(std::round(position.y())));
}

}  // namespace

SkinOpenGLWindow::SkinOpenGLWindow(SkinProvider *parent, QColor color)
    : QOpenGLWindow(QOpenGLWindow::NoPartialUpdate), m_baseColor(color), m_skinProvider(parent)
{
    // The format must be set before the window is created, because the context takes its depth
    // buffer from it.
    QSurfaceFormat format = QSurfaceFormat::defaultFormat();
    format.setDepthBufferSize(24);
    setFormat(format);
}

SkinOpenGLWindow::~SkinOpenGLWindow()
{
    // GL objects can only be freed with their context current, so all deletions stand between
    // makeCurrent() and doneCurrent(). The pointers are still null if the window was never
    // exposed.
    makeCurrent();
    delete m_scene;
    delete m_backgroundPlane;
    if (m_backgroundTexture) {
        m_backgroundTexture->destroy();
        delete m_backgroundTexture;
    }
    for (QOpenGLShaderProgram *program : {m_modelProgram, m_backgroundProgram}) {
        if (!program)
            continue;
        if (program->isLinked())
            program->release();
        program->removeAllShaders();
        delete program;
    }
    doneCurrent();
}

bool SkinOpenGLWindow::hasOpenGL()
{
    // Any non-empty value switches the preview off, even "0".
    if (!qEnvironmentVariable(qPrintable(BuildConfig.environmentPrefix + QStringLiteral("_DISABLE_GLVULKAN"))).isEmpty())
        return false;
    // A trial context that is dropped on return; it only tells whether one can be created.
    QOpenGLContext context;
    return context.create();
}

void SkinOpenGLWindow::initializeGL()
{
    // Resolves the GL entry points; no gl call of this class may come before it.
    initializeOpenGLFunctions();
    glClearColor(0, 0, 1, 1);
    initShaders();
    generateBackgroundTexture(32, 32, 1);

    QImage skin;
    QImage cape;
    bool slim = false;
    if (m_skinProvider) {
        if (SkinModel *selected = m_skinProvider->getSelectedSkin()) {
            // Without a selected skin the images stay null and the arms wide. An unknown cape id
            // likewise yields a null image from value().
            skin = selected->getTexture().copy();
            slim = selected->getModel() == SkinModel::SLIM;
            cape = m_skinProvider->capes().value(selected->getCapeId());
        }
    }
    m_scene = new opengl::Scene(skin, slim, cape);
    m_backgroundPlane = opengl::BoxGeometry::Plane();
    glEnable(GL_TEXTURE_2D);
}

void SkinOpenGLWindow::initShaders()
{
    // close() does not leave the lambda, so a program is returned even after a failed step and
    // both members are set once initShaders() is done.
    const auto build = [this](const QString &vertex) {
        auto *program = new QOpenGLShaderProgram(this);
        // A broken shader leaves nothing to show: the preview closes itself.
        if (!program->addCacheableShaderFromSourceFile(QOpenGLShader::Vertex, vertex))
            close();
        if (!program->addCacheableShaderFromSourceFile(QOpenGLShader::Fragment, QStringLiteral(":/shaders/fshader.glsl")))
            close();
        if (!program->link())
            close();
        if (!program->bind())
            close();
        return program;
    };
    m_modelProgram = build(QStringLiteral(":/shaders/vshader_skin_model.glsl"));
    m_backgroundProgram = build(QStringLiteral(":/shaders/vshader_skin_background.glsl"));
}

QMatrix4x4 SkinOpenGLWindow::projectionFor(int width, int height)
{
    // A height of 0 counts as 1, so the division holds while the window is collapsed.
    const double aspect = double(width) / double(height <= 1 ? 1 : height);
    // 2.4142 is 1 / tan(22.5°), half of the 45-degree field. Dividing by the aspect keeps
    // proportions: at 200 x 100 the aspect is 2 and the horizontal zoom about 1.207. The last two
    // rows give a depth of 15 / distance, so 15 units away maps to 1 and 30 to 0.5.
    const float zoom = float(2.414213562373095 / aspect);
    // Row by row; the matrix is general, so Qt takes no shortcut with it.
    QMatrix4x4 matrix(zoom, 0, 0, 0,
                      0, 2.4142136f, 0, 0,
                      0, 0, 0, 15,
                      0, 0, -1, 0);
    return matrix;
}

void SkinOpenGLWindow::resizeGL(int width, int height)
{
    m_projection = projectionFor(width, height);
}

QVector3D SkinOpenGLWindow::eyePosition(float distance, float horizontalDegrees, float verticalDegrees)
{
    // Degrees become radians. The eye circles the point (0, -8, 0), which paintGL() looks at, so
    // the -8 must be the same in both places. The starting values 48, 90 and 0 give about (0, -8,
    // 48), straight in front.
    const float h = horizontalDegrees * 0.017453292f;
    const float v = verticalDegrees * 0.017453292f;
    return {distance * std::cos(v) * std::cos(h), distance * std::sin(v) - 8, distance * std::cos(v) * std::sin(h)};
}

void SkinOpenGLWindow::paintGL()
{
    const qreal ratio = devicePixelRatio();
    // The viewport counts device pixels while width() and height() are logical: 200 x 300 at a
    // ratio of 1.5 needs 300 x 450.
    if (ratio != 1.0)
        glViewport(0, 0, int(std::round(width() * ratio)), int(std::round(height() * ratio)));
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LESS);
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);

    // The background goes first because blending mixes each later pixel with what is already
    // there.
    m_backgroundProgram->bind();
    renderBackground();
    m_backgroundProgram->release();

    QMatrix4x4 view;
    view.lookAt(eyePosition(m_cameraDistance, m_horizontalAngle, m_verticalAngle), {0, -8, 0}, {0, 1, 0});
    m_modelProgram->bind();
    m_modelProgram->setUniformValue("mvp_matrix", m_projection * view);
    m_scene->draw(m_modelProgram);
    m_modelProgram->release();

    // The first image after showing may come before the window system settled its size.
    if (m_firstFrame) {
        m_firstFrame = false;
        update();
    }
}

void SkinOpenGLWindow::renderBackground()
{
    // With depth test and depth writes off, the plane fills the view without leaving depth values
    // that could hide the model. Both are switched back on for the scene drawn next.
    glDisable(GL_DEPTH_TEST);
    glDepthMask(GL_FALSE);
    m_backgroundTexture->bind();
    m_backgroundProgram->setUniformValue("texture", 0);
    m_backgroundPlane->draw(m_backgroundProgram);
    m_backgroundTexture->release();
    glDepthMask(GL_TRUE);
    glEnable(GL_DEPTH_TEST);
}

QColor SkinOpenGLWindow::calculateContrastingColor(const QColor &color)
{
    if (Rainbow::luma(color) < 0.5)
        return Rainbow::lighten(color, 0.05f, 1.0);
    return Rainbow::darken(color, 0.2f, 1.0);
}

QImage SkinOpenGLWindow::generateChessboardImage(int width, int height, int cellSize, QColor baseColor)
{
    QImage image(width, height, QImage::Format_RGB888);
    // The base colour alone decides the direction for both cells. On a dark base, a is lightened
    // once by 0.05 and b twice; on a light one, a is darkened by 0.45 and b by 0.2 and then 0.45.
    const bool dark = Rainbow::luma(baseColor) < 0.5;
    const float amount = dark ? 0.05f : 0.45f;
    const auto adjust = [&](const QColor &color) {
        return dark ? Rainbow::lighten(color, amount, 1.0) : Rainbow::darken(color, amount, 1.0);
    };
    const QColor a = adjust(baseColor);
    const QColor b = adjust(calculateContrastingColor(baseColor));
    // Cells alternate by the parity of column plus row: with cellSize 2, pixel (3, 0) lies in cell
    // 1 + 0 and gets b, pixel (3, 2) in 1 + 1 and gets a. cellSize must not be 0.
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            image.setPixelColor(x, y, (x / cellSize + y / cellSize) % 2 == 0 ? a : b);
    return image;
}

void SkinOpenGLWindow::generateBackgroundTexture(int width, int height, int cellSize)
{
    // Needs the current context, which initializeGL() has. The base colour is read only here.
    m_backgroundTexture = new QOpenGLTexture(generateChessboardImage(width, height, cellSize, m_baseColor));
    // Nearest filtering keeps the one-pixel cells sharp when the small image is stretched over the
    // plane.
    m_backgroundTexture->setMinificationFilter(QOpenGLTexture::Nearest);
    m_backgroundTexture->setMagnificationFilter(QOpenGLTexture::Nearest);
}

void SkinOpenGLWindow::mousePressEvent(QMouseEvent *event)
{
    m_mousePosition = roundedPosition(event->position());
    m_mousePressed = true;
}

void SkinOpenGLWindow::mouseReleaseEvent(QMouseEvent *)
{
    m_mousePressed = false;
}

void SkinOpenGLWindow::mouseMoveEvent(QMouseEvent *event)
{
    // A release outside the window may never arrive here, so the button state of the move itself
    // also ends the drag.
    if (!event->buttons().testFlag(Qt::LeftButton)) {
        m_mousePressed = false;
        return;
    }
    if (!m_mousePressed)
        return;
    const QPointF delta = event->position() - m_mousePosition.toPointF();
    // Half a degree per whole pixel: from a stored 10, a move to 13.4 gives 3 pixels and 1.5
    // degrees.
    m_horizontalAngle += 0.5f * float(int(delta.x()));
    m_verticalAngle += 0.5f * float(int(delta.y()));
    // Keeps the horizontal angle within one turn, so 360.5 becomes 0.5.
    if (m_horizontalAngle > 360)
        m_horizontalAngle -= 360;
    else if (m_horizontalAngle < 0)
        m_horizontalAngle += 360;
    m_mousePosition = roundedPosition(event->position());
    update();
}

void SkinOpenGLWindow::wheelEvent(QWheelEvent *event)
{
    // A usual wheel notch reports 120, which brings the camera 1.2 units nearer, from 48 to 46.8.
    // It stops at 16; there is no upper limit.
    m_cameraDistance = std::max(m_cameraDistance - 0.01f * float(event->angleDelta().y()), 16.0f);
    update();
}

void SkinOpenGLWindow::updateScene(SkinModel *skin)
{
    // Nothing is remembered when the scene does not exist yet; initializeGL() asks the provider
    // for the current skin itself.
    if (!skin || !m_scene)
        return;
    // Textures are replaced outside paintGL; their context must be current for that.
    makeCurrent();
    m_scene->setMode(skin->getModel() == SkinModel::SLIM);
    m_scene->setSkin(skin->getTexture());
    doneCurrent();
    update();
}

void SkinOpenGLWindow::updateCape(const QImage &cape)
{
    if (!m_scene)
        return;
    makeCurrent();
    m_scene->setCapeVisible(!cape.isNull());
    m_scene->setCape(cape);
    doneCurrent();
    update();
}

void SkinOpenGLWindow::setElytraVisible(bool visible)
{
    if (m_scene)
        m_scene->setElytraVisible(visible);
}

// The way into this library for SkinPreview::create, which loads it and looks this up by name.
extern "C" __attribute__((visibility("default"))) SkinPreview *th_makeSkinPreview(SkinProvider *provider, const QColor &color)
{
    // The check comes before the constructor, so no window is made without GL. The caller receives
    // a plain pointer from new.
    return SkinOpenGLWindow::hasOpenGL() ? new SkinOpenGLWindow(provider, color) : nullptr;
}
