#pragma once

#include <QWidget>

class QCloseEvent;

// The branded start window. It does not show itself; the application shows it and keeps it
// as its main window.
class VarnoWindow final : public QWidget {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(VarnoWindow)

public:
    VarnoWindow();

signals:
    void isClosing();

protected:
    void closeEvent(QCloseEvent *event) override;
};
