/*
 * Offers a list of file names with check boxes and returns the checked ones. choose() is the whole
 * round trip: it builds the dialog, runs it and reads getResult() while the dialog still exists.
 * The widgets live in Form, which setupUi() fills before the constructor adds any row. The check
 * states in the list are the sole record of the choice; buttons and row activation change them,
 * and getResult() reads them at the end.
 */
#include "OptionalModDialog.h"

#include <QDialogButtonBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QSpacerItem>
#include <QVBoxLayout>

#include "ui/dialogs/GuiUtil.h"

// Holds plain pointers to widgets that the dialog owns as their parent; destroying a Form deletes
// no widget. None of them may be used before setupUi() has run.
struct OptionalModDialog::Form {
    QListWidget *list;
    QPushButton *selectAllButton;
    QPushButton *clearAllButton;
    QLabel *label;
    QDialogButtonBox *buttonBox;

    void setupUi(OptionalModDialog *dialog)
    {
        dialog->setObjectName(QStringLiteral("OptionalModDialog"));
        dialog->resize(550, 310);
        auto *gridLayout_2 = new QGridLayout(dialog);
        gridLayout_2->setObjectName(QStringLiteral("gridLayout_2"));
        auto *verticalLayout = new QVBoxLayout();
        verticalLayout->setObjectName(QStringLiteral("verticalLayout"));

        list = new QListWidget(dialog);
        list->setObjectName(QStringLiteral("list"));
        list->setAlternatingRowColors(true);
        list->setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
        list->setDefaultDropAction(Qt::IgnoreAction);
        verticalLayout->addWidget(list);

        auto *horizontalLayout = new QHBoxLayout();
        horizontalLayout->setObjectName(QStringLiteral("horizontalLayout"));
        selectAllButton = new QPushButton(dialog);
        selectAllButton->setObjectName(QStringLiteral("selectAllButton"));
        horizontalLayout->addWidget(selectAllButton);
        clearAllButton = new QPushButton(dialog);
        clearAllButton->setObjectName(QStringLiteral("clearAllButton"));
        horizontalLayout->addWidget(clearAllButton);
        // The expanding spacer takes the spare width, keeping the buttons at the left and the hint
        // at the right; the layout owns it.
        horizontalLayout->addItem(new QSpacerItem(40, 20, QSizePolicy::Expanding, QSizePolicy::Minimum));
        label = new QLabel(dialog);
        label->setObjectName(QStringLiteral("label"));
        horizontalLayout->addWidget(label);
        verticalLayout->addLayout(horizontalLayout);

        buttonBox = new QDialogButtonBox(dialog);
        buttonBox->setObjectName(QStringLiteral("buttonBox"));
        buttonBox->setStandardButtons(QDialogButtonBox::Ok | QDialogButtonBox::Cancel);
        verticalLayout->addWidget(buttonBox);
        gridLayout_2->addLayout(verticalLayout, 0, 0);

        // Needs the widgets and the standard buttons in place, as it sets texts through their
        // pointers and button() gives null for a button that was not added.
        retranslateUi(dialog);
        QObject::connect(buttonBox, &QDialogButtonBox::accepted, dialog, &QDialog::accept);
        QObject::connect(buttonBox, &QDialogButtonBox::rejected, dialog, &QDialog::reject);
        QMetaObject::connectSlotsByName(dialog);
    }

    void retranslateUi(OptionalModDialog *dialog)
    {
        dialog->setWindowTitle(OptionalModDialog::tr("Select Optional Mods"));
        selectAllButton->setText(OptionalModDialog::tr("Select All"));
        clearAllButton->setText(OptionalModDialog::tr("Deselect All"));
        label->setText(OptionalModDialog::tr("Unchecked mods will be disabled."));
        buttonBox->button(QDialogButtonBox::Ok)->setText(OptionalModDialog::tr("OK"));
        buttonBox->button(QDialogButtonBox::Cancel)->setText(OptionalModDialog::tr("Cancel"));
    }
};

namespace {

// Works on the list's present rows, so an empty list is left as it is.
void setAll(QListWidget *list, Qt::CheckState state)
{
    for (int row = 0; row < list->count(); ++row)
        list->item(row)->setCheckState(state);
}

}  // namespace

OptionalModDialog::OptionalModDialog(QWidget *parent, const QStringList &fileNames) : QDialog(parent), m_ui(std::make_unique<Form>())
{
    m_ui->setupUi(this);

    // A pack that lists a path twice gets one row for it: the installer keeps or disables a
    // file by its path, so two rows would only offer a choice that cannot differ.
    QStringList names = fileNames;
    // Keeps the first of equal names and the order of the rest: a.jar, b.jar, a.jar gives the rows
    // a.jar, b.jar. The comparison is case-sensitive, so A.jar and a.jar remain two rows.
    names.removeDuplicates();
    for (const QString &name : std::as_const(names)) {
        auto *item = new QListWidgetItem(name, m_ui->list);
        item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
        // An item shows a check box once it has a check state, so this line is needed even though
        // the box starts empty.
        item->setCheckState(Qt::Unchecked);
        // What the installer gets back, whatever the row shows.
        item->setData(Qt::UserRole, name);
    }

    connect(m_ui->selectAllButton, &QPushButton::clicked, this, [this] { setAll(m_ui->list, Qt::Checked); });
    connect(m_ui->clearAllButton, &QPushButton::clicked, this, [this] { setAll(m_ui->list, Qt::Unchecked); });
    // Activating a row, for instance with Enter, flips its box, so the player need not hit the box
    // itself.
    connect(m_ui->list, &QListWidget::itemActivated, this, [](QListWidgetItem *item) {
        item->setCheckState(item->checkState() == Qt::Checked ? Qt::Unchecked : Qt::Checked);
    });
}

// Defined here because the unique_ptr needs the complete Form to delete it, and the header just
// declares that type.
OptionalModDialog::~OptionalModDialog() = default;

// Reads the stored name and not the row's text, so a change to what rows display would not alter
// the answer. With a.jar and c.jar checked and b.jar not, the result is a.jar, c.jar.
QStringList OptionalModDialog::getResult() const
{
    QStringList result;
    for (int row = 0; row < m_ui->list->count(); ++row) {
        const QListWidgetItem *item = m_ui->list->item(row);
        if (item->checkState() == Qt::Checked)
            result << item->data(Qt::UserRole).toString();
    }
    return result;
}

std::optional<QStringList> OptionalModDialog::choose(QObject *parent, const QStringList &fileNames)
{
    OptionalModDialog dialog(GuiUtil::windowOf(parent), fileNames);
    // Cancelling and accepting with nothing checked are different answers: the first gives no
    // value, the second an empty list, which means that every optional file is to be disabled.
    if (dialog.exec() != QDialog::Accepted)
        return std::nullopt;
    return dialog.getResult();
}
