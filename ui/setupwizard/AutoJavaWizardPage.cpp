/*
 * Offers a choice between two radio buttons for automatic Java downloads and turns the answer into
 * global settings when the page is validated. The constructor builds the widgets through the
 * WizardForm helpers, validatePage reads one button and writes the settings, and retranslate
 * renews only the texts.
 */
#include "AutoJavaWizardPage.h"

#include <QLabel>
#include <QRadioButton>
#include <QVBoxLayout>

#include "core/ApplicationServices.h"
#include "core/GlobalSettingKeys.h"
#include "core/SettingsObject.h"
#include "ui/setupwizard/WizardForm.h"

// Holds plain pointers and deletes none of the widgets itself; they stay null until setupUi has
// run.
struct AutoJavaWizardPage::Form {
    QLabel *label = nullptr;
    QLabel *label_2 = nullptr;
    QRadioButton *defaultSettingsRadioButton = nullptr;
    QRadioButton *previousSettingsRadioButton = nullptr;

    void setupUi(AutoJavaWizardPage *page)
    {
        QVBoxLayout *layout = WizardForm::begin(page, "AutoJavaWizardPage");
        label = WizardForm::wrappedLabel(page, layout, "label");
        label->setTextFormat(Qt::RichText);
        label_2 = WizardForm::wrappedLabel(page, layout, "label_2");
        WizardForm::line(page, layout);
        const WizardForm::Choice answers = WizardForm::choice(page, layout);
        defaultSettingsRadioButton = answers.defaultSettings;
        previousSettingsRadioButton = answers.previousSettings;
        WizardForm::end(layout);
        // Must follow the creation of all four widgets, because it dereferences each pointer
        // without a check.
        retranslateUi(page);
        QMetaObject::connectSlotsByName(page);
    }

    void retranslateUi(AutoJavaWizardPage *page)
    {
        Q_UNUSED(page)
        label->setText(AutoJavaWizardPage::tr(
            "<html><head/><body><p><span style=\" font-size:14pt; font-weight:600;\">New Feature Alert!</span></p></body></html>"));
        label_2->setText(AutoJavaWizardPage::tr("We've added a feature to automatically download the correct Java version for each version "
                                                "of Minecraft (this can be changed in the Java Settings). Would you like to enable or "
                                                "disable this feature?"));
        defaultSettingsRadioButton->setText(AutoJavaWizardPage::tr("Enable Auto-Download"));
        previousSettingsRadioButton->setText(AutoJavaWizardPage::tr("Disable Auto-Download"));
    }
};

AutoJavaWizardPage::AutoJavaWizardPage(QWidget *parent) : BaseWizardPage(parent), m_ui(std::make_unique<Form>())
{
    m_ui->setupUi(this);
}

// Defaulted here, where Form is a complete type, as unique_ptr needs that to delete it.
AutoJavaWizardPage::~AutoJavaWizardPage() = default;

bool AutoJavaWizardPage::validatePage()
{
    namespace Key = GlobalSettingKeys;
    // Without the services nothing is stored, yet the page still validates, so the wizard is not
    // blocked.
    ApplicationServices *services = ApplicationServices::instance();
    if (!services)
        return true;
    SettingsObject &settings = *services->settings();
    // Disabling keeps whatever the two switches said before.
    if (!m_ui->previousSettingsRadioButton->isChecked()) {
        // Also reached when neither button is checked, so a missing answer counts as enabling.
        settings.set(Key::AutomaticJavaSwitch, true);
        settings.set(Key::AutomaticJavaDownload, true);
    }
    // Set for both answers, since declining is an answer too.
    settings.set(Key::UserAskedAboutAutomaticJavaDownload, true);
    return true;
}

void AutoJavaWizardPage::retranslate()
{
    m_ui->retranslateUi(this);
}
