#pragma once

#include <QApplication>
#include <QTest>
#include <QTimer>
#include <QWidget>

// Acts on the next modal window of type `Window` once it is shown: the way a test answers a
// dialog that the code under test runs with exec().
template <typename Window, typename Act>
void whenModal(QObject *context, Act act)
{
    QTimer::singleShot(0, context, [context, act] {
        if (auto *window = qobject_cast<Window *>(QApplication::activeModalWidget()); window && window->isVisible()) {
            // Laid out and drawn, so that clicks land where the player would see things.
            (void)QTest::qWaitForWindowExposed(window);
            act(window);
        }
        else
            whenModal<Window>(context, act);
    });
}
