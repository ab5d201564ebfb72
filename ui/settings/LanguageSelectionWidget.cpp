/*
 * Shows the translations model in a tree view and turns a change of row into calls on that model,
 * while a checkbox passes the system-locale choice to it. The constructor fills both controls
 * before it connects them, so building the widget triggers neither handler. Changes also come the
 * other way: when the stored language setting changes, the view moves to the row that the model
 * reports as selected. Without interface services there is no model, and the view stays empty.
 */
#include "LanguageSelectionWidget.h"

#include <QCheckBox>
#include <QHeaderView>
#include <QLabel>
#include <QTreeView>
#include <QVBoxLayout>

#include "core/ApplicationServices.h"
#include "core/Config.h"
#include "core/GlobalSettingKeys.h"
#include "core/Setting.h"
#include "core/SettingsObject.h"
#include "ui/InterfaceServices.h"
#include "ui/translations/TranslationsModel.h"

namespace {

// Null while no InterfaceServices instance exists, so each caller tests the result before using
// it.
TranslationsModel *translations()
{
    auto *services = InterfaceServices::instance();
    return services ? services->translations() : nullptr;
}

}  // namespace

LanguageSelectionWidget::LanguageSelectionWidget(QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("LanguageSelectionWidget"));
    m_verticalLayout = new QVBoxLayout(this);
    m_verticalLayout->setObjectName(QStringLiteral("verticalLayout"));
    m_verticalLayout->setContentsMargins(0, 0, 0, 0);

    m_languageView = new QTreeView(this);
    m_languageView->setObjectName(QStringLiteral("languageView"));
    m_languageView->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_languageView->setAlternatingRowColors(true);
    m_languageView->setRootIsDecorated(false);
    m_languageView->setItemsExpandable(false);
    m_languageView->setWordWrap(true);
    m_languageView->header()->setCascadingSectionResizes(true);
    m_languageView->header()->setStretchLastSection(false);
    m_verticalLayout->addWidget(m_languageView);

    m_helpUsLabel = new QLabel(this);
    m_helpUsLabel->setObjectName(QStringLiteral("helpUsLabel"));
    m_helpUsLabel->setTextInteractionFlags(Qt::LinksAccessibleByMouse);
    m_helpUsLabel->setOpenExternalLinks(true);
    m_helpUsLabel->setWordWrap(true);
    m_verticalLayout->addWidget(m_helpUsLabel);

    m_formatCheckbox = new QCheckBox(this);
    m_formatCheckbox->setObjectName(QStringLiteral("formatCheckbox"));
    auto *app = ApplicationServices::instance();
    auto settings = app ? app->settings() : nullptr;
    if (settings)
        m_formatCheckbox->setChecked(settings->get(GlobalSettingKeys::UseSystemLocale));
    // Connected after setChecked(), so showing the stored value does not send it back to the
    // model.
    connect(m_formatCheckbox, &QCheckBox::stateChanged, this, [this] {
        if (TranslationsModel *model = translations())
            model->setUseSystemLocale(m_formatCheckbox->isChecked());
    });
    m_verticalLayout->addWidget(m_formatCheckbox);

    // The view gets a new selection model from setModel(), so the connection below has to come
    // after it; coming after setCurrentIndex() too, it does not treat the initial row as a pick by
    // the user.
    if (TranslationsModel *model = translations()) {
        m_languageView->setModel(model);
        m_languageView->setCurrentIndex(model->selectedIndex());
        m_languageView->header()->setSectionResizeMode(QHeaderView::ResizeToContents);
        // Column 0 takes the width left over by the others, overriding the mode just set for all
        // columns.
        m_languageView->header()->setSectionResizeMode(0, QHeaderView::Stretch);
        connect(m_languageView->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
                &LanguageSelectionWidget::languageRowChanged);
    }
    if (settings) {
        if (auto language = settings->getSetting(GlobalSettingKeys::Language))
            connect(language.get(), &Setting::SettingChanged, this, &LanguageSelectionWidget::languageSettingChanged);
    }
}

QString LanguageSelectionWidget::getSelectedLanguageKey() const
{
    const QModelIndex current = m_languageView->currentIndex();
    return current.isValid() ? current.data(Qt::UserRole).toString() : QString();
}

void LanguageSelectionWidget::retranslate()
{
    m_helpUsLabel->setText(tr("Don't see your language or the quality is poor?<br/><a href=\"%1\">Help us with translations!</a>")
                               .arg(BuildConfig.translationsProjectUrl));
    m_formatCheckbox->setText(tr("Use system regional standards"));
}

void LanguageSelectionWidget::languageRowChanged(const QModelIndex &current, const QModelIndex &previous)
{
    if (current == previous)
        return;
    TranslationsModel *model = translations();
    if (!model)
        return;
    const QString key = model->data(current, Qt::UserRole).toString();
    model->selectLanguage(key);
    model->updateLanguage(key);
}

// Moving to another row emits currentRowChanged, so languageRowChanged() then runs for the row the
// model already reports as selected.
void LanguageSelectionWidget::languageSettingChanged(const Setting &, const QVariant &)
{
    if (TranslationsModel *model = translations())
        m_languageView->setCurrentIndex(model->selectedIndex());
}
