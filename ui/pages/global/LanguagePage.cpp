/*
 * Wraps a LanguageSelectionWidget as a settings page: the constructor builds the widget and gives
 * it its texts, and apply() writes the widget's selected key to the global Language setting.
 */
#include "LanguagePage.h"

#include <QVBoxLayout>

#include "core/ApplicationServices.h"
#include "core/GlobalSettingKeys.h"
#include "core/SettingsObject.h"
#include "ui/settings/LanguageSelectionWidget.h"

LanguagePage::LanguagePage(QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("languagePage"));
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    m_languageWidget = new LanguageSelectionWidget(this);
    layout->addWidget(m_languageWidget);
    retranslate();
}

PageInfo LanguagePage::info() const
{
    return {QStringLiteral("language-settings"), tr("Language"), QIcon::fromTheme(QStringLiteral("language")),
            QStringLiteral("Language-settings")};
}

bool LanguagePage::apply()
{
    // Without an ApplicationServices instance there is nowhere to store the pick, so it is skipped
    // and the page still reports success.
    if (auto *app = ApplicationServices::instance())
        app->settings()->set(GlobalSettingKeys::Language, m_languageWidget->getSelectedLanguageKey());
    return true;
}

void LanguagePage::retranslate()
{
    m_languageWidget->retranslate();
}
