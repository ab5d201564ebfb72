/*
 * Keeps the versions of one package as model rows plus a lookup by version string, and tracks a
 * preferred version for getRecommended. A parsed list file becomes a separate VersionList, sorted
 * newest first, which is then merged, so Version objects already handed out are updated instead of
 * replaced. Each version's change signals are tied to its row number and passed on as dataChanged.
 * getLoadTask queues the index before the list, and waitToLoad runs that task in a nested event
 * loop.
 */
#include "VersionList.h"

#include "Index.h"
#include "JsonFormat.h"
#include "ParseException.h"

#include "core/GameServices.h"

#include "core/Json.h"
#include "core/SequentialTask.h"

#include <QCoreApplication>
#include <QDebug>
#include <QEventLoop>

#include <algorithm>

namespace Meta {

namespace {

// A null argument loses to the other one. Within one type the later time wins, and a tie goes to
// `second`; between types `first` wins only if it is a "release". Folding snapshot 300, release
// 100 and release 200 in that order gives the snapshot, then release 100, then release 200.
Version::Ptr preferredVersion(const Version::Ptr &first, const Version::Ptr &second)
{
    if (!first)
        return second;
    if (!second)
        return first;
    if (first->type() == second->type())
        return first->rawTime() > second->rawTime() ? first : second;
    return first->type() == QLatin1String("release") ? first : second;
}

// The parent version must equal `equals` as an exact string; `suggests` is not looked at.
bool requiresParent(const Version::Ptr &version, const QString &uid, const QString &parentVersion)
{
    for (const auto &require : version->requiredSet()) {
        if (require.uid == uid && require.equals == parentVersion)
            return true;
    }
    return false;
}

}  // namespace

VersionList::VersionList(const QString &uid, QObject *parent) : BaseVersionList(parent), m_uid(uid)
{
    setObjectName(QStringLiteral("Version list: ") + uid);
    m_provided_roles = { VersionPointerRole, VersionRole,  VersionIdRole,   ParentGameVersionRole,
                         TypeRole,           UidRole,      TimeRole,        RequiresRole,
                         SortRole,           RecommendedRole, LatestRole,   VersionObjectRole };
}

Task::Ptr VersionList::getLoadTask(bool forceReload)
{
    auto task = makeShared<SequentialTask>(
        QCoreApplication::translate("Meta::VersionList", "Load meta for %1", "This is for the task name that loads the meta index.")
            .arg(m_uid));
    // The index goes first because it carries this list's sha256. Without a GameServices instance,
    // only the list is loaded.
    if (auto *services = GameServices::instance())
        task->addTask(services->metadataIndex()->loadTask(Net::Mode::Online, forceReload));
    task->addTask(loadTask(Net::Mode::Online, forceReload));
    return task;
}

bool VersionList::isLoaded()
{
    return BaseEntity::isLoaded();
}

// The index is not checked here: callers must keep it from 0 to count() - 1.
BaseVersion::Ptr VersionList::at(int i) const
{
    return m_versions.at(i);
}

int VersionList::count() const
{
    return m_versions.size();
}

void VersionList::sortVersions()
{
    beginResetModel();
    std::sort(m_versions.begin(), m_versions.end(), [](const Version::Ptr &a, const Version::Ptr &b) { return *a < *b; });
    endResetModel();
}

// Null until a version has been chosen. setVersions and merge choose by type and time, not by the
// versions' own recommended flag, which RecommendedRole reports.
BaseVersion::Ptr VersionList::getRecommended() const
{
    return m_recommended;
}

QVariant VersionList::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || index.parent().isValid() || index.row() < 0 || index.row() >= count())
        return QVariant();
    const Version::Ptr version = m_versions.at(index.row());
    switch (role) {
    case VersionPointerRole:
        // QVariant goes by the exact stored type, so the pointer is cast to the base type here,
        // while VersionObjectRole stores the Meta::Version pointer.
        return QVariant::fromValue(std::static_pointer_cast<BaseVersion>(version));
    case VersionRole:
    case VersionIdRole:
        return version->version();
    // A version that requires "net.minecraft" without an `equals` gives an empty string; one
    // without that requirement gives an invalid QVariant.
    case ParentGameVersionRole: {
        for (const auto &require : version->requiredSet()) {
            if (require.uid == QLatin1String("net.minecraft"))
                return require.equals;
        }
        return QVariant();
    }
    case RecommendedRole:
        return version->isRecommended() || m_externalRecommendsVersions.contains(version->version());
    case TypeRole:
        return version->type();
    case JavaMajorRole: {
        QString id = version->version();
        // "java21" becomes "Java 21", as mid(4) drops the first four characters; other ids pass
        // unchanged.
        if (id.startsWith(QLatin1String("java")))
            id = QStringLiteral("Java ") + id.mid(4);
        return id;
    }
    case SortRole:
        return version->rawTime();
    case UidRole:
        return version->uid();
    case TimeRole:
        return version->time();
    case RequiresRole:
        return QVariant::fromValue(version->requiredSet());
    case VersionObjectRole:
        return QVariant::fromValue(version);
    default:
        return QVariant();
    }
}

