/*
 * Sets up the shared platform page for Modrinth and adds what differs there: the category request,
 * the pack details and the version texts. The constructor describes the page in a Setup and hands
 * it to build(). When a pack is chosen, loadDetails() fetches its details, stores them in the
 * pack's row and refreshes the page, after which descriptionBody() has a text to show.
 */
#include "ModrinthPage.h"

#include <QLoggingCategory>

#include "core/Config.h"
#include "modplatform/modrinth/ModrinthAPI.h"
#include "ui/Markdown.h"
#include "ui/newinstance/modrinth/ModrinthModel.h"

namespace {
Q_LOGGING_CATEGORY(modrinthPageLogC, "launcher.newinstance.modrinth")
}

ModrinthPage::ModrinthPage(NewInstanceDialog *dialog, QWidget *parent) : PlatformPackPage(dialog, parent)
{
    setObjectName(QStringLiteral("ModrinthPage"));
    Setup setup;
    setup.model = new Modrinth::ModpackListModel(this);
    setup.client = &Modrinth::ModpackListModel::client();
    // The model's sortingOf() turns an entry's index into a sort key, so a new or moved entry
    // needs its key at the same place there.
    setup.sortEntries = {tr("Sort by Relevance"), tr("Sort by Total Downloads"), tr("Sort by Follows"), tr("Sort by Newest"),
                         tr("Sort by Last Updated")};
    setup.imageCacheBase = QStringLiteral("ModrinthModpacks");
    setup.extendedFilter = true;
    setup.suggestVersionName = true;
    setup.iconPrefix = QStringLiteral("modrinth_");
    setup.platformHost = BuildConfig.modrinthCdnHost;
    setup.projectStatusLines = true;
    setup.loadingVersionsLine = "Loading modrinth modpack versions";
    // Runs in this constructor, not the base's, where virtual calls would not yet reach this
    // class's overrides.
    build(std::move(setup));
}

ModrinthPage::~ModrinthPage()
{
    // Another holder may keep the job alive after the page, so its signals are cut off from the
    // page here.
    if (m_infoJob)
        m_infoJob->disconnect(this);
}

PageInfo ModrinthPage::info() const
{
    return {QStringLiteral("modrinth"), tr("Modrinth"), QIcon::fromTheme(QStringLiteral("modrinth")),
            QStringLiteral("Modrinth-platform")};
}

ResourceAPI::Request ModrinthPage::categoriesRequest() const
{
    return ModrinthAPI::getModCategories();
}

QList<ModPlatform::Category> ModrinthPage::readCategories(const QByteArray &reply) const
{
    return ModrinthAPI::loadCategories(reply, QStringLiteral("modpack"));
}

void ModrinthPage::loadDetails(const ModPlatform::IndexedPack::Ptr &pack, const QPersistentModelIndex &row)
{
    if (pack->extraDataLoaded)
        return;
    qCDebug(modrinthPageLogC) << "Loading modrinth modpack information";
    ResourceAPI::Callback<ModPlatform::IndexedPack::Ptr> callbacks;
    // The callbacks can run after the page is gone or another pack is chosen; both check for that
    // before they touch the page.
    QPointer<ModrinthPage> self(this);
    callbacks.on_succeed = [self, pack, row](ModPlatform::IndexedPack::Ptr &) {
        if (!self || !self->isCurrent(pack, row))
            return;
        self->storePack(row, "Failed to cache extra info for the current pack!");
        self->suggestCurrent();
        self->updateUi();
    };
    callbacks.on_fail = [self, pack, row](const QString &reason, int) {
        if (self && self->isCurrent(pack, row))
            self->showError(reason);
    };
    m_infoJob = client().getProjectInfo({pack}, std::move(callbacks), true);
    if (m_infoJob)
        m_infoJob->start();
}

QString ModrinthPage::descriptionBody() const
{
    // Empty until the details are loaded; the success callback of loadDetails() then calls
    // updateUi().
    return selectedPack() && selectedPack()->extraDataLoaded ? markdownToHTML(selectedPack()->extraData.body) : QString();
}

QString ModrinthPage::versionText(const ModPlatform::IndexedVersion &version, bool cached) const
{
    if (!cached)
        return version.displayString();
    // Avoids naming the number twice: "Pack 1.2" with number "1.2" stays "Pack 1.2", while
    // "Winter" with "1.2" becomes "Winter - 1.2". An empty number counts as contained, so the
    // version stands alone.
    return version.version.contains(version.version_number) ? version.version
                                                             : QStringLiteral("%1 - %2").arg(version.version, version.version_number);
}
