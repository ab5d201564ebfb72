/*
 * Joins two sources about a mod: the details parsed from its file, and an optional platform record
 * that supplies side, loaders, game versions and release type. Details arrive through
 * finishResolvingWithDetails(); while they lack an id or a name, the resource's own name stands
 * in. The icon is read on demand, when icon() misses the cache, and the reader has to store it
 * through setIcon() for the second lookup to find it.
 */
#include "Mod.h"

#include "ModUtils.h"
#include "PixmapCache.h"
#include "core/Version.h"

namespace {

Mod::IconReader &iconReader()
{
    static Mod::IconReader reader;
    return reader;
}

int threeWay(auto mine, auto theirs)
{
    return mine > theirs ? 1 : (mine < theirs ? -1 : 0);
}

}  // namespace

Mod::Mod(const QFileInfo &file) : Resource(file)
{
    // Unlike other resources, a mod folder named "*.disabled" counts as disabled too.
    m_enabled = file.suffix() != QLatin1String("disabled");
}

void Mod::setIconReader(IconReader reader)
{
    iconReader() = std::move(reader);
}

void Mod::finishResolvingWithDetails(ModDetails &&details)
{
    m_isResolving = false;
    m_isResolved = true;
    m_details = std::move(details);
    // Clears the mark of an earlier read, so that icon() tries again with the icon file now known.
    if (!m_details.icon_file.isEmpty())
        m_icon.setReadAttempted(false);
}

QString Mod::mod_id() const
{
    return m_details.mod_id.isEmpty() ? Resource::name() : m_details.mod_id;
}

QString Mod::name() const
{
    return m_details.name.isEmpty() ? Resource::name() : m_details.name;
}

QString Mod::homepage() const
{
    // The page from Resource wins if there is a record and the page is not empty; otherwise the
    // mod's own homepage is used.
    if (m_metadata) {
        const QString page = Resource::homepage();
        if (!page.isEmpty())
            return page;
    }
    return m_details.homepage;
}

QString Mod::side() const
{
    return ModPlatform::SideUtils::toString(m_metadata ? m_metadata->side : ModPlatform::UniversalSide);
}

QString Mod::mcVersions() const
{
    return m_metadata ? m_metadata->mcVersions.join(QStringLiteral(", ")) : QString();
}

QString Mod::loaders() const
{
    if (!m_metadata)
        return {};
    QStringList names;
    for (const auto loader : ModPlatform::modLoaderTypesToList(m_metadata->loaders))
        names.append(ModPlatform::getModLoaderAsString(loader));
    return names.join(QStringLiteral(", "));
}

QString Mod::releaseType() const
{
    return m_metadata ? m_metadata->releaseType.toString() : ModPlatform::IndexedVersionType().toString();
}

QPixmap Mod::setIcon(const QImage &image) const
{
    return m_icon.store(image);
}

QPixmap Mod::icon(QSize size, Qt::AspectRatioMode mode) const
{
    if (QPixmap cached = m_icon.find(size, mode); !cached.isNull())
        return cached;
    // A read was tried and nothing was ever cached, so the file is not opened again at each
    // repaint.
    if (!m_icon.wasCached() && m_icon.readAttempted())
        return {};
    if (m_details.icon_file.isEmpty())
        return {};
    if (m_icon.wasCached()) {
        qDebug() << "Mod" << name() << "Had it's icon evicted from the cache. reloading...";
        PixmapCache::markCacheMissByEviction();
    }
    // Marked before the read, so that a failed one counts as an attempt too.
    m_icon.setReadAttempted(true);
    const auto &reader = iconReader();
    QPixmap read;
    if (!(reader ? reader(*this) : ModUtils::loadIconFile(*this, &read)))
        return {};
    // Taken from the cache, not from the reader, to get the size and mode asked for.
    return m_icon.find(size, mode);
}

int Mod::compare(const Resource &other, SortType type) const
{
    const auto *mod = qobject_cast<const Mod *>(&other);
    if (!mod)
        return Resource::compare(other, type);
    switch (type) {
        case SortType::VERSION: {
            // Compared as Version objects, since plain text would put 1.10 before 1.9.
            const Version mine(version());
            const Version theirs(mod->version());
            return threeWay(mine, theirs);
        }
        case SortType::SIDE: return QString::compare(side(), mod->side(), Qt::CaseInsensitive);
        case SortType::MC_VERSIONS: return QString::compare(mcVersions(), mod->mcVersions(), Qt::CaseInsensitive);
        case SortType::LOADERS: return QString::compare(loaders(), mod->loaders(), Qt::CaseInsensitive);
        case SortType::RELEASE_TYPE: return QString::compare(releaseType(), mod->releaseType(), Qt::CaseInsensitive);
        case SortType::REQUIRES: return threeWay(requiresCount(), mod->requiresCount());
        case SortType::REQUIRED_BY: return threeWay(requiredByCount(), mod->requiredByCount());
        default: return Resource::compare(other, type);
    }
}

bool Mod::applyFilter(QRegularExpression filter) const
{
    // A match in the description or in one author is enough; the base class is asked only when
    // both miss.
    if (filter.match(description()).hasMatch())
        return true;
    for (const QString &author : authors()) {
        if (filter.match(author).hasMatch())
            return true;
    }
    return Resource::applyFilter(filter);
}
