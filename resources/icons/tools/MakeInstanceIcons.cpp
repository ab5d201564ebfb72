// Draws the built-in instance icons as 16 by 16 pixel pictures and writes them at 32, 50 and 128
// pixels into the icon theme's "instances" folders. Run by make-instance-icons.sh; the outputs
// are committed, so a normal build does not need it. Every picture is drawn here from code: the
// "_legacy" keys are the same motifs in the flatter, framed look of the older set.
#include <QColor>
#include <QDir>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QPainterPath>

#include <cmath>
#include <functional>
#include <map>

namespace {

// Side of the square canvas in pixels. The motifs use literal coordinates such as centre 8 and
// edge 15 that assume 16, so changing this alone would not rescale them.
constexpr int N = 16;

// A small deterministic noise, so every run draws the same pixels.
double noise(int x, int y, int seed)
{
    // Unsigned arithmetic wraps at 32 bits, which keeps the hash well defined; the same products
    // in int would overflow.
    quint32 h = quint32(x) * 374761393u + quint32(y) * 668265263u + quint32(seed) * 2246822519u;
    h = (h ^ (h >> 13)) * 1274126177u;
    h ^= h >> 16;
    // Lies from 0 to 0.999, so noise times N cast to int gives 0 to 15 and stays on the grid.
    return double(h % 1000) / 1000.0;
}

// Scales the three colour channels by one factor, from 1 - amount to just under 1 + amount. With
// amount 0.18, n = 0 gives 0.82 and n = 0.5 leaves the colour as it is; a channel pushed past 1 is
// cut off there. Alpha is kept.
QColor vary(const QColor &base, double amount, double n)
{
    const double f = 1.0 + (n - 0.5) * 2 * amount;
    return QColor::fromRgbF(std::clamp(base.redF() * f, 0.0, 1.0), std::clamp(base.greenF() * f, 0.0, 1.0),
                            std::clamp(base.blueF() * f, 0.0, 1.0), base.alphaF());
}

class Grid {
public:
    // A new QImage holds undefined pixels, so it must be cleared. Alpha 0 is also how outline
    // tells empty pixels from drawn ones.
    Grid() : img(N, N, QImage::Format_ARGB32) { img.fill(Qt::transparent); }
    // Drops points off the grid, so fill, rect and shape need no bounds checks of their own. The
    // pixel is replaced together with its alpha, not blended, so the later of two calls wins.
    void set(int x, int y, const QColor &c)
    {
        if (x >= 0 && y >= 0 && x < N && y < N)
            img.setPixelColor(x, y, c);
    }
    // x1 and y1 are exclusive ends, unlike the width and height that rect takes. The noise depends
    // on the grid position, so two fills with the same seed share one pattern, and a new seed
    // gives a part its own grain.
    void fill(const QColor &c, double amount, int seed, int x0 = 0, int y0 = 0, int x1 = N, int y1 = N)
    {
        for (int y = y0; y < y1; ++y)
            for (int x = x0; x < x1; ++x)
                set(x, y, vary(c, amount, noise(x, y, seed)));
    }
    void rect(int x0, int y0, int w, int h, const QColor &c)
    {
        for (int y = y0; y < y0 + h; ++y)
            for (int x = x0; x < x0 + w; ++x)
                set(x, y, c);
    }
    // Pixels where `inside` holds, in colour `c` varied a little.
    void shape(const std::function<bool(double, double)> &inside, const QColor &c, double amount = 0.08, int seed = 7)
    {
        // The test is made at pixel centres, so a shape centred on 8 comes out symmetric: pixels 7
        // and 8 are tested at 7.5 and 8.5, both half a unit from the centre.
        for (int y = 0; y < N; ++y)
            for (int x = 0; x < N; ++x)
                if (inside(x + 0.5, y + 0.5))
                    set(x, y, vary(c, amount, noise(x, y, seed)));
    }
    // A darker rim around every drawn pixel that borders a clear one.
    void outline(const QColor &c)
    {
        // Neighbours are read from this copy. Read from img, fresh rim pixels would count as drawn
        // and the rim would spread to the right and down.
        const QImage before = img;
        for (int y = 0; y < N; ++y)
            for (int x = 0; x < N; ++x) {
                // Only clear pixels are painted, so the rim lies outside the shape and drawn
                // pixels keep their colour. A shape that touches the edge of the grid gets no rim
                // on that side.
                if (qAlpha(before.pixel(x, y)) != 0)
                    continue;
                bool near = false;
                // Diagonal neighbours do not count, which leaves outer corners clear: around a
                // block filling 1 to 14, pixel (0, 0) touches only (1, 0) and (0, 1), both empty,
                // and stays transparent.
                for (auto [dx, dy] : {std::pair{1, 0}, {-1, 0}, {0, 1}, {0, -1}}) {
                    const int nx = x + dx, ny = y + dy;
                    if (nx >= 0 && ny >= 0 && nx < N && ny < N && qAlpha(before.pixel(nx, ny)) != 0)
                        near = true;
                }
                if (near)
                    set(x, y, c);
            }
    }
    QImage img;
};

// Faces: a head filling the grid, with eyes and a mouth.
Grid face(const QColor &skin, const QColor &eyes, const QColor &mouth, int seed)
{
    Grid g;
    // Stops one pixel short of the edge on each side, so that outline finds clear pixels in rows
    // and columns 0 and 15 for the rim.
    g.fill(skin, 0.12, seed, 1, 1, 15, 15);
    g.rect(4, 6, 2, 2, eyes);
    g.rect(10, 6, 2, 2, eyes);
    g.rect(6, 11, 4, 1, mouth);
    g.outline(skin.darker(220));
    return g;
}

// Maps each picture key to a function that draws it; nothing is drawn until the function is
// called. The keys become file names in main, which also checks how many pictures result.
std::map<QString, std::function<Grid()>> motifs()
{
    std::map<QString, std::function<Grid()>> m;
    m["grass"] = [] {
        Grid g;
        g.fill(QColor("#8a5a32"), 0.18, 1);
        g.fill(QColor("#5fa83a"), 0.16, 2, 0, 0, N, 4);
        // Lets the grass hang over the soil with a ragged edge: row 4 turns green only in columns
        // whose noise is above 0.45.
        for (int x = 0; x < N; ++x)
            if (noise(x, 0, 3) > 0.45)
                g.set(x, 4, vary(QColor("#5fa83a"), 0.15, noise(x, 4, 4)));
        return g;
    };
    m["dirt"] = [] {
        Grid g;
        g.fill(QColor("#8a5a32"), 0.22, 11);
        return g;
    };
    m["stone"] = [] {
        Grid g;
        g.fill(QColor("#8b8b8b"), 0.14, 21);
        // The second noise argument separates column from row, so the flecks scatter instead of
        // lying on the diagonal. Two flecks may land on the same pixel.
        for (int i = 0; i < 7; ++i)
            g.set(int(noise(i, 1, 22) * N), int(noise(i, 2, 22) * N), QColor("#5e5e5e"));
        return g;
    };
    m["brick"] = [] {
        Grid g;
        g.fill(QColor("#9a9088"), 0.05, 31);
        // Each brick takes 7 by 3 pixels of an 8 by 4 cell, and the base fill shows through as
        // mortar. Odd rows shift by 4, so col starts at -1 to supply the cut brick on the left:
        // row 1 gives x = -4 and fills columns 0 to 2. In row 0 the same col gives an empty range.
        for (int row = 0; row < 4; ++row)
            for (int col = -1; col < 2; ++col) {
                const int x = col * 8 + (row % 2) * 4;
                g.fill(QColor("#a14a38"), 0.14, 32 + row, std::max(0, x), row * 4, std::min(N, x + 7), row * 4 + 3);
            }
        return g;
    };
    m["planks"] = [] {
        Grid g;
        for (int board = 0; board < 4; ++board) {
            g.fill(QColor("#b48a52"), 0.10, 41 + board, 0, board * 4, N, board * 4 + 3);
            g.rect(0, board * 4 + 3, N, 1, QColor("#6e5230"));
            // One dark spot per board, spread by the modulus: boards 0 to 3 get columns 3, 10, 1
            // and 8.
            g.set((board * 7 + 3) % N, board * 4 + 1, QColor("#7e5f38"));
        }
        return g;
    };
    m["tnt"] = [] {
        Grid g;
        g.fill(QColor("#c8372d"), 0.10, 51);
        g.fill(QColor("#e8e4da"), 0.04, 52, 0, 6, N, 10);
        for (int x : {2, 3, 4, 7, 8, 11, 12, 13})
            g.rect(x, 7, 1, 2, QColor("#202020"));
        g.rect(3, 9, 1, 1, QColor("#202020"));
        g.rect(12, 9, 1, 1, QColor("#202020"));
        return g;
    };
    m["diamond"] = [] {
        Grid g;
        // Weighting y by 1.2 makes the rhombus wider than tall: it reaches 7.5 units sideways but
        // 6.25 up and down.
        g.shape([](double x, double y) { return std::abs(x - 8) + std::abs(y - 8) * 1.2 < 7.5; }, QColor("#4fe0d2"), 0.12, 61);
        g.rect(6, 5, 2, 2, QColor("#d8fffb"));
        g.outline(QColor("#14605a"));
        return g;
    };
    const auto ingot = [](const QColor &c) {
        // Captures the colour by value, because the returned function runs long after the argument
        // is gone.
        return [c] {
            Grid g;
            // A trapezoid whose sides lean in by 0.6 per unit of height: the bottom row at y =
            // 11.5 runs from 1 to 15, the top row at y = 5.5 from 4.6 to 11.4.
            g.shape([](double x, double y) { return y > 5 && y < 12 && x > 1 + (11.5 - y) * 0.6 && x < 15 - (11.5 - y) * 0.6; }, c, 0.07, 71);
            g.rect(5, 7, 5, 1, c.lighter(140));
            g.outline(c.darker(250));
            return g;
        };
    };
    m["gold"] = ingot(QColor("#f2c43a"));
    m["iron"] = ingot(QColor("#d6d6d6"));
    m["netherstar"] = [] {
        Grid g;
        g.shape([](double x, double y) {
            const double dx = x - 8, dy = y - 8;
            const double r = std::hypot(dx, dy), a = std::atan2(dy, dx);
            // The radius limit depends on the angle: 7.0 along the axes, where cos(2a) is 1 or -1,
            // and 3.2 on the diagonals. The sixth power makes the points slim; at 22.5 degrees the
            // limit is already down to about 3.7.
            return r < 3.2 + 3.8 * std::pow(std::abs(std::cos(2 * a)), 6);
        }, QColor("#f4f2e6"), 0.06, 81);
        g.rect(7, 7, 2, 2, QColor("#fffbe0"));
        g.outline(QColor("#8c8a9a"));
        return g;
    };
    m["enderpearl"] = [] {
        Grid g;
        g.shape([](double x, double y) { return std::hypot(x - 8, y - 8) < 6.5; }, QColor("#1f6f63"), 0.12, 91);
        g.shape([](double x, double y) { return std::hypot(x - 8, y - 8) < 3; }, QColor("#3cb39a"), 0.08, 92);
        g.set(6, 5, QColor("#9ee8d6"));
        g.outline(QColor("#0b2d28"));
        return g;
    };
    m["meat"] = [] {
        Grid g;
        g.shape([](double x, double y) { return std::hypot(x - 9.5, y - 6.5) < 5.2; }, QColor("#b8553c"), 0.10, 101);
        // The bone is a diagonal strip around the line x + y = 16, drawn after the meat so that it
        // covers it where they overlap.
        g.shape([](double x, double y) { return std::abs((x - 4) - (12 - y)) < 1.4 && x < 7 && y > 9; }, QColor("#efe6d2"), 0.03, 102);
        g.rect(2, 12, 2, 2, QColor("#efe6d2"));
        g.outline(QColor("#5a2316"));
        return g;
    };
    m["gear"] = [] {
        Grid g;
        g.shape([](double x, double y) {
            const double dx = x - 8, dy = y - 8;
            const double r = std::hypot(dx, dy), a = std::atan2(dy, dx);
            // cos(8a) peaks eight times per turn, so there is a tooth every 45 degrees, each about
            // 18 degrees wide. The inner limit of 2.2 leaves a 4 by 4 hole, and outline rims that
            // too, so only its middle 2 by 2 pixels stay clear.
            const bool tooth = std::cos(8 * a) > 0.3;
            return r > 2.2 && r < (tooth ? 7.4 : 5.6);
        }, QColor("#8f9aa6"), 0.08, 111);
        g.outline(QColor("#3a424c"));
        return g;
    };
    m["magitech"] = [] {
        Grid g;
        g.shape([](double x, double y) {
            const double r = std::hypot(x - 8, y - 8);
            // A ring joined with a cross. Each bar is two pixels thick, since only the centres 7.5
            // and 8.5 are less than 1 from the middle.
            return (r > 5.2 && r < 7) || (std::abs(x - 8) < 1 && std::abs(y - 8) < 5) || (std::abs(y - 8) < 1 && std::abs(x - 8) < 5);
        }, QColor("#a35bd9"), 0.12, 121);
        g.rect(7, 7, 2, 2, QColor("#f0d8ff"));
        g.outline(QColor("#3d1857"));
        return g;
    };
    m["flame"] = [] {
        Grid g;
        g.shape([](double x, double y) {
            // Half the flame's width at height y. It grows evenly downwards while the last factor
            // closes it near the bottom: about 3.2 at y = 8.5 but 2.7 at y = 14.5. The sine below
            // sways the centre line by up to 0.8.
            const double w = (y - 1) / 15.0 * 6.5 * (1.0 - std::pow((y - 1) / 15.0, 6));
            return y > 1 && std::abs(x - 8 - std::sin(y * 0.5) * 0.8) < w;
        }, QColor("#f07a1e"), 0.10, 131);
        g.shape([](double x, double y) { return y > 8 && std::abs(x - 8) < (y - 8) * 0.45 && y < 15; }, QColor("#ffd34a"), 0.05, 132);
        g.outline(QColor("#7a2808"));
        return g;
    };
    m["creeper"] = [] {
        Grid g;
        g.fill(QColor("#4fb548"), 0.22, 141);
        const QColor dark("#10200f");
        g.rect(3, 4, 3, 3, dark);
        g.rect(10, 4, 3, 3, dark);
        g.rect(6, 7, 4, 4, dark);
        g.rect(5, 9, 2, 4, dark);
        g.rect(9, 9, 2, 4, dark);
        return g;
    };
    m["squarecreeper"] = [] {
        // Calls motifs when the picture is drawn, not while the map is being built, so this does
        // not recurse without end. A missing key would make at throw.
        Grid g = motifs().at("creeper")();
        for (int i = 0; i < N; ++i) {
            g.set(i, 0, QColor("#2b5c27"));
            g.set(i, N - 1, QColor("#2b5c27"));
            g.set(0, i, QColor("#2b5c27"));
            g.set(N - 1, i, QColor("#2b5c27"));
        }
        return g;
    };
    m["steve"] = [] {
        Grid g;
        g.fill(QColor("#c79a74"), 0.08, 151, 1, 1, 15, 15);
        g.fill(QColor("#4a3222"), 0.12, 152, 1, 1, 15, 5);
        g.rect(4, 7, 2, 1, QColor("#ffffff"));
        // The pupil replaces the inner of the two white pixels, so it has to be drawn after them.
        g.rect(5, 7, 1, 1, QColor("#3a4fb0"));
        g.rect(10, 7, 2, 1, QColor("#ffffff"));
        g.rect(10, 7, 1, 1, QColor("#3a4fb0"));
        g.rect(6, 11, 4, 1, QColor("#6e4632"));
        g.outline(QColor("#2a1a10"));
        return g;
    };
    m["herobrine"] = [] {
        Grid g = motifs().at("steve")();
        // Covers both pixels of each eye, so the pupils drawn by "steve" disappear.
        g.rect(4, 7, 2, 1, QColor("#fbfbff"));
        g.rect(10, 7, 2, 1, QColor("#fbfbff"));
        return g;
    };
    m["skeleton"] = [] { return face(QColor("#c8c8c0"), QColor("#2c2c2c"), QColor("#4e4e4a"), 161); };
    m["enderman"] = [] { return face(QColor("#1c1a22"), QColor("#d36bf0"), QColor("#1c1a22"), 171); };
    m["chicken"] = [] {
        // The mouth is given the skin colour and so hardly shows; the beak and the red patch are
        // painted over that area.
        Grid g = face(QColor("#f2f2ee"), QColor("#202020"), QColor("#f2f2ee"), 181);
        g.rect(6, 9, 4, 2, QColor("#f0a31c"));
        g.rect(7, 11, 2, 2, QColor("#d02a22"));
        return g;
    };
    m["bee"] = [] {
        Grid g;
        g.fill(QColor("#f2c23a"), 0.08, 191, 1, 2, 15, 14);
        for (int x : {5, 10})
            g.rect(x, 2, 2, 12, QColor("#3a2a14"));
        g.rect(2, 6, 2, 2, QColor("#101010"));
        g.rect(12, 6, 2, 2, QColor("#101010"));
        g.rect(3, 0, 4, 2, QColor("#cfe8f6"));
        g.rect(9, 0, 4, 2, QColor("#cfe8f6"));
        g.outline(QColor("#5a4210"));
        return g;
    };
    m["fox"] = [] {
        Grid g;
        g.fill(QColor("#e3823a"), 0.10, 201, 1, 3, 15, 14);
        g.rect(1, 0, 3, 3, QColor("#e3823a"));
        g.rect(12, 0, 3, 3, QColor("#e3823a"));
        g.fill(QColor("#f4ede2"), 0.04, 202, 1, 9, 6, 14);
        g.fill(QColor("#f4ede2"), 0.04, 203, 10, 9, 15, 14);
        g.rect(4, 6, 2, 2, QColor("#1a1a1a"));
        g.rect(10, 6, 2, 2, QColor("#1a1a1a"));
        g.rect(7, 11, 2, 1, QColor("#1a1a1a"));
        g.outline(QColor("#6a3410"));
        return g;
    };
    m["fabricmc"] = [] {
        Grid g;
        g.shape([](double x, double y) { return x + y > 4 && x + y < 27 && std::abs(x - y) < 9; }, QColor("#d9c9a6"), 0.05, 211);
        // Diagonal threads every fourth pixel, limited to pixels that are already drawn. This has
        // to come before outline, or the threads would run across the rim as well.
        for (int i = 0; i < N; ++i)
            for (int j = 0; j < N; ++j)
                if (qAlpha(g.img.pixel(i, j)) && (i + j) % 4 == 0)
                    g.set(i, j, QColor("#a8936a"));
        g.outline(QColor("#4c4030"));
        return g;
    };
    const auto anvil = [](const QColor &c, bool spark) {
        return [c, spark] {
            Grid g;
            g.rect(1, 4, 14, 3, c);
            g.rect(0, 4, 2, 2, c);
            g.rect(5, 7, 6, 4, c.darker(115));
            g.rect(3, 11, 10, 3, c);
            if (spark) {
                // Set before outline, so that each spark gets a rim of its own.
                g.set(12, 1, QColor("#ffe066"));
                g.set(13, 2, QColor("#ffb020"));
                g.set(10, 2, QColor("#ffe066"));
            }
            g.outline(c.darker(260));
            return g;
        };
    };
    m["forge"] = anvil(QColor("#5a5f68"), false);
    m["neoforged"] = anvil(QColor("#d8742c"), true);
    m["quiltmc"] = [] {
        Grid g;
        const QColor patches[] = {QColor("#8f4fd1"), QColor("#2f8fd8"), QColor("#d9446e"), QColor("#e8b23a")};
        // i % 2 picks the column and i / 2 the row of four 7 by 7 patches: patch 0 covers pixels 1
        // to 7 both ways, patch 3 covers 8 to 14.
        for (int i = 0; i < 4; ++i)
            g.fill(patches[i], 0.05, 221 + i, 1 + (i % 2) * 7, 1 + (i / 2) * 7, 8 + (i % 2) * 7, 8 + (i / 2) * 7);
        for (int i = 2; i < 14; i += 2) {
            g.set(i, 7, QColor("#fafafa"));
            g.set(7, i, QColor("#fafafa"));
        }
        g.outline(QColor("#2a2030"));
        return g;
    };
    m["modrinth"] = [] {
        Grid g;
        g.shape([](double x, double y) {
            const double r = std::hypot(x - 8, y - 8);
            return r > 4 && r < 7.2;
        }, QColor("#2fbf6a"), 0.06, 231);
        // An amount of 0 makes the factor in vary exactly 1, so the dot has one flat colour.
        g.shape([](double x, double y) { return std::hypot(x - 8, y - 8) < 1.6; }, QColor("#2fbf6a"), 0.0, 232);
        g.outline(QColor("#0e4a28"));
        return g;
    };
    m["liteloader"] = [] {
        Grid g;
        // A slanted bolt around the line x = 8 - 0.7 (y - 8), leaning right at the top. Its
        // half-width shrinks from 2.6 in the middle to about 1.8 near the ends.
        g.shape([](double x, double y) { return std::abs((x - 8) + (y - 8) * 0.7) < 2.6 - std::abs(y - 8) * 0.12 && y > 1 && y < 15; },
                QColor("#7cc6f0"), 0.08, 241);
        g.rect(3, 12, 2, 2, QColor("#3a6f9a"));
        g.outline(QColor("#1e3f5c"));
        return g;
    };
    m["ftb_glow"] = [] {
        Grid g;
        for (int y = 0; y < N; ++y)
            for (int x = 0; x < N; ++x) {
                // Alpha is 1.2 - r / 7.8, held at 1 up to a radius of about 1.6 and falling to 0.2
                // at the border. No outline follows, since a hard rim would end the fade.
                const double r = std::hypot(x + 0.5 - 8, y + 0.5 - 8);
                if (r < 7.8)
                    g.set(x, y, QColor::fromRgbF(1.0, 0.85 - r * 0.05, 0.3, std::clamp(1.2 - r / 7.8, 0.0, 1.0)));
            }
        return g;
    };
    m["ftb_logo"] = [] {
        Grid g;
        const QColor bars[] = {QColor("#d83a3a"), QColor("#f0f0f0"), QColor("#3a6ad8")};
        // The bars are three pixels wide at a step of four, and the single clear column between
        // them is filled by outline.
        for (int i = 0; i < 3; ++i)
            g.fill(bars[i], 0.05, 251 + i, 2 + i * 4, 3 + i * 2, 5 + i * 4, 14);
        g.outline(QColor("#202020"));
        return g;
    };
    m["quarnlauncher"] = [] {
        Grid g;
        // A block seen from above a corner: top, left and right faces.
        g.shape([](double x, double y) { return std::abs(x - 8) * 0.5 + std::abs(y - 5) < 4; }, QColor("#5fd0c0"), 0.05, 261);
        // The bound y > 5 + x * 0.5 is the lower edge of the top face, so the two meet without a
        // gap: at x = 7.5 both give 8.75. The right face mirrors this edge.
        g.shape([](double x, double y) { return x < 8 && y > 5 + (8 - x) * 0.0 && y < 15 - (8 - x) * 0.5 && y > 5 + x * 0.5 - 0 && x > 0; },
                QColor("#2f9a8c"), 0.05, 262);
        g.shape([](double x, double y) { return x >= 8 && x < 16 && y < 15 - (x - 8) * 0.5 && y > 9 - (x - 8) * 0.5; }, QColor("#1e6e64"),
                0.05, 263);
        g.outline(QColor("#0c2e2a"));
        return g;
    };
    return m;
}

// The older set: the same motif, flatter, on a framed tile.
QImage legacy(const QImage &modern)
{
    QImage tile(N, N, QImage::Format_ARGB32);
    tile.fill(QColor("#3b3b3b"));
    QPainter p(&tile);
    // Leaves a frame one pixel wide in the first colour; the picture is then squeezed from 16 to
    // 14 pixels to fit inside it.
    p.fillRect(1, 1, N - 2, N - 2, QColor("#6b6b6b"));
    p.drawImage(QRect(1, 1, N - 2, N - 2), modern);
    // The painter has to let go of the image before its pixels are read and written directly.
    p.end();
    for (int y = 0; y < N; ++y)
        for (int x = 0; x < N; ++x) {
            const QColor c = tile.pixelColor(x, y);
            // Fewer shades: each channel rounded to one of six steps.
            const auto step = [](int v) { return (v / 51) * 51; };
            // The integer division rounds down: the frame's 59 becomes 51 and the background's 107
            // becomes 102. The new colour has no alpha argument, so the tile is opaque throughout.
            tile.setPixelColor(x, y, QColor(step(c.red()), step(c.green()), step(c.blue())));
        }
    return tile;
}

}  // namespace

