/*
 * Fits the common pack page to CurseForge: the constructor hands a filled Setup to build(), and
 * the overrides supply the categories and the description. loadDetails starts one description
 * request at a time, and its reply fills m_description, which descriptionBody() returns.
 */
#include "FlamePage.h"

#include "core/Config.h"
#include "modplatform/flame/FlameAPI.h"
#include "ui/newinstance/flame/FlameModel.h"

FlamePage::FlamePage(NewInstanceDialog *dialog, QWidget *parent) : PlatformPackPage(dialog, parent)
{
    setObjectName(QStringLiteral("FlamePage"));
    Setup setup;
    setup.model = new Flame::ListModel(this);
    setup.client = &Flame::ListModel::client();
    // The order is fixed by the model, which sends the entry's index plus one as the sort field:
    // "Sort by Featured" is 0 and sends 1, "Sort by Total Downloads" is 5 and sends 6.
    setup.sortEntries = {tr("Sort by Featured"), tr("Sort by Popularity"), tr("Sort by Last Updated"),
                         tr("Sort by Name"),     tr("Sort by Author"),     tr("Sort by Total Downloads")};
    setup.note = tr("Note: CurseForge allows creators to block access to third-party tools like Quarn Launcher. As such, you may "
                    "need to manually download some mods to be able to install a modpack.");
    setup.imageCacheBase = QStringLiteral("FlamePacks");
    setup.placeholderVersion = true;
    setup.iconPrefix = QStringLiteral("curseforge_");
    setup.platformHost = BuildConfig.curseForgeCdnHost;
    setup.loadingVersionsLine = "Loading flame modpack versions";
    build(std::move(setup));
}

FlamePage::~FlamePage()
{
    // The reply handler writes m_description, so it is cut off before the members are destroyed.
    if (m_descriptionJob)
        m_descriptionJob->disconnect(this);
}

PageInfo FlamePage::info() const
{
    return {QStringLiteral("flame"), QStringLiteral("CurseForge"), QIcon::fromTheme(QStringLiteral("flame")),
            QStringLiteral("Flame-platform")};
}

ResourceAPI::Request FlamePage::categoriesRequest() const
{
    return FlameAPI::getCategories(ModPlatform::ResourceType::MODPACK);
}

QList<ModPlatform::Category> FlamePage::readCategories(const QByteArray &reply) const
{
    return FlameAPI::loadModCategories(reply);
}

// The description comes without waiting for it: the page goes on answering the player, and
// a reply for a pack no longer selected is dropped.
void FlamePage::loadDetails(const ModPlatform::IndexedPack::Ptr &pack, const QPersistentModelIndex &row)
{
    // Cleared first, so that the former pack's text is not shown for this one while the request
    // runs or if it fails.
    m_description.clear();
    if (m_descriptionJob) {
        m_descriptionJob->disconnect(this);
        m_descriptionJob.reset();
    }
    auto [job, reply] = FlameAPI::getDescription(pack->addonId.toInt());
    if (!job)
        return;
    m_descriptionJob = job;
    // Connected before start(), so the success cannot be missed. Pack and row are captured by
    // value to be compared with the selection when the reply comes.
    connect(job.get(), &Task::succeeded, this, [this, pack, row, reply = reply] {
        if (!isCurrent(pack, row))
            return;
        m_description = FlameAPI::readDataText(*reply, QStringLiteral("Flame::ModDescription"));
        updateUi();
    });
    job->start();
}
