#pragma once

#include <QByteArray>
#include <QColor>
#include <QFont>
#include <QImage>

class QPainter;
class QRect;
class QString;

// The pictures that the game branding writes into the game folder, drawn at run time from the
// bundle's artwork and icon: the loading-screen logo, mark and font sheet, and the main-menu
// background, logo and buttons. They touch no file. Callers pass non-null images.
namespace VarnoBrandingTextures {

// The family of the bundle's Inter Medium, which the launcher's own windows use too; empty
// without the font. The first call registers the font for the run.
QString brandFamily();
// The painter's current font with the family set to brandFamily(). Without the font the
// painter's family stays.
QFont brandFont(const QPainter &painter);
// "Torvella Varno", bold, centred in the rectangle.
void drawBrandName(QPainter &painter, const QRect &rect, int pixelSize, const QColor &colour);

// Two states stacked vertically, normal above hovered: 400 by 88 wide, 194 by 80 otherwise.
QImage drawMenuButton(const QString &text, bool wide);
QImage drawSplashLogo(const QImage &artwork, const QImage &icon);
QImage drawSplashMark(const QImage &icon);
QImage drawSplashFontSheet();
QImage drawMenuBackground(const QImage &artwork);
QImage drawMenuLogo(const QImage &icon);

// The image saved in the format ("PNG", "JPEG") at the default quality; empty on failure.
QByteArray encodeImage(const QImage &image, const char *format);

}  // namespace VarnoBrandingTextures
