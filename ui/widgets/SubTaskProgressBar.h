#pragma once

#include <QWidget>

#include <memory>

class QLabel;
class QProgressBar;

// One row of a progress dialog: the status, the details and the bar of one step of a
// composite task.
class SubTaskProgressBar final : public QWidget {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(SubTaskProgressBar)

public:
    explicit SubTaskProgressBar(QWidget *parent = nullptr);
    ~SubTaskProgressBar() override;

    static std::unique_ptr<SubTaskProgressBar> create(QWidget *parent);

    void setRange(int min, int max);
    void setValue(int value);
    void setStatus(const QString &status);
    void setDetails(const QString &details);

private:
    QLabel *m_statusLabel = nullptr;
    QLabel *m_statusDetailsLabel = nullptr;
    QProgressBar *m_progressBar = nullptr;
};
