#pragma once

#include <QColor>
#include <QPainter>

// Colour arithmetic in a hue-chroma-luma space: luma, contrast, lightening, darkening,
// shading, mixing, a contrast-aware tint and compositing. Pure functions.
namespace Rainbow {

double luma(const QColor &color);

// Writes hue, chroma and luma when all three pointers are given, and the alpha when `a` is.
void getHcy(const QColor &color, double *h, double *c, double *y, double *a = nullptr);

double contrastRatio(const QColor &c1, const QColor &c2);

QColor lighten(const QColor &color, double ky, double kc);
QColor darken(const QColor &color, double ky, double kc);
QColor shade(const QColor &color, double ky, double kc);
QColor mix(const QColor &c1, const QColor &c2, double bias);
QColor tint(const QColor &base, const QColor &color, double amount);
QColor overlayColors(const QColor &base, const QColor &paint, QPainter::CompositionMode comp);

}  // namespace Rainbow
