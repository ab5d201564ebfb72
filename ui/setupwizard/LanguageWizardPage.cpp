/*
 * Puts the language selection widget on a wizard page and stores the selected key when the user
 * goes on. Refreshing asks the translations model for a new index, and a change of language is
 * passed down to the widget, whose texts are its own.
 */
#include "LanguageWizardPage.h"

#include <QVBoxLayout>

#include "core/ApplicationServices.h"
#include "core/Config.h"
#include "core/GlobalSettingKeys.h"
#include "core/SettingsObject.h"
#include "ui/InterfaceServices.h"
#include "ui/translations/TranslationsModel.h"
#include "ui/settings/LanguageSelectionWidget.h"

LanguageWizardPage::LanguageWizardPage(QWidget *parent) : BaseWizardPage(parent)
{
    setObjectName(QStringLiteral("languagePage"));
    auto *layout = new QVBoxLayout(this);
    layout->setObjectName(QStringLiteral("verticalLayout"));
    layout->setContentsMargins(0, 0, 0, 0);
    m_languageWidget = new LanguageSelectionWidget(this);
    layout->addWidget(m_languageWidget);
    // The widget must exist by now, because retranslate calls into it.
    retranslate();
}

void LanguageWizardPage::refresh()
{
    // Does nothing while the interface services or their translations model are absent.
    if (InterfaceServices *services = InterfaceServices::instance(); services && services->translations())
        services->translations()->downloadIndex();
}

bool LanguageWizardPage::validatePage()
{
    // With no row current there is no answer; an empty "Language" would lose the one stored.
    const QString key = m_languageWidget->getSelectedLanguageKey();
    // A missing key or missing services only skips the store; the page passes either way, so the
    // language question never blocks the wizard.
    if (ApplicationServices *services = ApplicationServices::instance(); services && !key.isEmpty())
        services->settings()->set(GlobalSettingKeys::Language, key);
    return true;
}

void LanguageWizardPage::retranslate()
{
    setTitle(tr("Language"));
    setSubTitle(tr("Select the language to use in %1").arg(BuildConfig.productDisplayName));
    m_languageWidget->retranslate();
}
