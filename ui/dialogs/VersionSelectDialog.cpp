/*
 * Builds a window around a version picker and runs it modally, passing callers' filters, texts and
 * preselection straight to that picker, which owns the list view and the selection. The
 * constructor creates the widgets before it captions and connects them. Setters are meant to be
 * called before exec, which shows the window, loads the list into the picker and blocks until OK,
 * Cancel or a double click ends it. Afterwards selectedVersion asks the picker, so the dialog must
 * still exist then.
 */
#include "VersionSelectDialog.h"

#include "ui/widgets/VersionSelectWidget.h"

#include <QDialogButtonBox>
#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>

VersionSelectDialog::VersionSelectDialog(BaseVersionList *vlist, const QString &title, QWidget *parent)
    : QDialog(parent), m_vlist(vlist)
{
    setObjectName(QStringLiteral("VersionSelectDialog"));
    resize(400, 347);
    m_verticalLayout = new QVBoxLayout(this);
    m_verticalLayout->setObjectName(QStringLiteral("verticalLayout"));

    m_versionWidget = new VersionSelectWidget(this);
    m_verticalLayout->addWidget(m_versionWidget);

    // Made without a parent: addLayout below hands it to the vertical layout.
    m_horizontalLayout = new QHBoxLayout();
    m_horizontalLayout->setObjectName(QStringLiteral("horizontalLayout"));
    m_refreshButton = new QPushButton(this);
    m_refreshButton->setObjectName(QStringLiteral("refreshButton"));
    m_horizontalLayout->addWidget(m_refreshButton);
    m_buttonBox = new QDialogButtonBox(this);
    m_buttonBox->setObjectName(QStringLiteral("buttonBox"));
    m_buttonBox->setOrientation(Qt::Horizontal);
    m_buttonBox->setStandardButtons(QDialogButtonBox::Ok | QDialogButtonBox::Cancel);
    m_horizontalLayout->addWidget(m_buttonBox);
    m_verticalLayout->addLayout(m_horizontalLayout);

    // Needs the standard buttons, since it looks them up by role to caption them. It also sets a
    // general title, so the caller's title has to follow or it would be overwritten.
    retranslate();
    setWindowTitle(title);
    setWindowModality(Qt::WindowModal);

    connect(m_buttonBox, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(m_buttonBox, &QDialogButtonBox::rejected, this, &QDialog::reject);
    connect(m_versionWidget->view(), &QAbstractItemView::doubleClicked, this, &QDialog::accept);
    // Finds the child named refreshButton and connects its clicked signal to
    // on_refreshButton_clicked; renaming either one silently breaks the button.
    QMetaObject::connectSlotsByName(this);
}

VersionSelectDialog::~VersionSelectDialog() = default;

void VersionSelectDialog::retranslate()
{
    setWindowTitle(tr("Choose Version"));
    m_refreshButton->setToolTip(tr("Reloads the version list."));
    m_refreshButton->setText(tr("&Refresh"));
    m_buttonBox->button(QDialogButtonBox::Ok)->setText(tr("OK"));
    m_buttonBox->button(QDialogButtonBox::Cancel)->setText(tr("Cancel"));
}

int VersionSelectDialog::exec()
{
    open();
    m_versionWidget->initialize(m_vlist, true);
    m_versionWidget->selectSearch();
    // -1 means that no column was asked for. The column is kept in the dialog until here so that
    // it is applied after initialize has given the picker its list.
    if (m_resizeOnColumn != -1)
        m_versionWidget->setResizeOn(m_resizeOnColumn);
    return QDialog::exec();
}

void VersionSelectDialog::on_refreshButton_clicked()
{
    m_versionWidget->loadList(true);
}

BaseVersion::Ptr VersionSelectDialog::selectedVersion() const
{
    return m_versionWidget->selectedVersion();
}

void VersionSelectDialog::setCurrentVersion(const QString &version)
{
    m_currentVersion = version;
    m_versionWidget->setCurrentVersion(version);
}

void VersionSelectDialog::setEmptyString(const QString &emptyString)
{
    m_versionWidget->setEmptyString(emptyString);
}

void VersionSelectDialog::setEmptyErrorString(const QString &emptyErrorString)
{
    m_versionWidget->setEmptyErrorString(emptyErrorString);
}

void VersionSelectDialog::setExactFilter(BaseVersionList::ModelRoles role, const QString &filter)
{
    m_versionWidget->setExactFilter(role, filter);
}

void VersionSelectDialog::setExactIfPresentFilter(BaseVersionList::ModelRoles role, const QString &filter)
{
    m_versionWidget->setExactIfPresentFilter(role, filter);
}

void VersionSelectDialog::setFuzzyFilter(BaseVersionList::ModelRoles role, const QString &filter)
{
    m_versionWidget->setFuzzyFilter(role, filter);
}

void VersionSelectDialog::setResizeOn(int column)
{
    m_resizeOnColumn = column;
}

void VersionSelectDialog::selectRecommended()
{
    m_versionWidget->selectRecommended();
}
