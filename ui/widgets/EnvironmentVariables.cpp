/*
 * Shows environment variables as an editable, sorted table of two columns, with an optional box
 * that enables or greys it. The owner fills it through initialize(), the user edits the rows in
 * place, and value() builds a fresh map from the rows when it is asked. The tree widget is the one
 * place where the variables live, so nothing is cached and nothing is announced on a change. The
 * three buttons and the Delete key work on that same list.
 */
#include "EnvironmentVariables.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>

// Plain pointers to widgets that Qt's parent chain owns: deleting the form frees none of them, the
// EnvironmentVariables widget does.
struct EnvironmentVariables::Form {
    QCheckBox *overrideCheckBox = nullptr;
    QWidget *settingsWidget = nullptr;
    QPushButton *add = nullptr;
    QPushButton *remove = nullptr;
    QPushButton *clear = nullptr;
    QTreeWidget *list = nullptr;

    void setupUi(EnvironmentVariables *widget)
    {
        widget->setObjectName(QStringLiteral("EnvironmentVariables"));
        widget->resize(565, 410);
        auto *layout = new QVBoxLayout(widget);
        layout->setObjectName(QStringLiteral("verticalLayout"));

        overrideCheckBox = new QCheckBox(widget);
        overrideCheckBox->setObjectName(QStringLiteral("overrideCheckBox"));
        // Checked to match the settings widget, which starts enabled. The box emits toggled only
        // when its state changes, so the two must agree from the start.
        overrideCheckBox->setChecked(true);
        layout->addWidget(overrideCheckBox);

        settingsWidget = new QWidget(widget);
        settingsWidget->setObjectName(QStringLiteral("settingsWidget"));
        auto *inner = new QVBoxLayout(settingsWidget);
        inner->setObjectName(QStringLiteral("verticalLayout_2"));
        inner->setContentsMargins(0, 0, 0, 0);

        auto *buttons = new QHBoxLayout();
        buttons->setObjectName(QStringLiteral("buttons"));
        add = new QPushButton(settingsWidget);
        add->setObjectName(QStringLiteral("add"));
        buttons->addWidget(add);
        remove = new QPushButton(settingsWidget);
        remove->setObjectName(QStringLiteral("remove"));
        buttons->addWidget(remove);
        buttons->addStretch(1);
        clear = new QPushButton(settingsWidget);
        clear->setObjectName(QStringLiteral("clear"));
        buttons->addWidget(clear);
        inner->addLayout(buttons);

        list = new QTreeWidget(settingsWidget);
        list->setObjectName(QStringLiteral("list"));
        list->setColumnCount(2);
        list->setAlternatingRowColors(true);
        list->setSelectionMode(QAbstractItemView::ExtendedSelection);
        list->setRootIsDecorated(false);
        list->setItemsExpandable(false);
        list->setAnimated(true);
        list->setExpandsOnDoubleClick(false);
        inner->addWidget(list);
        layout->addWidget(settingsWidget);

        retranslateUi(widget);
        QMetaObject::connectSlotsByName(widget);
    }

    void retranslateUi(EnvironmentVariables *widget)
    {
        widget->setWindowTitle(EnvironmentVariables::tr("Form"));
        overrideCheckBox->setText(EnvironmentVariables::tr("Override &Global Settings"));
        add->setText(EnvironmentVariables::tr("&Add"));
        remove->setText(EnvironmentVariables::tr("&Remove"));
        clear->setText(EnvironmentVariables::tr("&Clear"));
        list->setHeaderLabels({EnvironmentVariables::tr("Name"), EnvironmentVariables::tr("Value")});
    }
};

namespace {

// Tree items cannot be edited by default, so the flag is added for both columns. The row belongs
// to the caller until a list takes it.
QTreeWidgetItem *newRow(const QString &name, const QString &value)
{
    auto *item = new QTreeWidgetItem({name, value});
    item->setFlags(item->flags() | Qt::ItemIsEditable);
    return item;
}

}  // namespace

