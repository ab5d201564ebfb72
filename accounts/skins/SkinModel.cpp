#include "SkinModel.h"

#include <QFileInfo>
#include <QImageReader>
#include <QPainter>

#include "core/FileSystem.h"
#include "core/PackPaths.h"

namespace {

QRgb *row(QImage &image, int y)
{
    return reinterpret_cast<QRgb *>(image.scanLine(y));
}

void setOpaque(QImage &image, int x0, int y0, int x1, int y1)
{
    for (int y = y0; y <= y1; ++y) {
        QRgb *line = row(image, y);
        for (int x = x0; x <= x1; ++x)
            line[x] |= 0xff000000u;
    }
}

// The old 64 x 32 layout has one arm and one leg; the 64 x 64 layout wants the left ones too,
// which the game draws as mirror images of the right ones.
struct MirrorCopy {
    int x, y, dx, dy, width, height;
};
constexpr MirrorCopy legacyMirrors[] = {
    {4, 16, 16, 32, 4, 4},   {8, 16, 16, 32, 4, 4},   {0, 20, 24, 32, 4, 12},  {4, 20, 16, 32, 4, 12},
    {8, 20, 8, 32, 4, 12},   {12, 20, 16, 32, 4, 12}, {44, 16, -8, 32, 4, 4},  {48, 16, -8, 32, 4, 4},
    {40, 20, 0, 32, 4, 12},  {44, 20, -8, 32, 4, 12}, {48, 20, -16, 32, 4, 12}, {52, 20, -8, 32, 4, 12},
};

QImage expandLegacy(const QImage &legacy)
{
    QImage image(64, 64, QImage::Format_ARGB32);
    image.fill(Qt::transparent);
    for (int y = 0; y < 32; ++y)
        std::copy_n(reinterpret_cast<const QRgb *>(legacy.constScanLine(y)), 64, row(image, y));

    // The destinations lie in the empty lower half and never overlap, so copying each mirrored
    // rectangle pixel by pixel is what drawing it over transparency gives, without rounding.
    for (const MirrorCopy &m : legacyMirrors) {
        for (int y = 0; y < m.height; ++y) {
            const QRgb *source = row(image, m.y + y) + m.x;
            QRgb *target = row(image, m.y + m.dy + y) + m.x + m.dx;
            for (int x = 0; x < m.width; ++x)
                target[x] = source[m.width - 1 - x];
        }
    }

    // Old skins often filled the hat area with an opaque colour; the game shows no hat then.
    bool allOpaque = true;
    for (int y = 0; y < 32 && allOpaque; ++y) {
        const QRgb *line = row(image, y);
        for (int x = 32; x < 64; ++x) {
            if (qAlpha(line[x]) < 128) {
                allOpaque = false;
                break;
            }
        }
    }
    if (allOpaque) {
        for (int y = 0; y < 32; ++y) {
            QRgb *line = row(image, y);
            for (int x = 32; x < 64; ++x)
                line[x] &= 0x00ffffffu;
        }
    }
    return image;
}

struct PreviewPart {
    int x, y, width, height, destX, destY;
};

QList<PreviewPart> previewParts(bool slim)
{
    const int arm = slim ? 3 : 4;
    const int rightFrontX = slim ? 1 : 0;
    const int rightBackX = slim ? 21 : 20;
    return {
        {8, 8, 8, 8, 4, 2},
        {40, 8, 8, 8, 4, 2},
        {20, 20, 8, 12, 4, 10},
        {20, 36, 8, 12, 4, 10},
        {4, 20, 4, 12, 4, 22},
        {4, 36, 4, 12, 4, 22},
        {20, 52, 4, 12, 8, 22},
        {4, 52, 4, 12, 8, 22},
        {44, 20, arm, 12, rightFrontX, 10},
        {44, 36, arm, 12, rightFrontX, 10},
        {36, 52, arm, 12, 12, 10},
        {52, 52, arm, 12, 12, 10},
        {24, 8, 8, 8, 24, 2},
        {56, 8, 8, 8, 24, 2},
        {32, 20, 8, 12, 24, 10},
        {32, 36, 8, 12, 24, 10},
        {12, 20, 4, 12, 24, 22},
        {12, 36, 4, 12, 24, 22},
        {28, 52, 4, 12, 28, 22},
        {12, 52, 4, 12, 28, 22},
        {slim ? 51 : 52, 20, arm, 12, rightBackX, 10},
        {slim ? 51 : 52, 36, arm, 12, rightBackX, 10},
        {slim ? 43 : 44, 52, arm, 12, 32, 10},
        {slim ? 59 : 60, 52, arm, 12, 32, 10},
    };
}

}  // namespace