BaseVersionList::RoleList VersionList::providesRoles() const
{
    return m_provided_roles;
}

QHash<int, QByteArray> VersionList::roleNames() const
{
    QHash<int, QByteArray> roles = BaseVersionList::roleNames();
    roles.insert(UidRole, "uid");
    roles.insert(TimeRole, "time");
    roles.insert(SortRole, "sort");
    roles.insert(RequiresRole, "requires");
    return roles;
}

QString VersionList::localFilename() const
{
    return m_uid + QStringLiteral("/index.json");
}

void VersionList::parse(const QJsonObject &obj)
{
    try {
        parseVersionList(obj, this);
    } catch (const Exception &e) {
        throw ParseException(localFilename() + QStringLiteral(": ") + e.cause());
    }
}

QString VersionList::humanReadable() const
{
    return m_name.isEmpty() ? m_uid : m_name;
}

// An unknown id gets a placeholder row whose data() is null until its file is loaded. A later
// merge finds it through m_lookup and fills in the same object, so callers can keep the pointer.
Version::Ptr VersionList::getVersion(const QString &version)
{
    Version::Ptr out = m_lookup.value(version);
    if (!out) {
        out = std::make_shared<Version>(m_uid, version);
        const int row = m_versions.size();
        beginInsertRows(QModelIndex(), row, row);
        m_lookup.insert(version, out);
        setupAddedVersion(row, out);
        m_versions.append(out);
        endInsertRows();
    }
    return out;
}

// Unlike getVersion, this does not add a row for an unknown id.
bool VersionList::hasVersion(QString version) const
{
    return std::any_of(m_versions.cbegin(), m_versions.cend(),
                       [&](const Version::Ptr &v) { return v->descriptor() == version; });
}

// The first match in row order wins; null when no recommended version requires that parent.
Version::Ptr VersionList::getRecommendedForParent(const QString &uid, const QString &version)
{
    for (const auto &candidate : std::as_const(m_versions)) {
        if (candidate->isRecommended() && requiresParent(candidate, uid, version))
            return candidate;
    }
    return nullptr;
}

// Folds the matching versions through preferredVersion, so a release beats a newer snapshot. Null
// when nothing matches.
Version::Ptr VersionList::getLatestForParent(const QString &uid, const QString &version)
{
    Version::Ptr latest;
    for (const auto &candidate : std::as_const(m_versions)) {
        if (requiresParent(candidate, uid, version))
            latest = preferredVersion(latest, candidate);
    }
    return latest;
}

void VersionList::setName(const QString &name)
{
    m_name = name;
    emit nameChanged(name);
}

void VersionList::setVersions(const QList<Version::Ptr> &versions)
{
    beginResetModel();
    m_versions = versions;
    // Newest first, so the search below stops at the newest release. The sort must come before
    // setupAddedVersion, which needs each version's final row.
    std::sort(m_versions.begin(), m_versions.end(),
              [](const Version::Ptr &a, const Version::Ptr &b) { return a->rawTime() > b->rawTime(); });
    for (int i = 0; i < m_versions.size(); ++i) {
        m_lookup.insert(m_versions.at(i)->version(), m_versions.at(i));
        setupAddedVersion(i, m_versions.at(i));
    }
    auto release = std::find_if(m_versions.cbegin(), m_versions.cend(),
                                [](const Version::Ptr &v) { return v->type() == QLatin1String("release"); });
    m_recommended = release != m_versions.cend() ? *release : nullptr;
    endResetModel();
}