EnvironmentVariables::EnvironmentVariables(QWidget *parent) : QWidget(parent), m_ui(std::make_unique<Form>())
{
    m_ui->setupUi(this);
    // The filter sees keys sent to the list itself. While a cell is being edited, Delete goes to
    // that cell's editor and removes a character, not the row.
    m_ui->list->installEventFilter(this);
    m_ui->list->sortItems(0, Qt::AscendingOrder);
    // From here on the list keeps itself sorted: a row added or renamed moves to its place, so a
    // row number may not survive a change. Keep the item pointer instead.
    m_ui->list->setSortingEnabled(true);
    m_ui->list->header()->resizeSection(0, 200);
    connect(m_ui->add, &QPushButton::clicked, this, &EnvironmentVariables::addRow);
    connect(m_ui->remove, &QPushButton::clicked, this, &EnvironmentVariables::removeSelected);
    connect(m_ui->clear, &QPushButton::clicked, m_ui->list, &QTreeWidget::clear);
    connect(m_ui->overrideCheckBox, &QCheckBox::toggled, m_ui->settingsWidget, &QWidget::setEnabled);
}

EnvironmentVariables::~EnvironmentVariables() = default;

void EnvironmentVariables::initialize(bool instance, bool override, const QMap<QString, QVariant> &value)
{
    m_ui->overrideCheckBox->setVisible(instance);
    // Greys or enables the table through the toggled connection. This also holds when the box
    // itself is hidden.
    m_ui->overrideCheckBox->setChecked(override);
    // Replaces earlier rows, so initialize() can be called again with other values.
    m_ui->list->clear();
    for (auto it = value.begin(); it != value.end(); ++it)
        m_ui->list->addTopLevelItem(newRow(it.key(), it.value().toString()));
}

void EnvironmentVariables::retranslate()
{
    m_ui->retranslateUi(this);
}

bool EnvironmentVariables::override() const
{
    return m_ui->overrideCheckBox->isChecked();
}

QMap<QString, QVariant> EnvironmentVariables::value() const
{
    // A map has one value per name: rows A=1 and A=2, in that order, give A=2. A row with an empty
    // name is kept too, under the empty key. All values come back as strings, whatever type
    // initialize() was given.
    QMap<QString, QVariant> variables;
    for (int row = 0; row < m_ui->list->topLevelItemCount(); ++row) {
        const QTreeWidgetItem *item = m_ui->list->topLevelItem(row);
        variables.insert(item->text(0), item->text(1));
    }
    return variables;
}

bool EnvironmentVariables::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_ui->list && event->type() == QEvent::KeyPress && static_cast<QKeyEvent *>(event)->key() == Qt::Key_Delete) {
        // Goes through the button, so the key and the click share one path and a disabled button
        // ignores both. Returning true keeps the tree from handling the key as well.
        m_ui->remove->click();
        return true;
    }
    return QWidget::eventFilter(watched, event);
}

void EnvironmentVariables::addRow()
{
    // Placeholder texts for the user to overwrite. Adding twice without renaming gives two ENV_VAR
    // rows, which value() merges into one.
    QTreeWidgetItem *item = newRow(QStringLiteral("ENV_VAR"), QStringLiteral("value"));
    m_ui->list->addTopLevelItem(item);
    // The list allows several selected rows; dropping the old selection leaves the new row as the
    // one that Remove would delete.
    m_ui->list->clearSelection();
    m_ui->list->setCurrentItem(item);
    item->setSelected(true);
    // Opens the name cell at once. The item is addressed by pointer because sorting may already
    // have moved it away from the end.
    m_ui->list->editItem(item, 0);
}

void EnvironmentVariables::removeSelected()
{
    // Deleting an item takes it out of its tree. selectedItems() returns a separate list, so the
    // loop is not disturbed by the selection shrinking.
    qDeleteAll(m_ui->list->selectedItems());
}
