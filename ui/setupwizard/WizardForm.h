#pragma once

class QFrame;
class QLabel;
class QRadioButton;
class QVBoxLayout;
class QWidget;

// The pieces the question pages' forms share: the form's frame, its word-wrapped labels, the
// line under the question and the spacer that keeps the answers at the top.
namespace WizardForm {

// Names the page after its class when it has no name yet, and gives it the form's size, title
// and main layout.
QVBoxLayout *begin(QWidget *page, const char *className);
QLabel *wrappedLabel(QWidget *page, QVBoxLayout *layout, const char *name);
QFrame *line(QWidget *page, QVBoxLayout *layout);
// The two answers, "defaultSettingsRadioButton" (checked) and "previousSettingsRadioButton", as the
// exclusive group "buttonGroup".
struct Choice {
    QRadioButton *defaultSettings;
    QRadioButton *previousSettings;
};
Choice choice(QWidget *page, QVBoxLayout *layout);
void end(QVBoxLayout *layout);

}  // namespace WizardForm