// Known versions are updated in place, new ones are appended, and versions absent from `other`
// stay. The order of existing rows does not change.
void VersionList::merge(const VersionList::Ptr &other)
{
    if (m_name != other->m_name)
        setName(other->m_name);
    if (!other->m_sha256.isEmpty())
        m_sha256 = other->m_sha256;

    beginResetModel();
    if (other->m_versions.isEmpty())
        qWarning() << "Empty list loaded ...";
    for (const auto &version : std::as_const(other->m_versions)) {
        Version::Ptr kept = m_lookup.value(version->version());
        if (kept) {
            kept->mergeFromList(version);
        } else {
            kept = version;
            m_lookup.insert(version->version(), version);
            // The size before the append is the row the version is about to get.
            setupAddedVersion(m_versions.size(), version);
            m_versions.append(version);
        }
        // Compares `kept`, not the incoming object, so that m_recommended points to a version this
        // list holds.
        m_recommended = preferredVersion(m_recommended, kept);
    }
    endResetModel();
}

// An index entry brings no versions, so this takes just the name and hash and spares the model
// reset and the empty-list warning of merge.
void VersionList::mergeFromIndex(const VersionList::Ptr &other)
{
    if (m_name != other->m_name)
        setName(other->m_name);
    if (!other->m_sha256.isEmpty())
        m_sha256 = other->m_sha256;
}

// `row` is captured by value and must be the version's position in m_versions. The old connections
// to this list are removed first, so a repeated call replaces the row number instead of announcing
// each change twice.
void VersionList::setupAddedVersion(int row, const Version::Ptr &version)
{
    disconnect(version.get(), &Version::requiresChanged, this, nullptr);
    disconnect(version.get(), &Version::timeChanged, this, nullptr);
    disconnect(version.get(), &Version::typeChanged, this, nullptr);
    connect(version.get(), &Version::requiresChanged, this,
            [this, row] { emit dataChanged(index(row), index(row), { RequiresRole }); });
    connect(version.get(), &Version::timeChanged, this,
            [this, row] { emit dataChanged(index(row), index(row), { TimeRole, SortRole }); });
    connect(version.get(), &Version::typeChanged, this,
            [this, row] { emit dataChanged(index(row), index(row), { TypeRole }); });
}

// Returns once the load has finished, whether or not it succeeded, so callers must check
// isLoaded(). Other events are handled during the wait, so the caller's own state may change
// meanwhile.
void VersionList::waitToLoad()
{
    if (isLoaded())
        return;
    // Whoever drops the last other reference while the loop runs must not destroy the list
    // under the load task and this frame.
    const auto keepAlive = weak_from_this().lock();
    QEventLoop loop;
    auto task = getLoadTask(false);
    connect(task.get(), &Task::finished, &loop, &QEventLoop::quit);
    task->start();
    // If the task already finished inside start(), the quit signal has passed and entering the
    // loop would wait forever.
    if (!task->isFinished())
        loop.exec();
}

// Each entry is parsed before the merge, so one malformed version rejects the whole file and
// leaves `list` as it was.
void parseVersionList(const QJsonObject &obj, VersionList *list)
{
    requireKnownFormat(obj);
    const QString uid = Json::requireIsType<QString>(obj, QStringLiteral("uid"));
    QList<Version::Ptr> versions;
    for (const auto &entry : requireObjectArray(obj, QStringLiteral("versions"))) {
        auto version = readVersionRecord(uid, entry);
        // Without this mark, mergeFromList would ignore the recommended flag when it updates a
        // version already held.
        version->setProvidesRecommendations();
        versions.append(version);
    }
    auto fresh = std::make_shared<VersionList>(uid);
    fresh->setName(obj.value(QStringLiteral("name")).toString());
    fresh->setVersions(versions);
    list->merge(fresh);
}

}  // namespace Meta
