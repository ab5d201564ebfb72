#pragma once

#include <QImage>
#include <QList>
#include <QOpenGLFunctions>

#include "BoxGeometry.h"

class QOpenGLShaderProgram;
class QOpenGLTexture;

namespace opengl {

// The lists of boxes a player is made of; the scene draws a subset of them.
enum class BoxList { BodyParts, ClassicArms, SlimArms, OuterLayer, ClassicArmLayers, SlimArmLayers, Cape, Elytra };

// One box of the player model: model units for size and position, texture pixels for the
// rest.
struct BoxSpec {
    BoxList list;
    QVector3D size;
    QVector3D position;
    QPoint uv;
    QVector3D textureDim;
    QSize textureSize;
};

// Every box of the model, in the order of its lists.
const QList<BoxSpec> &playerBoxes();
// The cape hangs behind the body, tilted outward at the bottom.
QMatrix4x4 capeMatrix();
// The right wing is the left one mirrored across x = 0.
QMatrix4x4 wingMatrix(bool right);

// The textured player: classic and slim arms, the outer layer, the cape and the elytra.
// Geometry is built once; the switches only choose what is drawn. Needs a current GL context
// from construction to destruction.
class Scene : protected QOpenGLFunctions {
public:
    Scene(const QImage &skin, bool slim, const QImage &cape);
    virtual ~Scene();
    Scene(const Scene &) = delete;
    Scene &operator=(const Scene &) = delete;

    void draw(QOpenGLShaderProgram *program);
    void setSkin(const QImage &skin);
    void setCape(const QImage &cape);
    void setMode(bool slim);
    void setCapeVisible(bool visible);
    void setElytraVisible(bool elytraVisible);

    // What the next frame draws with the skin texture, then with the cape texture.
    QList<BoxGeometry *> skinBoxes() const;
    QList<BoxGeometry *> capeBoxes() const;

private:
    QList<BoxGeometry *> m_bodyParts;
    QList<BoxGeometry *> m_classicArms;
    QList<BoxGeometry *> m_slimArms;
    QList<BoxGeometry *> m_outerLayer;
    QList<BoxGeometry *> m_classicArmLayers;
    QList<BoxGeometry *> m_slimArmLayers;
    BoxGeometry *m_capeBox = nullptr;
    QList<BoxGeometry *> m_elytraBoxes;
    QOpenGLTexture *m_skinTexture = nullptr;
    QOpenGLTexture *m_capeTexture = nullptr;
    bool m_slim = false;
    bool m_capeVisible = false;
    bool m_elytraVisible = false;
};

// Replaces the texture's picture; nothing for a null texture.
void updateTexture(QOpenGLTexture *texture, const QImage &image);

}  // namespace opengl
