#include "PageDialog.h"

#include <QCloseEvent>
#include <QDebug>
#include <QDialogButtonBox>
#include <QFontMetrics>
#include <QPushButton>
#include <QVBoxLayout>

#include "core/ApplicationServices.h"
#include "core/GlobalSettingKeys.h"
#include "core/SettingsObject.h"
#include "ui/pageframework/BasePageProvider.h"
#include "ui/pageframework/PageContainer.h"

namespace {

// Null without an application or when the key was never registered.
SettingsObjectPtr geometrySettings()
{
    ApplicationServices *application = ApplicationServices::instance();
    const SettingsObjectPtr settings = application ? application->settings() : nullptr;
    return settings && settings->contains(GlobalSettingKeys::PagedGeometry) ? settings : nullptr;
}

}  // namespace

PageDialog::PageDialog(BasePageProvider *pageProvider, const QString &defaultId, QWidget *parent) : QDialog(parent)
{
    setWindowTitle(pageProvider ? pageProvider->dialogTitle() : QString());
    m_container = new PageContainer(pageProvider, defaultId, this);

    auto *layout = new QVBoxLayout(this);
    // Return lands on this hidden default button instead of pressing OK from inside a page.
    auto *swallowReturn = new QPushButton(this);
    swallowReturn->setDefault(true);
    swallowReturn->hide();
    layout->addWidget(swallowReturn);
    layout->addWidget(m_container);
    layout->setSpacing(0);
    layout->setContentsMargins(0, 0, 0, 0);

    auto *buttons = new QDialogButtonBox(QDialogButtonBox::Help | QDialogButtonBox::Ok | QDialogButtonBox::Cancel);
    buttons->button(QDialogButtonBox::Ok)->setText(tr("&OK"));
    buttons->button(QDialogButtonBox::Cancel)->setText(tr("&Cancel"));
    buttons->button(QDialogButtonBox::Help)->setText(tr("Help"));
    buttons->setContentsMargins(0, 0, 6, 6);
    m_container->addButtons(buttons);

    connect(buttons->button(QDialogButtonBox::Ok), &QPushButton::clicked, this, &PageDialog::accept);
    connect(buttons->button(QDialogButtonBox::Cancel), &QPushButton::clicked, this, &QDialog::reject);
    connect(buttons->button(QDialogButtonBox::Help), &QPushButton::clicked, m_container, &PageContainer::help);

    // Without a stored frame the dialog opens at a size its pages' texts and tabs fit in, in the
    // font and language it shows, rather than at the smallest its layout allows.
    const QFontMetrics metrics(font());
    resize(sizeHint().expandedTo(QSize(metrics.averageCharWidth() * 112, metrics.height() * 38)));
    if (const SettingsObjectPtr settings = geometrySettings())
        restoreGeometry(QByteArray::fromBase64(settings->get(GlobalSettingKeys::PagedGeometry).toUtf8()));
}

PageDialog::~PageDialog() = default;

void PageDialog::accept()
{
    if (handleClose())
        QDialog::accept();
}

void PageDialog::closeEvent(QCloseEvent *event)
{
    if (handleClose())
        QDialog::closeEvent(event);
    else
        event->ignore();
}

bool PageDialog::handleClose()
{
    qDebug() << "Paged dialog close requested";
    if (!m_container->prepareToClose())
        return false;
    qDebug() << "Paged dialog close approved";
    if (const SettingsObjectPtr settings = geometrySettings())
        settings->set(GlobalSettingKeys::PagedGeometry, QString::fromLatin1(saveGeometry().toBase64()));
    qDebug() << "Paged dialog geometry saved";
    emit applied();
    return true;
}
