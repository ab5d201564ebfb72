// The reference for bench_startup: a bare Qt Widgets program that shows one empty window of the
// branded window's size and marks its first paint on standard output with the launcher's own
// mark, so the difference between the two is what the launcher does before its first frame.

#include <QApplication>
#include <QWidget>

#include "app/FirstPaintMark.h"

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    QWidget window;
    window.setWindowTitle(QStringLiteral("bare"));
    window.resize(1060, 655);
    window.installEventFilter(new FirstPaintMark(&app));
    window.show();
    return app.exec();
}
