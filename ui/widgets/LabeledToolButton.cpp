/*
 * Puts the face of a tool button on a child label that fills it but for a narrow margin. Text and
 * icon share that label, so setting one replaces the other there; the icon is also kept, and
 * rendered anew at each resize.
 */
#include "LabeledToolButton.h"

#include <QLabel>
#include <QResizeEvent>
#include <QStyleOptionToolButton>

LabeledToolButton::LabeledToolButton(QWidget *parent) : QToolButton(parent)
{
    m_label = new QLabel(this);
    m_label->setWordWrap(true);
    m_label->setAttribute(Qt::WA_MouseTracking, false);
    m_label->setAlignment(Qt::AlignCenter);
    m_label->setTextInteractionFlags(Qt::NoTextInteraction);
}

LabeledToolButton::~LabeledToolButton() = default;

QString LabeledToolButton::text() const
{
    return m_label->text();
}

void LabeledToolButton::setText(const QString &text)
{
    m_label->setText(text);
}

void LabeledToolButton::setIcon(QIcon icon)
{
    m_icon = std::move(icon);
    resetIcon();
}

void LabeledToolButton::resetIcon()
{
    // A square icon gives a width of 80. One whose actual size is 160 by 40 gives 160 / 40 * 80 =
    // 320, which is held at 160.
    const QSize actual = m_icon.actualSize(QSize(160, 80), QIcon::Normal, QIcon::Off);
    // A wide icon keeps its shape up to twice as wide as high; an empty one asks for nothing.
    const int width = actual.height() > 0 ? qMin(160, int(float(actual.width()) / float(actual.height()) * 80.0f)) : 0;
    m_label->setPixmap(m_icon.pixmap(QSize(width, 80), QIcon::Normal, QIcon::Off));
    m_label->setMinimumHeight(80);
    m_label->setSizePolicy(QSizePolicy::MinimumExpanding, QSizePolicy::Preferred);
}

void LabeledToolButton::resizeEvent(QResizeEvent *event)
{
    m_label->setGeometry(QRect(4, 4, width() - 8, height() - 8));
    if (!m_icon.isNull())
        resetIcon();
    QWidget::resizeEvent(event);
}

QSize LabeledToolButton::sizeHint() const
{
    ensurePolished();
    QStyleOptionToolButton option;
    initStyleOption(&option);
    // The label's wish replaces the size of the button's own text or icon; the style then adds its
    // frame around it.
    QSize size = m_label->sizeHint();
    if (popupMode() == QToolButton::MenuButtonPopup)
        size.rwidth() += style()->pixelMetric(QStyle::PM_MenuButtonIndicator, &option, this);
    return style()->sizeFromContents(QStyle::CT_ToolButton, &option, size, this);
}
