#pragma once

#include <QListView>

class LogModel;

// A read-only view of a log model that keeps the newest line in sight while the reader has not
// scrolled away from the end.
class LogView final : public QListView {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(LogView)

public:
    explicit LogView(QWidget *parent = nullptr);
    ~LogView() override;

    // The model may be null (nothing to show); it is not owned.
    void setLogModel(LogModel *model);

private:
    void rowsAdded();

    bool m_followEnd = true;
};
