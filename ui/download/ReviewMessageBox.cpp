/*
 * Builds the confirmation list and turns the player's ticks back into data. The constructor lays
 * out the widgets through Form, and each appended resource becomes a top-level row with its
 * details as child rows. Rows with a non-empty required_by are also kept in m_deps, which the
 * toggle button walks to tick or untick them together. The tick boxes themselves hold the choice,
 * so deselectedResources() reads it from the tree when asked. The constructor leaves both
 * explaining labels empty; retranslateUi() with the kind of resource fills them.
 */
#include "ReviewMessageBox.h"

#include "ui/dialogs/GuiUtil.h"

#include <QDialogButtonBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeySequence>
#include <QLabel>
#include <QPushButton>
#include <QShortcut>
#include <QTreeWidget>

void ReviewMessageBox::Form::setupUi(ReviewMessageBox *box)
{
    if (box->objectName().isEmpty())
        box->setObjectName(QStringLiteral("ReviewMessageBox"));
    box->resize(500, 350);
    box->setSizeGripEnabled(true);
    box->setModal(true);

    gridLayout = new QGridLayout(box);
    gridLayout->setObjectName(QStringLiteral("gridLayout"));

    explainLabel = new QLabel(box);
    explainLabel->setObjectName(QStringLiteral("explainLabel"));
    explainLabel->setWordWrap(true);
    gridLayout->addWidget(explainLabel, 1, 0);

    modTreeWidget = new QTreeWidget(box);
    modTreeWidget->setObjectName(QStringLiteral("modTreeWidget"));
    modTreeWidget->setColumnCount(2);
    modTreeWidget->setHeaderLabels({ QString(), QString() });
    modTreeWidget->setHeaderHidden(true);
    modTreeWidget->setAlternatingRowColors(true);
    modTreeWidget->setSelectionMode(QAbstractItemView::NoSelection);
    modTreeWidget->setSelectionBehavior(QAbstractItemView::SelectItems);
    gridLayout->addWidget(modTreeWidget, 2, 0);

    horizontalLayout = new QHBoxLayout();
    horizontalLayout->setObjectName(QStringLiteral("horizontalLayout"));
    toggleDepsButton = new QPushButton(box);
    toggleDepsButton->setObjectName(QStringLiteral("toggleDepsButton"));
    horizontalLayout->addWidget(toggleDepsButton);
    onlyCheckedLabel = new QLabel(box);
    onlyCheckedLabel->setObjectName(QStringLiteral("onlyCheckedLabel"));
    onlyCheckedLabel->setWordWrap(true);
    horizontalLayout->addWidget(onlyCheckedLabel, 1);
    buttonBox = new QDialogButtonBox(box);
    buttonBox->setObjectName(QStringLiteral("buttonBox"));
    buttonBox->setOrientation(Qt::Horizontal);
    // The two buttons must exist before retranslateUi() below, which fetches them with button()
    // and dereferences the result.
    buttonBox->setStandardButtons(QDialogButtonBox::Ok | QDialogButtonBox::Cancel);
    horizontalLayout->addWidget(buttonBox);
    gridLayout->addLayout(horizontalLayout, 5, 0, 2, 1);

    retranslateUi(box);
    // Connects by object name: on_toggleDepsButton_clicked() is called because a child of the box
    // is named "toggleDepsButton". Renaming either one breaks the button without a compile error,
    // and the names must be set before this call.
    QMetaObject::connectSlotsByName(box);
}

void ReviewMessageBox::Form::retranslateUi(ReviewMessageBox *)
{
    toggleDepsButton->setText(ReviewMessageBox::tr("Toggle Dependencies"));
    buttonBox->button(QDialogButtonBox::Ok)->setText(ReviewMessageBox::tr("OK"));
    buttonBox->button(QDialogButtonBox::Cancel)->setText(ReviewMessageBox::tr("Cancel"));
}

