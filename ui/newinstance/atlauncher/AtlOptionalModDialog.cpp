/*
 * Lets the user choose among a pack version's mods in a tree view with four buttons below it. The
 * dialog keeps no choice of its own: the buttons act on the list model, and getResult() reads the
 * outcome back from it. The constructor creates the widgets without texts, attaches the model,
 * connects the buttons and finally has retranslate() fill in the texts.
 */
#include "AtlOptionalModDialog.h"

#include <QGridLayout>
#include <QHeaderView>
#include <QInputDialog>
#include <QMessageBox>
#include <QPushButton>

#include "AtlOptionalModListModel.h"
#include "ui/widgets/ModListView.h"

AtlOptionalModDialog::AtlOptionalModDialog(QWidget *parent, const ATLauncher::PackVersion &version,
                                           QList<ATLauncher::VersionMod> mods)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("AtlOptionalModDialog"));
    resize(550, 310);

    m_gridLayout = new QGridLayout(this);
    m_gridLayout->setObjectName(QStringLiteral("gridLayout_2"));
    m_treeView = new ModListView(this);
    m_treeView->setObjectName(QStringLiteral("treeView"));
    m_treeView->setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
    // The tree spans all four columns, so each button in the row below gets one column.
    m_gridLayout->addWidget(m_treeView, 0, 0, 1, 4);

    m_shareCodeButton = new QPushButton(this);
    m_shareCodeButton->setObjectName(QStringLiteral("shareCodeButton"));
    m_selectRecommendedButton = new QPushButton(this);
    m_selectRecommendedButton->setObjectName(QStringLiteral("selectRecommendedButton"));
    m_clearAllButton = new QPushButton(this);
    m_clearAllButton->setObjectName(QStringLiteral("clearAllButton"));
    m_installButton = new QPushButton(this);
    m_installButton->setObjectName(QStringLiteral("installButton"));
    m_installButton->setDefault(true);
    m_gridLayout->addWidget(m_shareCodeButton, 1, 0);
    m_gridLayout->addWidget(m_selectRecommendedButton, 1, 1);
    m_gridLayout->addWidget(m_clearAllButton, 1, 2);
    m_gridLayout->addWidget(m_installButton, 1, 3);
    // Each call places its second widget right after the first, so the calls have to follow the
    // order of the chain: tree, then the buttons from left to right.
    setTabOrder(m_treeView, m_shareCodeButton);
    setTabOrder(m_shareCodeButton, m_selectRecommendedButton);
    setTabOrder(m_selectRecommendedButton, m_clearAllButton);
    setTabOrder(m_clearAllButton, m_installButton);

    // The dialog is the model's parent, so the model can still be read after the dialog was
    // accepted, for as long as the dialog object exists.
    m_listModel = new AtlOptionalModListModel(this, version, std::move(mods));
    m_treeView->setModel(m_listModel);
    m_treeView->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // The header has sections only once a model with columns is set, so these calls have to stay
    // below setModel. The description takes the width the other two columns leave.
    m_treeView->header()->setSectionResizeMode(AtlOptionalModListModel::EnabledColumn, QHeaderView::ResizeToContents);
    m_treeView->header()->setSectionResizeMode(AtlOptionalModListModel::NameColumn, QHeaderView::ResizeToContents);
    m_treeView->header()->setSectionResizeMode(AtlOptionalModListModel::DescriptionColumn, QHeaderView::Stretch);

    connect(m_shareCodeButton, &QPushButton::clicked, this, &AtlOptionalModDialog::useShareCode);
    connect(m_selectRecommendedButton, &QPushButton::clicked, m_listModel, &AtlOptionalModListModel::selectRecommended);
    connect(m_clearAllButton, &QPushButton::clicked, m_listModel, &AtlOptionalModListModel::clearAll);
    // Accepting only closes the dialog with the Accepted code; the choices stay in the model.
    connect(m_installButton, &QPushButton::clicked, this, &QDialog::accept);

    retranslate();
}

AtlOptionalModDialog::~AtlOptionalModDialog() = default;

void AtlOptionalModDialog::retranslate()
{
    setWindowTitle(tr("Select Mods To Install"));
    m_shareCodeButton->setText(tr("Use Share Code"));
    m_selectRecommendedButton->setText(tr("Select Recommended"));
    m_clearAllButton->setText(tr("Clear All"));
    m_installButton->setText(tr("Install"));
}

QList<QString> AtlOptionalModDialog::getResult() const
{
    // This does not look at how the dialog was closed, so a caller has to check for acceptance
    // before using the list.
    return m_listModel->getResult();
}

void AtlOptionalModDialog::useShareCode()
{
    bool ok = false;
    const QString shareCode =
        QInputDialog::getText(this, tr("Select a share code"), tr("Share code:"), QLineEdit::Normal, QString(), &ok);
    // Cancelling also returns an empty string, so only this flag tells it from confirming an empty
    // field, which gets a warning below.
    if (!ok)
        return;
    if (shareCode.isEmpty()) {
        QMessageBox::warning(this, QString(), tr("No share code specified!"));
        return;
    }
    m_listModel->useShareCode(shareCode);
}
