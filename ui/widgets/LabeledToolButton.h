#pragma once

#include <QIcon>
#include <QToolButton>

class QLabel;

// A tool button whose face is a word-wrapped, centred label showing either a text or the
// button's icon at 80 pixels high (at most 160 wide).
class LabeledToolButton final : public QToolButton {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(LabeledToolButton)

public:
    explicit LabeledToolButton(QWidget *parent = nullptr);
    ~LabeledToolButton() override;

    QString text() const;
    void setText(const QString &text);
    void setIcon(QIcon icon);
    QSize sizeHint() const override;

public slots:
    void resetIcon();

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    QLabel *m_label = nullptr;
    QIcon m_icon;
};
