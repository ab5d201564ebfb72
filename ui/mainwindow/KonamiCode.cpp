#include "KonamiCode.h"

#include <QKeyEvent>

#include <array>

namespace {

constexpr std::array<int, 10> sequence{Qt::Key_Up,   Qt::Key_Up,    Qt::Key_Down, Qt::Key_Down,  Qt::Key_Left,
                                       Qt::Key_Right, Qt::Key_Left, Qt::Key_Right, Qt::Key_B,    Qt::Key_A};

}  // namespace

KonamiCode::KonamiCode(QObject *parent) : QObject(parent) {}

void KonamiCode::input(QEvent *event)
{
    if (event->type() != QEvent::KeyPress)
        return;
    const int key = static_cast<QKeyEvent *>(event)->key();
    // A wrong key starts over without counting itself, so Up, Up, Up needs a fresh start.
    if (key != sequence.at(std::size_t(m_progress))) {
        m_progress = 0;
        return;
    }
    if (++m_progress == int(sequence.size())) {
        m_progress = 0;
        emit triggered();
    }
}
