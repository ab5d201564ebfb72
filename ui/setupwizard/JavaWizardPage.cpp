/*
 * Wraps one JavaWizardWidget as a wizard page and turns its state into global settings. The widget
 * is filled in initializePage, and validatePage later reads it back in two steps: the automatic
 * choices first, then the path and memory only if the check did not refuse.
 */
#include "JavaWizardPage.h"

#include <QVBoxLayout>

#include "core/ApplicationServices.h"
#include "core/GlobalSettingKeys.h"
#include "core/SettingsObject.h"
#include "ui/settings/JavaWizardWidget.h"

JavaWizardPage::JavaWizardPage(QWidget *parent) : BaseWizardPage(parent)
{
    setObjectName(QStringLiteral("javaPage"));
    auto *layout = new QVBoxLayout(this);
    layout->setObjectName(QStringLiteral("verticalLayout"));
    m_javaWidget = new JavaWizardWidget(this);
    layout->addWidget(m_javaWidget);
    // Comes last, because retranslate also calls into m_javaWidget.
    retranslate();
}

void JavaWizardPage::initializePage()
{
    m_javaWidget->initialize();
}

void JavaWizardPage::refresh()
{
    m_javaWidget->refresh();
}

bool JavaWizardPage::validatePage()
{
    namespace Key = GlobalSettingKeys;
    using Outcome = JavaWizardWidget::ValidationOutcome;
    ApplicationServices *services = ApplicationServices::instance();
    if (!services)
        return false;
    SettingsObject &settings = *services->settings();
    // Validation runs once and its outcome is kept, since it decides both whether the page passes
    // and whether the path is stored.
    const Outcome outcome = m_javaWidget->validate();
    // The automatic choices are the user's answer even when the page stays.
    settings.set(Key::AutomaticJavaSwitch, m_javaWidget->autoDetectJava());
    settings.set(Key::AutomaticJavaDownload, m_javaWidget->autoDownloadJava());
    settings.set(Key::UserAskedAboutAutomaticJavaDownload, true);
    if (outcome == Outcome::Reject)
        return false;
    // An outcome that is neither Reject nor AcceptAll still passes the page and saves the memory
    // values, but leaves the stored Java path as it was.
    if (outcome == Outcome::AcceptAll)
        settings.set(Key::JavaPath, m_javaWidget->javaPath());
    settings.set(Key::MinMemAlloc, m_javaWidget->minHeapSize());
    settings.set(Key::MaxMemAlloc, m_javaWidget->maxHeapSize());
    // Resetting drops a size stored earlier, which would otherwise outlive a choice without
    // PermGen.
    if (m_javaWidget->permGenEnabled())
        settings.set(Key::PermGen, m_javaWidget->permGenSize());
    else
        settings.reset(Key::PermGen);
    return true;
}

void JavaWizardPage::retranslate()
{
    setTitle(tr("Java"));
    setSubTitle(tr("Please select how much memory to allocate to instances and if Quarn Launcher should manage Java automatically or "
                   "manually."));
    m_javaWidget->retranslate();
}
