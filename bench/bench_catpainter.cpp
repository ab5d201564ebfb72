// The background cat is scaled again on every paint of the instance view. This measures 100
// paints of a 1920x1080 picture into a 1000x800 view against QPainter drawing the same picture
// smoothly scaled into the same rectangle itself.
#include <QApplication>
#include <QDir>
#include <QImage>
#include <QLinearGradient>
#include <QPainter>
#include <QTemporaryDir>

#include "BenchUtil.h"
#include "ui/themes/CatPainter.h"

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("cat.png"));
    QImage picture(1920, 1080, QImage::Format_ARGB32);
    {
        QPainter p(&picture);
        QLinearGradient gradient(0, 0, 1920, 1080);
        gradient.setColorAt(0, QColor(0x30, 0x60, 0x90));
        gradient.setColorAt(1, QColor(0xe0, 0x90, 0x30));
        p.fillRect(picture.rect(), gradient);
        p.setBrush(QColor(0xff, 0xff, 0xff, 160));
        for (int i = 0; i < 40; ++i)
            p.drawEllipse(QPoint(i * 48, 540 + (i % 7) * 60), 40, 40);
    }
    if (!picture.save(path))
        return 1;

    constexpr int paints = 100;
    const QRect view(0, 0, 1000, 800);
    QImage canvas(view.size(), QImage::Format_ARGB32_Premultiplied);

    // No settings object: the painter uses its defaults, "fit" at full opacity.
    CatPainter cat(path, nullptr);
    const QImage reference(path);
    const QSize scaled = reference.size().scaled(view.size().boundedTo(reference.size()), Qt::KeepAspectRatio);
    const QRect target(view.right() - scaled.width() + 1, view.bottom() - scaled.height() + 1, scaled.width(), scaled.height());
    const Bench::Pair pair = Bench::inTurns(
        5,
        {[&] {
            for (int i = 0; i < paints; ++i) {
                QPainter p(&canvas);
                cat.paint(&p, view);
            }
        }},
        {[&] {
            for (int i = 0; i < paints; ++i) {
                QPainter p(&canvas);
                p.setRenderHint(QPainter::SmoothPixmapTransform);
                p.drawImage(target, reference);
            }
        }});

    Bench::print("catpainter_100_paints", pair.oursMs, "ms");
    Bench::print("drawimage_100_paints", pair.toolMs, "ms");
    Bench::printRatio("catpainter_ratio_drawimage", pair);
    return 0;
}
