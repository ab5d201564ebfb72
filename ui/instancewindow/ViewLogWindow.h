#pragma once

#include <QMainWindow>

class OtherLogsPage;
class QCloseEvent;

// The launcher's own logs: its live log and the files of its logs folder, in one other logs
// page. It shows itself and is deleted when closed; Escape and Ctrl+W close it.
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

private:
    OtherLogsPage *m_page = nullptr;
};
