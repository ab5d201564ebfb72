// The reference for bench_startup: a bare Qt Widgets program that shows one window of the
// branded window's size with one line of text in the launcher's font (Inter Medium, from a
// resource as the launcher has it), and marks its first paint on standard output with the
// launcher's own mark. Any window with text pays for the font set-up, so the difference between
// the two is what the launcher does before its first frame.

#include <QApplication>
#include <QFontDatabase>
#include <QLabel>
#include <QVBoxLayout>
#include <QWidget>

#include "app/FirstPaintMark.h"

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    QWidget window;
    window.setWindowTitle(QStringLiteral("bare"));
    const int id = QFontDatabase::addApplicationFont(QStringLiteral(":/bare/Inter-Medium.ttf"));
    const QStringList families = id < 0 ? QStringList() : QFontDatabase::applicationFontFamilies(id);
    if (!families.isEmpty()) {
        QFont font = window.font();
        font.setFamily(families.first());
        window.setFont(font);
    }
    auto *layout = new QVBoxLayout(&window);
    layout->addWidget(new QLabel(QStringLiteral("Torvella Varno"), &window), 0, Qt::AlignCenter);
    window.resize(1060, 655);
    window.installEventFilter(new FirstPaintMark(&app));
    window.show();
    return app.exec();
}
