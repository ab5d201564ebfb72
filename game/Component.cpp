/*
 * Models one entry of a pack profile whose version data comes either from a local patch file or
 * from the metadata index. Metadata takes precedence while it is bound, so customizing writes the
 * patch file and unbinds it, and reverting deletes the file and binds it again. Name, version and
 * requirements are cached from whichever source is current, and a loaded flag tells whether
 * metadata still has to be fetched. Changes are announced through dataChanged.
 */
#include "Component.h"

#include "core/GameServices.h"
#include "versions/LaunchProfile.h"
#include "versions/OneSixVersionFormat.h"
#include "PackProfile.h"
#include "versions/meta/Index.h"
#include "versions/meta/VersionList.h"

#include "core/Exception.h"
#include "core/FileSystem.h"
#include "core/PSaveFile.h"

#include <QDebug>
#include <QFile>
#include <QRegularExpression>

namespace {

// Null while there are no game services, which each caller has to allow for.
Meta::Index *metadataIndex()
{
    auto *services = GameServices::instance();
    return services ? services->metadataIndex() : nullptr;
}

// Walks both sets in step and compares every field of each pair. Equal sizes are checked first, so
// the right iterator needs no end test of its own.
bool sameRequirements(const Meta::RequireSet &a, const Meta::RequireSet &b)
{
    if (a.size() != b.size())
        return false;
    auto left = a.begin();
    auto right = b.begin();
    for (; left != a.end(); ++left, ++right) {
        if (left->uid != right->uid || left->equals != right->equals || left->suggests != right->suggests)
            return false;
    }
    return true;
}

// Binds the index's version object when its file is there, else leaves the component to be
// loaded again by the resolver.
void bindLoadedMeta(Component *component, const QString &version)
{
    auto *index = metadataIndex();
    // Without an index this is a null version, which takes the unloading branch below.
    auto meta = index ? index->get(component->m_uid, version) : Meta::Version::Ptr();
    if (meta && meta->data() && meta->isLoaded()) {
        component->m_metaVersion = meta;
    } else {
        component->m_metaVersion.reset();
        // waitLoadMeta() returns at once while this is set, so it must be cleared for the version
        // to be fetched later.
        component->m_loaded = false;
    }
}

}  // namespace

// Keyed by component uid. The first four entries each name the other three, so the conflict holds
// in both directions; a loader added to one list has to be added to the others as well. LiteLoader
// conflicts with none of them.
const QMap<QString, Component::ModloaderEntry> Component::KNOWN_MODLOADERS = {
    { "net.neoforged",
      { ModPlatform::NeoForge, { "net.minecraftforge", "net.fabricmc.fabric-loader", "org.quiltmc.quilt-loader" } } },
    { "net.minecraftforge",
      { ModPlatform::Forge, { "net.neoforged", "net.fabricmc.fabric-loader", "org.quiltmc.quilt-loader" } } },
    { "net.fabricmc.fabric-loader",
      { ModPlatform::Fabric, { "net.minecraftforge", "net.neoforged", "org.quiltmc.quilt-loader" } } },
    { "org.quiltmc.quilt-loader",
      { ModPlatform::Quilt, { "net.minecraftforge", "net.neoforged", "net.fabricmc.fabric-loader" } } },
    { "com.mumfrey.liteloader", { ModPlatform::LiteLoader, {} } },
};

// Accepts one or more non-empty segments of ASCII letters, digits, "-" and "_", joined by single
// dots. "net.minecraftforge" matches, while "", ".net" and "net..forge" do not, as the pattern
// must cover the whole string.
bool Component::isValidUid(const QString &uid)
{
    static const QRegularExpression pattern(
        QRegularExpression::anchoredPattern(QStringLiteral("[a-zA-Z0-9-_]+(?:\\.[a-zA-Z0-9-_]+)*")));
    return pattern.match(uid).hasMatch();
}

Component::Component(PackProfile *parent, const QString &uid) : m_parent(parent), m_uid(uid) {}

// Counts as loaded from the start, so waitLoadMeta() does nothing for it. Only version and name
// are cached here; requirements and conflicts wait for updateCachedData().
Component::Component(PackProfile *parent, const QString &uid, const VersionFilePtr &file)
    : m_parent(parent), m_uid(uid), m_file(file), m_loaded(true)
{
    if (file) {
        m_cachedVersion = file->version;
        m_cachedName = file->name;
    }
}