QImage loadSkinImage(const QString &path)
{
    // Skin files are PNG files: asking the PNG reader alone spares asking every image format
    // whether it knows the file, which costs about a fifth of the reading. A file that is
    // something else under its .png name still loads, by its content, as it always did.
    QImageReader reader(path, "png");
    reader.setAutoDetectImageFormat(false);
    QImage image = reader.read();
    if (image.isNull()) {
        QImageReader byContent(path);
        byContent.setDecideFormatFromContent(true);
        image = byContent.read();
    }
    if (image.width() != 64 || (image.height() != 64 && image.height() != 32))
        return image;
    // Everything below works on plain 32-bit ARGB values (palette and opaque files included).
    if (image.format() != QImage::Format_ARGB32)
        image = image.convertToFormat(QImage::Format_ARGB32);
    if (image.height() == 32)
        image = expandLegacy(image);
    setOpaque(image, 0, 0, 31, 15);
    setOpaque(image, 0, 16, 63, 31);
    setOpaque(image, 16, 48, 47, 63);
    return image;
}

QImage renderSkinPreview(const QImage &texture, bool slim)
{
    QImage preview(36, 36, QImage::Format_ARGB32);
    preview.fill(Qt::transparent);
    if (texture.isNull())
        return preview;
    QPainter painter(&preview);
    for (const PreviewPart &part : previewParts(slim))
        painter.drawImage(QPoint(part.destX, part.destY), texture, QRect(part.x, part.y, part.width, part.height));
    return preview;
}

SkinModel::SkinModel(QString path) : m_path(std::move(path)), m_texture(loadSkinImage(m_path)) {}

SkinModel::SkinModel(const QDir &folder, const QJsonObject &entry)
    : m_capeId(entry.value("capeId").toString()), m_url(entry.value("url").toString())
{
    const QString name = entry.value("name").toString();
    m_model = entry.value("model").toString() == QLatin1String("SLIM") ? SLIM : CLASSIC;
    m_path = folder.absoluteFilePath(name) + QStringLiteral(".png");
    // An entry that names something outside the folder has no image here.
    if (PackPaths::isPlainFileName(name))
        m_texture = loadSkinImage(m_path);
}

QImage SkinModel::getPreview() const
{
    if (m_preview.isNull())
        m_preview = renderSkinPreview(m_texture, m_model == SLIM);
    return m_preview;
}

QString SkinModel::name() const
{
    return QFileInfo(m_path).completeBaseName();
}

bool SkinModel::rename(const QString &newName)
{
    // The name comes from the user's edit; it never leaves the skins folder.
    if (!PackPaths::isPlainFileName(newName))
        return false;
    const QFileInfo current(m_path);
    const QString target = FS::PathCombine(current.absolutePath(), newName + QStringLiteral(".png"));
    if (QFileInfo::exists(target))
        return false;
    if (!FS::move(current.absoluteFilePath(), target))
        return false;
    m_path = target;
    return true;
}

QJsonObject SkinModel::toJSON() const
{
    return QJsonObject{{"name", name()}, {"capeId", m_capeId}, {"url", m_url}, {"model", getModelString()}};
}

QString SkinModel::getModelString() const
{
    return m_model == SLIM ? QStringLiteral("SLIM") : QStringLiteral("CLASSIC");
}

bool SkinModel::isValid() const
{
    return !m_texture.isNull() && m_texture.width() == 64 && (m_texture.height() == 32 || m_texture.height() == 64);
}

void SkinModel::refresh()
{
    m_texture = loadSkinImage(m_path);
    m_preview = QImage();
}

void SkinModel::setModel(Model model)
{
    m_model = model;
    m_preview = QImage();
}
