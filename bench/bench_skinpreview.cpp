// The skin preview's frame time: 500 frames of the player with cape at 800 x 600, rendered
// offscreen through Mesa's software renderer on a virtual display, as the tests see it. With
// no display the bench starts itself again under xvfb-run.

#include <QApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QProcess>
#include <QTemporaryDir>

#include "BenchUtil.h"
#include "accounts/skins/SkinModel.h"
#include "ui/skins/SkinOpenGLWindow.h"
#include "ui/skins/SkinProvider.h"

namespace {

class Provider final : public SkinProvider {
public:
    SkinModel *getSelectedSkin() override { return &skin; }
    QHash<QString, QImage> capes() override { return {{QStringLiteral("c"), cape}}; }
    SkinModel skin;
    QImage cape;
};

}  // namespace

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("DISPLAY")) {
        QStringList arguments{QStringLiteral("-a"), QString::fromLocal8Bit(argv[0])};
        return QProcess::execute(QStringLiteral("xvfb-run"), arguments);
    }
    qputenv("QT_QPA_PLATFORM", "offscreen");
    qputenv("LIBGL_ALWAYS_SOFTWARE", "1");
    QApplication app(argc, argv);
    if (!SkinOpenGLWindow::hasOpenGL()) {
        std::fprintf(stderr, "no OpenGL context\n");
        return 1;
    }
    QTemporaryDir dir;
    QImage skin(64, 64, QImage::Format_ARGB32);
    skin.fill(0xff3366aa);
    skin.save(dir.filePath("skin.png"));
    Provider provider;
    provider.skin = SkinModel(dir.filePath("skin.png"));
    provider.skin.setCapeId(QStringLiteral("c"));
    provider.cape = QImage(64, 32, QImage::Format_ARGB32);
    provider.cape.fill(0xffaa3366);

    SkinOpenGLWindow window(&provider, Qt::white);
    window.resize(800, 600);
    window.show();
    // One frame: a repaint asked for, drawn and swapped.
    const auto frame = [&window] {
        QEventLoop loop;
        QObject::connect(&window, &QOpenGLWindow::frameSwapped, &loop, &QEventLoop::quit);
        window.update();
        loop.exec();
    };
    // The first frames set up GL and are left out.
    for (int i = 0; i < 3; ++i)
        frame();
    constexpr int frames = 500;
    QElapsedTimer timer;
    timer.start();
    for (int i = 0; i < frames; ++i)
        frame();
    const double perFrame = timer.nsecsElapsed() / 1e6 / frames;
    Bench::print("skinpreview_frame_ms", perFrame, "ms");
    return 0;
}
