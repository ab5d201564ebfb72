/*
 * Builds a two-line row, with a status label and a details label side by side above a progress
 * bar, and lets a caller fill it through four setters. Each setter passes its value straight to
 * one of the three child widgets, so the row keeps no state of its own. The children are made in
 * the constructor and live as long as the row, so the setters need no null checks.
 */
#include "SubTaskProgressBar.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QProgressBar>
#include <QVBoxLayout>

SubTaskProgressBar::SubTaskProgressBar(QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("SubTaskProgressBar"));
    resize(312, 86);
    // In a layout the size hint is the least width and the exact height, so spare height in the
    // dialog does not stretch the row.
    setSizePolicy(QSizePolicy::MinimumExpanding, QSizePolicy::Fixed);
    setWindowTitle(tr("Form"));

    QFont small = font();
    small.setPointSize(8);

    auto *verticalLayout = new QVBoxLayout(this);
    verticalLayout->setObjectName(QStringLiteral("verticalLayout"));
    verticalLayout->setSpacing(0);
    // Rows sit close together in the dialog's scrolling area.
    verticalLayout->setContentsMargins(0, 2, 0, 2);
    auto *horizontalLayout = new QHBoxLayout();
    horizontalLayout->setObjectName(QStringLiteral("horizontalLayout"));
    horizontalLayout->setSpacing(8);

    // A step's text (a download's address) can be selected and copied.
    const auto interaction = Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard | Qt::LinksAccessibleByMouse
                             | Qt::LinksAccessibleByKeyboard;
    m_statusLabel = new QLabel(tr("Sub Task Status..."), this);
    m_statusLabel->setObjectName(QStringLiteral("statusLabel"));
    QSizePolicy statusPolicy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    // The status text takes the spare width and wraps inside it, while the details keep the width
    // they ask for.
    statusPolicy.setHorizontalStretch(1);
    m_statusLabel->setSizePolicy(statusPolicy);
    m_statusLabel->setWordWrap(true);
    m_statusLabel->setTextInteractionFlags(interaction);
    // Step texts carry names from packs and servers: shown as they are, never as markup.
    m_statusLabel->setTextFormat(Qt::PlainText);
    m_statusLabel->setFont(small);

    m_statusDetailsLabel = new QLabel(tr("Status Details"), this);
    m_statusDetailsLabel->setObjectName(QStringLiteral("statusDetailsLabel"));
    m_statusDetailsLabel->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    m_statusDetailsLabel->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    m_statusDetailsLabel->setTextInteractionFlags(interaction);
    m_statusDetailsLabel->setTextFormat(Qt::PlainText);
    m_statusDetailsLabel->setFont(small);

    horizontalLayout->addWidget(m_statusLabel, 1);
    horizontalLayout->addWidget(m_statusDetailsLabel);

    m_progressBar = new QProgressBar(this);
    m_progressBar->setObjectName(QStringLiteral("progressBar"));
    m_progressBar->setTextVisible(true);
    m_progressBar->setFont(small);

    // The inner layout was made without a parent; adding it here hands it to verticalLayout.
    verticalLayout->addLayout(horizontalLayout);
    verticalLayout->addWidget(m_progressBar);
}

SubTaskProgressBar::~SubTaskProgressBar() = default;

// With a parent given, the row also belongs to that parent: the returned pointer must be reset or
// released before the parent is destroyed.
std::unique_ptr<SubTaskProgressBar> SubTaskProgressBar::create(QWidget *parent)
{
    return std::make_unique<SubTaskProgressBar>(parent);
}

void SubTaskProgressBar::setRange(int min, int max)
{
    // Set the range before the value: QProgressBar ignores a value outside its range, so 150 is
    // dropped while the range is still 0 to 100.
    m_progressBar->setRange(min, max);
}

void SubTaskProgressBar::setValue(int value)
{
    m_progressBar->setValue(value);
}

void SubTaskProgressBar::setStatus(const QString &status)
{
    m_statusLabel->setText(status);
}

void SubTaskProgressBar::setDetails(const QString &details)
{
    m_statusDetailsLabel->setText(details);
}
