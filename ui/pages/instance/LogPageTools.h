#pragma once

#include <QKeySequence>
#include <QLineEdit>
#include <QShortcut>
#include <QString>

class LogModel;
class LogView;
class QCheckBox;
class QFrame;
class QGridLayout;
class QPushButton;
class QWidget;

// What the two log pages share: the search row under the log, the find keys, and the time
// stamp of their log lines.
namespace LogPageTools {

struct SearchRow {
    QLineEdit *searchBar = nullptr;
    QPushButton *findButton = nullptr;
    QFrame *line = nullptr;
    QPushButton *btnBottom = nullptr;
};

// The search bar (two columns), "findButton", a separator and "btnBottom" in `row` of `grid`;
// the buttons never grow wider than they need. The page sets the texts.
SearchRow addSearchRow(QWidget *page, QGridLayout *grid, int row);

// "Keep updating", "Wrap lines" and "Color lines", all checked at first; the page sets the texts.
struct CheckBoxes {
    QCheckBox *trackLogCheckbox = nullptr;
    QCheckBox *wrapCheckbox = nullptr;
    QCheckBox *colorCheckbox = nullptr;
};
CheckBoxes makeCheckBoxes(QWidget *page);
// The check boxes and the view take the log's states; nothing without a log.
void modelStateToUI(const CheckBoxes &boxes, LogView *view, const LogModel *model);
// The log takes the check boxes' states; nothing without a log.
void UIToModelState(const CheckBoxes &boxes, LogModel *model);

// The platform's Find, Find Next and Find Previous keys anywhere in the page's window call the
// page's slots of these names; Return in the search bar calls its on_findButton_clicked.
template <typename Page>
void addFindKeys(Page *page, QLineEdit *searchBar)
{
    const std::pair<QKeySequence::StandardKey, void (Page::*)()> keys[] = {
        {QKeySequence::Find, &Page::findActivated},
        {QKeySequence::FindNext, &Page::findNextActivated},
        {QKeySequence::FindPrevious, &Page::findPreviousActivated},
    };
    for (const auto &[key, slot] : keys) {
        auto *shortcut = new QShortcut(QKeySequence(key), page);
        shortcut->setContext(Qt::WindowShortcut);
        QObject::connect(shortcut, &QShortcut::activated, page, slot);
    }
    QObject::connect(searchBar, &QLineEdit::returnPressed, page, &Page::on_findButton_clicked);
}

// The Find key: the search bar takes the focus with its text selected, unless it has it.
void focusSearchBar(QLineEdit *searchBar);
// Whether Shift is held now: the find button then searches backwards.
bool shiftHeld();

// Now, as the log lines of copies and uploads name it.
QString now();

}  // namespace LogPageTools
