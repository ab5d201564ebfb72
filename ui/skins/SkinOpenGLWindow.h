#pragma once

#include <QColor>
#include <QMatrix4x4>
#include <QOpenGLFunctions>
#include <QOpenGLWindow>
#include <QVector2D>

#include "SkinPreview.h"

class QOpenGLShaderProgram;
class QOpenGLTexture;
class SkinModel;
class SkinProvider;

namespace opengl {
class BoxGeometry;
class Scene;
}  // namespace opengl

// The turning 3D preview of the chosen skin with its cape or elytra, in front of a chessboard
// drawn from the dialog's base colour. Drag to turn, wheel to come nearer.
class SkinOpenGLWindow final : public QOpenGLWindow, protected QOpenGLFunctions, public SkinPreview {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(SkinOpenGLWindow)
public:
    // The provider must outlive the window.
    SkinOpenGLWindow(SkinProvider *parent, QColor color);
    ~SkinOpenGLWindow() override;

    // False when switched off by the environment or when no GL context can be made.
    static bool hasOpenGL();

    QWindow *window() override { return this; }
    void updateScene(SkinModel *skin) override;
    // A null image hides the cape and the elytra.
    void updateCape(const QImage &cape) override;
    void setElytraVisible(bool visible) override;

    // Perspective with a 45-degree vertical field, reversed depth and no far plane.
    static QMatrix4x4 projectionFor(int width, int height);
    static QVector3D eyePosition(float distance, float horizontalDegrees, float verticalDegrees);
    static QImage generateChessboardImage(int width, int height, int cellSize, QColor baseColor);
    static QColor calculateContrastingColor(const QColor &color);

    float cameraDistance() const { return m_cameraDistance; }
    float horizontalAngle() const { return m_horizontalAngle; }
    float verticalAngle() const { return m_verticalAngle; }
    // Null before the first exposure has set up GL.
    opengl::Scene *scene() const { return m_scene; }

protected:
    void initializeGL() override;
    void resizeGL(int width, int height) override;
    void paintGL() override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void wheelEvent(QWheelEvent *event) override;

private:
    void initShaders();
    void generateBackgroundTexture(int width, int height, int cellSize);
    void renderBackground();

    QOpenGLShaderProgram *m_modelProgram = nullptr;
    QOpenGLShaderProgram *m_backgroundProgram = nullptr;
    opengl::Scene *m_scene = nullptr;
    QMatrix4x4 m_projection;
    QVector2D m_mousePosition;
    bool m_mousePressed = false;
    float m_cameraDistance = 48;
    float m_horizontalAngle = 90;
    float m_verticalAngle = 0;
    bool m_firstFrame = true;
    opengl::BoxGeometry *m_backgroundPlane = nullptr;
    QOpenGLTexture *m_backgroundTexture = nullptr;
    QColor m_baseColor;
    SkinProvider *m_skinProvider;
};
