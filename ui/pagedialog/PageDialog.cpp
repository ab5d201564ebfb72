/*
 * Puts a page container above a Help, OK and Cancel row and lets the pages decide whether the
 * dialog may close. OK and the window's close event both go through handleClose, which has the
 * pages save and then stores the geometry; Cancel goes straight to reject and does neither. The
 * geometry sits under one settings key, so every dialog of this class shares it.
 */
#include "PageDialog.h"

#include <QCloseEvent>
#include <QDebug>
#include <QDialogButtonBox>
#include <QPushButton>
#include <QVBoxLayout>

#include "core/ApplicationServices.h"
#include "core/SettingsObject.h"
#include "ui/pages/BasePageProvider.h"
#include "ui/widgets/PageContainer.h"

namespace {

// Null when there are no application services; the callers then skip the geometry.
SettingsObjectPtr globalSettings()
{
    ApplicationServices *application = ApplicationServices::instance();
    return application ? application->settings() : nullptr;
}

}  // namespace

PageDialog::PageDialog(BasePageProvider *pageProvider, QString defaultId, QWidget *parent) : QDialog(parent)
{
    setWindowTitle(pageProvider->dialogTitle());
    m_container = new PageContainer(pageProvider, std::move(defaultId), this);

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(m_container);
    layout->setContentsMargins(0, 0, 0, 0);

    auto *buttons = new QDialogButtonBox(QDialogButtonBox::Help | QDialogButtonBox::Ok | QDialogButtonBox::Cancel);
    buttons->button(QDialogButtonBox::Ok)->setText(tr("&OK"));
    buttons->button(QDialogButtonBox::Cancel)->setText(tr("&Cancel"));
    buttons->button(QDialogButtonBox::Help)->setText(tr("Help"));
    buttons->setContentsMargins(6, 0, 6, 6);
    layout->addWidget(buttons);

    connect(buttons, &QDialogButtonBox::accepted, this, &PageDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &PageDialog::reject);
    connect(buttons, &QDialogButtonBox::helpRequested, m_container, &PageContainer::help);

    if (const SettingsObjectPtr settings = globalSettings(); settings && settings->contains(QStringLiteral("PagedGeometry")))
        restoreGeometry(QByteArray::fromBase64(settings->get(QStringLiteral("PagedGeometry")).toByteArray()));
}

PageDialog::~PageDialog() = default;

void PageDialog::accept()
{
    if (handleClose())
        QDialog::accept();
}

void PageDialog::closeEvent(QCloseEvent *event)
{
    if (handleClose()) {
        event->accept();
        QDialog::closeEvent(event);
    } else {
        // An ignored close event keeps the window open after a page has refused to save.
        event->ignore();
    }
}

bool PageDialog::handleClose()
{
    qDebug() << "Paged dialog close requested";
    if (!m_container->prepareToClose())
        return false;
    qDebug() << "Paged dialog close approved";
    if (const SettingsObjectPtr settings = globalSettings(); settings && settings->contains(QStringLiteral("PagedGeometry")))
        settings->set(QStringLiteral("PagedGeometry"), QString::fromLatin1(saveGeometry().toBase64()));
    // Sent only once all pages have agreed, and before either caller lets the dialog close.
    emit applied();
    return true;
}
