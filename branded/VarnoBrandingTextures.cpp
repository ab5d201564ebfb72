/*
 * Each picture function composes a QImage with QPainter, from a transparent canvas or from scaled
 * artwork, and returns it by value. What the calls share is the font family that brandFamily()
 * registers and caches. Text takes its font from brandFont(), and the caller adds size and weight.
 * The positions are fixed pixels worked out against each other, so moving one element means
 * checking its neighbours and the canvas size. Drawing text and registering fonts need a running
 * QGuiApplication.
 */
#include "VarnoBrandingTextures.h"

#include <QBuffer>
#include <QFontDatabase>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QRect>
#include <QString>
#include <QStringList>

namespace VarnoBrandingTextures {

namespace {

// A new QImage has undefined pixels, so the fill is needed before anything is painted over it. The
// premultiplied format is the one QPainter blends into fastest.
QImage transparentCanvas(int width, int height)
{
    QImage image(width, height, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    return image;
}

// Render hints belong to one painter and are not inherited, so each new painter that draws shapes,
// text or scaled images needs this call.
void setUpPainter(QPainter &painter)
{
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::TextAntialiasing);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
}

}  // namespace

QString brandFamily()
{
    // Registered once for the whole run; the family stays valid until exit.
    static const QString family = [] {
        // A failed registration gives -1 and ends in an empty family. That result is cached like a
        // good one, so a missing font is not tried again during the run.
        const int id = QFontDatabase::addApplicationFont(QStringLiteral(":/varno/font/Inter-Medium.ttf"));
        const QStringList families = id < 0 ? QStringList() : QFontDatabase::applicationFontFamilies(id);
        return families.isEmpty() ? QString() : families.first();
    }();
    return family;
}

// Works on a copy: the painter keeps its old font until the caller passes the result to setFont().
QFont brandFont(const QPainter &painter)
{
    QFont font = painter.font();
    if (const QString family = brandFamily(); !family.isEmpty())
        font.setFamily(family);
    return font;
}

// Leaves its font and pen set on the painter, so callers draw the name last or set their own
// afterwards.
void drawBrandName(QPainter &painter, const QRect &rect, int pixelSize, const QColor &colour)
{
    QFont font = brandFont(painter);
    font.setPixelSize(pixelSize);
    font.setWeight(QFont::Bold);
    painter.setFont(font);
    painter.setPen(colour);
    painter.drawText(rect, Qt::AlignCenter, QStringLiteral("Torvella Varno"));
}

QImage drawMenuButton(const QString &text, bool wide)
{
    const int width = wide ? 400 : 194;
    const int stateHeight = wide ? 44 : 40;
    const QColor normal(wide ? "#f3f3f0" : "#222222");
    const QColor hovered(wide ? "#ffffff" : "#303030");
    const QColor textColour(wide ? "#111111" : "#f4f4f3");

    QImage image = transparentCanvas(width, stateHeight * 2);
    QPainter painter(&image);
    setUpPainter(painter);
    QFont font = brandFont(painter);
    font.setPixelSize(wide ? 27 : 20);
    font.setWeight(QFont::DemiBold);
    painter.setFont(font);
    for (int state = 0; state < 2; ++state) {
        const QColor fill = state == 0 ? normal : hovered;
        const QColor outline = wide ? fill : QColor("#555552");
        const QRect area(0, state * stateHeight, width, stateHeight);
        painter.setPen(QPen(outline, 2, Qt::SolidLine, Qt::SquareCap, Qt::BevelJoin));
        painter.setBrush(fill);
        // The 2 pixel pen straddles the path, so the rectangle is inset by one pixel. At a width
        // of 194 the edges lie at 1 and 193 and the stroke covers 0 to 2 and 192 to 194, which
        // keeps it out of the other state's half.
        painter.drawRoundedRect(QRect(area.left() + 1, area.top() + 1, width - 2, stateHeight - 2), 8, 8);
        painter.setPen(textColour);
        painter.drawText(area, Qt::AlignCenter, text);
    }
    return image;
}

QImage drawSplashLogo(const QImage &artwork, const QImage &icon)
{
    QImage image = transparentCanvas(512, 512);
    QPainter painter(&image);
    setUpPainter(painter);

    const QRect banner(56, 67, 400, 143);
    QPainterPath clip;
    clip.addRoundedRect(banner, 14, 14);
    painter.setClipPath(clip);
    // Expanding covers the banner in both directions. Artwork of 1600 by 900 becomes 400 by 225
    // and is drawn at y = 67 - 61 = 6; the clip removes what sticks out.
    const QImage scaled = artwork.scaled(banner.size(), Qt::KeepAspectRatioByExpanding, Qt::SmoothTransformation);
    // Centred across, and three quarters of any excess height cut at the top: the artwork's
    // interest sits low in the picture. Integer division truncates toward zero, as wanted for
    // the negative excess.
    painter.drawImage(QPoint(56 + (400 - scaled.width()) / 2, 67 + 3 * (143 - scaled.height()) / 4), scaled);
    // Filled while the clip is still set, so the dark veil gets the banner's rounded corners too.
    painter.fillRect(banner, QColor(10, 10, 10, 32));
    // The plate for the icon spans y 180 to 238 and hangs over the banner's lower edge at 210;
    // with the clip on, its lower half would be cut away.
    painter.setClipping(false);

    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor("#161616"));
    painter.drawRoundedRect(QRect(227, 180, 58, 58), 16, 16);
    painter.drawImage(QRect(232, 185, 48, 48), icon);
    drawBrandName(painter, QRect(24, 237, 464, 58), 42, QColor("#f4f4f3"));
    return image;
}

