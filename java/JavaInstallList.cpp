/*
 * Holds the detected Java runtimes as a list model and runs the detection that fills it. load()
 * starts a JavaListLoadTask, which hands its finds to updateListData(); there they are sorted, the
 * list becomes loaded and the task is let go. m_status ties these steps together: it keeps a
 * second detection from starting beside a running one and decides whether getCurrentTask() has a
 * task to give.
 */
#include "JavaInstallList.h"

#include "core/StringUtils.h"
#include "java/JavaInstall.h"
#include "java/JavaListLoadTask.h"
#include "java/RuntimeRowData.h"

#include <algorithm>

namespace {

// Three-way comparison of two versions that is consistent across parseable and unparseable
// texts (the plain version order compares those two kinds by text and can go round in
// circles, which a sort must never see).
int compareVersions(const JavaVersion &a, const JavaVersion &b)
{
    // Unparseable versions rank below all parseable ones, so they come first within their
    // architecture.
    if (a.isParseable() != b.isParseable())
        return a.isParseable() ? 1 : -1;
    if (!a.isParseable())
        return StringUtils::naturalCompare(a.toString(), b.toString(), Qt::CaseSensitive);
    if (a < b)
        return -1;
    if (b < a)
        return 1;
    return 0;
}

}  // namespace

bool sortJavas(BaseVersion::Ptr left, BaseVersion::Ptr right)
{
    const auto lhs = std::dynamic_pointer_cast<JavaInstall>(left);
    const auto rhs = std::dynamic_pointer_cast<JavaInstall>(right);
    if (!lhs || !rhs)
        return false;
    if (const int arch = StringUtils::naturalCompare(lhs->architecture, rhs->architecture, Qt::CaseInsensitive))
        return arch < 0;
    // Within one architecture, version 8 under "/b" comes before 17 under "/a": the path counts
    // only for equal versions.
    if (const int version = compareVersions(lhs->version, rhs->version))
        return version < 0;
    return StringUtils::naturalCompare(lhs->path, rhs->path, Qt::CaseInsensitive) < 0;
}

JavaInstallList::JavaInstallList(QObject *parent, bool onlyManagedVersions)
    : BaseVersionList(parent), m_onlyManagedVersions(onlyManagedVersions)
{}

Task::Ptr JavaInstallList::getLoadTask(bool /*forceReload*/)
{
    // Does nothing while a detection runs, so the caller then gets the task already under way. The
    // result is null if the detection is over by the time load() returns.
    load();
    return getCurrentTask();
}

Task::Ptr JavaInstallList::getCurrentTask()
{
    if (m_status == Status::InProgress)
        return m_loadTask;
    return nullptr;
}

void JavaInstallList::load()
{
    if (m_status == Status::InProgress)
        return;
    // Set before start(): a detection that ended within that call would otherwise have its Done
    // overwritten and block later loads.
    m_status = Status::InProgress;
    m_loadTask.reset(new JavaListLoadTask(this, m_onlyManagedVersions));
    m_loadTask->start();
}

bool JavaInstallList::isLoaded()
{
    return m_status == Status::Done;
}

BaseVersion::Ptr JavaInstallList::at(int i) const
{
    return m_vlist.at(i);
}

int JavaInstallList::count() const
{
    return int(m_vlist.count());
}

QVariant JavaInstallList::data(const QModelIndex &index, int role) const
{
    return Java::runtimeRowData<JavaInstall>(m_vlist, index, role, [](const JavaInstall &java, int asked) -> QVariant {
        switch (asked) {
        case PathRole: return java.path;
        case ArchitectureRole: return java.architecture;
        default: return {};
        }
    });
}

BaseVersionList::RoleList JavaInstallList::providesRoles() const
{
    return {VersionPointerRole, VersionIdRole, VersionRole, RecommendedRole, PathRole, ArchitectureRole};
}

void JavaInstallList::updateListData(QList<BaseVersion::Ptr> versions)
{
    beginResetModel();
    m_vlist = std::move(versions);
    // The stable sort leaves entries that compare equal in the order they were handed in, which
    // for a detection is the order of its candidate paths.
    std::stable_sort(m_vlist.begin(), m_vlist.end(), sortJavas);
    endResetModel();
    m_status = Status::Done;
    m_loadTask.reset();
}

void JavaInstallList::sortVersions()
{
    // The whole model is reset because rows may move, which makes indexes held by views invalid.
    beginResetModel();
    std::stable_sort(m_vlist.begin(), m_vlist.end(), sortJavas);
    endResetModel();
}
