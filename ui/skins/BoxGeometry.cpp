/*
 * Builds textured boxes for OpenGL and draws them as one triangle strip each. initGeometry scales
 * and moves the unit cube's corners, pairs them by index with the texture coordinates from
 * getCubeUVs and uploads both, so the two lists must keep the same face and corner order. Size and
 * position are baked into the vertex buffer, whereas rotate, scale and transform change only the
 * model matrix, which draw hands to the shader each time.
 */
#include "BoxGeometry.h"

#include <QOpenGLShaderProgram>

namespace opengl {

namespace {

// A rectangle in texture pixels, with x and y at its upper left corner.
struct Rect {
    float x, y, width, height;
};

// The corners of a rectangle of the layout as texture coordinates; y grows downward in the
// image, and the texture is uploaded flipped so that 1 - y / height addresses image row y.
QVector2D corner(float x, float y, float textureWidth, float textureHeight)
{
    // In a 64 x 64 image, pixel (8, 16) becomes (0.125, 0.75).
    return {x / textureWidth, 1.0f - y / textureHeight};
}

// Appends four coordinates in the corner order of cubeVertices: lower left, lower right, upper
// left, upper right. For the bottom face the two rows change places, which turns its picture
// upside down.
void appendFace(QList<QVector2D> &out, const Rect &r, float tw, float th, bool bottomFace)
{
    const QVector2D lowerLeft = corner(r.x, r.y + r.height, tw, th);
    const QVector2D lowerRight = corner(r.x + r.width, r.y + r.height, tw, th);
    const QVector2D upperLeft = corner(r.x, r.y, tw, th);
    const QVector2D upperRight = corner(r.x + r.width, r.y, tw, th);
    if (bottomFace)
        out << upperLeft << upperRight << lowerLeft << lowerRight;
    else
        out << lowerLeft << lowerRight << upperLeft << upperRight;
}

// The corners run from -1 to 1 in x and y with w = 1, which covers the whole of clip space when no
// further transform is applied.
const BoxVertex planeVertices[] = {
    {{-1.0f, -1.0f, -0.5f, 1.0f}, {0.0f, 0.0f}},
    {{1.0f, -1.0f, -0.5f, 1.0f}, {1.0f, 0.0f}},
    {{-1.0f, 1.0f, -0.5f, 1.0f}, {0.0f, 1.0f}},
    {{1.0f, 1.0f, -0.5f, 1.0f}, {1.0f, 1.0f}},
};
// The strip 0, 1, 2, 3 already gives both triangles; the repeated 3 adds one without area. Plane
// sets its index count to match these five entries.
const quint16 planeIndices[] = {0, 1, 2, 3, 3};

}  // namespace

const QList<QVector4D> &cubeVertices()
{
    // A cube has 8 corners, but each is listed once for every face it touches, 24 in all, because
    // its texture coordinate differs per face. Seen from outside, each face runs lower left, lower
    // right, upper left, upper right.
    static const QList<QVector4D> vertices = {
        // front (+z)
        {-0.5f, -0.5f, 0.5f, 1.0f}, {0.5f, -0.5f, 0.5f, 1.0f}, {-0.5f, 0.5f, 0.5f, 1.0f}, {0.5f, 0.5f, 0.5f, 1.0f},
        // right (+x)
        {0.5f, -0.5f, 0.5f, 1.0f}, {0.5f, -0.5f, -0.5f, 1.0f}, {0.5f, 0.5f, 0.5f, 1.0f}, {0.5f, 0.5f, -0.5f, 1.0f},
        // back (-z)
        {0.5f, -0.5f, -0.5f, 1.0f}, {-0.5f, -0.5f, -0.5f, 1.0f}, {0.5f, 0.5f, -0.5f, 1.0f}, {-0.5f, 0.5f, -0.5f, 1.0f},
        // left (-x)
        {-0.5f, -0.5f, -0.5f, 1.0f}, {-0.5f, -0.5f, 0.5f, 1.0f}, {-0.5f, 0.5f, -0.5f, 1.0f}, {-0.5f, 0.5f, 0.5f, 1.0f},
        // bottom (-y)
        {-0.5f, -0.5f, -0.5f, 1.0f}, {0.5f, -0.5f, -0.5f, 1.0f}, {-0.5f, -0.5f, 0.5f, 1.0f}, {0.5f, -0.5f, 0.5f, 1.0f},
        // top (+y)
        {-0.5f, 0.5f, 0.5f, 1.0f}, {0.5f, 0.5f, 0.5f, 1.0f}, {-0.5f, 0.5f, -0.5f, 1.0f}, {0.5f, 0.5f, -0.5f, 1.0f},
    };
    return vertices;
}

const QList<quint16> &cubeIndices()
{
    // Six faces of 4 indices plus 5 joins of 2 make 34. A join such as 3, 3, 4, 4 yields only
    // triangles without area. Each face starts at an even place in the strip (0, 6, 12 and so on),
    // which keeps the winding the same for all of them.
    static const QList<quint16> indices = {0,  1,  2,  3,  3,  4,  4,  5,  6,  7,  7,  8,  8,  9,  10, 11, 11,
                                           12, 12, 13, 14, 15, 15, 16, 16, 17, 18, 19, 19, 20, 20, 21, 22, 23};
    return indices;
}

QList<QVector2D> getCubeUVs(float u, float v, float width, float height, float depth, float textureWidth, float textureHeight)
{
    QList<QVector2D> uvs;
    uvs.reserve(24);
    // For an 8 x 8 x 8 box at (0, 0) the faces start at: front (8, 8), right (16, 8), back (24,
    // 8), left (0, 8), bottom (16, 0) and top (8, 0).
    appendFace(uvs, {u + depth, v + depth, width, height}, textureWidth, textureHeight, false);              // front
    appendFace(uvs, {u + depth + width, v + depth, depth, height}, textureWidth, textureHeight, false);      // right
    appendFace(uvs, {u + 2 * depth + width, v + depth, width, height}, textureWidth, textureHeight, false);  // back
    appendFace(uvs, {u, v + depth, depth, height}, textureWidth, textureHeight, false);                      // left
    appendFace(uvs, {u + depth + width, v, width, depth}, textureWidth, textureHeight, true);                // bottom
    appendFace(uvs, {u + depth, v, width, depth}, textureWidth, textureHeight, false);                       // top
    return uvs;
}

QList<QVector4D> transformVectors(const QMatrix4x4 &matrix, const QList<QVector4D> &vectors)
{
    if (matrix.isIdentity())
        return vectors;
    QList<QVector4D> out;
    out.reserve(vectors.size());
    for (const QVector4D &vector : vectors)
        out.append(matrix * vector);
    return out;
}

// Creates the buffers but leaves them empty with an index count of 0; nothing can be drawn until
// initGeometry has filled them. The index buffer's type is given explicitly because QOpenGLBuffer
// defaults to a vertex buffer.
BoxGeometry::BoxGeometry(QVector3D size, QVector3D position)
    : m_indexBuffer(QOpenGLBuffer::IndexBuffer), m_size(size), m_position(position)
{
    initializeOpenGLFunctions();
    m_vertexBuffer.create();
    m_indexBuffer.create();
}

// The size in the model and the size in the texture are separate, so a box 9 units wide can carry
// a picture 8 pixels wide.
BoxGeometry::BoxGeometry(QVector3D size, QVector3D position, QPoint uv, QVector3D textureDim, QSize textureSize)
    : BoxGeometry(size, position)
{
    initGeometry(uv.x(), uv.y(), textureDim.x(), textureDim.y(), textureDim.z(), textureSize.width(), textureSize.height());
}

BoxGeometry::~BoxGeometry()
{
    m_vertexBuffer.destroy();
    m_indexBuffer.destroy();
}

// The caller owns the returned object. Size and position stay zero, as the vertices are uploaded
// ready-made.
BoxGeometry *BoxGeometry::Plane()
{
    auto *plane = new BoxGeometry({}, {});
    plane->m_vertexBuffer.bind();
    plane->m_vertexBuffer.allocate(planeVertices, sizeof(planeVertices));
    plane->m_indexBuffer.bind();
    plane->m_indexBuffer.allocate(planeIndices, sizeof(planeIndices));
    plane->m_indexCount = 5;
    return plane;
}

void BoxGeometry::initGeometry(float u, float v, float width, float height, float depth, float textureWidth, float textureHeight)
{
    const QList<QVector2D> uvs = getCubeUVs(u, v, width, height, depth, textureWidth, textureHeight);
    QMatrix4x4 transform;
    // The scale is applied to the corners first and the shift second. For size (8, 12, 4) at (0,
    // -6, 0), y runs from -0.5..0.5 to -6..6 and ends at -12..0, so the position is the box's
    // centre.
    transform.translate(m_position);
    transform.scale(m_size);
    const QList<QVector4D> positions = transformVectors(transform, cubeVertices());

    QList<BoxVertex> vertices;
    vertices.reserve(24);
    for (int i = 0; i < 24; ++i)
        vertices.append({positions[i], uvs[i]});
    m_vertexBuffer.bind();
    m_vertexBuffer.allocate(vertices.constData(), int(vertices.size() * sizeof(BoxVertex)));
    m_indexBuffer.bind();
    m_indexBuffer.allocate(cubeIndices().constData(), int(cubeIndices().size() * sizeof(quint16)));
    m_indexCount = int(cubeIndices().size());
}

void BoxGeometry::draw(QOpenGLShaderProgram *program)
{
    program->setUniformValue("model_matrix", m_modelMatrix);
    // The vertex buffer must be bound before setAttributeBuffer, which refers to whichever buffer
    // is bound at that moment.
    m_vertexBuffer.bind();
    m_indexBuffer.bind();
    const int position = program->attributeLocation("a_position");
    program->enableAttributeArray(position);
    program->setAttributeBuffer(position, GL_FLOAT, 0, 4, sizeof(BoxVertex));
    const int texcoord = program->attributeLocation("a_texcoord");
    program->enableAttributeArray(texcoord);
    // The texture coordinate follows the four position floats, 16 bytes into each 24-byte vertex.
    program->setAttributeBuffer(texcoord, GL_FLOAT, sizeof(QVector4D), 2, sizeof(BoxVertex));
    // The null pointer means offset 0 in the bound index buffer, and the type must match the
    // quint16 indices.
    glDrawElements(GL_TRIANGLE_STRIP, m_indexCount, GL_UNSIGNED_SHORT, nullptr);
}

void BoxGeometry::rotate(float angle, const QVector3D &axis)
{
    m_modelMatrix.rotate(angle, axis);
}

void BoxGeometry::scale(const QVector3D &vector)
{
    m_modelMatrix.scale(vector);
}

void BoxGeometry::transform(const QMatrix4x4 &matrix)
{
    // Since the new matrix goes on the right, it acts on the vertices before everything multiplied
    // in earlier.
    m_modelMatrix *= matrix;
}

}  // namespace opengl
