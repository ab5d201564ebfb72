// Draws the branded bundle's own art: the valley landscape, the server icon and the smooth
// font pack. Run by make-art.sh; the outputs are committed beside this folder, so a normal
// build does not need it.
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFontDatabase>
#include <QFontMetricsF>
#include <QGuiApplication>
#include <QImage>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QRadialGradient>
#include <QRandomGenerator>
#include <QtMath>

namespace {

// A smooth ridge line: a few sines of falling wavelength, seeded so that every run draws
// the same picture.
double ridge(double x, double seed, double roughness)
{
    // Sums six octaves of sine. The first has a wavelength of about 1500 pixels (2π / 0.0042), the
    // sixth about 34. The sum is not scaled back to ±1: with roughness 0.55 it can reach about
    // ±2.16, so a layer of height 70 may swing some 150 pixels either side of its base.
    double y = 0;
    double amp = 1;
    double freq = 1;
    for (int i = 0; i < 6; ++i) {
        y += amp * std::sin(x * freq * 0.0042 + seed * (i + 1) * 1.7 + i * 0.9);
        amp *= roughness;
        freq *= 2.13;
    }
    return y;
}

QPainterPath ridgePath(int w, int h, double base, double height, double seed, double roughness)
{
    QPainterPath path;
    // The outline starts and ends on the bottom edge so that the closed shape fills everything
    // below the crest. Y grows downwards, hence the minus sign that turns positive ridge values
    // into peaks. An even width lets the 2 pixel step land exactly on the right edge.
    path.moveTo(0, h);
    for (int x = 0; x <= w; x += 2)
        path.lineTo(x, base - height * ridge(x, seed, roughness));
    path.lineTo(w, h);
    path.closeSubpath();
    return path;
}

void drawPines(QPainter &p, QRandomGenerator &rng, int w, double baseY, double spread, double size, const QColor &colour,
               const QPainterPath &keepClear)
{
    p.setPen(Qt::NoPen);
    p.setBrush(colour);
    // The step is 0.35 to 0.85 of size, so trees overlap; size must be positive or the loop would
    // not advance. The row starts and ends 10 pixels outside the picture, so the edges get trees
    // too.
    for (double x = -10; x < w + 10; x += size * (0.35 + rng.generateDouble() * 0.5)) {
        const double foot = baseY + rng.generateDouble() * spread;
        const double tall = size * (0.8 + rng.generateDouble() * 0.9);
        const double half = tall * 0.22;
        // Only a 4 pixel strip at the foot is tested, so a crown may still overlap the kept-clear
        // shape. Both random draws come before this test, so changing that shape removes or adds
        // trees without moving the others.
        if (keepClear.intersects(QRectF(x - half, foot - 4, 2 * half, 4)))
            continue;
        QPainterPath tree;
        tree.moveTo(x, foot - tall);
        tree.lineTo(x + half, foot);
        tree.lineTo(x - half, foot);
        tree.closeSubpath();
        p.drawPath(tree);
    }
}

QImage valley()
{
    const int w = 1672, h = 941;
    // The pixels start uninitialised; the sky fill below covers the whole image and must stay
    // first.
    QImage img(w, h, QImage::Format_RGB32);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);

    QLinearGradient sky(0, 0, 0, h * 0.7);
    sky.setColorAt(0, QColor("#1c2a3a"));
    sky.setColorAt(0.45, QColor("#5a6f7c"));
    sky.setColorAt(0.8, QColor("#d9b07a"));
    sky.setColorAt(1, QColor("#f0c98b"));
    p.fillRect(img.rect(), sky);

    QRadialGradient sun(QPointF(w * 0.68, h * 0.52), h * 0.55);
    sun.setColorAt(0, QColor(255, 232, 180, 230));
    sun.setColorAt(0.12, QColor(255, 214, 150, 150));
    sun.setColorAt(1, QColor(255, 200, 140, 0));
    p.fillRect(img.rect(), sun);

