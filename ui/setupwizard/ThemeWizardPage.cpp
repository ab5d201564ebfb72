/*
 * Embeds the appearance widget in a wizard page without extra margins and forwards text changes to
 * it.
 */
#include "ThemeWizardPage.h"

#include <QSpacerItem>
#include <QVBoxLayout>

#include "ui/settings/AppearanceWidget.h"

ThemeWizardPage::ThemeWizardPage(QWidget *parent) : BaseWizardPage(parent)
{
    auto *layout = new QVBoxLayout(this);
    layout->setObjectName(QStringLiteral("verticalLayout"));
    layout->setContentsMargins(0, 0, 0, 0);
    m_appearanceWidget = new AppearanceWidget(true, this);
    layout->addWidget(m_appearanceWidget);
    // Takes up the spare height, so the widget keeps to the top of the page.
    layout->addItem(new QSpacerItem(0, 0, QSizePolicy::Minimum, QSizePolicy::Expanding));
    retranslate();
}

void ThemeWizardPage::retranslate()
{
    setTitle(tr("Appearance"));
    setSubTitle(tr("Select theme and icons to use"));
    m_appearanceWidget->retranslateUi();
}
