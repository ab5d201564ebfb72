/*
 * Shows the instances through a sorting proxy and records the id of the one the player picks in
 * pickedInstanceId. Selecting a tile stores its id and leaves the dialog open, while a double
 * click stores it and accepts at once. OK is not tied to a selection, so the dialog can be
 * accepted with the id still empty.
 */
#include "ImportResourceDialog.h"

#include <QDialogButtonBox>
#include <QLabel>
#include <QListView>
#include <QPushButton>
#include <QVBoxLayout>

#include "instances/InstanceList.h"
#include "ui/ApplicationLists.h"
#include "ui/icons/IconList.h"
#include "ui/instanceview/InstanceProxyModel.h"
#include "ui/instanceview/ListViewDelegate.h"

// The path is moved into m_filePath, so the body must read the member: `file_path` no longer holds
// the text.
ImportResourceDialog::ImportResourceDialog(QString file_path, ModPlatform::ResourceType type, QWidget *parent,
                                           InstanceList *instances, IconList *icons)
    : QDialog(parent), m_filePath(std::move(file_path)), m_resourceType(type)
{
    setWindowTitle(tr("Choose instance to import to"));
    resize(676, 555);
    setWindowModality(Qt::WindowModal);

    auto *layout = new QVBoxLayout(this);
    m_label = new QLabel(this);
    m_label->setObjectName(QStringLiteral("label"));
    m_label->setText(tr("Choose the instance you would like to import this %1 to.").arg(ModPlatform::ResourceTypeUtils::getName(type)));
    layout->addWidget(m_label);
    m_filePathLabel = new QLabel(this);
    m_filePathLabel->setObjectName(QStringLiteral("label_file_path"));
    // A file name may contain characters that look like markup; as plain text, "<b>pack</b>.zip"
    // is shown exactly so.
    m_filePathLabel->setTextFormat(Qt::PlainText);
    m_filePathLabel->setText(tr("File: %1").arg(m_filePath));
    layout->addWidget(m_filePathLabel);
    m_instanceView = new QListView(this);
    m_instanceView->setObjectName(QStringLiteral("instanceView"));
    layout->addWidget(m_instanceView);
    m_buttonBox = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, Qt::Horizontal, this);
    m_buttonBox->setObjectName(QStringLiteral("buttonBox"));
    m_buttonBox->button(QDialogButtonBox::Ok)->setText(tr("OK"));
    m_buttonBox->button(QDialogButtonBox::Cancel)->setText(tr("Cancel"));
    layout->addWidget(m_buttonBox);
    connect(m_buttonBox, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(m_buttonBox, &QDialogButtonBox::rejected, this, &QDialog::reject);

    m_proxyModel = new InstanceProxyModel(this, icons);
    m_proxyModel->setSourceModel(instances ? instances : ApplicationLists::instances());
    m_proxyModel->sort(0, Qt::AscendingOrder);

    m_instanceView->setViewMode(QListView::ListMode);
    // ListMode alone would put the instances in one column. Flowing left to right with wrapping
    // makes rows of tiles, and Adjust lays them out again when the view is resized.
    m_instanceView->setFlow(QListView::LeftToRight);
    m_instanceView->setIconSize(QSize(48, 48));
    m_instanceView->setMovement(QListView::Static);
    m_instanceView->setResizeMode(QListView::Adjust);
    m_instanceView->setSelectionMode(QAbstractItemView::SingleSelection);
    m_instanceView->setSpacing(5);
    m_instanceView->setWordWrap(true);
    m_instanceView->setWrapping(true);
    m_instanceView->setUniformItemSizes(false);
    m_instanceView->setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
    m_instanceView->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_instanceView->setItemDelegate(new ListViewDelegate(m_instanceView));
    m_instanceView->setModel(m_proxyModel);

    connect(m_instanceView, &QListView::doubleClicked, this, &ImportResourceDialog::activated);
    // Must come after setModel, which replaces the view's selection model.
    connect(m_instanceView->selectionModel(), &QItemSelectionModel::selectionChanged, this, &ImportResourceDialog::selectionChanged);
}

ImportResourceDialog::~ImportResourceDialog() = default;

// The index belongs to the proxy, but the id is read through its role, so no mapping back to the
// instance list is needed.
void ImportResourceDialog::activated(QModelIndex index)
{
    pickedInstanceId = index.data(InstanceList::InstanceIDRole).toString();
    accept();
}

// Clearing the selection arrives with `selected` empty and keeps the last id, so OK afterwards
// still returns that instance. An empty id never replaces a stored one.
void ImportResourceDialog::selectionChanged(QItemSelection selected, QItemSelection)
{
    if (selected.empty())
        return;
    const QString id = selected.indexes().first().data(InstanceList::InstanceIDRole).toString();
    if (!id.isEmpty())
        pickedInstanceId = id;
}
