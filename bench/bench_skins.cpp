// A skins folder of 300 generated skins, half in the legacy 64 x 32 layout: how long one
// re-read of the library (SkinList::update: the index, every image loaded and normalised, the
// rows swapped in; a row's preview is drawn when it is first shown) takes against plain QImage
// loading of the same files, the floor that any reader of those PNGs pays.

#include <QDir>
#include <QGuiApplication>
#include <QImage>
#include <QRandomGenerator>
#include <QTemporaryDir>

#include "BenchUtil.h"
#include "accounts/MinecraftAccount.h"
#include "accounts/skins/SkinList.h"

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    QTemporaryDir dir;
    const QString folder = dir.filePath("skins");
    QDir().mkpath(folder);
    QRandomGenerator random(42);
    QStringList files;
    for (int i = 0; i < 300; ++i) {
        QImage image(64, i % 2 ? 32 : 64, QImage::Format_ARGB32);
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < 64; ++x)
                image.setPixel(x, y, random.generate() | 0x80000000u);
        const QString path = QDir(folder).filePath(QStringLiteral("skin%1.png").arg(i));
        image.save(path);
        files << path;
    }

    SkinList list(nullptr, folder, MinecraftAccount::createBlankMSA());
    list.stopWatching();
    if (list.rowCount() != 300) {
        std::fprintf(stderr, "expected 300 skins, got %d\n", list.rowCount());
        return 1;
    }
    // A round of both sides takes some 40 ms, less than one busy moment of the machine lasts:
    // enough rounds that their span outlasts a few such moments, so each side has calm ones.
    const Bench::Pair pair = Bench::inTurns(21, {[&] { list.update(); }}, {[&] {
        for (const QString &path : files) {
            if (QImage(path).isNull())
                return false;
        }
        return true;
    }});
    Bench::print("skinlist_update_300", pair.oursMs, "ms");
    Bench::print("skinlist_qimage_300", pair.toolMs, "ms");
    Bench::printRatio("skinlist_ratio_qimage", pair);
    return 0;
}