    struct Layer {
        double base, height, seed, rough;
        QColor colour;
    };
    // Ordered from far to near, because each range is painted over the one before it. Bases move
    // down the picture and colours darken towards the viewer.
    const Layer layers[] = {
        {h * 0.50, 70, 1.3, 0.55, QColor("#8d93a0")},
        {h * 0.56, 85, 2.9, 0.52, QColor("#6a7482")},
        {h * 0.63, 70, 4.1, 0.50, QColor("#4b5a52")},
        {h * 0.71, 55, 5.7, 0.48, QColor("#35473a")},
    };
    for (const Layer &layer : layers) {
        const QPainterPath range = ridgePath(w, h, layer.base, layer.height, layer.seed, layer.rough);
        p.setPen(Qt::NoPen);
        p.setBrush(layer.colour);
        p.drawPath(range);
        // Haze at the foot of each range gives the depth of a valley at dusk.
        QLinearGradient haze(0, layer.base - 2 * layer.height, 0, layer.base + 90);
        haze.setColorAt(0, QColor(240, 205, 150, 0));
        haze.setColorAt(1, QColor(240, 205, 150, 70));
        // Filling the same path keeps the haze off the sky. The next, nearer range then covers the
        // lower part of it.
        p.fillPath(range, haze);
    }

    // The river winds from the far end of the valley towards the viewer.
    QPainterPath river;
    // Traced down the left bank, along the bottom edge and back up the right bank. The width grows
    // from about 25 pixels at the far end to about 385 at the bottom.
    river.moveTo(w * 0.64, h * 0.70);
    river.cubicTo(w * 0.58, h * 0.78, w * 0.74, h * 0.84, w * 0.55, h * 1.0);
    river.lineTo(w * 0.78, h * 1.0);
    river.cubicTo(w * 0.86, h * 0.86, w * 0.66, h * 0.78, w * 0.655, h * 0.70);
    river.closeSubpath();
    QLinearGradient water(0, h * 0.7, 0, h);
    water.setColorAt(0, QColor("#f1d29c"));
    water.setColorAt(1, QColor("#7e8f94"));
    p.setBrush(water);
    p.drawPath(river);

    // The fixed seed makes the trees repeat on every run. The three rows share one generator, so
    // changing the size of one row, or the order of the calls, also rearranges the rows after it.
    QRandomGenerator rng(23);
    drawPines(p, rng, w, h * 0.74, 30, 34, QColor("#263328"), river);
    drawPines(p, rng, w, h * 0.82, 40, 58, QColor("#1b241d"), river);
    drawPines(p, rng, w, h * 0.92, 50, 96, QColor("#111712"), river);
    return img;
}

QImage icon()
{
    QImage img(256, 256, QImage::Format_ARGB32_Premultiplied);
    img.fill(Qt::transparent);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    QPainterPath plate;
    plate.addRoundedRect(QRectF(8, 8, 240, 240), 54, 54);
    QLinearGradient bg(0, 8, 0, 248);
    bg.setColorAt(0, QColor("#2c3b2a"));
    bg.setColorAt(1, QColor("#121812"));
    p.fillPath(plate, bg);
    // The hills below are drawn with square bottom corners; this clip trims them to the rounded
    // plate.
    p.setClipPath(plate);
    // Two peaks over a rising sun: the valley of the server.
    QRadialGradient sun(QPointF(128, 150), 70);
    sun.setColorAt(0, QColor("#f6dfa4"));
    sun.setColorAt(0.55, QColor("#e9b86e"));
    sun.setColorAt(1, QColor(233, 184, 110, 0));
    p.setPen(Qt::NoPen);
    p.setBrush(sun);
    p.drawEllipse(QPointF(128, 150), 70, 70);
    QPainterPath far;
    far.moveTo(8, 200);
    far.lineTo(92, 96);
    far.lineTo(128, 140);
    far.lineTo(170, 82);
    far.lineTo(248, 190);
    far.lineTo(248, 248);
    far.lineTo(8, 248);
    far.closeSubpath();
    p.setBrush(QColor("#c9e5a8"));
    p.drawPath(far);
    QPainterPath snow;
    // The snow cap shares its tip with the right-hand peak, and its outer points lie on that
    // peak's slopes, so the two outlines must be moved together.
    snow.moveTo(170, 82);
    snow.lineTo(190, 110);
    snow.lineTo(176, 104);
    snow.lineTo(166, 116);
    snow.lineTo(156, 101);
    snow.closeSubpath();
    p.setBrush(QColor("#f4f4f3"));
    p.drawPath(snow);
    QPainterPath nearHill;
    nearHill.moveTo(8, 210);
    nearHill.cubicTo(70, 170, 150, 230, 248, 184);
    nearHill.lineTo(248, 248);
    nearHill.lineTo(8, 248);
    nearHill.closeSubpath();
    p.setBrush(QColor("#466731"));
    p.drawPath(nearHill);
    // The rim is 3 pixels wide and centred on the plate's edge, so with the clip still on its
    // outer half would be cut away.
    p.setClipping(false);
    p.setPen(QPen(QColor(255, 255, 255, 40), 3));
    p.setBrush(Qt::NoBrush);
    p.drawPath(plate);
    return img;
}

