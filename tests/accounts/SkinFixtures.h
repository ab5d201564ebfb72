#pragma once

// Skin images built in the tests: solid regions of the skin layout in colours that tell the
// regions apart, so a picture drawn from them shows which region landed where.

#include <QBuffer>
#include <QDir>
#include <QFileInfo>
#include <QImage>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRect>
#include <QString>

namespace SkinFixtures {

inline void fill(QImage &image, const QRect &rect, QRgb colour)
{
    for (int y = rect.top(); y <= rect.bottom(); ++y)
        for (int x = rect.left(); x <= rect.right(); ++x)
            image.setPixel(x, y, colour);
}

inline QImage blank(int width = 64, int height = 64, QRgb colour = 0)
{
    QImage image(width, height, QImage::Format_ARGB32);
    image.fill(colour);
    return image;
}

// Colours of the regions of regionSkin().
constexpr QRgb headFront = 0xffd01010;
constexpr QRgb headOther = 0xff801010;
constexpr QRgb bodyColour = 0xff10a010;
constexpr QRgb rightArm = 0xff1010d0;
constexpr QRgb leftArm = 0xff10d0d0;
constexpr QRgb legs = 0xffd0d010;
constexpr QRgb capeBack = 0xffd010d0;
constexpr QRgb wing = 0xffff8000;

// A 64 x 64 skin whose base regions are solid: the head's front face in its own colour, the
// rest of the head in another, body, right arm, left arm and legs; the outer layers clear.
inline QImage regionSkin()
{
    QImage image = blank();
    fill(image, QRect(0, 0, 32, 16), headOther);
    fill(image, QRect(8, 8, 8, 8), headFront);
    fill(image, QRect(16, 16, 24, 16), bodyColour);
    fill(image, QRect(0, 16, 16, 16), legs);
    fill(image, QRect(16, 48, 16, 16), legs);
    fill(image, QRect(40, 16, 16, 16), rightArm);
    fill(image, QRect(32, 48, 16, 16), leftArm);
    return image;
}

// A 64 x 32 cape texture with its back face (1, 1, 10 x 16) and the elytra wing area solid.
inline QImage regionCape()
{
    QImage image = blank(64, 32);
    fill(image, QRect(0, 0, 22, 17), capeBack);
    fill(image, QRect(22, 0, 24, 22), wing);
    return image;
}

inline QByteArray png(const QImage &image, const char *format = "PNG")
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, format);
    return bytes;
}

inline bool save(const QImage &image, const QString &path, const char *format = "PNG")
{
    QDir().mkpath(QFileInfo(path).path());
    return image.save(path, format);
}

// The profile id of the other player whose skin the tests fetch by name.
constexpr const char *notchId = "069a79f444e94726a5befca90e38aaf5";

// That player's profile as the session server answers it: the textures as base64 JSON in a
// property, the skin with its model when `model` is given, and a cape.
inline QByteArray sessionProfile(const QString &skinUrl, const QString &model)
{
    QJsonObject skin{{"url", skinUrl}};
    if (!model.isEmpty())
        skin.insert("metadata", QJsonObject{{"model", model}});
    const QJsonObject textures{{"textures", QJsonObject{{"SKIN", skin}, {"CAPE", QJsonObject{{"url", "https://textures.example.invalid/cape"}}}}}};
    const QByteArray value = QJsonDocument(textures).toJson(QJsonDocument::Compact).toBase64();
    return QJsonDocument(QJsonObject{{"id", notchId}, {"name", "Notch"},
                                     {"properties", QJsonArray{QJsonObject{{"name", "textures"}, {"value", QString::fromLatin1(value)}}}}})
        .toJson();
}

}  // namespace SkinFixtures