QImage drawSplashMark(const QImage &icon)
{
    return icon.scaled(48, 48, Qt::KeepAspectRatio, Qt::SmoothTransformation);
}

QImage drawSplashFontSheet()
{
    static const QString cyrillic = QStringLiteral(
        "АБВГДЕЁЖЗИЙКЛМНОПРСТУФХЦЧШЩЪЫЬЭЮЯабвгдеёжзийклмнопрстуфхцчшщъыьэюя");
    QImage image = transparentCanvas(256, 256);
    QPainter painter(&image);
    setUpPainter(painter);
    QFont font = brandFont(painter);
    font.setPixelSize(14);
    font.setWeight(QFont::DemiBold);
    painter.setFont(font);
    painter.setPen(Qt::white);
    // The sheet is a grid of 16 by 16 cells. i = 32 is cell 65, an "A" at column 1, row 4, so at
    // (16, 64). i = 95 is cell 128, the first Cyrillic letter, at (0, 128), and i = 160 takes the
    // last of the 66 letters.
    for (int i = 0; i <= 160; ++i) {
        // Cells 33 to 126 hold their ASCII character, the cells after 127 the Cyrillic letters.
        const int cell = i + 33;
        QString glyph;
        if (cell <= 126)
            glyph = QChar(cell);
        else if (i == 94)
            continue;  // cell 127 stays empty
        else
            glyph = cyrillic.at(i - 95);
        const QRect box(16 * (cell % 16), 16 * (cell / 16), 16, 16);
        painter.drawText(box, Qt::AlignLeft | Qt::AlignVCenter, glyph);
    }
    return image;
}

QImage drawMenuBackground(const QImage &artwork)
{
    // The artwork is stretched to 16:9 whatever its own shape, and RGB32 drops any alpha, so the
    // background is opaque.
    QImage image = artwork.scaled(1280, 720, Qt::IgnoreAspectRatio, Qt::SmoothTransformation).convertToFormat(QImage::Format_RGB32);
    QPainter painter(&image);
    QLinearGradient shade(0, 0, 0, image.height());
    shade.setColorAt(0, QColor(10, 10, 10, 116));
    shade.setColorAt(0.55, QColor(10, 10, 10, 150));
    shade.setColorAt(1, QColor(10, 10, 10, 225));
    painter.fillRect(image.rect(), shade);
    return image;
}

QImage drawMenuLogo(const QImage &icon)
{
    QImage image = transparentCanvas(448, 116);
    QPainter painter(&image);
    setUpPainter(painter);
    // 202 + 22 = 224 puts the icon's centre on the middle of the 448 pixel canvas, in line with
    // the centred name below.
    painter.drawImage(QRect(202, 0, 44, 44), icon);
    drawBrandName(painter, QRect(0, 42, 448, 72), 58, QColor("#f4f4f3"));
    return image;
}

// The buffer writes straight into the byte array, so a save that fails midway may leave part of an
// image there; returning a new empty array keeps that from the caller.
QByteArray encodeImage(const QImage &image, const char *format)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    if (!buffer.open(QIODevice::WriteOnly) || !image.save(&buffer, format))
        return {};
    return bytes;
}

}  // namespace VarnoBrandingTextures
