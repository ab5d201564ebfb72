#pragma once

#include <QTextEdit>

// The in-place name editor of icon tiles: Return and Enter end the edit instead of breaking
// the line, and Tab never lands in a name.
class NoReturnTextEdit final : public QTextEdit {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(NoReturnTextEdit)
public:
    explicit NoReturnTextEdit(QWidget *parent = nullptr);
    ~NoReturnTextEdit() override;

    bool event(QEvent *event) override;

signals:
    void editingDone();
};
