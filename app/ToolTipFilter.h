#pragma once

#include <QObject>

// Swallows every tool-tip event. Installed on the application under desktops where tool tips
// get in the way (a game-mode compositor that shows them as stray windows).
class ToolTipFilter final : public QObject {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(ToolTipFilter)

public:
    explicit ToolTipFilter(QObject *parent = nullptr) : QObject(parent) {}

    bool eventFilter(QObject *watched, QEvent *event) override;
};
