/*
 * Keeps one shared VersionList per package uid, both in row order for the model and in a hash for
 * lookups; the two are changed together. Looking up an unknown uid adds an empty list, and a
 * parsed index is folded into the lists already held, so pointers handed out earlier stay current.
 * Loading a version chains the index, its list and its own file, and can be waited for in a nested
 * event loop.
 */
#include "Index.h"

#include "JsonFormat.h"
#include "ParseException.h"

#include "core/Json.h"
#include "core/SequentialTask.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QPointer>

namespace Meta {

Index::Index(QObject *parent) : QAbstractListModel(parent) {}

Index::Index(const QList<VersionList::Ptr> &lists, QObject *parent) : QAbstractListModel(parent), m_lists(lists)
{
    for (int i = 0; i < m_lists.size(); ++i) {
        m_uids.insert(m_lists.at(i)->uid(), m_lists.at(i));
        connectVersionList(i, m_lists.at(i));
    }
}

QVariant Index::data(const QModelIndex &index, int role) const
{
    if (index.parent().isValid() || index.row() < 0 || index.row() >= m_lists.size())
        return QVariant();
    const VersionList::Ptr list = m_lists.at(index.row());
    switch (role) {
    case Qt::DisplayRole:
        return index.column() == 0 ? QVariant(list->humanReadable()) : QVariant();
    case UidRole:
        return list->uid();
    case NameRole:
        return list->name();
    case VersionListPointerRole:
        return QVariant::fromValue(list);
    default:
        return QVariant();
    }
}

int Index::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : m_lists.size();
}

int Index::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : 1;
}

QVariant Index::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation == Qt::Horizontal && role == Qt::DisplayRole && section == 0)
        return QCoreApplication::translate("Meta::Index", "Name");
    return QVariant();
}

void Index::parse(const QJsonObject &obj)
{
    try {
        parseIndex(obj, this);
    } catch (const Exception &e) {
        throw ParseException(localFilename() + QStringLiteral(": ") + e.cause());
    }
}

bool Index::hasUid(const QString &uid) const
{
    return m_uids.contains(uid);
}

VersionList::Ptr Index::get(const QString &uid)
{
    VersionList::Ptr out = m_uids.value(uid);
    if (!out) {
        out = std::make_shared<VersionList>(uid);
        const int row = m_lists.size();
        beginInsertRows(QModelIndex(), row, row);
        m_uids.insert(uid, out);
        m_lists.append(out);
        connectVersionList(row, out);
        endInsertRows();
    }
    return out;
}

Version::Ptr Index::get(const QString &uid, const QString &version)
{
    return get(uid)->getVersion(version);
}

// Offline, only the version's own file is loaded. Online, the order matters: the index supplies
// each list's sha256 and a list supplies those of its versions, so a parent loads before its
// child. `force` only decides whether the index is queued again after it came from the server; the
// loads themselves do not receive it.
Task::Ptr Index::loadVersion(const QString &uid, const QString &version, Net::Mode mode, bool force)
{
    if (mode == Net::Mode::Offline)
        return get(uid, version)->loadTask(Net::Mode::Offline, false);
    auto list = get(uid);
    auto task = makeShared<SequentialTask>(
        QCoreApplication::translate("Meta::Index", "Load meta for %1:%2", "This is for the task name that loads the meta index.")
            .arg(uid, version));
    if (force || status() != LoadState::LoadedFromServer)
        task->addTask(loadTask(Net::Mode::Online, false));
    task->addTask(list->loadTask(Net::Mode::Online, false));
    task->addTask(list->getVersion(version)->loadTask(Net::Mode::Online, false));
    return task;
}

Version::Ptr Index::getLoadedVersion(const QString &uid, const QString &version)
{
    // Events run by the nested loop may delete this index, so the guard is tested before a member
    // is used again.
    QPointer<Index> self(this);
    // The version object is held here, so the load task's entity outlives the wait.
    const Version::Ptr held = get(uid, version);
    QEventLoop loop;
    auto task = loadVersion(uid, version, Net::Mode::Online, false);
    connect(task.get(), &Task::finished, &loop, &QEventLoop::quit);
    task->start();
    // A task that finishes inside start() has already emitted its signal, and a loop entered
    // afterwards would get no quit.
    if (!task->isFinished())
        loop.exec();
    if (!self)
        return held;
    return get(uid, version);
}

// Held lists are updated in place and lists absent from `other` stay. Holding A and B, a merge of
// B and C updates B and appends C as row 2.
void Index::merge(const std::shared_ptr<Index> &other)
{
    const QList<VersionList::Ptr> lists = other->m_lists;
    // With no rows yet, one model reset replaces an insertion per list.
    if (m_lists.isEmpty()) {
        beginResetModel();
        m_lists = lists;
        for (int i = 0; i < m_lists.size(); ++i) {
            m_uids.insert(m_lists.at(i)->uid(), m_lists.at(i));
            connectVersionList(i, m_lists.at(i));
        }
        endResetModel();
        return;
    }
    for (const auto &list : lists) {
        if (const auto held = m_uids.value(list->uid())) {
            held->mergeFromIndex(list);
        } else {
            const int row = m_lists.size();
            beginInsertRows(QModelIndex(), row, row);
            connectVersionList(row, list);
            m_lists.append(list);
            m_uids.insert(list->uid(), list);
            endInsertRows();
        }
    }
}

// Rows are only ever appended in this class, so the captured row number stays right as long as the
// index lives.
void Index::connectVersionList(int row, const VersionList::Ptr &list)
{
    connect(list.get(), &VersionList::nameChanged, this, [this, row] {
        emit dataChanged(index(row), index(row), { Qt::DisplayRole });
    });
}

// Packages are read into a temporary index first; a malformed one throws before the merge and
// leaves `index` unchanged.
void parseIndex(const QJsonObject &obj, Index *index)
{
    requireKnownFormat(obj);
    QList<VersionList::Ptr> lists;
    for (const auto &package : requireObjectArray(obj, QStringLiteral("packages"))) {
        const QString uid = Json::requireIsType<QString>(package, QStringLiteral("uid"));
        auto list = std::make_shared<VersionList>(uid);
        // A missing name or sha256 reads as empty. A held list then takes the empty name and shows
        // its uid, but keeps its old sha256.
        list->setName(package.value(QStringLiteral("name")).toString());
        list->setSha256(package.value(QStringLiteral("sha256")).toString());
        lists.append(list);
    }
    index->merge(std::make_shared<Index>(lists));
}

}  // namespace Meta
