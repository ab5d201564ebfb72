/*
 * Assembles the player model from a table of boxes and draws it with a skin and a cape texture.
 * The constructor builds every variant up front, classic and slim arms as well as cape and elytra,
 * so the mode setters merely flip flags that skinBoxes and capeBoxes read on the next draw.
 * Construction, destruction, drawing and the two image setters work on GL objects and need the
 * context to be current; the flag setters do not.
 */
#include "Scene.h"

#include <QOpenGLShaderProgram>
#include <QOpenGLTexture>

namespace opengl {

namespace {

// No picture yet (no skin chosen, no cape): one clear texel, which the alpha test discards,
// so nothing is drawn with it.
QImage pictureOrClear(const QImage &image)
{
    // Gives the texture code a real image in every case, so both textures exist even without a
    // picture and can be replaced later.
    if (!image.isNull())
        return image;
    QImage clear(1, 1, QImage::Format_ARGB32);
    clear.fill(Qt::transparent);
    return clear;
}

QOpenGLTexture *makeTexture(const QImage &image)
{
    // Flipped, so that the coordinate 1 - y / height addresses image row y.
    auto *texture = new QOpenGLTexture(pictureOrClear(image).mirrored(false, true));
    // Nearest filtering keeps the edges of the few, large texels sharp instead of blurring them.
    texture->setMinificationFilter(QOpenGLTexture::Nearest);
    texture->setMagnificationFilter(QOpenGLTexture::Nearest);
    return texture;
}

}  // namespace

const QList<BoxSpec> &playerBoxes()
{
    const QSize skin(64, 64);
    const QSize cape(64, 32);
    // Each row gives the list, the size, the centre, the picture's place, the picture's size in
    // pixels and the texture size. The first box, 8 high at y = 4, spans 0..8, and the next, 12
    // high at y = -6, spans -12..0 right below it. Outer boxes are larger than their pictures: 9
    // against 8 leaves 0.5 on each side. The two Elytra rows are equal on purpose, as the
    // constructor mirrors the second.
    static const QList<BoxSpec> boxes = {
        {BoxList::BodyParts, {8, 8, 8}, {0, 4, 0}, {0, 0}, {8, 8, 8}, skin},
        {BoxList::BodyParts, {8, 12, 4}, {0, -6, 0}, {16, 16}, {8, 12, 4}, skin},
        {BoxList::BodyParts, {4, 12, 4}, {-1.9f, -18, -0.1f}, {0, 16}, {4, 12, 4}, skin},
        {BoxList::BodyParts, {4, 12, 4}, {1.9f, -18, -0.1f}, {16, 48}, {4, 12, 4}, skin},
        {BoxList::ClassicArms, {4, 12, 4}, {-6, -6, 0}, {40, 16}, {4, 12, 4}, skin},
        {BoxList::ClassicArms, {4, 12, 4}, {6, -6, 0}, {32, 48}, {4, 12, 4}, skin},
        {BoxList::SlimArms, {3, 12, 4}, {-5.5f, -6, 0}, {40, 16}, {3, 12, 4}, skin},
        {BoxList::SlimArms, {3, 12, 4}, {5.5f, -6, 0}, {32, 48}, {3, 12, 4}, skin},
        {BoxList::OuterLayer, {9, 9, 9}, {0, 4, 0}, {32, 0}, {8, 8, 8}, skin},
        {BoxList::OuterLayer, {8.5f, 12.5f, 4.5f}, {0, -6, 0}, {16, 32}, {8, 12, 4}, skin},
        {BoxList::OuterLayer, {4.5f, 12.5f, 4.5f}, {-1.9f, -18, -0.1f}, {0, 32}, {4, 12, 4}, skin},
        {BoxList::OuterLayer, {4.5f, 12.5f, 4.5f}, {1.9f, -18, -0.1f}, {0, 48}, {4, 12, 4}, skin},
        {BoxList::ClassicArmLayers, {4.5f, 12.5f, 4.5f}, {-6, -6, 0}, {40, 32}, {4, 12, 4}, skin},
        {BoxList::ClassicArmLayers, {4.5f, 12.5f, 4.5f}, {6, -6, 0}, {48, 48}, {4, 12, 4}, skin},
        {BoxList::SlimArmLayers, {3.5f, 12.5f, 4.5f}, {-5.5f, -6, 0}, {40, 32}, {3, 12, 4}, skin},
        {BoxList::SlimArmLayers, {3.5f, 12.5f, 4.5f}, {5.5f, -6, 0}, {48, 48}, {3, 12, 4}, skin},
        {BoxList::Cape, {10, 16, 1}, {0, -8, 2.5f}, {0, 0}, {10, 16, 1}, cape},
        {BoxList::Elytra, {12, 22, 4}, {0, -13, -2}, {22, 0}, {10, 20, 2}, cape},
        {BoxList::Elytra, {12, 22, 4}, {0, -13, -2}, {22, 0}, {10, 20, 2}, cape},
    };
    return boxes;
}

QMatrix4x4 capeMatrix()
{
    QMatrix4x4 matrix;
    // The vertices take the half turn first and the tilt second. The turn moves the cape box from
    // z = 2..3 to -3..-2, just behind the body's back at -2; the tilt then swings the lower edge
    // further away from it.
    matrix.rotate(10.8f, 1, 0, 0);
    matrix.rotate(180, 0, 1, 0);
    return matrix;
}

QMatrix4x4 wingMatrix(bool right)
{
    QMatrix4x4 matrix;
    // Written first, the mirroring is applied to the vertices last, so the second wing is the
    // exact reflection of the first. It also reverses the winding of that wing's triangles.
    if (right)
        matrix.scale(-1, 1, 1);
    matrix.rotate(15, 1, 0, 0);
    matrix.rotate(15, 0, 0, 1);
    matrix.rotate(1, 1, 0, 0);
    return matrix;
}

Scene::Scene(const QImage &skin, bool slim, const QImage &cape) : m_slim(slim), m_capeVisible(!cape.isNull())
{
    initializeOpenGLFunctions();
    for (const BoxSpec &spec : playerBoxes()) {
        auto *box = new BoxGeometry(spec.size, spec.position, spec.uv, spec.textureDim, spec.textureSize);
        // Each list owns the boxes put into it until the destructor deletes them.
        switch (spec.list) {
        case BoxList::BodyParts: m_bodyParts.append(box); break;
        case BoxList::ClassicArms: m_classicArms.append(box); break;
        case BoxList::SlimArms: m_slimArms.append(box); break;
        case BoxList::OuterLayer: m_outerLayer.append(box); break;
        case BoxList::ClassicArmLayers: m_classicArmLayers.append(box); break;
        case BoxList::SlimArmLayers: m_slimArmLayers.append(box); break;
        case BoxList::Cape:
            box->transform(capeMatrix());
            // There is one pointer for the cape, so the table may hold only one Cape row; a second
            // would replace the first without deleting it.
            m_capeBox = box;
            break;
        case BoxList::Elytra:
            // The list is still empty for the first wing and filled for the second, which selects
            // the mirrored matrix. The test must therefore come before the append.
            box->transform(wingMatrix(!m_elytraBoxes.isEmpty()));
            m_elytraBoxes.append(box);
            break;
        }
    }
    m_skinTexture = makeTexture(skin);
    m_capeTexture = makeTexture(cape);
}

Scene::~Scene()
{
    for (const QList<BoxGeometry *> *list : {&m_bodyParts, &m_classicArms, &m_slimArms, &m_outerLayer, &m_classicArmLayers,
                                             &m_slimArmLayers, &m_elytraBoxes})
        qDeleteAll(*list);
    delete m_capeBox;
    // The textures are released explicitly before their wrappers are deleted, again with the
    // context current.
    for (QOpenGLTexture *texture : {m_skinTexture, m_capeTexture}) {
        texture->destroy();
        delete texture;
    }
}

QList<BoxGeometry *> Scene::skinBoxes() const
{
    // The arms and their outer layer switch together, so a slim arm is never drawn under a classic
    // sleeve. Inner arms come before the outer layers in the draw order.
    return m_bodyParts + (m_slim ? m_slimArms : m_classicArms) + m_outerLayer + (m_slim ? m_slimArmLayers : m_classicArmLayers);
}

QList<BoxGeometry *> Scene::capeBoxes() const
{
    // The cape flag governs both: with it off, the elytra stay hidden too. With it on, the elytra
    // replace the cape rather than join it.
    if (!m_capeVisible)
        return {};
    return m_elytraVisible ? m_elytraBoxes : QList<BoxGeometry *>{m_capeBox};
}

void Scene::draw(QOpenGLShaderProgram *program)
{
    m_skinTexture->bind();
    // The shader samples texture unit 0, so that unit must be the active one when bind is called.
    program->setUniformValue("texture", 0);
    for (BoxGeometry *box : skinBoxes())
        box->draw(program);
    m_skinTexture->release();

    // Cape and elytra share one texture, so a single bind serves whichever is shown.
    const QList<BoxGeometry *> cape = capeBoxes();
    if (cape.isEmpty())
        return;
    m_capeTexture->bind();
    program->setUniformValue("texture", 0);
    for (BoxGeometry *box : cape)
        box->draw(program);
    m_capeTexture->release();
}

void updateTexture(QOpenGLTexture *texture, const QImage &image)
{
    if (!texture)
        return;
    if (texture->isBound())
        texture->release();
    // A QOpenGLTexture cannot change its size once storage is allocated, so the GL texture is
    // dropped and created anew; the wrapper object and the pointers to it stay valid.
    texture->destroy();
    texture->create();
    texture->setSize(image.width(), image.height());
    texture->setData(image);
    // The new GL texture starts with default filters, so these have to be set again.
    texture->setMinificationFilter(QOpenGLTexture::Nearest);
    texture->setMagnificationFilter(QOpenGLTexture::Nearest);
}

void Scene::setSkin(const QImage &skin)
{
    // Flipped in the same way as in makeTexture, since the boxes' texture coordinates count on it.
    updateTexture(m_skinTexture, pictureOrClear(skin).mirrored(false, true));
}

void Scene::setCape(const QImage &cape)
{
    // Replaces the picture only; whether the cape is drawn is still decided by setCapeVisible.
    updateTexture(m_capeTexture, pictureOrClear(cape).mirrored(false, true));
}

void Scene::setMode(bool slim)
{
    m_slim = slim;
}

void Scene::setCapeVisible(bool visible)
{
    m_capeVisible = visible;
}

void Scene::setElytraVisible(bool elytraVisible)
{
    // Has a visible effect only while the cape flag is on, as capeBoxes checks that first.
    m_elytraVisible = elytraVisible;
}

}  // namespace opengl
