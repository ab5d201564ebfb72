#include "NetworkJobFailedDialog.h"

#include <QApplication>
#include <QClipboard>
#include <QDialogButtonBox>
#include <QFontMetrics>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QShortcut>
#include <QStyle>
#include <QTreeWidget>
#include <QUrl>
#include <QVBoxLayout>

#include <algorithm>

NetworkJobFailedDialog::NetworkJobFailedDialog(const QString &jobName, int attempts, int requests, int failed, QWidget *parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("NetworkJobFailedDialog"));
    resize(450, 350);
    setWindowIcon(QIcon::fromTheme(QStringLiteral("dialog-warning"), style()->standardIcon(QStyle::SP_MessageBoxWarning)));
    setWindowTitle(tr("Network error"));

    auto *verticalLayout = new QVBoxLayout(this);
    verticalLayout->setObjectName(QStringLiteral("verticalLayout"));

    m_failLabel = new QLabel(tr("A network operation has failed: %1").arg(jobName), this);
    m_failLabel->setObjectName(QStringLiteral("failLabel"));
    m_failLabel->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    // The job's name is program text, but shown as it is, never as markup.
    m_failLabel->setTextFormat(Qt::PlainText);

    m_requestCountLabel = new QLabel(requestCountText(attempts, requests, failed), this);
    m_requestCountLabel->setObjectName(QStringLiteral("requestCountLabel"));
    m_requestCountLabel->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);

    m_detailsTable = new QTreeWidget(this);
    m_detailsTable->setObjectName(QStringLiteral("detailsTable"));
    m_detailsTable->setHeaderLabels({tr("URL"), tr("Error")});
    m_detailsTable->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_detailsTable->setAlternatingRowColors(true);
    m_detailsTable->setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
    m_detailsTable->setHorizontalScrollMode(QAbstractItemView::ScrollPerPixel);
    m_detailsTable->setIndentation(0);
    m_detailsTable->setRootIsDecorated(false);
    m_detailsTable->header()->setStretchLastSection(false);
    // An error is a sentence that can be longer than the window: it wraps in the room the
    // address leaves, instead of widening its column behind a scroll bar. Addresses too long
    // for their share lose their middle, and both are whole in the tool tips.
    m_detailsTable->header()->setSectionResizeMode(0, QHeaderView::Interactive);
    m_detailsTable->header()->setSectionResizeMode(1, QHeaderView::Stretch);
    m_detailsTable->setWordWrap(true);
    m_detailsTable->setTextElideMode(Qt::ElideMiddle);
    m_detailsTable->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_detailsTable->setSelectionMode(QAbstractItemView::ExtendedSelection);

    m_userActionLabel = new QLabel(tr("What would you like to do?"), this);
    m_userActionLabel->setObjectName(QStringLiteral("userActionLabel"));
    m_userActionLabel->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);

    m_dialogButtonBox = new QDialogButtonBox(QDialogButtonBox::Retry | QDialogButtonBox::Abort, this);
    m_dialogButtonBox->setObjectName(QStringLiteral("dialogButtonBox"));
    // Our own texts, so they follow the program's translation.
    m_dialogButtonBox->button(QDialogButtonBox::Retry)->setText(tr("Retry"));
    m_dialogButtonBox->button(QDialogButtonBox::Abort)->setText(tr("Abort"));
    QPushButton *copyButton = m_dialogButtonBox->addButton(tr("Copy URL"), QDialogButtonBox::ActionRole);

    verticalLayout->addWidget(m_failLabel);
    verticalLayout->addWidget(m_requestCountLabel);
    verticalLayout->addWidget(m_detailsTable);
    verticalLayout->addWidget(m_userActionLabel);
    verticalLayout->addWidget(m_dialogButtonBox);

    auto *copyShortcut = new QShortcut(QKeySequence::Copy, m_detailsTable);
    copyShortcut->setContext(Qt::WindowShortcut);
    connect(m_detailsTable->header(), &QHeaderView::sectionResized, this, [this](int section) {
        if (section == 1)
            fitErrorRows();
    });
    connect(copyShortcut, &QShortcut::activated, this, &NetworkJobFailedDialog::copyUrl);
    connect(copyButton, &QPushButton::clicked, this, &NetworkJobFailedDialog::copyUrl);
    connect(m_dialogButtonBox, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(m_dialogButtonBox, &QDialogButtonBox::rejected, this, &QDialog::reject);
}

NetworkJobFailedDialog::~NetworkJobFailedDialog() = default;

QString NetworkJobFailedDialog::requestCountText(int attempts, int requests, int failed)
{
    if (failed == requests)
        return tr("All %1 requests have failed after %2 attempts").arg(failed).arg(attempts);
    if (failed < requests / 2)
        return tr("Out of %1 requests, %2 have failed after %3 attempts").arg(requests).arg(failed).arg(attempts);
    return tr("Out of %1 requests, only %2 succeeded after %3 attempts").arg(requests).arg(requests - failed).arg(attempts);
}

void NetworkJobFailedDialog::addFailedRequest(const QUrl &url, const QString &error)
{
    const bool noneSelected = m_detailsTable->selectedItems().isEmpty();
    auto *item = new QTreeWidgetItem(m_detailsTable, {url.toString(), error});
    // A long error leaves little room for the address: both are readable in full on hover.
    item->setToolTip(0, url.toString());
    item->setToolTip(1, error);
    fitAddressColumn();
    if (noneSelected)
        m_detailsTable->setCurrentItem(item);
}

void NetworkJobFailedDialog::resizeEvent(QResizeEvent *event)
{
    QDialog::resizeEvent(event);
    fitAddressColumn();
}

void NetworkJobFailedDialog::fitAddressColumn()
{
    // The address is what the player acts on (Copy URL), so it gets the room it needs up to half
    // the list; the error, which often repeats it, takes what is left.
    const QAbstractItemView *view = m_detailsTable;
    const int half = m_detailsTable->contentsRect().width() / 2;
    m_detailsTable->header()->resizeSection(0, std::min(view->sizeHintForColumn(0), half));
    fitErrorRows();
}

void NetworkJobFailedDialog::fitErrorRows()
{
    // A tree view measures its rows on one line, so each error says how tall its wrapped
    // lines stand in the width its column has now.
    const int margin = m_detailsTable->style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, m_detailsTable) + 1;
    const int textWidth = std::max(1, m_detailsTable->header()->sectionSize(1) - 2 * margin);
    const QFontMetrics metrics = m_detailsTable->fontMetrics();
    for (int row = 0; row < m_detailsTable->topLevelItemCount(); ++row) {
        QTreeWidgetItem *item = m_detailsTable->topLevelItem(row);
        const QRect lines = metrics.boundingRect(QRect(0, 0, textWidth, 100000), Qt::TextWordWrap, item->text(1));
        item->setSizeHint(1, QSize(lines.width() + 2 * margin, std::max(lines.height(), metrics.height()) + 2 * margin));
    }
}

void NetworkJobFailedDialog::copyUrl()
{
    const auto selected = m_detailsTable->selectedItems();
    if (selected.isEmpty())
        return;
    QStringList urls;
    for (const QTreeWidgetItem *item : selected)
        urls << item->text(0);
    QApplication::clipboard()->setText(urls.join(QLatin1Char('\n')));
}
