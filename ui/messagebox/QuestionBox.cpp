/*
 * Translates a UserQuestion into a QMessageBox, runs it modally and translates the click back into
 * an Answer, which names either one of the question's own choices or a standard button.
 */
#include "QuestionBox.h"

#include <QCheckBox>
#include <QMessageBox>
#include <QPushButton>

#include <memory>

namespace {

// The switch has no default; a value outside the enumerators falls through to the plain box at the
// end.
QMessageBox::Icon iconOf(UserQuestion::Icon icon)
{
    switch (icon) {
    case UserQuestion::Icon::NoIcon: return QMessageBox::NoIcon;
    case UserQuestion::Icon::Information: return QMessageBox::Information;
    case UserQuestion::Icon::Warning: return QMessageBox::Warning;
    case UserQuestion::Icon::Critical: return QMessageBox::Critical;
    case UserQuestion::Icon::Question: return QMessageBox::Question;
    }
    return QMessageBox::NoIcon;
}

Qt::TextInteractionFlags selectionOf(UserQuestion::TextSelection selection)
{
    switch (selection) {
    case UserQuestion::TextSelection::None: break;
    case UserQuestion::TextSelection::MouseAndLinks: return Qt::TextSelectableByMouse | Qt::LinksAccessibleByMouse;
    case UserQuestion::TextSelection::MouseAndKeyboard: return Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard;
    }
    return {};
}

}  // namespace

UserQuestion::Answer QuestionBox::ask(const UserQuestion &question)
{
    // A parent that is no widget casts to null and the box gets none. The unique_ptr deletes the
    // box on return, whatever its parent.
    auto box = std::make_unique<QMessageBox>(iconOf(question.icon), question.title, question.text,
                                             QMessageBox::StandardButtons(question.buttons), qobject_cast<QWidget *>(question.parent));
    if (question.defaultButton != UserQuestion::NoButton)
        box->setDefaultButton(QMessageBox::StandardButton(question.defaultButton));
    if (question.selection != UserQuestion::TextSelection::None)
        box->setTextInteractionFlags(selectionOf(question.selection));
    // Filled in the order of question.choices, so a button's index here is the index of its
    // choice.
    QList<QAbstractButton *> choices;
    for (const auto &choice : question.choices)
        choices << box->addButton(choice.text, QMessageBox::ButtonRole(choice.role));
    QCheckBox *checkBox = nullptr;
    if (!question.checkBoxText.isEmpty()) {
        checkBox = new QCheckBox(question.checkBoxText, box.get());
        box->setCheckBox(checkBox);
    }

    const int result = box->exec();
    UserQuestion::Answer answer;
    // A click on the second of two choices gives 1. A standard button, or no button at all, gives
    // -1, and only then is answer.button set.
    answer.choice = int(choices.indexOf(box->clickedButton()));
    if (answer.choice < 0)
        answer.button = box->standardButton(box->clickedButton()) != QMessageBox::NoButton
                            ? int(box->standardButton(box->clickedButton()))
                            : result;
    answer.checked = checkBox && checkBox->isChecked();
    return answer;
}
