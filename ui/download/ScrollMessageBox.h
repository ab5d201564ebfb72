#pragma once

#include <QDialog>

#include <memory>

// A question with a long answer: a short rich-text question above a scrolling rich-text body,
// OK and Cancel, and an optional check box for a follow-up the caller reads afterwards.
class ScrollMessageBox final : public QDialog {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(ScrollMessageBox)

public:
    // No check box when `option` is empty. Links in the body open in the browser only when they
    // are web addresses.
    ScrollMessageBox(QWidget *parent, const QString &title, const QString &text, const QString &body,
                     const QString &option = QString());
    ~ScrollMessageBox() override;

    bool isOptionChecked() const;

private:
    struct Form;
    std::unique_ptr<Form> m_ui;
};