// Takes the output folder as its single argument. Exit code 2 means a wrong number of arguments, 1
// a picture that could not be saved, and 3 an unexpected number of pictures.
int main(int argc, char **argv)
{
    QGuiApplication app(argc, argv);
    if (argc != 2)
        return 2;
    const QString out = QString::fromLocal8Bit(argv[1]);
    const QStringList legacyKeys = {"bee", "brick", "chicken", "creeper", "diamond", "dirt", "enderman", "enderpearl", "flame",
                                    "fox", "ftb_logo", "gear", "gold", "grass", "herobrine", "iron", "magitech", "meat",
                                    "netherstar", "planks", "skeleton", "squarecreeper", "steve", "stone", "tnt"};
    const auto all = motifs();
    int written = 0;
    for (const auto &[key, draw] : all) {
        // A legacy key is drawn a second time below; the noise depends only on position and seed,
        // so both drawings have the same pixels.
        QList<QPair<QString, QImage>> pictures{{key, draw().img}};
        if (legacyKeys.contains(key))
            pictures.append({key + QStringLiteral("_legacy"), legacy(draw().img)});
        for (const auto &[name, picture] : pictures) {
            for (int size : {32, 50, 128}) {
                const QString folder = QStringLiteral("%1/%2x%2/instances").arg(out).arg(size);
                QDir().mkpath(folder);
                // Whole multiples keep the pixels square; 50 is smoothed down from 128.
                const QImage scaled = size == 50 ? picture.scaled(128, 128).scaled(50, 50, Qt::IgnoreAspectRatio, Qt::SmoothTransformation)
                                                 : picture.scaled(size, size);
                if (!scaled.save(folder + u'/' + name + QStringLiteral(".png")))
                    return 1;
            }
            ++written;
        }
    }
    // Counts pictures, not files: 33 motifs plus 25 legacy versions make 58, each saved in three
    // sizes. A new motif raises the number by one, or by two if its key is also in legacyKeys.
    return written == 58 ? 0 : 3;
}
