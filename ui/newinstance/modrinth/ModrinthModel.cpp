/*
 * Supplies what is particular to Modrinth in the shared pack list model: the API client, the
 * reading of search terms and sort indexes, the id of a looked-up pack, and the messages for
 * failed requests. The overrides answer calls from the base class and keep no state between them;
 * the owner page is used just for the error text.
 */
#include "ModrinthModel.h"

#include <QMessageBox>
#include <QWidget>

#include "core/Config.h"
#include "modplatform/modrinth/ModrinthAPI.h"
#include "ui/pageframework/BasePage.h"

namespace Modrinth {

// The two-argument arg() fills both places in one pass, so the inserted "%1" survives and the base
// gets "Modrinth Icon Download %1".
ModpackListModel::ModpackListModel(QWidget *page)
    : PlatformPackListModel(page, QStringLiteral("ModrinthModpacks"), QStringLiteral("%1 Icon Download %2").arg(debugName(), QStringLiteral("%1"))),
      m_ownerPage(page)
{
}

ModpackListModel::~ModpackListModel() = default;

const ResourceAPI &ModpackListModel::client()
{
    // Built on first use and kept until the program ends, so a pointer to it, such as the page's
    // Setup::client, stays valid.
    static const ModrinthAPI api;
    return api;
}

QString ModpackListModel::lookupIdOf(const QString &term) const
{
    return term.startsWith(u'#') ? term.mid(1) : QString();
}

std::optional<ResourceAPI::SortingMethod> ModpackListModel::sortingOf(int index) const
{
    // The order matches ModrinthPage's sort entries: index 3, "Sort by Newest", gives "newest".
    // Index 5 is relevance again, and an index outside 0 to 5 gives no sorting.
    static const QStringList keys{QStringLiteral("relevance"), QStringLiteral("downloads"), QStringLiteral("follows"),
                                  QStringLiteral("newest"), QStringLiteral("updated"), QStringLiteral("relevance")};
    if (index < 0 || index >= keys.size())
        return std::nullopt;
    return ResourceAPI::SortingMethod{0, keys.at(index), QString()};
}

void ModpackListModel::setLookupId(ModPlatform::IndexedPack &pack, const QString &id) const
{
    pack.addonId = id;
    pack.provider = ModPlatform::ResourceProvider::MODRINTH;
}

void ModpackListModel::reportFailure(int status)
{
    QString text;
    if (status == 409) {
        // A page that is gone or is not a BasePage leaves this null, and the platform's plain name
        // is used.
        const auto *page = dynamic_cast<const BasePage *>(m_ownerPage.data());
        text = QStringLiteral("%1 %2").arg(page ? page->displayName() : debugName(),
                                           tr("API version too old!\nPlease update %1!").arg(BuildConfig.productDisplayName));
    } else if (status == -1) {
        text = tr("A network error occurred. Could not load modpacks.");
    } else {
        return;
    }
    // Modal, but not waited for: the search goes on settling while the box is open, so no
    // reply is handled inside a nested event loop.
    auto *box = new QMessageBox(QMessageBox::Critical, tr("Error"), text, QMessageBox::Ok);
    // The box has no parent, so closing it has to delete it.
    box->setAttribute(Qt::WA_DeleteOnClose);
    box->setWindowModality(Qt::ApplicationModal);
    box->show();
}

}  // namespace Modrinth
