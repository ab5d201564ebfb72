#pragma once

#include <QList>
#include <QMatrix4x4>
#include <QOpenGLBuffer>
#include <QOpenGLFunctions>
#include <QPoint>
#include <QSize>
#include <QVector2D>
#include <QVector3D>
#include <QVector4D>

class QOpenGLShaderProgram;

namespace opengl {

struct BoxVertex {
    QVector4D position;
    QVector2D texCoord;
};
static_assert(sizeof(BoxVertex) == 24, "the vertex layout of the shaders: position at 0, texture coordinate at 16");

// Texture coordinates of the 24 corners of a box whose picture starts at (u, v) of the skin
// layout and spans width x height x depth texture pixels; in the corner order of the unit cube.
QList<QVector2D> getCubeUVs(float u, float v, float width, float height, float depth, float textureWidth, float textureHeight);
QList<QVector4D> transformVectors(const QMatrix4x4 &matrix, const QList<QVector4D> &vectors);
// The unit cube's corners, four per face: front (+z), right (+x), back, left, bottom, top.
const QList<QVector4D> &cubeVertices();
// One triangle strip over all faces; repeated indices join the faces.
const QList<quint16> &cubeIndices();

// One textured box of the player model in GPU buffers, with its own model matrix. Needs a
// current GL context from construction to destruction.
class BoxGeometry : protected QOpenGLFunctions {
public:
    BoxGeometry(QVector3D size, QVector3D position);
    BoxGeometry(QVector3D size, QVector3D position, QPoint uv, QVector3D textureDim, QSize textureSize = {64, 64});
    virtual ~BoxGeometry();
    BoxGeometry(const BoxGeometry &) = delete;
    BoxGeometry &operator=(const BoxGeometry &) = delete;

    // The full-window plane of the background, in clip space.
    static BoxGeometry *Plane();

    void initGeometry(float u, float v, float width, float height, float depth, float textureWidth = 64, float textureHeight = 64);
    // The caller binds the program and the texture.
    void draw(QOpenGLShaderProgram *program);
    void rotate(float angle, const QVector3D &axis);
    void scale(const QVector3D &vector);
    // Multiplies the model matrix on the right, as rotate and scale do.
    void transform(const QMatrix4x4 &matrix);

    QMatrix4x4 modelMatrix() const { return m_modelMatrix; }
    int indexCount() const { return m_indexCount; }
    QVector3D size() const { return m_size; }
    QVector3D position() const { return m_position; }

private:
    QOpenGLBuffer m_vertexBuffer;
    QOpenGLBuffer m_indexBuffer;
    QVector3D m_size;
    QVector3D m_position;
    QMatrix4x4 m_modelMatrix;
    int m_indexCount = 0;
};

}  // namespace opengl