// The chevrons of the settings dialog's spin box, drawn at twice their size for sharp screens.
QImage spinArrow(bool up)
{
    QImage img(18, 10, QImage::Format_ARGB32_Premultiplied);
    img.fill(Qt::transparent);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(QColor("#ababaa"), 2.2, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    if (up)
        p.drawPolyline(QPolygonF({QPointF(2, 8), QPointF(9, 2), QPointF(16, 8)}));
    else
        p.drawPolyline(QPolygonF({QPointF(2, 2), QPointF(9, 8), QPointF(16, 2)}));
    return img;
}

// A page of 256 glyphs, 16 by 16 cells of `cell` pixels, white on transparent; widths receive
// the first and last inked column of each glyph in sixteenths of a cell.
QImage glyphPage(const QFont &base, int cell, uint firstCode, QByteArray *widths)
{
    QImage img(cell * 16, cell * 16, QImage::Format_ARGB32_Premultiplied);
    img.fill(Qt::transparent);
    QFont font = base;
    // Truncates: a 32 pixel cell gives a 24 pixel font. The width table in main repeats this sum
    // and has to change with it.
    font.setPixelSize(int(cell * 0.78));
    const QFontMetricsF metrics(font);
    QPainter p(&img);
    p.setRenderHint(QPainter::TextAntialiasing);
    p.setFont(font);
    p.setPen(Qt::white);
    for (uint n = 0; n < 256; ++n) {
        const char32_t code = firstCode + n;
        const QString text = QString::fromUcs4(&code, 1);
        // Skipped codes leave their cell transparent and their entry in widths as the caller set
        // it.
        if (code < 33 || (code >= 0x7f && code < 0xa1) || !metrics.inFont(text.at(0)) || text.at(0).isSpace())
            continue;
        const QRectF box((n % 16) * cell, (n / 16) * cell, cell, cell);
        const double ascent = metrics.ascent();
        // drawText takes the baseline, so the ascent is added to the top of a line centred
        // vertically in the cell.
        const double top = box.top() + (cell - metrics.height()) / 2.0 + ascent;
        p.drawText(QPointF(box.left() + 1, top), text);
        if (widths) {
            // The added pixel matches the 1 pixel left offset used in drawText. The width comes
            // from the advance, not from scanning pixels: in a 32 pixel cell an advance of 13
            // gives 14, then 14 * 16 / 32 = 7, so the last column is 6.
            const double adv = std::min<double>(cell - 1, metrics.horizontalAdvance(text) + 1);
            const int last = std::clamp(int(std::ceil(adv * 16 / cell)) - 1, 0, 15);
            (*widths)[int(code)] = char(last & 0x0f);
        }
    }
    return img;
}

bool writeFile(const QString &path, const QByteArray &bytes)
{
    // Creates missing parent folders first, as opening a file for writing does not. A short write
    // counts as failure.
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

}  // namespace

int main(int argc, char **argv)
{
    // Must exist before any font or text work. It also takes Qt's own options, such as -platform,
    // out of argc, so the count below sees only the tool's arguments.
    QGuiApplication app(argc, argv);
    if (argc != 4) {
        qWarning("usage: MakeArt <output folder> <font file> <font licence>");
        return 2;
    }
    const QString out = QString::fromLocal8Bit(argv[1]);
    QDir().mkpath(out);
    if (!valley().save(out + "/valley.jpg", "JPEG", 90) || !icon().save(out + "/icon.png", "PNG")
        || !spinArrow(true).save(out + "/spin-up.png", "PNG") || !spinArrow(false).save(out + "/spin-down.png", "PNG"))
        return 1;

    const int id = QFontDatabase::addApplicationFont(QString::fromLocal8Bit(argv[2]));
    const QStringList families = QFontDatabase::applicationFontFamilies(id);
    // A font that fails to load gets the id -1, which yields no families, so this one test covers
    // that case as well.
    if (families.isEmpty())
        return 1;
    QFont font(families.first());
    font.setWeight(QFont::Medium);

    const QString pack = out + "/fontpack";
    // Starts from an empty folder so that files from an earlier run cannot linger in the pack.
    QDir(pack).removeRecursively();
    QFile licence(QString::fromLocal8Bit(argv[3]));
    if (!licence.open(QIODevice::ReadOnly))
        return 1;
    writeFile(pack + "/OFL.txt", licence.readAll());
    writeFile(pack + "/pack.mcmeta",
              QStringLiteral("{\n  \"pack\": {\n    \"pack_format\": 1,\n    \"description\": \"Torvella Varno • Плавный шрифт\"\n  }\n}\n")
                  .toUtf8());
    const QByteArray blurClamp = "{\n  \"texture\": {\n    \"blur\": true,\n    \"clamp\": true\n  }\n}\n";
    const QString fontDir = pack + "/assets/minecraft/textures/font/";
    // One byte for each 16-bit character code; codes that are never drawn keep 0.
    QByteArray widths(65536, '\0');
    // QImage::save does not create folders, so this has to come before the first sheet.
    QDir().mkpath(fontDir);
    glyphPage(font, 32, 0, nullptr).save(fontDir + "ascii.png", "PNG");
    writeFile(fontDir + "ascii.png.mcmeta", blurClamp);
    // Per-glyph widths for the ascii sheet, measured from the same font the sheet is drawn with.
    QByteArray properties = "# Widths of the smooth ascii sheet, in pixels of an 8 pixel cell\nblend=true\n";
    {
        QFont measured = font;
        measured.setPixelSize(int(32 * 0.78));
        const QFontMetricsF metrics(measured);
        for (int code = 33; code < 127; ++code) {
            // Scales from the 32 pixel cell to units of an 8 pixel one, including the left offset:
            // an advance of 13 becomes 14 * 8 / 32 = 3.50.
            const double w = (metrics.horizontalAdvance(QChar(code)) + 1) * 8.0 / 32.0;
            properties += "width." + QByteArray::number(code) + "=" + QByteArray::number(w, 'f', 2) + "\n";
        }
        // The space has no ink and no offset, so its plain advance is used.
        properties += "width.32=" + QByteArray::number(metrics.horizontalAdvance(QChar(' ')) * 8.0 / 32.0, 'f', 2) + "\n";
    }
    writeFile(fontDir + "ascii.properties", properties);
    for (const uint page : {0x00u, 0x01u, 0x02u, 0x03u, 0x04u, 0x20u, 0x21u}) {
        // Two lowercase hex digits padded with zero, so page 4 becomes unicode_page_04.png and
        // holds codes 0x400 to 0x4ff.
        const QString name = QStringLiteral("unicode_page_%1.png").arg(page, 2, 16, QLatin1Char('0'));
        glyphPage(font, 32, page * 256, &widths).save(fontDir + name, "PNG");
        writeFile(fontDir + name + ".mcmeta", blurClamp);
    }
    // Written after the loop because each page adds its own widths to the array.
    writeFile(pack + "/assets/minecraft/font/glyph_sizes.bin", widths);
    return 0;
}
