#pragma once

#include <QMainWindow>

class QCloseEvent;

// The launcher's own log, as it is being written. It shows itself and is deleted when closed.
class ViewLogWindow final : public QMainWindow {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(ViewLogWindow)

public:
    explicit ViewLogWindow(QWidget *parent = nullptr);
    ~ViewLogWindow() override;

signals:
    void isClosing();

protected:
    void closeEvent(QCloseEvent *event) override;
};
