/*
 * Converts colours to hue, chroma and luma and back, and builds the adjustments on that round
 * trip. Channels are decoded to linear light before luma is taken and encoded again on the way
 * out. Lightening, darkening and shading change luma and chroma and keep the hue; the tint
 * searches for a blend by contrast, while plain mixing and overlaying work on the encoded channels
 * directly.
 */
#include "Rainbow.h"

#include <QImage>

#include <algorithm>
#include <cmath>

namespace {

// The weights add up to 1, so white has luma 1 and black 0.
constexpr double yc[3] = {0.2126, 0.7152, 0.0722};
constexpr double gamma = 2.2;
constexpr double inverseGamma = 1.0 / 2.2;

// Clamps to 0..1; a NaN fails the first comparison and comes out as 1.
double normalize(double x)
{
    return x < 1.0 ? (x > 0.0 ? x : 0.0) : 1.0;
}

double gammaDecode(double x)
{
    return std::pow(normalize(x), gamma);
}

double gammaEncode(double x)
{
    return std::pow(normalize(x), inverseGamma);
}

double lumaOf(double r, double g, double b)
{
    return r * yc[0] + g * yc[1] + b * yc[2];
}

// Hue, chroma, luma and alpha of a colour, with the luma taken on linear light.
struct Hcy {
    double h = 0;
    double ch = 0;
    double y = 0;
    double a = 0;

    explicit Hcy(const QColor &color)
    {
        const double r = gammaDecode(color.redF());
        const double g = gammaDecode(color.greenF());
        const double b = gammaDecode(color.blueF());
        a = color.alphaF();

        y = lumaOf(r, g, b);

        const double p = std::max({r, g, b});
        const double n = std::min({r, g, b});
        // Six times the spread makes each sector a sixth of a turn: pure green gives 0 / 6 + 1/3.
        // Equal channels are caught first, as the spread would be a zero divisor. Reds leaning to
        // blue get a negative hue, which toColor() wraps.
        const double d = 6.0 * (p - n);
        if (p == n)
            h = 0.0;
        else if (r == p)
            h = (g - b) / d;
        else if (g == p)
            h = (b - r) / d + 1.0 / 3.0;
        else
            h = (r - g) / d + 2.0 / 3.0;

        // Greys are taken out first because black and white would divide by zero below. Otherwise
        // chroma is the larger share of the room used towards 0 or towards 1; pure red gives 1.
        if (r == g && g == b)
            ch = 0.0;
        else
            ch = std::max((y - n) / y, (p - y) / (1 - y));
    }

    QColor toColor() const
    {
        // fmod keeps the sign, so a hue of -1/12 becomes 11/12 and lands at 5.5 in the last
        // sector.
        const double wrapped = std::fmod(h, 1.0);
        const double hs = (wrapped < 0.0 ? wrapped + 1.0 : wrapped) * 6.0;
        const double c = normalize(ch);
        const double yy = normalize(y);

        double th;
        double tm;
        // `th` is the middle channel of the fully saturated colour of this hue, with the others at
        // 1 and 0, and `tm` is that colour's luma. At hs 0.5 they are 0.5 and 0.2126 + 0.7152 *
        // 0.5 = 0.5702.
        if (hs < 1.0) {
            th = hs;
            tm = yc[0] + yc[1] * th;
        } else if (hs < 2.0) {
            th = 2.0 - hs;
            tm = yc[1] + yc[0] * th;
        } else if (hs < 3.0) {
            th = hs - 2.0;
            tm = yc[1] + yc[2] * th;
        } else if (hs < 4.0) {
            th = 4.0 - hs;
            tm = yc[2] + yc[1] * th;
        } else if (hs < 5.0) {
            th = hs - 4.0;
            tm = yc[2] + yc[0] * th;
        } else {
            th = 6.0 - hs;
            tm = yc[0] + yc[2] * th;
        }

        double tp;
        double to;
        double tn;
        // Both branches spread the channels around `yy` without changing the luma. In the darker
        // one full chroma brings the lowest channel to 0, in the lighter one the highest to 1, so
        // neither leaves the range.
        if (tm >= yy) {
            tp = yy + yy * c * (1.0 - tm) / tm;
            to = yy + yy * c * (th - tm) / tm;
            tn = yy - (yy * c);
        } else {
            tp = yy + (1.0 - yy) * c;
            to = yy + (1.0 - yy) * c * (th - tm) / (1.0 - tm);
            tn = yy - (1.0 - yy) * c * tm / (1.0 - tm);
        }

        double r;
        double g;
        double b;
        if (hs < 1.0) {
            r = tp, g = to, b = tn;
        } else if (hs < 2.0) {
            r = to, g = tp, b = tn;
        } else if (hs < 3.0) {
            r = tn, g = tp, b = to;
        } else if (hs < 4.0) {
            r = tn, g = to, b = tp;
        } else if (hs < 5.0) {
            r = to, g = tn, b = tp;
        } else {
            r = tp, g = tn, b = to;
        }
        return QColor::fromRgbF(float(gammaEncode(r)), float(gammaEncode(g)), float(gammaEncode(b)), float(a));
    }
};

double ratioOfLumas(double y1, double y2)
{
    // The larger luma goes on top, so the order of arguments does not matter and the ratio is at
    // least 1. The 0.05 keeps black from dividing by zero: white on black is 1.05 / 0.05 = 21.
    if (y1 > y2)
        return (y1 + 0.05) / (y2 + 0.05);
    return (y2 + 0.05) / (y1 + 0.05);
}

}  // namespace

