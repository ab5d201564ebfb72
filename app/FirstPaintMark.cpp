#include "FirstPaintMark.h"

#include <QEvent>
#include <QTimer>

#include <cstdio>

bool FirstPaintMark::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::Paint) {
        watched->removeEventFilter(this);
        QTimer::singleShot(0, this, [this] {
            std::fputs("first paint\n", stdout);
            std::fflush(stdout);
            deleteLater();
        });
    }
    return false;
}
