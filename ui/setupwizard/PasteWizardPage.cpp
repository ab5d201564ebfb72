/*
 * Asks whether to move to the new default paste service or keep the earlier address, and rewrites
 * the paste settings accordingly. The form supplies two exclusive radio buttons with the new
 * default preselected. validatePage clears the old address setting in both cases and carries its
 * value over to the type and custom-base settings only if the user keeps the previous ones.
 */
#include "PasteWizardPage.h"

#include <QLabel>
#include <QRadioButton>
#include <QVBoxLayout>

#include "core/ApplicationServices.h"
#include "core/GlobalSettingKeys.h"
#include "core/SettingsObject.h"
#include "net/PasteUpload.h"
#include "ui/setupwizard/WizardForm.h"

struct PasteWizardPage::Form {
    QLabel *label = nullptr;
    QRadioButton *defaultSettingsRadioButton = nullptr;
    QRadioButton *previousSettingsRadioButton = nullptr;

    void setupUi(PasteWizardPage *page)
    {
        QVBoxLayout *layout = WizardForm::begin(page, "PasteWizardPage");
        label = WizardForm::wrappedLabel(page, layout, "label");
        WizardForm::line(page, layout);
        // The default answer arrives checked, so a user who just goes on gives up the old address.
        const WizardForm::Choice answers = WizardForm::choice(page, layout);
        defaultSettingsRadioButton = answers.defaultSettings;
        previousSettingsRadioButton = answers.previousSettings;
        WizardForm::end(layout);
        retranslateUi(page);
        QMetaObject::connectSlotsByName(page);
    }

    void retranslateUi(PasteWizardPage *page)
    {
        // The service named in the text is looked up with the built-in default of PastebinType,
        // not with the user's stored value. That default must therefore be a valid index into
        // PasteTypes.
        Q_UNUSED(page)
        const auto &service = PasteUpload::PasteTypes.at(size_t(GlobalSettingKeys::PastebinType.defaultValue().toInt()));
        label->setText(PasteWizardPage::tr("The default paste service has changed to %1. Please choose what you want to do with your "
                                           "settings.")
                           .arg(service.serviceName));
        defaultSettingsRadioButton->setText(PasteWizardPage::tr("Use new default service"));
        previousSettingsRadioButton->setText(PasteWizardPage::tr("Keep previous settings"));
    }
};

PasteWizardPage::PasteWizardPage(QWidget *parent) : BaseWizardPage(parent), m_ui(std::make_unique<Form>())
{
    m_ui->setupUi(this);
}

PasteWizardPage::~PasteWizardPage() = default;

bool PasteWizardPage::validatePage()
{
    namespace Key = GlobalSettingKeys;
    ApplicationServices *services = ApplicationServices::instance();
    // Without settings there is nothing to convert, and the page lets the user pass.
    if (!services)
        return true;
    SettingsObject &settings = *services->settings();
    // Read before the reset below, which would otherwise lose the address the user may want to
    // keep.
    const QString previousUrl = settings.get(Key::PastebinURL);
    settings.reset(Key::PastebinURL);
    // With the other answer nothing more is written, so PastebinType and the custom base stay as
    // they are.
    if (m_ui->previousSettingsRadioButton->isChecked()) {
        const auto &first = PasteUpload::PasteTypes.front();
        settings.set(Key::PastebinType, int(PasteUpload::FileFormPaste));
        // An address equal to the first service's own default needs no custom base; only a
        // different one is recorded.
        if (previousUrl != first.defaultBaseUrl)
            settings.set(Key::PastebinCustomAPIBase, previousUrl);
    }
    return true;
}

void PasteWizardPage::retranslate()
{
    m_ui->retranslateUi(this);
}