ReviewMessageBox::ReviewMessageBox(QWidget *parent, const QString &title, const QString &) : QDialog(parent), ui(std::make_unique<Form>())
{
    ui->setupUi(this);
    setWindowTitle(title);

    // appendResource() shows it with the first dependency row, so a list without dependencies has
    // no toggle.
    ui->toggleDepsButton->hide();

    QHeaderView *header = ui->modTreeWidget->header();
    header->setSectionResizeMode(0, QHeaderView::Stretch);
    header->setSectionResizeMode(1, QHeaderView::ResizeToContents);
    // If the last section stretched, column 1 would take up spare width instead of fitting its
    // contents.
    header->setStretchLastSection(false);

    connect(ui->buttonBox, &QDialogButtonBox::accepted, this, &ReviewMessageBox::accept);
    connect(ui->buttonBox, &QDialogButtonBox::rejected, this, &ReviewMessageBox::reject);

    // A detail row keeps its raw value in the user role, so Copy gives the file name alone,
    // not "Filename: ...".
    auto *copy = new QShortcut(QKeySequence::Copy, ui->modTreeWidget);
    connect(copy, &QShortcut::activated, this, [this] {
        // The tree allows no selection, so copying goes by the current item.
        QTreeWidgetItem *item = ui->modTreeWidget->currentItem();
        if (!item)
            return;
        const int column = qMax(0, ui->modTreeWidget->currentColumn());
        const QVariant raw = item->data(column, Qt::UserRole);
        // A top-level row gets no raw value in appendResource(), so its shown name is copied.
        GuiUtil::setClipboardText(raw.isValid() ? raw.toString() : item->text(column));
    });
}

ReviewMessageBox::~ReviewMessageBox() = default;

ReviewMessageBox *ReviewMessageBox::create(QWidget *parent, const QString &title, const QString &icon_name)
{
    return new ReviewMessageBox(parent, title, icon_name);
}

void ReviewMessageBox::appendResource(res_info &&info)
{
    auto *row = new QTreeWidgetItem(ui->modTreeWidget);
    row->setText(0, info.name);
    row->setCheckState(0, info.enabled ? Qt::Checked : Qt::Unchecked);
    if (!info.enabled)
        row->setToolTip(0, tr("Mod was disabled as it may be already installed."));

    const auto detail = [row](const QString &text, const QString &raw) {
        auto *child = new QTreeWidgetItem(row);
        child->setText(0, text);
        child->setData(0, Qt::UserRole, raw);
        return child;
    };
    detail(tr("Filename: %1").arg(info.filename), info.filename);
    detail(tr("Provider: %1").arg(info.provider), info.provider);

    if (!info.required_by.isEmpty()) {
        // One name fits on the row itself; two or more get a heading row with one child per name.
        // {"A"} gives "Required by: A", while {"A", "B"} gives "Required by:" with A and B under
        // it.
        if (info.required_by.size() == 1) {
            detail(tr("Required by: %1").arg(info.required_by.constFirst()), info.required_by.constFirst());
        }
        else {
            auto *requiredBy = new QTreeWidgetItem(row);
            requiredBy->setText(0, tr("Required by:"));
            for (const QString &name : std::as_const(info.required_by)) {
                auto *nameRow = new QTreeWidgetItem(requiredBy);
                nameRow->setText(0, name);
            }
        }
        ui->toggleDepsButton->show();
        m_deps.append(row);
    }

    detail(tr("Version Type: %1").arg(info.version_type), info.version_type);
}

// Reads top-level rows only, as the detail rows carry no tick box. Two unticked rows of one name
// give that name twice.
QStringList ReviewMessageBox::deselectedResources() const
{
    QStringList names;
    for (int i = 0; i < ui->modTreeWidget->topLevelItemCount(); ++i) {
        const QTreeWidgetItem *row = ui->modTreeWidget->topLevelItem(i);
        // A row that never got a tick box counts as unticked; a partial tick does not.
        const QVariant state = row->data(0, Qt::CheckStateRole);
        if (!state.isValid() || state.toInt() == Qt::Unchecked)
            names.append(row->text(0));
    }
    return names;
}

void ReviewMessageBox::retranslateUi(const QString &resources)
{
    // Replaces the title given to the constructor: "mods" gives "Confirm mods selection".
    setWindowTitle(tr("Confirm %1 selection").arg(resources));
    ui->explainLabel->setText(tr("You're about to download the following %1:").arg(resources));
    ui->onlyCheckedLabel->setText(tr("Only %1 with a check will be downloaded!").arg(resources));
}

void ReviewMessageBox::on_toggleDepsButton_clicked()
{
    // The flag starts as true, so the first click unticks every dependency row and the second
    // ticks them all. The rows' own states are not consulted: ticks set by hand, and rows added as
    // not enabled, take the common state too.
    m_deps_checked = !m_deps_checked;
    const Qt::CheckState state = m_deps_checked ? Qt::Checked : Qt::Unchecked;
    for (QTreeWidgetItem *row : std::as_const(m_deps))
        row->setCheckState(0, state);
}
