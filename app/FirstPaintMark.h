#pragma once

#include <QObject>

// Marks a window's first frame on standard output ("first paint"), for the start-up benchmark,
// which times the way to it. Installed as the window's event filter; the mark is queued behind
// the first paint event, so it follows the whole frame: the children's paint and the flush.
class FirstPaintMark final : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
};
