// Draws the launcher's own icon themes and background cats: every interface picture name in
// eleven looks, and four cat packs with their seasonal pictures. Run by make-themes-art.sh; the
// outputs are committed under resources/iconthemes and resources/backgrounds, so a normal build
// does not need it. Every shape is built from a 64-unit grid so all sizes come from one drawing.
// The few letters on the icons are outlines of DejaVu Sans Bold (Debian's fonts-dejavu-core,
// Bitstream Vera licence, which allows any use of pictures made with the font); everything else
// is drawn here.
#include <cmath>
#include <QDir>
#include <QFile>
#include <QFontDatabase>
#include <QGuiApplication>
#include <QImage>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QRadialGradient>
#include <QTextStream>
#include <QtMath>

#include <algorithm>
#include <cmath>

#include <functional>
#include <map>

namespace {

// Set by main once the font file is loaded and read by text, so it must be filled before
// makeGlyphs runs.
QString g_fontFamily;

// A glyph: the body that carries the ink, and details cut out of it (or, in outlined looks,
// filled inside the outline).
struct Glyph {
    QPainterPath body;
    // May be empty, and then nothing is cut or filled.
    QPainterPath detail;
    // The glyph's own colour: its ink or its tile, depending on the look. Status glyphs without a
    // backing use it even in looks with a single ink.
    QColor accent;
};

QPainterPath rect(double x, double y, double w, double h, double r = 0)
{
    QPainterPath p;
    if (r > 0)
        p.addRoundedRect(x, y, w, h, r, r);
    else
        p.addRect(x, y, w, h);
    return p;
}

QPainterPath circle(double cx, double cy, double r)
{
    QPainterPath p;
    p.addEllipse(QPointF(cx, cy), r, r);
    return p;
}

// Closes the shape itself, so callers do not repeat the first point.
QPainterPath polygon(std::initializer_list<QPointF> points)
{
    QPainterPath p;
    p.addPolygon(QPolygonF(QList<QPointF>(points)));
    p.closeSubpath();
    return p;
}

// Returns the area the stroke covers, not an open path, so the result can be united, subtracted
// and filled like the other shapes. The round caps reach half the width beyond both ends: a line
// of width 4 is 4 units longer than the distance between its points.
QPainterPath line(QPointF a, QPointF b, double width)
{
    QPainterPath p;
    p.moveTo(a);
    p.lineTo(b);
    QPainterPathStroker stroker;
    stroker.setWidth(width);
    stroker.setCapStyle(Qt::RoundCap);
    stroker.setJoinStyle(Qt::RoundJoin);
    return stroker.createStroke(p);
}

// Like line, but through several points, with rounded bends. The first point only starts the path;
// each later one adds a segment.
QPainterPath polyline(std::initializer_list<QPointF> points, double width)
{
    QPainterPath p;
    bool first = true;
    for (const QPointF &pt : points) {
        if (first)
            p.moveTo(pt);
        else
            p.lineTo(pt);
        first = false;
    }
    QPainterPathStroker stroker;
    stroker.setWidth(width);
    stroker.setCapStyle(Qt::RoundCap);
    stroker.setJoinStyle(Qt::RoundJoin);
    return stroker.createStroke(p);
}

// The outline is laid at the origin and then moved by the centre of its bounding box, so the
// visible letter is centred rather than its baseline or advance width. The size is in grid units,
// with any fraction dropped, because the path is scaled later together with the rest of the glyph.
QPainterPath text(const QString &t, double size, QPointF centre)
{
    QFont font(g_fontFamily);
    font.setPixelSize(int(size));
    font.setBold(true);
    QPainterPath p;
    p.addText(0, 0, font, t);
    const QRectF box = p.boundingRect();
    p.translate(centre - box.center());
    return p;
}

// r is the outer radius and the width is taken inwards: ring(44, 36, 8, 4) leaves a hole of radius
// 4.
QPainterPath ring(double cx, double cy, double r, double width)
{
    return circle(cx, cy, r).subtracted(circle(cx, cy, r - width));
}

// Alternates between the outer and inner radius. The angle starts at -90 degrees, which is
// straight up because y grows downwards; five points give ten corners at steps of 36 degrees.
QPainterPath star(double cx, double cy, double outer, double inner, int points = 5)
{
    QPolygonF poly;
    for (int i = 0; i < points * 2; ++i) {
        const double a = -M_PI / 2 + i * M_PI / points;
        const double r = (i % 2) ? inner : outer;
        poly << QPointF(cx + r * std::cos(a), cy + r * std::sin(a));
    }
    QPainterPath p;
    p.addPolygon(poly);
    p.closeSubpath();
    return p;
}

// inner is the radius of the solid disc, not of a hole; callers cut the hole themselves. Each
// tooth reaches from outer down to half of outer, so inner must be larger than that for the teeth
// to join the disc: 28 and 20 give teeth from 28 to 14 on a disc of radius 20.
QPainterPath gear(double cx, double cy, double outer, double inner, int teeth)
{
    QPainterPath p = circle(cx, cy, inner);
    for (int i = 0; i < teeth; ++i) {
        QPainterPath tooth = rect(-outer * 0.16, -outer, outer * 0.32, outer * 0.5, 1.5);
        // The transform calls act on a point in reverse order: the tooth is first turned around
        // the origin, then moved to the centre. Swapped, the teeth would circle the corner of the
        // grid.
        QTransform t;
        t.translate(cx, cy);
        t.rotate(360.0 * i / teeth);
        p = p.united(t.map(tooth));
    }
    return p;
}

// The parts are united and not just added, so a stroke around the body follows the outer edge and
// draws no line where tab and folder overlap.
QPainterPath folder()
{
    return rect(6, 14, 22, 10, 3).united(rect(6, 19, 52, 33, 4));
}

QPainterPath document()
{
    return polygon({{14, 6}, {40, 6}, {52, 18}, {52, 58}, {14, 58}});
}

QPainterPath puzzle()
{
    QPainterPath p = rect(12, 20, 34, 34, 3);
    p = p.united(circle(29, 16, 7)).united(circle(50, 37, 7));
    return p;
}

// The second, sharp-cornered rectangle fills in the rounded upper corners of the first, so only
// the bottom of the cup stays round. The handle is a ring that partly disappears into the cup's
// side.
QPainterPath cup()
{
    QPainterPath p = rect(12, 26, 30, 26, 8).united(rect(12, 26, 30, 12));
    p = p.united(ring(44, 36, 8, 4)).united(rect(8, 54, 40, 4, 2));
    return p;
}

QPainterPath steam()
{
    return polyline({{20, 22}, {17, 16}, {21, 10}}, 3).united(polyline({{30, 22}, {27, 15}, {31, 8}}, 3));
}

// s scales the figure around (cx, cy). The shoulders are an ellipse clipped to a band, which gives
// them a flat bottom: with cy = 30 and s = 1.1 the band runs from 33.3 to 50.9.
QPainterPath person(double cx, double cy, double s)
{
    QPainterPath head = circle(cx, cy - 10 * s, 9 * s);
    QPainterPath body;
    body.addEllipse(QPointF(cx, cy + 18 * s), 19 * s, 16 * s);
    body = body.intersected(rect(cx - 20 * s, cy + 3 * s, 40 * s, 16 * s));
    return head.united(body);
}

// y is the top edge. Units are 18 high, so racks at 8 and 28 leave a gap of 2 between them.
QPainterPath rack(double y)
{
    return rect(8, y, 48, 18, 3);
}

QPainterPath cube()
{
    return polygon({{32, 6}, {56, 18}, {56, 46}, {32, 58}, {8, 46}, {8, 18}});
}

// The three inner edges meeting at (32, 30). Their other ends lie on corners of cube, so the two
// shapes must be changed together.
QPainterPath cubeEdges()
{
    return polyline({{8, 18}, {32, 30}, {56, 18}}, 3).united(line({32, 30}, {32, 58}, 3));
}

QPainterPath picture()
{
    return rect(6, 12, 52, 40, 4);
}

QPainterPath mountains()
{
    return polygon({{12, 46}, {26, 28}, {34, 38}, {40, 32}, {52, 46}}).united(circle(44, 22, 4));
}

// Builds each glyph on the 64-unit grid, keyed by its picture name. Letters are turned into
// outlines here, so g_fontFamily has to be set first. A name that main asks for and that is not
// added here makes its lookup throw.
std::map<QString, Glyph> makeGlyphs()
{
    std::map<QString, Glyph> g;
    const auto add = [&g](const char *name, QPainterPath body, QPainterPath detail, QColor accent) {
        // Adding a name twice keeps the later glyph without a warning.
        g[QLatin1String(name)] = Glyph{body, detail, accent};
    };
    const QColor blue(0x2f, 0x80, 0xd8), green(0x3c, 0xa5, 0x4a), red(0xd8, 0x3b, 0x3b), orange(0xe8, 0x8a, 0x1a),
        purple(0x8a, 0x4f, 0xc8), teal(0x1f, 0x9e, 0x9a), grey(0x7a, 0x80, 0x88), yellow(0xe6, 0xb8, 0x1e),
        brown(0x9a, 0x66, 0x3a), pink(0xd8, 0x4f, 0x8f), navy(0x3b, 0x4f, 0x9a);

    add("about", circle(32, 32, 26), rect(28, 27, 8, 20, 2).united(circle(32, 18, 4.5)), blue);
    add("help", circle(32, 32, 26), text(QStringLiteral("?"), 40, {32, 32}), blue);
    add("accounts", person(32, 30, 1.1), {}, teal);
    // The gap taken out of the body is 8 wide and the slash in the detail only 3. In outlined
    // looks the slash is drawn inside the gap; in filled looks the gap alone crosses out the
    // figure.
    add("noaccount", person(32, 30, 1.1).subtracted(line({10, 54}, {54, 10}, 8)), line({10, 54}, {54, 10}, 3), grey);
    add("adoptium", cup(), steam().united(text(QStringLiteral("A"), 16, {27, 40})), orange);
    add("azul", cup(), steam().united(text(QStringLiteral("Z"), 16, {27, 40})), blue);
    add("java", cup().united(steam()), {}, red);
    add("openj9_hex_custom", polygon({{32, 4}, {56, 18}, {56, 46}, {32, 60}, {8, 46}, {8, 18}}), text(QStringLiteral("J9"), 22, {32, 32}), teal);
    add("appearance", circle(32, 32, 26), circle(22, 22, 5).united(circle(36, 17, 5)).united(circle(46, 28, 5)).united(circle(30, 44, 7)), pink);
    add("atlauncher", polygon({{32, 6}, {58, 56}, {6, 56}}), polygon({{32, 28}, {42, 48}, {22, 48}}), orange);
    add("atlauncher-placeholder", polygon({{32, 6}, {58, 56}, {6, 56}}), polygon({{32, 28}, {42, 48}, {22, 48}}), grey);
    {
        QPainterPath legs = line({12, 24}, {24, 30}, 4).united(line({52, 24}, {40, 30}, 4)).united(line({10, 40}, {22, 40}, 4));
        legs = legs.united(line({54, 40}, {42, 40}, 4)).united(line({12, 56}, {24, 48}, 4)).united(line({52, 56}, {40, 48}, 4));
        QPainterPath body;
        body.addEllipse(QPointF(32, 40), 14, 18);
        add("bug", body.united(circle(32, 18, 8)).united(legs).united(line({26, 10}, {22, 4}, 3)).united(line({38, 10}, {42, 4}, 3)),
            line({32, 26}, {32, 56}, 3), red);
    }
    add("cat", circle(32, 36, 22).united(polygon({{12, 26}, {14, 4}, {30, 16}})).united(polygon({{52, 26}, {50, 4}, {34, 16}})),
        circle(24, 33, 4).united(circle(40, 33, 4)).united(polygon({{28, 42}, {36, 42}, {32, 47}})), orange);
    add("centralmods", folder(), rect(29, 26, 6, 20).united(rect(22, 33, 20, 6)), blue);
    add("viewfolder", folder(), rect(14, 28, 36, 3), yellow);
    add("checkupdate", circle(32, 32, 26), polygon({{32, 48}, {20, 32}, {27, 32}, {27, 16}, {37, 16}, {37, 32}, {44, 32}}), green);
    // The cut lies 3 units inside the front sheet, 25 against 22, so that sheet becomes a frame,
    // and the part of the rear sheet behind it is cleared too.
    add("copy", rect(6, 6, 34, 40, 4).united(rect(22, 18, 36, 40, 4)), rect(25, 21, 30, 34, 2), blue);
    add("coremods", puzzle(), circle(29, 37, 7), purple);
    // The centre circle is taken out of the detail, so it stays inked and appears as a hub inside
    // the cut-out gear.
    add("loadermods", puzzle(), gear(29, 37, 10, 6, 8).subtracted(circle(29, 37, 3)), brown);
    add("jarmods", rect(14, 18, 36, 40, 8).united(rect(18, 8, 28, 8, 2)), rect(20, 28, 24, 16, 3), orange);
    add("custom-commands", rect(4, 10, 56, 44, 5), polyline({{14, 24}, {22, 32}, {14, 40}}, 4).united(rect(26, 38, 16, 4)), navy);
    add("datapacks", cube(), cubeEdges(), teal);
    add("delete", rect(14, 18, 36, 40, 4).united(rect(8, 10, 48, 6, 2)).united(rect(24, 5, 16, 6, 2)),
        rect(21, 24, 4, 28, 2).united(rect(30, 24, 4, 28, 2)).united(rect(39, 24, 4, 28, 2)), red);
    {
        QPainterPath bubble = rect(6, 10, 52, 36, 14).united(polygon({{18, 40}, {14, 56}, {32, 42}}));
        add("discord", bubble, circle(24, 28, 5).united(circle(40, 28, 5)), navy);
    }
    add("export", rect(8, 36, 48, 20, 4), polygon({{32, 4}, {46, 20}, {37, 20}, {37, 40}, {27, 40}, {27, 20}, {18, 20}}).translated(0, 0), green);
    // Keeps the accent that add has just stored, but moves the arrow into the body and then
    // replaces the detail with a slot in the tray. In filled looks the arrow is thus drawn in ink
    // instead of being cut out.
    g["export"].body = g["export"].body.united(polygon({{32, 4}, {46, 20}, {37, 20}, {37, 36}, {27, 36}, {27, 20}, {18, 20}}));
    g["export"].detail = rect(16, 44, 32, 4);
    add("settings", gear(32, 32, 28, 20, 8), circle(32, 32, 9), grey);
    add("instance-settings", gear(32, 32, 28, 20, 8), rect(24, 24, 16, 16, 2), blue);
    {
        QPainterPath lines = rect(6, 30, 52, 4).united(rect(30, 6, 4, 52));
        QPainterPath meridian;
        meridian.addEllipse(QPointF(32, 32), 11, 26);
        QPainterPath inner;
        inner.addEllipse(QPointF(32, 32), 7, 22);
        add("language", circle(32, 32, 27), lines.united(meridian.subtracted(inner)), blue);
        add("worlds", circle(32, 32, 27),
            polygon({{14, 20}, {26, 14}, {30, 24}, {22, 32}, {16, 30}}).united(polygon({{34, 34}, {46, 30}, {50, 42}, {40, 52}, {34, 46}})), green);
    }
    add("launch", circle(32, 32, 27), polygon({{25, 18}, {46, 32}, {25, 46}}), green);
    add("launcher", cube(), cubeEdges().united(circle(32, 18, 3)), green);
    add("log", document(), rect(20, 22, 24, 4).united(rect(20, 32, 26, 4)).united(rect(20, 42, 18, 4)), grey);
    add("notes", rect(10, 8, 44, 50, 4), rect(18, 18, 28, 4).united(rect(18, 28, 28, 4)).united(rect(18, 38, 20, 4)), yellow);
    // Each bracket is a bar of width 10 with a 5-wide piece removed on the side facing the letter,
    // which leaves a stem and two arms, all 5 units thick.
    add("matrix", rect(8, 6, 10, 52).subtracted(rect(13, 11, 5, 42)).united(rect(46, 6, 10, 52).subtracted(rect(46, 11, 5, 42))).united(text(QStringLiteral("m"), 30, {32, 33})),
        {}, grey);
    {
        add("minecraft", cube(), cubeEdges().united(polyline({{8, 26}, {32, 38}, {56, 26}}, 2)), green);
    }
    add("mojang", circle(32, 32, 27), text(QStringLiteral("M"), 30, {32, 33}), red);
    add("new", rect(26, 8, 12, 48, 4).united(rect(8, 26, 48, 12, 4)), {}, green);
    add("news", rect(4, 10, 56, 44, 4), rect(10, 16, 20, 16, 2).united(rect(34, 16, 20, 4)).united(rect(34, 26, 20, 4)).united(rect(10, 38, 44, 4)).united(rect(10, 46, 34, 3)),
        orange);
    add("proxy", polygon({{32, 4}, {56, 14}, {52, 40}, {32, 60}, {12, 40}, {8, 14}}), polyline({{20, 32}, {28, 40}, {44, 24}}, 5), teal);
    add("reddit-alien", circle(32, 38, 22).united(line({32, 16}, {38, 6}, 3)).united(circle(40, 6, 4)), circle(24, 36, 4).united(circle(40, 36, 4)).united(polyline({{24, 47}, {32, 50}, {40, 47}}, 3)),
        orange);
    {
        // The wedge removes the upper right piece of the ring, and the arrowhead is placed at that
        // opening.
        QPainterPath arc = ring(32, 32, 24, 8).subtracted(polygon({{32, 32}, {64, 12}, {64, 0}, {40, 0}}));
        add("refresh", arc.united(polygon({{36, 0}, {56, 8}, {42, 22}})), {}, green);
    }
    {
        QPainterPath pencil = polygon({{44, 6}, {58, 20}, {22, 56}, {6, 58}, {8, 42}});
        add("rename", pencil, line({38, 12}, {52, 26}, 3), yellow);
    }
    add("resourcepacks", picture(), mountains(), purple);
    add("screenshot-placeholder", picture(), mountains(), grey);
    add("screenshots", rect(4, 16, 56, 38, 6).united(rect(20, 9, 24, 10, 3)), ring(32, 35, 12, 4).united(circle(50, 24, 3)), navy);
    add("server", rack(8).united(rack(28)).united(rect(30, 46, 4, 8)).united(rect(12, 52, 40, 5, 2)),
        circle(16, 17, 3).united(circle(16, 37, 3)).united(rect(30, 15, 20, 4)).united(rect(30, 35, 20, 4)), grey);
    add("unknown_server", rack(8).united(rack(28)).united(rect(12, 50, 40, 6, 2)), text(QStringLiteral("?"), 18, {32, 18}).united(text(QStringLiteral("?"), 18, {32, 38})), grey);
    {
        QPainterPath sun = circle(32, 32, 14);
        // Rays every 45 degrees. They start at 19, but the round cap of a 5-wide line reaches back
        // to 16.5, leaving 2.5 units between a ray and the disc of radius 14.
        for (int i = 0; i < 8; ++i) {
            const double a = i * M_PI / 4;
            sun = sun.united(line({32 + 19 * std::cos(a), 32 + 19 * std::sin(a)}, {32 + 28 * std::cos(a), 32 + 28 * std::sin(a)}, 5));
        }
        add("shaderpacks", sun, circle(37, 27, 5), yellow);
    }
    add("shortcut", rect(6, 6, 52, 52, 8), polygon({{26, 18}, {46, 18}, {46, 38}, {39, 31}, {24, 46}, {18, 40}, {33, 25}}), blue);
    add("star", star(32, 33, 28, 12), {}, yellow);
    add("status-bad", circle(32, 32, 26), line({22, 22}, {42, 42}, 7).united(line({42, 22}, {22, 42}, 7)), red);
    add("status-good", circle(32, 32, 26), polyline({{20, 33}, {28, 41}, {44, 24}}, 7), green);
    add("status-running", circle(32, 32, 26), polygon({{26, 20}, {44, 32}, {26, 44}}), blue);
    add("status-yellow", circle(32, 32, 26), rect(28, 15, 8, 22, 3).united(circle(32, 45, 4.5)), yellow);
    add("tag", polygon({{6, 10}, {30, 10}, {58, 38}, {34, 60}, {6, 32}}), circle(18, 22, 5), orange);
    add("technic", polygon({{32, 4}, {56, 18}, {56, 46}, {32, 60}, {8, 46}, {8, 18}}), text(QStringLiteral("T"), 30, {32, 32}), grey);
    // The FTB pages (current, legacy and the desktop app's instances): the three letters on a shield.
    add("ftb_logo", polygon({{32, 4}, {58, 12}, {56, 38}, {32, 60}, {8, 38}, {6, 12}}), text(QStringLiteral("FTB"), 17, {32, 29}), red);
    {
        QPainterPath wrench = line({14, 50}, {40, 24}, 9).united(ring(44, 20, 13, 7).subtracted(polygon({{44, 20}, {64, 6}, {64, 0}, {56, 0}})));
        add("externaltools", wrench, {}, grey);
    }
    add("packages", rect(8, 18, 48, 38, 4).united(rect(4, 10, 56, 12, 3)), rect(28, 10, 8, 46).united(rect(20, 28, 24, 4)), brown);
    add("quickmods", polygon({{36, 4}, {12, 36}, {30, 36}, {24, 60}, {52, 24}, {34, 24}}), {}, yellow);
    // The two mod platforms of the download pages: a flame, and a ring around an "M".
    add("flame", polygon({{32, 4}, {44, 20}, {50, 34}, {48, 48}, {40, 58}, {24, 58}, {16, 48}, {14, 34}, {22, 22}, {26, 32}, {30, 22}}),
        polygon({{32, 30}, {38, 40}, {38, 50}, {32, 56}, {26, 50}, {26, 42}}), orange);
    add("modrinth", ring(32, 32, 27, 6), text(QStringLiteral("M"), 26, {32, 33}), green);
    return g;
}

// How one theme draws a glyph.
struct Look {
    enum Backing { None, Circle, Tile };
    // With a backing, drawGlyph chooses the ink itself: white on a coloured tile, the glyph's
    // accent on a white one. useAccent and ink then have no say.
    Backing backing = None;
    bool outlined = false;
    bool useAccent = true;  // ink in the glyph's own colour
    QColor ink;             // when useAccent is false
    // Takes effect only with a backing and tileInAccent; a white tile is filled plainly.
    bool gradientTile = false;
    bool tileInAccent = true;  // a tile in the glyph's colour (ink on top), else a white tile
    bool shadow = false;
    // The title written to index.theme. The theme's folder is named by the id in main, not by
    // this.
    QString name;
    QString comment;
};

// Goes by the prefix alone, so a new glyph whose name starts with "status-" keeps its own colour
// in the single-ink looks as well.
bool isStatus(const QString &name)
{
    return name.startsWith(QLatin1String("status-"));
}

// Renders one glyph as a square picture of the given size. The backing goes down first, then the
// shadow, then either a stroked outline with filled details or a filled body with its details cut
// out.
QImage drawGlyph(const Glyph &glyph, const QString &name, const Look &look, int size)
{
    QImage out(size, size, QImage::Format_ARGB32_Premultiplied);
    out.fill(Qt::transparent);
    QPainter p(&out);
    p.setRenderHint(QPainter::Antialiasing);
    // From here on coordinates are grid units: size 16 scales by 0.25, size 128 by 2. Path shapes
    // and pen widths both follow.
    p.scale(size / 64.0, size / 64.0);

    // Status lights keep their meaning in every look.
    QColor ink = (look.useAccent || isStatus(name)) ? glyph.accent : look.ink;
    QPainterPath body = glyph.body;
    QPainterPath detail = glyph.detail;

    if (look.backing != Look::None) {
        // Stays one unit inside the canvas, which leaves room for the smoothed edge and for the
        // outer 0.75 units of the border stroke.
        QPainterPath back = look.backing == Look::Circle ? circle(32, 32, 31) : rect(1, 1, 62, 62, 14);
        QColor tile = look.tileInAccent ? glyph.accent : QColor(0xfb, 0xfb, 0xfb);
        if (look.gradientTile && look.tileInAccent) {
            QLinearGradient gradient(0, 0, 0, 64);
            gradient.setColorAt(0, tile.lighter(135));
            gradient.setColorAt(1, tile.darker(115));
            p.fillPath(back, gradient);
        } else {
            p.fillPath(back, tile);
        }
        // A white tile needs this grey edge to stand out from a white window.
        if (!look.tileInAccent)
            p.strokePath(back, QPen(QColor(0xd0, 0xd4, 0xd9), 1.5));
        ink = look.tileInAccent ? QColor(Qt::white) : glyph.accent;
        // The glyph sits smaller inside its backing.
        QTransform shrink;
        // Applied from the last call to the first: centre to origin, shrink, move back. The centre
        // (32, 32) stays put and a circle of radius 26 shrinks to about 16. Body and detail get
        // the same transform, so the cuts stay aligned.
        shrink.translate(32, 32);
        shrink.scale(0.62, 0.62);
        shrink.translate(-32, -32);
        body = shrink.map(body);
        detail = shrink.map(detail);
    }

    // Drawn on the canvas before the glyph, so the ink covers it except at the shifted lower right
    // edge.
    if (look.shadow) {
        p.fillPath(body.translated(1.2, 1.8), QColor(0, 0, 0, 60));
    }

    // simplified merges overlapping parts, so the pen follows the outer contour without inner
    // lines. The details are drawn in ink, not cut, so this path needs no separate layer and
    // returns early.
    if (look.outlined) {
        p.strokePath(body.simplified(), QPen(ink, 3.2, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        p.fillPath(detail, ink);
        return out;
    }

    // The glyph on its own layer, so the details can be cut out and show what lies beneath.
    QImage layer(size, size, QImage::Format_ARGB32_Premultiplied);
    // The layer has the size and scale of the canvas, because it is copied back pixel for pixel at
    // the end.
    layer.fill(Qt::transparent);
    {
        // Lives in its own block so that painting on the layer has ended before the layer is drawn
        // onto the canvas.
        QPainter lp(&layer);
        lp.setRenderHint(QPainter::Antialiasing);
        lp.scale(size / 64.0, size / 64.0);
        // The shading and the darker rim belong to looks that have no backing and use the accent.
        // A caller that wants the accent colour without them passes it as ink and turns useAccent
        // off, as main does for "rv_colored".
        if (look.backing == Look::None && look.useAccent && !look.outlined) {
            QLinearGradient gradient(0, 4, 0, 60);
            gradient.setColorAt(0, ink.lighter(118));
            gradient.setColorAt(1, ink.darker(112));
            lp.fillPath(body, gradient);
            lp.strokePath(body, QPen(ink.darker(160), 1.6));
        } else {
            lp.fillPath(body, ink);
        }
        // In the normal mode a transparent colour would change nothing; Clear sets the covered
        // pixels to alpha 0. It acts on the layer alone, so the tile and shadow beneath remain and
        // show through the cuts.
        lp.setCompositionMode(QPainter::CompositionMode_Clear);
        lp.fillPath(detail, Qt::transparent);
    }
    // The layer is already in pixels. With the grid scale still active it would be scaled twice,
    // to 256 pixels for a size of 128.
    p.resetTransform();
    p.drawImage(0, 0, layer);
    return out;
}

// Writes the index.theme of one icon theme, with a section for each entry of dirs. The folder must
// exist already, since opening the file does not create it; false means it could not be opened.
bool writeIndex(const QString &folder, const Look &look, const QStringList &dirs, const QString &inherits)
{
    QFile file(folder + QStringLiteral("/index.theme"));
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return false;
    QTextStream out(&file);
    out << "[Icon Theme]\nName=" << look.name << "\nComment=" << look.comment << "\n";
    // The base theme passes an empty string and so gets no Inherits line; the other themes name
    // the base here.
    if (!inherits.isEmpty())
        out << "Inherits=" << inherits << "\n";
    out << "Directories=" << dirs.join(QLatin1Char(',')) << "\n";
    for (const QString &dir : dirs) {
        out << "\n[" << dir << "]\n";
        if (dir == QLatin1String("scalable")) {
            out << "Size=48\nType=Scalable\nMinSize=16\nMaxSize=256\n";
        } else if (dir == QLatin1String("scalable/instances")) {
            out << "Size=128\nType=Scalable\nMinSize=16\nMaxSize=256\n";
        } else if (dir == QLatin1String("32x32/instances")) {
            // This range and the one of the 128-pixel folders below meet without overlapping: 1 to
            // 32 here, 33 to 128 there.
            out << "Size=32\nType=Scalable\nMinSize=1\nMaxSize=32\n";
        } else if (dir == QLatin1String("50x50/instances")) {
            out << "Size=50\nType=Scalable\n";
        } else if (dir == QLatin1String("128x128/instances") || dir == QLatin1String("128x128")) {
            out << "Size=128\nType=Scalable\nMinSize=33\nMaxSize=128\n";
        } else {
            // The size is the part of the folder name before the "x", so "22x22" gives 22. Names
            // without a case above must therefore start with their size.
            out << "Size=" << dir.section(QLatin1Char('x'), 0, 0) << "\nType=Fixed\n";
        }
    }
    return true;
}

// ---------------------------------------------------------------------------------------------
// Background cats.

struct CatStyle {
    // The packs in main fill this struct by position, so a field added or moved in the middle
    // shifts the values after it.
    QColor fur;
    // Not a fill: it colours the stripes and, darkened further, the outline and the mouth.
    QColor furDark;
    // Also used for the paws and, slightly darker, for the insides of the ears.
    QColor belly;
    QColor eye;
    bool stripes = false;
    // Fills each part with one plain colour instead of a gradient.
    bool flat = false;
    bool outline = true;
    double tail = 1.0;  // how far the tail curls
};

// Paints the parts from back to front: tail, body, belly, paws, head, then the face. Each covers
// what lies beneath it, so the order of the blocks decides what is visible. The coordinates are
// fixed to the 512 square, mirrored around x = 256 except for the tail and the glints in the eyes.
void drawCat(QPainter &p, const CatStyle &s)
{
    // A sitting cat on a 512 square, seen from the front, tail curled round to the right.
    const QPen outline(s.outline ? s.furDark.darker(150) : Qt::transparent, s.outline ? 6 : 0, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
    // Fills a part and then strokes its edge, so the outline lies on top of its own fill. The
    // gradient spans the part's own bounding box, which shades each part separately. Without an
    // outline the pen is transparent and leaves nothing visible.
    const auto fill = [&](const QPainterPath &path, const QColor &colour) {
        if (s.flat) {
            p.fillPath(path, colour);
        } else {
            QLinearGradient gradient(path.boundingRect().topLeft(), path.boundingRect().bottomRight());
            gradient.setColorAt(0, colour.lighter(120));
            gradient.setColorAt(1, colour.darker(118));
            p.fillPath(path, gradient);
        }
        p.strokePath(path, outline);
    };

    QPainterPath tail;
    // Starts inside the body, which is painted later and hides the joint.
    tail.moveTo(330, 440);
    // A larger tail value lifts the curve and its tip: the tip lies at y = 250 for 1.0 and at 238
    // for 1.4.
    tail.cubicTo(470, 450, 480, 330 - 40 * s.tail, 420, 280 - 30 * s.tail);
    QPainterPathStroker stroker;
    stroker.setWidth(34);
    stroker.setCapStyle(Qt::RoundCap);
    fill(stroker.createStroke(tail), s.fur);

    QPainterPath body;
    // Left and right mirror each other around 256, so paired x values add up to 512 (170 and 342,
    // 130 and 382). Move one and its partner has to move too.
    body.moveTo(170, 460);
    body.cubicTo(130, 380, 160, 250, 256, 230);
    body.cubicTo(352, 250, 382, 380, 342, 460);
    body.closeSubpath();
    fill(body, s.fur);

    QPainterPath belly;
    belly.addEllipse(QPointF(256, 380), 52, 75);
    fill(belly, s.belly);

    QPainterPath paws;
    paws.addEllipse(QPointF(215, 458), 34, 20);
    paws.addEllipse(QPointF(297, 458), 34, 20);
    fill(paws, s.belly);

    QPainterPath head;
    head.addEllipse(QPointF(256, 190), 98, 86);
    // Uniting the ears with the head gives one contour, so no outline runs between them.
    head = head.united(polygon({{168, 160}, {172, 62}, {240, 118}})).united(polygon({{344, 160}, {340, 62}, {272, 118}}));
    fill(head, s.fur);
    // Filled directly and not through fill, so the inner ear gets no outline.
    p.fillPath(polygon({{185, 140}, {186, 90}, {224, 122}}), s.belly.darker(105));
    p.fillPath(polygon({{327, 140}, {326, 90}, {288, 122}}), s.belly.darker(105));

    if (s.stripes) {
        const QPen stripe(s.furDark, 9, Qt::SolidLine, Qt::RoundCap);
        p.setPen(stripe);
        p.drawLine(QPointF(256, 110), QPointF(256, 140));
        p.drawLine(QPointF(232, 116), QPointF(238, 140));
        p.drawLine(QPointF(280, 116), QPointF(274, 140));
        p.drawLine(QPointF(178, 300), QPointF(206, 310));
        p.drawLine(QPointF(170, 340), QPointF(200, 346));
        p.drawLine(QPointF(334, 300), QPointF(306, 310));
        p.drawLine(QPointF(342, 340), QPointF(312, 346));
        // drawLine needs a pen, while the fills that follow do not; the painter goes back to
        // drawing no edges.
        p.setPen(Qt::NoPen);
    }

    // Eyes, nose, mouth, whiskers.
    for (const double x : {220.0, 292.0}) {
        QPainterPath eye;
        eye.addEllipse(QPointF(x, 185), 20, 23);
        p.fillPath(eye, s.eye);
        QPainterPath pupil;
        pupil.addEllipse(QPointF(x, 187), 7, 17);
        p.fillPath(pupil, QColor(20, 20, 24));
        p.fillPath(circle(x + 6, 178, 4.5), Qt::white);
    }
    p.fillPath(polygon({{246, 218}, {266, 218}, {256, 230}}), QColor(0xe0, 0x70, 0x80));
    p.setPen(QPen(s.furDark.darker(160), 4, Qt::SolidLine, Qt::RoundCap));
    // drawPath would also fill the open curve with the current brush.
    p.setBrush(Qt::NoBrush);
    QPainterPath mouth;
    // Two shallow arcs meeting at (256, 232), just below the tip of the nose at 230.
    mouth.moveTo(236, 236);
    mouth.quadTo(246, 248, 256, 232);
    mouth.quadTo(266, 248, 276, 236);
    p.drawPath(mouth);
    p.setPen(QPen(QColor(250, 250, 250, 210), 3, Qt::SolidLine, Qt::RoundCap));
    // Three whiskers a side, fanning out from one point: the outer ends lie at about y = 209, 226
    // and 242.
    for (const int dy : {-8, 4, 16}) {
        p.drawLine(QPointF(206, 226), QPointF(140, 220 + dy * 1.4));
        p.drawLine(QPointF(306, 226), QPointF(372, 220 + dy * 1.4));
    }
    p.setPen(Qt::NoPen);
}

// Paints a season's additions over the finished cat, at positions matched to the head and feet in
// drawCat. An empty or unknown season adds nothing, which is how the plain picture comes about.
void drawSeason(QPainter &p, const QString &season)
{
    if (season == QLatin1String("xmas")) {
        // A red hat with a white brim and bobble, and a little snow.
        QPainterPath hat = polygon({{170, 120}, {342, 120}, {300, 40}, {220, 20}, {120, 60}});
        p.fillPath(hat, QColor(0xc8, 0x20, 0x2a));
        // Covers the hat's straight lower edge at y = 120 with a band from 108 to 138, centred on
        // the head.
        p.fillPath(rect(160, 108, 192, 30, 15), QColor(0xf6, 0xf6, 0xf6));
        p.fillPath(circle(118, 62, 20), QColor(0xf6, 0xf6, 0xf6));
        const QPointF flakes[] = {{60, 120}, {420, 80}, {460, 190}, {90, 260}, {40, 380}, {470, 420}, {380, 30}, {130, 420}};
        for (const QPointF &f : flakes)
            p.fillPath(star(f.x(), f.y(), 12, 5, 6), QColor(0xe8, 0xf4, 0xff));
    } else if (season == QLatin1String("spooky")) {
        // A pumpkin at the cat's feet and a bat above.
        QPainterPath pumpkin;
        pumpkin.addEllipse(QPointF(96, 440), 70, 56);
        p.fillPath(pumpkin, QColor(0xee, 0x7a, 0x12));
        p.setPen(QPen(QColor(0xb0, 0x50, 0x08), 5));
        // Qt measures arc angles in sixteenths of a degree. From the top, one arc runs half a turn
        // to the left and the other half a turn to the right; together they form an oval rib
        // around the pumpkin's centre.
        p.drawArc(QRectF(66, 386, 60, 108), 90 * 16, 180 * 16);
        p.drawArc(QRectF(66, 386, 60, 108), 90 * 16, -180 * 16);
        p.setPen(Qt::NoPen);
        p.fillPath(rect(90, 372, 12, 26, 3), QColor(0x4a, 0x7a, 0x2a));
        p.fillPath(polygon({{66, 424}, {82, 424}, {74, 408}}), QColor(0x30, 0x18, 0x08));
        p.fillPath(polygon({{110, 424}, {126, 424}, {118, 408}}), QColor(0x30, 0x18, 0x08));
        p.fillPath(polygon({{66, 450}, {126, 450}, {116, 464}, {96, 458}, {76, 464}}), QColor(0x30, 0x18, 0x08));
        QPainterPath bat = polygon({{400, 60}, {440, 40}, {470, 70}, {450, 66}, {440, 80}, {430, 70}, {420, 84}, {410, 70}, {400, 80}, {390, 70}, {380, 84}, {370, 70}, {360, 80}, {350, 66}, {330, 70}, {360, 40}});
        p.fillPath(bat, QColor(0x2a, 0x20, 0x38));
    } else if (season == QLatin1String("bday")) {
        // A party hat, a balloon on a string and confetti.
        QPainterPath hat = polygon({{206, 118}, {286, 118}, {250, 8}});
        p.fillPath(hat, QColor(0x3a, 0x8f, 0xe0));
        p.setPen(QPen(QColor(0xff, 0xd7, 0x3a), 8));
        p.drawLine(QPointF(222, 84), QPointF(276, 96));
        p.drawLine(QPointF(236, 48), QPointF(264, 56));
        p.setPen(Qt::NoPen);
        p.fillPath(circle(250, 10, 12), QColor(0xff, 0x5a, 0x8a));
        QPainterPath balloon;
        balloon.addEllipse(QPointF(430, 110), 42, 52);
        p.fillPath(balloon, QColor(0xe8, 0x3a, 0x4a));
        p.setPen(QPen(QColor(0x60, 0x60, 0x60), 3));
        QPainterPath string;
        // Begins at the bottom of the balloon, 110 + 52 = 162.
        string.moveTo(430, 162);
        string.cubicTo(410, 220, 450, 260, 400, 330);
        // Without this a set brush would fill the area enclosed by the curve.
        p.setBrush(Qt::NoBrush);
        p.drawPath(string);
        p.setPen(Qt::NoPen);
        const std::pair<QPointF, QColor> confetti[] = {{{60, 80}, QColor(0xff, 0xd7, 0x3a)}, {{110, 200}, QColor(0x3a, 0xc0, 0x7a)},
                                                       {{70, 330}, QColor(0x3a, 0x8f, 0xe0)}, {{470, 300}, QColor(0xff, 0x5a, 0x8a)},
                                                       {{380, 420}, QColor(0xff, 0xd7, 0x3a)}, {{150, 40}, QColor(0xe8, 0x3a, 0x4a)}};
        for (const auto &[point, colour] : confetti)
            p.fillPath(rect(point.x(), point.y(), 14, 8, 2), colour);
    }
}

QImage drawCatPicture(const CatStyle &style, const QString &season)
{
    QImage out(512, 512, QImage::Format_ARGB32_Premultiplied);
    out.fill(Qt::transparent);
    QPainter p(&out);
    p.setRenderHint(QPainter::Antialiasing);
    // Neither helper may start with a visible pen; both also put the pen back to this state after
    // drawing lines.
    p.setPen(Qt::NoPen);
    drawCat(p, style);
    drawSeason(p, season);
    return out;
}

// The weighted brightness used for contrast: each channel is first converted from its sRGB value
// to linear light. The weights add up to 1, so black gives 0 and white gives 1.
double relativeLuminance(const QColor &colour)
{
    const auto channel = [](double c) { return c <= 0.03928 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4); };
    return 0.2126 * channel(colour.redF()) + 0.7152 * channel(colour.greenF()) + 0.0722 * channel(colour.blueF());
}

double contrastRatio(const QColor &a, const QColor &b)
{
    const double la = relativeLuminance(a);
    const double lb = relativeLuminance(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

// The average colour of a picture's visible pixels, weighted by their cover: premultiplied
// pixels averaged down to one.
QColor meanInk(const QImage &picture)
{
    // pixelColor divides the alpha out again, so a thin glyph reports about the colour of its ink
    // and not a dimmed one.
    return picture.convertToFormat(QImage::Format_ARGB32_Premultiplied)
        .scaled(1, 1, Qt::IgnoreAspectRatio, Qt::SmoothTransformation)
        .pixelColor(0, 0);
}

// The window of the dark widget themes the light looks are drawn for.
const QColor darkWindow(0x31, 0x36, 0x3b);

}  // namespace

// Takes the resources folder and the font file. Exit code 2 means missing arguments or a font that
// does not load, 1 a resource list that could not be opened for writing.
int main(int argc, char **argv)
{
    // The font database and text outlines need the application object, so it comes first.
    QGuiApplication app(argc, argv);
    if (argc < 3) {
        qWarning("usage: MakeThemesArt <resources folder> <bold font file>");
        return 2;
    }
    const QString resources = QString::fromLocal8Bit(argv[1]);
    const int fontId = QFontDatabase::addApplicationFont(QString::fromLocal8Bit(argv[2]));
    if (fontId < 0) {
        qWarning("cannot load the font");
        return 2;
    }
    // The family name comes from the file itself. This must be done before makeGlyphs, which turns
    // letters into outlines.
    g_fontFamily = QFontDatabase::applicationFontFamilies(fontId).value(0);

    const std::map<QString, Glyph> glyphs = makeGlyphs();
    // Decides what is drawn: a glyph that is missing from this list stays unused, and a name
    // without a glyph makes glyphs.at throw.
    const QStringList baseNames = {
        "about", "accounts", "adoptium", "appearance", "atlauncher", "atlauncher-placeholder", "azul", "bug", "cat", "centralmods",
        "checkupdate", "copy", "coremods", "custom-commands", "datapacks", "delete", "discord", "export", "ftb_logo", "help",
        "instance-settings", "jarmods", "java", "language", "launch", "launcher", "loadermods", "log", "matrix", "minecraft",
        "mojang", "new", "news", "noaccount", "openj9_hex_custom", "proxy", "reddit-alien", "refresh", "rename",
        "resourcepacks", "screenshot-placeholder", "screenshots", "server", "settings", "shaderpacks", "shortcut", "star",
        "status-bad", "status-good", "status-running", "status-yellow", "tag", "technic", "unknown_server", "viewfolder",
        "worlds", "externaltools", "notes", "packages", "quickmods", "flame", "modrinth"};
    // The other looks draw the interface's everyday names; the rest come from the base through "Inherits".
    const QStringList inheritedOnly = {"adoptium", "azul", "openj9_hex_custom", "atlauncher", "atlauncher-placeholder", "technic",
                                       "mojang", "matrix", "reddit-alien", "discord", "centralmods", "screenshot-placeholder",
                                       "unknown_server"};
    // Every look draws the same everyday names, so that no theme borrows a picture in another look.
    QStringList commonNames;
    // Leaves 49 of the 62 names; the 13 others are normally found through the inherited base
    // theme.
    for (const QString &name : baseNames) {
        if (!inheritedOnly.contains(name))
            commonNames << name;
    }

    struct ThemeSpec {
        // Used both as the folder name and as the prefix of the resource path.
        QString id;
        Look look;
    };
    // Sets the fields that differ between most themes. The rest keep their defaults and are
    // changed through themes.back(), which must directly follow the append it belongs to.
    const auto look = [](Look::Backing backing, bool outlined, bool useAccent, QColor ink, const char *name, const char *comment) {
        Look l;
        l.backing = backing;
        l.outlined = outlined;
        l.useAccent = useAccent;
        l.ink = ink;
        l.name = QString::fromUtf8(name);
        l.comment = QString::fromUtf8(comment);
        return l;
    };
    QList<ThemeSpec> themes;
    themes.append({"rv_colored", look(Look::None, false, true, {}, "Simple (Colored)", "Simple icons in colour")});
    themes.back().look.useAccent = true;
    themes.append({"rv_light", look(Look::None, false, false, QColor(0xee, 0xee, 0xee), "Simple (Light)", "Simple light icons for dark themes")});
    themes.append({"rv_dark", look(Look::None, false, false, QColor(0x33, 0x36, 0x3a), "Simple (Dark)", "Simple dark icons for bright themes")});
    themes.append({"rv_blue", look(Look::None, false, false, QColor(0x2a, 0x6f, 0xc9), "Simple (Blue)", "Simple blue icons")});
    themes.append({"breeze_light", look(Look::None, true, false, QColor(0x23, 0x26, 0x29), "Breeze Light", "Breeze Light Icons")});
    themes.append({"breeze_dark", look(Look::None, true, false, QColor(0xef, 0xf0, 0xf1), "Breeze Dark", "Breeze Dark Icons")});
    themes.append({"OSX", look(Look::Tile, false, true, {}, "OSX", "Glossy tiles")});
    themes.back().look.gradientTile = true;
    themes.back().look.shadow = false;
    themes.append({"iOS", look(Look::Tile, false, true, {}, "iOS", "Coloured glyphs on white tiles")});
    // Switches to a white tile with the glyph in its accent colour.
    themes.back().look.tileInAccent = false;
    themes.append({"flat", look(Look::Circle, false, true, {}, "Flat", "Flat icons")});
    themes.append({"flat_white", look(Look::None, false, false, QColor(0xff, 0xff, 0xff), "Flat (White)", "White version of the flat icons (dark mode)")});

    // rv_colored draws plain accent shapes without the base's shading.
    const auto plainAccent = [](Look l) {
        l.useAccent = true;
        return l;
    };
    Q_UNUSED(plainAccent)

    const Look baseLook = look(Look::None, false, true, {}, "Legacy", "Default Icons");
    QStringList qrcLines;
    const QString iconRoot = resources + QStringLiteral("/iconthemes");
    // Removes the whole tree, so pictures of dropped names or themes do not linger. Anything
    // placed there by other means is deleted too and has to be written again afterwards.
    QDir(iconRoot).removeRecursively();

    // The base theme: shaded colour glyphs at fixed sizes and a large picture for every other size.
    {
        const Look &base = baseLook;
        const QString folder = iconRoot + QStringLiteral("/ostrevo");
        // The index names more folders than the loop below draws: 8x8, 128x128, 256x256 and the
        // "instances" folders receive no pictures here.
        const QStringList dirs = {"8x8", "16x16", "22x22", "24x24", "32x32", "32x32/instances", "48x48", "50x50/instances", "64x64",
                                  "128x128", "128x128/instances", "256x256", "scalable", "scalable/instances"};
        QDir().mkpath(folder);
        writeIndex(folder, base, dirs, QString());
        qrcLines << QStringLiteral("ostrevo/index.theme");
        // The "scalable" folder holds 128-pixel PNG pictures, not vector files.
        const std::pair<const char *, int> drawn[] = {{"16x16", 16}, {"22x22", 22}, {"24x24", 24}, {"32x32", 32},
                                                      {"48x48", 48}, {"64x64", 64}, {"scalable", 128}};
        for (const auto &[dir, size] : drawn) {
            QDir().mkpath(folder + QLatin1Char('/') + QLatin1String(dir));
            for (const QString &name : baseNames) {
                const QString relative = QStringLiteral("ostrevo/%1/%2.png").arg(QLatin1String(dir), name);
                drawGlyph(glyphs.at(name), name, base, size).save(iconRoot + QLatin1Char('/') + relative);
                qrcLines << relative;
            }
        }
    }
    for (const ThemeSpec &theme : themes) {
        Look l = theme.look;
        // The simple coloured look is flat: no shading or rim.
        if (theme.id == QLatin1String("rv_colored"))
            l.useAccent = true;
        const QString folder = iconRoot + QLatin1Char('/') + theme.id;
        QDir().mkpath(folder + QStringLiteral("/scalable"));
        // Names that a theme does not draw itself are looked up in "ostrevo".
        writeIndex(folder, l, {"scalable"}, QStringLiteral("ostrevo"));
        qrcLines << theme.id + QStringLiteral("/index.theme");
        // A light look is meant for dark windows, where a base picture in a dark colour would not
        // be seen: it draws those names itself.
        QStringList names = commonNames;
        // Holds for rv_light, breeze_dark and flat_white; rv_blue, with a lightness of about 121,
        // falls just short. darkWindow has a luminance of about 0.036, so a base picture passes
        // the ratio of 3 if its mean colour reaches about 0.21, and darker ones are added to
        // names.
        if (!l.useAccent && l.ink.lightness() > 128) {
            for (const QString &name : inheritedOnly) {
                if (contrastRatio(meanInk(drawGlyph(glyphs.at(name), name, baseLook, 48)), darkWindow) < 3.0)
                    names << name;
            }
        }
        for (const QString &name : std::as_const(names)) {
            const QString relative = QStringLiteral("%1/scalable/%2.png").arg(theme.id, name);
            QImage image = drawGlyph(glyphs.at(name), name, l, 128);
            if (theme.id == QLatin1String("rv_colored")) {
                // Passes the accent as a plain ink, because drawGlyph adds shading and a rim when
                // useAccent is set and there is no backing. The result replaces the shaded picture
                // drawn just before.
                Look flatLook = l;
                flatLook.useAccent = false;
                flatLook.ink = glyphs.at(name).accent;
                image = drawGlyph(glyphs.at(name), name, flatLook, 128);
            }
            image.save(iconRoot + QLatin1Char('/') + relative);
            qrcLines << relative;
        }
    }
    {
        // The stream is declared after the file and is therefore destroyed first, which flushes
        // its text before the file closes.
        QFile qrc(resources + QStringLiteral("/iconthemes.qrc"));
        if (!qrc.open(QIODevice::WriteOnly | QIODevice::Truncate))
            return 1;
        QTextStream out(&qrc);
        out << "<RCC>\n  <qresource prefix=\"/icons\">\n";
        // The alias leaves out the "iconthemes/" folder, so the program finds a file under a path
        // such as :/icons/rv_light/index.theme.
        for (const QString &line : qrcLines)
            out << "    <file alias=\"" << line << "\">iconthemes/" << line << "</file>\n";
        out << "  </qresource>\n</RCC>\n";
    }

    // Background cats: four packs, each plain and in three seasons.
    const std::pair<const char *, CatStyle> packs[] = {
        {"kitteh", {QColor(0xe8, 0x96, 0x3c), QColor(0xb0, 0x62, 0x1c), QColor(0xfb, 0xe6, 0xc8), QColor(0x8c, 0xc8, 0x3c), true, false, true, 1.0}},
        {"brisol", {QColor(0x8a, 0x94, 0xa6), QColor(0x5a, 0x62, 0x72), QColor(0xe6, 0xea, 0xf0), QColor(0x4a, 0xa8, 0xe8), false, false, true, 0.6}},
        {"brisol-flat", {QColor(0x8a, 0x94, 0xa6), QColor(0x5a, 0x62, 0x72), QColor(0xe6, 0xea, 0xf0), QColor(0x4a, 0xa8, 0xe8), false, true, false, 0.6}},
        {"quillet", {QColor(0x2c, 0x2a, 0x30), QColor(0x18, 0x16, 0x1c), QColor(0x4a, 0x46, 0x50), QColor(0xe8, 0xd0, 0x3a), false, false, true, 1.4}},
    };
    const QString backgrounds = resources + QStringLiteral("/backgrounds");
    // Emptied like the icon folder, so files placed here by hand do not survive a run.
    QDir(backgrounds).removeRecursively();
    QDir().mkpath(backgrounds);
    QStringList catLines;
    for (const auto &[id, style] : packs) {
        for (const QString season : {QString(), QStringLiteral("xmas"), QStringLiteral("spooky"), QStringLiteral("bday")}) {
            // The plain picture carries the pack's name alone and the others add the season, as in
            // "kitteh" and "kitteh-xmas". Four packs with four variants make 16 pictures.
            const QString name = QLatin1String(id) + (season.isEmpty() ? QString() : QLatin1Char('-') + season);
            drawCatPicture(style, season).save(backgrounds + QLatin1Char('/') + name + QStringLiteral(".png"));
            catLines << name;
        }
    }
    QFile qrc(resources + QStringLiteral("/backgrounds.qrc"));
    if (!qrc.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return 1;
    QTextStream out(&qrc);
    // Stored without an extension: the pack's path names the picture, Qt reads its format.
    out << "<RCC>\n  <qresource prefix=\"/backgrounds\">\n";
    for (const QString &name : catLines)
        out << "    <file alias=\"" << name << "\">backgrounds/" << name << ".png</file>\n";
    out << "  </qresource>\n</RCC>\n";
    return 0;
}
