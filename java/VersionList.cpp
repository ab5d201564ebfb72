/*
 * Lists the runtimes that one metadata version offers for this machine, newest first. The rows are
 * derived data: sortVersions rebuilds them all from m_version, once in the constructor if the
 * version is already loaded and again whenever a task from getLoadTask finishes. Cells are
 * answered by runtimeRowData, with only the roles special to this list handled here.
 */
#include "VersionList.h"

#include "core/SysInfo.h"
#include "core/Json.h"
#include "versions/VersionFile.h"
#include "versions/meta/VersionList.h"
#include "java/JavaLogging.h"
#include "java/JavaMetadata.h"
#include "java/RuntimeRowData.h"

namespace Java {

namespace {

constexpr int timeRole = Meta::VersionList::TimeRole;

}  // namespace

// If the version is not loaded yet, the list stays empty until a load task has finished.
VersionList::VersionList(Meta::Version::Ptr version, QObject *parent) : BaseVersionList(parent), m_version(std::move(version))
{
    if (m_version && m_version->isLoaded())
        sortVersions();
}

Task::Ptr VersionList::getLoadTask(bool forceReload)
{
    // m_version must not be null here; the other methods that use it test it first.
    auto task = m_version->loadTask(Net::Mode::Online, forceReload);
    connect(task.get(), &Task::finished, this, &VersionList::sortVersions);
    return task;
}

bool VersionList::isLoaded()
{
    return m_version && m_version->data() && m_version->isLoaded();
}

BaseVersion::Ptr VersionList::at(int i) const
{
    return m_vlist.at(i);
}

int VersionList::count() const
{
    return int(m_vlist.count());
}

QVariant VersionList::data(const QModelIndex &index, int role) const
{
    return runtimeRowData<Metadata>(m_vlist, index, role, [](const Metadata &runtime, int asked) -> QVariant {
        switch (asked) {
        case JavaNameRole: return runtime.name();
        // Despite the role's name, this is the full version text and not just the major number.
        case JavaMajorRole: return runtime.version.toString();
        case TypeRole: return runtime.packageType;
        case timeRole: return runtime.releaseTime;
        default: return {};
        }
    });
}

BaseVersionList::RoleList VersionList::providesRoles() const
{
    return {VersionPointerRole, VersionIdRole, VersionRole, RecommendedRole, JavaNameRole, TypeRole, timeRole};
}

bool sortJavas(BaseVersion::Ptr left, BaseVersion::Ptr right)
{
    const auto rleft = std::dynamic_pointer_cast<Metadata>(left);
    const auto rright = std::dynamic_pointer_cast<const Metadata>(right);
    // The operands are swapped to sort downwards, so 21 comes before 17. The casts are not
    // checked: both sides must be Metadata, which holds for the rows sortVersions adds.
    return *rright < *rleft;
}

QString VersionList::platformKey()
{
    return SysInfo::getSupportedJavaArchitecture();
}

void VersionList::sortVersions()
{
    if (!m_version || !m_version->data())
        return;
    const QString key = platformKey();
    const QList<QJsonObject> runtimes = m_version->data()->runtimes;

    // The rows change only between the begin and end calls, so that views drop their old indexes.
    // The early return above comes before the reset starts and leaves the rows as they were.
    beginResetModel();
    m_vlist.clear();
    if (!key.isEmpty() && !runtimes.isEmpty()) {
        for (const QJsonObject &object : runtimes) {
            // The try is inside the loop so that a malformed entry costs only itself and the
            // remaining ones are still listed.
            try {
                auto meta = parseJavaMeta(object);
                // An entry that names no system carries "unknown" from parseJavaMeta and is
                // compared like any other.
                if (meta->runtimeOS == key)
                    m_vlist << meta;
            } catch (const Json::JsonException &e) {
                qCWarning(javaLogC) << "Skipping a malformed Java runtime entry:" << e.cause();
            }
        }
        // Stable, so entries that compare equal keep the order in which the metadata gave them.
        std::stable_sort(m_vlist.begin(), m_vlist.end(), sortJavas);
    } else {
        // Reached when there is no platform key or no runtimes at all. Runtimes that merely all
        // belong to other platforms give an empty list without this warning.
        qCWarning(javaLogC) << "No Java versions found for your operating system:" << SysInfo::currentSystem()
                            << SysInfo::useQTForArch();
    }
    endResetModel();
}

}  // namespace Java
