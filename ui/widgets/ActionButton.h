#pragma once

#include <QPointer>
#include <QToolButton>

class QAction;

// A wide tool-bar button, text beside icon, that mirrors one action: its state, texts and
// visibility follow the action's, and clicking triggers it.
class ActionButton final : public QToolButton {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(ActionButton)

public:
    ActionButton(QAction *action, QWidget *parent = nullptr, bool useDefaultAction = false);
    ~ActionButton() override;

public slots:
    void actionChanged();

private:
    QPointer<QAction> m_action;
    bool m_useDefaultAction = false;
};
