/*
 * Wraps a data pack page over the instance's shared folder and replaces it whenever the folder's
 * settings or model change. Attaching the page, a settings signal or the model's destruction leads
 * to updateContent, which drops the old inner page and builds a new one if the feature is on.
 * Opening, closing and applying are forwarded to the inner page, which is null while there is
 * nothing to show.
 */
#include "GlobalDataPackPage.h"

#include "InstancePages.h"

#include <QTimer>
#include <QVBoxLayout>

#include "DataPackPage.h"
#include "content/DataPackFolderModel.h"
#include "core/Setting.h"
#include "core/SettingsObject.h"
#include "game/MinecraftInstance.h"
#include "game/MinecraftSettingKeys.h"
#include "ui/pageframework/BasePageContainer.h"

GlobalDataPackPage::GlobalDataPackPage(MinecraftInstance *instance, QWidget *parent)
    : QWidget(parent), m_instance(instance), m_layout(new QVBoxLayout(this))
{
    m_layout->setContentsMargins(0, 0, 0, 0);
    const auto settings = instance->settings();
    const auto enabled = settings->getSetting(MinecraftSettingKeys::GlobalDataPacksEnabled);
    const auto path = settings->getSetting(MinecraftSettingKeys::GlobalDataPacksPath);
    // Switching the feature also changes shouldDisplay, so the container must refresh; a new path
    // only swaps the content.
    const auto enabledChanged = [this] {
        updateContent();
        if (BasePageContainer *container = parentContainer())
            container->refreshContainer();
    };
    connect(enabled.get(), &Setting::SettingChanged, this, enabledChanged);
    connect(enabled.get(), &Setting::settingReset, this, enabledChanged);
    connect(path.get(), &Setting::SettingChanged, this, &GlobalDataPackPage::updateContent);
    connect(path.get(), &Setting::settingReset, this, &GlobalDataPackPage::updateContent);
}

GlobalDataPackPage::~GlobalDataPackPage() = default;

PageInfo GlobalDataPackPage::info() const
{
    // Without a shared folder the page is hidden, but still named like the page it wraps.
    PageInfo inner = m_inner ? m_inner->info() : InstancePages::info("DataPackPage");
    inner.id = QStringLiteral("datapacks");
    return inner;
}

bool GlobalDataPackPage::apply()
{
    return m_inner ? m_inner->apply() : true;
}

bool GlobalDataPackPage::shouldDisplay() const
{
    return m_instance->settings()->get(MinecraftSettingKeys::GlobalDataPacksEnabled);
}

void GlobalDataPackPage::openedImpl()
{
    if (m_inner)
        m_inner->openedImpl();
}

void GlobalDataPackPage::closedImpl()
{
    if (m_inner)
        m_inner->closedImpl();
}

void GlobalDataPackPage::attachedImpl()
{
    // Builds the first inner page, since updateContent builds none without a container.
    updateContent();
}

bool GlobalDataPackPage::isShownPage() const
{
    const BasePageContainer *container = parentContainer();
    return container && container->selectedPage() == this;
}

void GlobalDataPackPage::dropInner()
{
    if (!m_inner)
        return;
    DataPackPage *inner = m_inner;
    // Cleared before the calls below, so a nested dropInner returns early instead of deleting the
    // same page twice.
    m_inner = nullptr;
    // Balances openedImpl, which the inner page received only if this page was shown.
    if (isShownPage())
        inner->closedImpl();
    inner->apply();
    m_layout->removeWidget(inner);
    delete inner;
}

void GlobalDataPackPage::updateContent()
{
    dropInner();
    if (!shouldDisplay() || !parentContainer())
        return;
    DataPackFolderModel *model = m_instance->dataPackList();
    if (!model)
        return;
    auto *inner = new DataPackPage(m_instance, model);
    m_inner = inner;
    connect(inner, &ExternalResourcesPage::headerInfoChanged, this, [this](const QString &extra) { setHeaderInfo(extra); });
    // The instance discards the folder's model when a folder setting changes, which may come
    // before this page hears of the change: the page over it goes at once, and a page over the
    // folder the instance then gives follows.
    connect(model, &QObject::destroyed, this, [this, inner] {
        // The connection outlives the inner page, so a model dying after a swap must not drop the
        // newer page.
        if (m_inner != inner)
            return;
        dropInner();
        // Waits for the event loop, so the instance is asked for a model only after this one's
        // destruction has finished.
        QTimer::singleShot(0, this, [this] {
            // A settings signal may have rebuilt the page meanwhile.
            if (!m_inner)
                updateContent();
        });
    });
    // A page swapped in while this one is selected missed the forwarded opening.
    if (isShownPage())
        inner->openedImpl();
    m_layout->addWidget(inner);
}
