#pragma once

#include <QAbstractButton>
#include <QComboBox>
#include <QLineEdit>
#include <QSpinBox>
#include <QTest>

// Input to the settings pages as a person gives it.
namespace PageInput {

// Clicks a check box or radio button on its indicator: a box that a layout stretches takes
// clicks only on its indicator and text, not in the empty rest of its row.
inline void tick(QAbstractButton *button)
{
    QTest::mouseClick(button, Qt::LeftButton, {}, QPoint(button->height() / 2, button->height() / 2));
}

// Replaces the field's text as typed.
inline void retype(QLineEdit *edit, const QString &text)
{
    edit->setFocus();
    edit->selectAll();
    QTest::keyClick(edit, Qt::Key_Delete);
    QTest::keyClicks(edit, text);
}

// Replaces the spin box's value as typed, then leaves the box.
inline void retype(QSpinBox *box, int value)
{
    box->setFocus();
    box->selectAll();
    QTest::keyClicks(box, QString::number(value));
    QTest::keyClick(box, Qt::Key_Tab);
}

// Moves the combo box to the item with the text by arrow keys, as from the keyboard; false
// when no item has it.
inline bool pick(QComboBox *box, const QString &text)
{
    const int wanted = box->findText(text);
    if (wanted < 0)
        return false;
    box->setFocus();
    for (int guard = 0; box->currentIndex() != wanted && guard < 4 * box->count(); ++guard)
        QTest::keyClick(box, box->currentIndex() < wanted ? Qt::Key_Down : Qt::Key_Up);
    return box->currentIndex() == wanted;
}

}  // namespace PageInput
