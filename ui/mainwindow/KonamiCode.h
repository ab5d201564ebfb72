#pragma once

#include <QObject>

class QEvent;

// Watches key presses for one hidden sequence (up, up, down, down, left, right, left, right,
// B, A) and says when it was typed whole.
class KonamiCode final : public QObject {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(KonamiCode)
public:
    explicit KonamiCode(QObject *parent = nullptr);

    // Anything but a key press is ignored.
    void input(QEvent *event);

signals:
    void triggered();

private:
    int m_progress = 0;
};
