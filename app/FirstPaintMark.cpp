#include "FirstPaintMark.h"

#include <QEvent>
#include <QTimer>

#include <cstdio>

FirstPaintMark::FirstPaintMark(QObject *parent, std::function<void()> work) : QObject(parent), m_work(std::move(work))
{
    if (!m_work) {
        m_work = [] {
            std::fputs("first paint\n", stdout);
            std::fflush(stdout);
        };
    }
}

bool FirstPaintMark::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::Paint) {
        watched->removeEventFilter(this);
        QTimer::singleShot(0, this, [this] {
            m_work();
            deleteLater();
        });
    }
    return false;
}
