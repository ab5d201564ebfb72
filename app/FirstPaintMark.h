#pragma once

#include <QObject>

#include <functional>

// Runs work once a window's first frame is out: installed as the window's event filter, it
// queues the work behind the first paint event, so it follows the whole frame (the children's
// paint and the flush). Without work of its own it marks the frame on standard output ("first
// paint"), for the start-up benchmark, which times the way to it.
class FirstPaintMark final : public QObject {
public:
    explicit FirstPaintMark(QObject *parent, std::function<void()> work = {});

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    std::function<void()> m_work;
};
