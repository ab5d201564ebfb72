#include "LogPageTools.h"

#include <QApplication>
#include <QCheckBox>
#include <QDateTime>
#include <QFrame>
#include <QGridLayout>
#include <QPushButton>

#include "launch/LogModel.h"
#include "ui/widgets/LogView.h"

namespace LogPageTools {

SearchRow addSearchRow(QWidget *page, QGridLayout *grid, int row)
{
    SearchRow search;
    search.searchBar = new QLineEdit(page);
    search.searchBar->setObjectName(QStringLiteral("searchBar"));
    grid->addWidget(search.searchBar, row, 0, 1, 2);
    search.findButton = new QPushButton(page);
    search.findButton->setObjectName(QStringLiteral("findButton"));
    search.findButton->setSizePolicy(QSizePolicy::Maximum, QSizePolicy::Fixed);
    grid->addWidget(search.findButton, row, 2);
    search.line = new QFrame(page);
    search.line->setObjectName(QStringLiteral("line"));
    search.line->setFrameShape(QFrame::VLine);
    search.line->setFrameShadow(QFrame::Sunken);
    grid->addWidget(search.line, row, 3);
    search.btnBottom = new QPushButton(page);
    search.btnBottom->setObjectName(QStringLiteral("btnBottom"));
    search.btnBottom->setSizePolicy(QSizePolicy::Maximum, QSizePolicy::Fixed);
    grid->addWidget(search.btnBottom, row, 4);
    return search;
}

CheckBoxes makeCheckBoxes(QWidget *page)
{
    const auto make = [page](const char *name) {
        auto *box = new QCheckBox(page);
        box->setObjectName(QLatin1String(name));
        box->setChecked(true);
        return box;
    };
    return {make("trackLogCheckbox"), make("wrapCheckbox"), make("colorCheckbox")};
}

void modelStateToUI(const CheckBoxes &boxes, LogView *view, const LogModel *model)
{
    if (!model)
        return;
    view->setWordWrap(model->wrapLines());
    boxes.wrapCheckbox->setChecked(model->wrapLines());
    view->setColorLines(model->colorLines());
    boxes.colorCheckbox->setChecked(model->colorLines());
    boxes.trackLogCheckbox->setChecked(!model->suspended());
}

void UIToModelState(const CheckBoxes &boxes, LogModel *model)
{
    if (!model)
        return;
    model->setLineWrap(boxes.wrapCheckbox->isChecked());
    model->setColorLines(boxes.colorCheckbox->isChecked());
    model->suspend(!boxes.trackLogCheckbox->isChecked());
}

void focusSearchBar(QLineEdit *searchBar)
{
    if (searchBar->hasFocus())
        return;
    searchBar->setFocus(Qt::ShortcutFocusReason);
    searchBar->selectAll();
}

bool shiftHeld()
{
    return QApplication::keyboardModifiers() & Qt::ShiftModifier;
}

QString now()
{
    return QDateTime::currentDateTime().toString(Qt::RFC2822Date);
}

}  // namespace LogPageTools