namespace Rainbow {

double luma(const QColor &color)
{
    return lumaOf(gammaDecode(color.redF()), gammaDecode(color.greenF()), gammaDecode(color.blueF()));
}

void getHcy(const QColor &color, double *h, double *c, double *y, double *a)
{
    // With one of these missing nothing is written, not even the alpha.
    if (!h || !c || !y)
        return;
    const Hcy hcy(color);
    *h = hcy.h;
    *c = hcy.ch;
    *y = hcy.y;
    if (a)
        *a = hcy.a;
}

double contrastRatio(const QColor &c1, const QColor &c2)
{
    return ratioOfLumas(luma(c1), luma(c2));
}

QColor lighten(const QColor &color, double ky, double kc)
{
    Hcy c(color);
    // Shrinks the distance to white: luma 0.4 with ky 0.5 becomes 1 - 0.6 * 0.5 = 0.7. A kc of 1
    // keeps the chroma, and a smaller one raises it.
    c.y = 1.0 - normalize((1.0 - c.y) * (1.0 - ky));
    c.ch = 1.0 - normalize((1.0 - c.ch) * kc);
    return c.toColor();
}

QColor darken(const QColor &color, double ky, double kc)
{
    Hcy c(color);
    // Scales towards black: luma 0.4 with ky 0.5 becomes 0.2. Here a kc below 1 lowers the chroma.
    c.y = normalize(c.y * (1.0 - ky));
    c.ch = normalize(c.ch * kc);
    return c.toColor();
}

QColor shade(const QColor &color, double ky, double kc)
{
    Hcy c(color);
    // Adds fixed steps instead of scaling, so negative values darken or dull; the sums are
    // clamped.
    c.y = normalize(c.y + ky);
    c.ch = normalize(c.ch + kc);
    return c.toColor();
}

QColor mix(const QColor &c1, const QColor &c2, double bias)
{
    if (bias <= 0.0 || std::isnan(bias))
        return c1;
    if (bias >= 1.0)
        return c2;
    auto blend = [bias](double a, double b) { return float(a + (b - a) * bias); };
    return QColor::fromRgbF(blend(c1.redF(), c2.redF()), blend(c1.greenF(), c2.greenF()),
                            blend(c1.blueF(), c2.blueF()), blend(c1.alphaF(), c2.alphaF()));
}

QColor tint(const QColor &base, const QColor &color, double amount)
{
    if (amount <= 0.0 || std::isnan(amount))
        return base;
    if (amount >= 1.0)
        return color;

    const double baseLuma = luma(base);
    const double ri = contrastRatio(base, color);
    // The contrast to reach against the base, growing with the cube of the amount: with ri 4 and
    // amount 0.5 it is 1 + 5 * 0.125 = 1.625.
    const double rg = 1.0 + ((ri + 1.0) * amount * amount * amount);
    double lo = 0.0;
    double hi = 1.0;
    QColor result;
    // Bisects for the blend whose contrast meets `rg`: too much contrast lowers the upper end,
    // otherwise the lower end rises. Twelve halvings narrow the range to 1/4096.
    for (int step = 0; step < 12; ++step) {
        const double t = 0.5 * (lo + hi);
        // The exponent lets the colour run ahead of the luma: at t 0.5 the mix is already about
        // 0.81 of the way, while the next line moves the luma only half way.
        Hcy candidate(mix(base, color, std::pow(t, 0.3)));
        candidate.y = baseLuma + (candidate.y - baseLuma) * t;
        result = candidate.toColor();
        const double ra = ratioOfLumas(baseLuma, luma(result));
        if (ra > rg)
            hi = t;
        else
            lo = t;
    }
    return result;
}

QColor overlayColors(const QColor &base, const QColor &paint, QPainter::CompositionMode comp)
{
    QImage img(1, 1, QImage::Format_ARGB32_Premultiplied);
    QPainter p(&img);
    QColor start = base;
    // The base is painted opaque whatever its own alpha, so the paint is composited over a solid
    // pixel.
    start.setAlpha(255);
    p.fillRect(0, 0, 1, 1, start);
    p.setCompositionMode(comp);
    p.fillRect(0, 0, 1, 1, paint);
    p.end();
    return img.pixelColor(0, 0);
}

}  // namespace Rainbow