// A disabled component contributes nothing. One without version data still passes its severity,
// which is then Error, on to the profile.
void Component::applyTo(LaunchProfile *profile)
{
    if (!isEnabled())
        return;
    auto file = getVersionFile();
    if (file)
        file->applyTo(profile, m_parent->runtimeContext());
    else
        profile->applyProblemSeverity(getProblemSeverity());
}

// The stored flag has no effect on a component that cannot be disabled, even if it was set
// earlier.
bool Component::isEnabled() const
{
    return !canBeDisabled() || !m_disabled;
}

bool Component::canBeDisabled() const
{
    return !m_important && !m_dependencyOnly;
}

// Returns whether the stored flag changed, not whether the request was met. For a component that
// cannot be disabled the flag is forced to false, so setEnabled(false) can at most clear an old
// one.
bool Component::setEnabled(bool state)
{
    const bool disabled = canBeDisabled() ? !state : false;
    if (disabled == m_disabled)
        return false;
    m_disabled = disabled;
    emit dataChanged();
    return true;
}

bool Component::isCustomizable() const
{
    return m_metaVersion && m_metaVersion->data();
}

// Needs a local file to give up and an index that knows the uid to fall back on.
bool Component::isRevertible() const
{
    auto *index = metadataIndex();
    return m_file && index && index->hasUid(m_uid);
}

bool Component::isRemovable() const
{
    return !m_important;
}

bool Component::isCustom() const
{
    return m_file != nullptr;
}

// With `wait` the call blocks until the list is loaded; without it the answer rests on what the
// list holds now.
bool Component::isVersionChangeable(bool wait)
{
    auto list = getVersionList();
    if (!list)
        return false;
    if (wait)
        list->waitToLoad();
    return list->count() != 0;
}

bool Component::isKnownModloader() const
{
    return KNOWN_MODLOADERS.contains(m_uid);
}

QStringList Component::knownConflictingComponents() const
{
    auto it = KNOWN_MODLOADERS.constFind(m_uid);
    return it == KNOWN_MODLOADERS.cend() ? QStringList() : it->knownConflictingComponents;
}

void Component::setOrder(int order)
{
    m_orderOverride = true;
    m_order = order;
}

// An order set explicitly wins over the one in the version file, and 0 stands in when neither
// exists.
int Component::getOrder() const
{
    if (m_orderOverride)
        return m_order;
    auto file = getVersionFile();
    return file ? file->order : 0;
}

QString Component::getName() const
{
    return m_cachedName.isEmpty() ? m_uid : m_cachedName;
}

// With no source for the date the current time is returned, so the result then differs from call
// to call.
QDateTime Component::getReleaseDateTime() const
{
    if (m_metaVersion)
        return m_metaVersion->time();
    if (m_file)
        return m_file->releaseTime;
    return QDateTime::currentDateTime();
}

QString Component::getFilename() const
{
    return m_parent->patchFilePathForUid(m_uid);
}

// Metadata hides the local file while both are set, even if its data is null. Code that switches
// to the local file must therefore reset m_metaVersion.
VersionFilePtr Component::getVersionFile() const
{
    if (m_metaVersion)
        return m_metaVersion->data();
    return m_file;
}

std::shared_ptr<Meta::VersionList> Component::getVersionList() const
{
    auto *index = metadataIndex();
    if (index && index->hasUid(m_uid))
        return index->get(m_uid);
    return nullptr;
}

void Component::setImportant(bool state)
{
    if (m_important == state)
        return;
    m_important = state;
    emit dataChanged();
}

// Until version data is there, a single error is reported and problems added to the component
// itself are left out.
QList<ProblemEntry> Component::getProblems() const
{
    auto file = getVersionFile();
    if (!file)
        return { { ProblemSeverity::Error, QObject::tr("Patch is not loaded yet.") } };
    return file->getProblems() + m_componentProblems;
}

ProblemSeverity Component::getProblemSeverity() const
{
    auto file = getVersionFile();
    if (!file)
        return ProblemSeverity::Error;
    return std::max(file->getProblemSeverity(), m_componentProblemSeverity);
}

// The stored severity only rises: after an Error, a milder problem is appended but leaves it at
// Error. Only resetComponentProblems() lowers it.
void Component::addComponentProblem(ProblemSeverity severity, const QString &description)
{
    if (severity > m_componentProblemSeverity)
        m_componentProblemSeverity = severity;
    m_componentProblems.append({ severity, description });
    emit dataChanged();
}

void Component::resetComponentProblems()
{
    m_componentProblems.clear();
    m_componentProblemSeverity = ProblemSeverity::None;
    emit dataChanged();
}

// Rebinding happens only for a loaded component without a local file. With a local file the cached
// version stays that of the file, and one not yet loaded uses the new version when waitLoadMeta()
// runs.
void Component::setVersion(const QString &version)
{
    if (version == m_version)
        return;
    m_version = version;
    if (m_loaded && !m_file) {
        m_cachedVersion = version;
        bindLoadedMeta(this, version);
        // If the new version was not bound, this clears the cached requirements and conflicts of
        // the old one.
        updateCachedData();
    }
    emit dataChanged();
}

// Emits dataChanged at most once, and only if a cached value differs. Without version data,
// requirements and conflicts are cleared, name and version are kept, and the signal is sent
// regardless.
void Component::updateCachedData()
{
    auto file = getVersionFile();
    if (!file) {
        m_cachedRequires.clear();
        m_cachedConflicts.clear();
        emit dataChanged();
        return;
    }
    bool changed = false;
    auto update = [&changed](auto &field, const auto &value) {
        if (field != value) {
            field = value;
            changed = true;
        }
    };
    update(m_cachedName, file->name);
    update(m_cachedVersion, file->version);
    update(m_cachedVolatile, file->isVolatile);
    // Compared field by field, so that a change in `equals` or `suggests` alone also counts.
    if (!sameRequirements(m_cachedRequires, file->requirements)) {
        m_cachedRequires = file->requirements;
        changed = true;
    }
    if (!sameRequirements(m_cachedConflicts, file->conflicts)) {
        m_cachedConflicts = file->conflicts;
        changed = true;
    }
    if (changed)
        emit dataChanged();
}

// Fetches the version through the index unless a loaded one is already bound. The component is
// marked loaded even if nothing was found, so later calls return at once until bindLoadedMeta()
// clears the mark.
void Component::waitLoadMeta()
{
    if (m_loaded)
        return;
    if (!m_metaVersion || !m_metaVersion->data() || !m_metaVersion->isLoaded()) {
        if (auto *index = metadataIndex())
            m_metaVersion = index->getLoadedVersion(m_uid, m_version);
    }
    m_loaded = true;
    updateCachedData();
}

// Writes the current version data to the patch file and switches to it. A component that already
// has a local file is refused.
bool Component::customize()
{
    if (m_file)
        return false;
    const auto filename = getFilename();
    if (filename.isEmpty() || !FS::ensureFilePathExists(filename))
        return false;
    try {
        auto file = getVersionFile();
        if (!file)
            return false;
        PSaveFile out(filename);
        if (!out.open(QIODevice::WriteOnly))
            return false;
        const auto data = OneSixVersionFormat::versionFileToJson(file).toJson(QJsonDocument::Indented);
        if (out.write(data) != data.size() || !out.commit())
            return false;
        // Switched only after the commit, so a failed write leaves the component on its metadata.
        // The metadata must go too, or getVersionFile() would keep preferring it.
        m_file = file;
        m_metaVersion.reset();
        emit dataChanged();
    } catch (const Exception &error) {
        qWarning() << "Version could not be loaded:" << error.cause();
        return false;
    }
    return true;
}

// Succeeds without doing anything when there is no local file.
bool Component::revert()
{
    if (!m_file)
        return true;
    const auto filename = getFilename();
    if (filename.isEmpty())
        return false;
    // A patch file already gone from disk is no failure, but one that cannot be deleted stops here
    // with m_file still in place.
    if (QFile::exists(filename) && !FS::deletePath(filename))
        return false;
    m_file.reset();
    // If that version is not loaded in the index, the component is left unloaded for a later
    // fetch.
    bindLoadedMeta(this, m_version);
    emit dataChanged();
    return true;
}

QDebug operator<<(QDebug debug, const Component &component)
{
    // Restores the stream's spacing on return, so nospace() does not affect what the caller prints
    // next.
    QDebugStateSaver saver(debug);
    debug.nospace() << "Component(" << component.m_uid << " : " << component.m_cachedVersion << ")";
    return debug;
}
