/*
 * Presents the instance folders on disk as a Qt list model, where a row's id is its folder name. A
 * change, whether noticed by the folder watcher or made here, ends in the instancesChanged signal,
 * which marks the list dirty and starts a rescan unless watching is suspended. The rescan repairs
 * interrupted work first, then compares the folders with the rows, drops those that vanished and
 * appends new ones. Groups are kept apart in m_groups under the same ids and saved by code that
 * pauses the watcher. New instances are built in a hidden staging folder and moved into place by a
 * commit, and trashed ones leave a record from which the latest can be brought back.
 */
#include "InstanceList.h"

#include <QDebug>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QFileSystemWatcher>
#include <QMimeData>
#include <QRegularExpression>
#include <QUuid>

#include <algorithm>

#include "core/FileSystem.h"
#include "core/INIFile.h"
#include "core/INISettingsObject.h"
#include "core/PSaveFile.h"
#include "core/Seam.h"
#include "core/Setting.h"
#include "instances/InstanceCommit.h"
#include "instances/InstanceSettingKeys.h"
#include "instances/InstanceStaging.h"
#include "instances/InstanceTask.h"
#include "instances/NullInstance.h"

namespace {

const QString instanceIdMime = QStringLiteral("application/x-instanceid");

// Bytes no settings file holds: the writer escapes every control character but the line ends,
// so these are garbage or a cut-off binary write, even where the reader finds lines in them.
bool holdsNoSettingsText(const QString &path)
{
    // Answers false for a file that cannot be opened and for an empty one, so neither counts as
    // damaged on the strength of its contents.
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return false;
    const QByteArray data = file.readAll();
    // Plain char may be signed, and then a UTF-8 byte such as 0xC3 would be -61 and pass for a
    // control character below 0x20. As unsigned char it is 195, so names with accents do not
    // condemn a file.
    return std::any_of(data.begin(), data.end(), [](char c) {
        const auto byte = static_cast<unsigned char>(c);
        return (byte < 0x20 && byte != '\t' && byte != '\n' && byte != '\r') || byte == 0x7f;
    });
}

// A settings file that exists and can be opened but is not one: a file that cannot even be
// opened may be a matter of permissions and stays where it is.
bool isDamaged(const QString &path, bool read)
{
    // A file the settings reader accepted can still be damaged, so its bytes are looked at. One it
    // refused is damaged only if it is a regular file that opens; a missing file is therefore not
    // damaged.
    if (read)
        return holdsNoSettingsText(path);
    QFile file(path);
    return QFileInfo(path).isFile() && file.open(QIODevice::ReadOnly);
}

// One factory shared by every InstanceList. While none is installed, loadInstance() falls back to
// NullInstance.
Seam<InstanceList::InstanceFactory> gameInstanceFactory("InstanceList::gameInstanceFactory");

}  // namespace

// Belongs before the first loadList(): a folder loaded without a factory becomes a NullInstance,
// and later rescans keep the objects they already have instead of loading them again.
void InstanceList::setGameInstanceFactory(InstanceFactory factory)
{
    gameInstanceFactory.install(std::move(factory));
}

InstanceList::InstanceList(SettingsObjectPtr settings, const QString &instDir, QObject *parent)
    : QAbstractListModel(parent), m_globalSettings(std::move(settings))
{
    resumeWatch();
    if (!QFileInfo::exists(instDir))
        QDir::current().mkpath(instDir);

    // Sender and receiver are the same object, so an emit from its own thread runs the slot
    // directly. With watching active, the rescan is finished before the emit returns, and pointers
    // to instances whose folders are gone must not be used after it.
    connect(this, &InstanceList::instancesChanged, this, &InstanceList::providerUpdated);

    // canonicalFilePath() gives an empty string for a path that does not exist, so the folder has
    // to be created before this.
    m_instDir = QFileInfo(instDir).canonicalFilePath();
    m_groups.setFolder(m_instDir);
    m_watcher = new QFileSystemWatcher(this);
    connect(m_watcher, &QFileSystemWatcher::directoryChanged, this, &InstanceList::instanceDirContentsChanged);
    m_watcher->addPath(m_instDir);
}

InstanceList::~InstanceList() = default;

// ---------------------------------------------------------------------------------------------
// model

int InstanceList::rowCount(const QModelIndex &) const
{
    return int(m_instances.size());
}

QModelIndex InstanceList::index(int row, int column, const QModelIndex &) const
{
    // Rows out of range, among them the -1 that getInstIndex() returns for "not found", become an
    // invalid index instead of an access past the end.
    if (row < 0 || row >= int(m_instances.size()))
        return {};
    // The index carries a bare pointer to an instance the list owns; it is good only as long as
    // that row exists.
    return createIndex(row, column, m_instances.at(row).get());
}

QVariant InstanceList::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || index.row() < 0 || index.row() >= int(m_instances.size()))
        return {};
    BaseInstance *inst = m_instances.at(index.row()).get();
    switch (role) {
        case Qt::DisplayRole:
        case Qt::EditRole:
            return inst->name();
        case Qt::DecorationRole:
            return inst->iconKey();
        case Qt::ToolTipRole:
            return inst->instanceRoot();
        case Qt::AccessibleTextRole:
            return tr("%1 Instance").arg(inst->name());
        case GroupRole:
            // The row's own instance, not a search by id: views and the sort proxy ask this of
            // every row many times, and a search would also answer for another instance whose
            // uuid happens to be this one's folder name.
            return m_groups.groupOf(inst->id());
        case InstancePointerRole:
            // The pointer was a BaseInstance * before it became void *, so a reader has to cast it
            // back to exactly that type, and must not keep it beyond the row's life.
            return QVariant::fromValue(static_cast<void *>(inst));
        case InstanceIDRole:
            return inst->id();
        default:
            return {};
    }
}

// Edits the name only. No dataChanged is emitted here: it comes from propertiesChanged() when the
// instance signals the change. An unchanged name still counts as success.
bool InstanceList::setData(const QModelIndex &index, const QVariant &value, int role)
{
    if (!index.isValid() || index.row() < 0 || index.row() >= int(m_instances.size()) || role != Qt::EditRole)
        return false;
    BaseInstance *inst = m_instances.at(index.row()).get();
    const QString newName = value.toString();
    if (inst->name() != newName)
        inst->setName(newName);
    return true;
}

Qt::ItemFlags InstanceList::flags(const QModelIndex &index) const
{
    if (!index.isValid())
        return Qt::NoItemFlags;
    return Qt::ItemIsSelectable | Qt::ItemIsEditable | Qt::ItemIsEnabled;
}

QStringList InstanceList::mimeTypes() const
{
    auto types = QAbstractListModel::mimeTypes();
    types.append(instanceIdMime);
    return types;
}

QMimeData *InstanceList::mimeData(const QModelIndexList &indexes) const
{
    // The base class returns null when there are no indexes, hence the check below. The id is
    // attached only for a single index, because the format holds just one folder name, as UTF-8.
    auto *mime = QAbstractListModel::mimeData(indexes);
    if (mime && indexes.size() == 1)
        mime->setData(instanceIdMime, indexes.first().data(InstanceIDRole).toString().toUtf8());
    return mime;
}

bool InstanceList::canDropMimeData(const QMimeData *data, Qt::DropAction, int, int, const QModelIndex &) const
{
    return data && data->hasFormat(instanceIdMime);
}

// Changes nothing in the list; the result only says whether the dropped data carries an instance
// id.
bool InstanceList::dropMimeData(const QMimeData *data, Qt::DropAction, int, int, const QModelIndex &)
{
    return data && data->hasFormat(instanceIdMime);
}

Qt::DropActions InstanceList::supportedDragActions() const
{
    return Qt::MoveAction;
}

Qt::DropActions InstanceList::supportedDropActions() const
{
    return Qt::MoveAction;
}

// ---------------------------------------------------------------------------------------------
// discovery and loading

QList<QString> InstanceList::discoverInstances()
{
    qInfo() << "Discovering instances in" << m_instDir;
    QList<QString> out;
    const QString canonicalRoot = QFileInfo(m_instDir).canonicalFilePath();
    QDirIterator iter(m_instDir, QDir::Dirs | QDir::NoDotAndDotDot | QDir::Readable | QDir::Hidden,
                      QDirIterator::FollowSymlinks);
    while (iter.hasNext()) {
        const QString subDir = iter.next();
        const QFileInfo dirInfo(subDir);
        // The settings file is what makes a folder an instance. The listing includes hidden
        // folders, so the staging folder .tmp turns up too and falls out here as long as it has no
        // instance.cfg directly inside.
        if (!QFileInfo::exists(FS::PathCombine(subDir, QStringLiteral("instance.cfg"))))
            continue;
        // A link "b" to the folder "a" beside it would show one instance twice, so links whose
        // target sits directly in the instances folder are skipped. A link leading elsewhere is
        // kept, and its id is the name of the link, not of the target.
        if (dirInfo.isSymLink()) {
            const QFileInfo targetInfo(dirInfo.symLinkTarget());
            if (QFileInfo(targetInfo.path()).canonicalFilePath() == canonicalRoot) {
                qDebug() << "Ignoring symlink" << subDir << "that leads into the instances folder";
                continue;
            }
        }
        const QString id = dirInfo.fileName();
        out.append(id);
        qInfo() << "Found instance ID" << id;
    }
    // Handed over on each scan, so that m_groups works with the ids that are really on disk.
    m_groups.setKnownInstances(QSet<QString>(out.begin(), out.end()));
    return out;
}

// Brings the rows in line with the folders on disk. Ids found in both places are struck from
// `existing`, so what remains there after the loop are the vanished ones.
int InstanceList::loadList()
{
    struct Known {
        BaseInstance *inst;
        int row;
    };
    QMap<QString, Known> existing;
    for (int row = 0; row < int(m_instances.size()); ++row) {
        const QString id = m_instances[row]->id();
        if (existing.contains(id))
            qWarning() << "Duplicate ID" << id << "in instance list";
        existing[id] = {m_instances[row].get(), row};
    }

    // Has to run before discovery: a folder whose settings file is missing because of an
    // interrupted update would be passed over, and its loaded instance dropped as vanished.
    recoverInterruptedWork();
    std::vector<InstancePtr> newList;
    for (const QString &id : discoverInstances()) {
        if (existing.contains(id)) {
            // Despite the log text nothing is read again: the object and its row stay as they are,
            // so pointers to it and its unsaved state survive a rescan.
            existing.remove(id);
            qInfo() << "Should keep and soft-reload" << id;
        } else if (auto instance = loadInstance(id)) {
            newList.push_back(std::move(instance));
        }
    }

    // Vanished instances: highest rows first, consecutive rows removed in one go.
    QList<Known> gone = existing.values();
    // Removing from the bottom up keeps the row numbers noted at the start valid, since an erase
    // shifts only the rows above the erased ones in number.
    std::sort(gone.begin(), gone.end(), [](const Known &a, const Known &b) { return a.row > b.row; });
    auto removeRun = [this](int front, int back) {
        // `back` is the lowest row of the run and `front` the highest. beginRemoveRows() takes
        // both ends inclusive, while erase() wants one past the last, hence the + 1.
        beginRemoveRows(QModelIndex(), back, front);
        m_instances.erase(m_instances.begin() + back, m_instances.begin() + front + 1);
        endRemoveRows();
    };
    int front = -1;
    int back = -1;
    // With rows 1, 4 and 5 gone, the order is 5, 4, 1. Row 5 opens a run and 4 extends it; 1 is
    // not next to 4, so rows 4 to 5 are removed and 1 opens a new run, which is removed after the
    // loop.
    for (const Known &entry : gone) {
        // Done while the pointer is still good: the entry's own run is removed only in a later
        // step.
        entry.inst->invalidate();
        if (front == -1) {
            front = back = entry.row;
        } else if (entry.row == back - 1) {
            back = entry.row;
        } else {
            removeRun(front, back);
            front = back = entry.row;
        }
    }
    if (front != -1)
        removeRun(front, back);

    // add() must not get an empty vector, because it would announce an insertion whose last row
    // lies before its first.
    if (!newList.empty())
        add(newList);
    m_dirty = false;
    updateTotalPlayTime();
    return 0;
}

void InstanceList::recoverInterruptedWork()
{
    // Also folders without a settings file: an update cut off while it replaced that file
    // leaves the instance without one until it is undone.
    const QDir root(m_instDir);
    for (const QString &name : root.entryList(QDir::Dirs | QDir::Hidden | QDir::NoDotAndDotDot, QDir::NoSort)) {
        // The staging folder holds instances still being built, not finished ones to repair.
        if (name == QLatin1String(".tmp"))
            continue;
        const QString folder = root.filePath(name);
        InstanceCommit::recover(folder);
        PSaveFile::removeInterruptedSaves(FS::PathCombine(folder, QStringLiteral("instance.cfg")));
    }
}

QString InstanceList::setAsideSettingsFile(const QString &instanceRoot)
{
    // The name the settings object gives a copy of a file it cannot read.
    return FS::PathCombine(instanceRoot, QStringLiteral("instance.cfg.unreadable"));
}

// Returns null only if the factory produced nothing and also took the settings; loadList() then
// leaves the folder out. Otherwise a folder that cannot be used still gets a row, as a
// NullInstance.
InstanceList::InstancePtr InstanceList::loadInstance(const QString &id)
{
    if (!m_groups.isLoaded())
        m_groups.load();

    const QString instanceRoot = FS::PathCombine(m_instDir, id);
    const QString configPath = FS::PathCombine(instanceRoot, QStringLiteral("instance.cfg"));
    auto instanceSettings = std::make_unique<INISettingsObject>(configPath);
    bool readable = instanceSettings->wasRead();
    bool fresh = false;
    if (isDamaged(configPath, readable)) {
        // Rewritten by the next change, the file would take whatever could still be read of it
        // along: it goes aside, and the instance keeps its folder, its id and its files with
        // fresh settings, so that nothing that finds it by its folder loses it.
        const QString aside = setAsideSettingsFile(instanceRoot);
        // QFile::rename() does not overwrite, so an older copy has to go first. Only the latest
        // damaged file is kept.
        QFile::remove(aside);
        // If the rename fails, `readable` keeps its value: a file the reader accepted is used with
        // what was read from it, and one it refused is shown as broken.
        if (QFile::rename(configPath, aside)) {
            qCritical() << "The settings file" << configPath << "of instance" << id << "is damaged; it is kept as" << aside
                        << "and the instance starts again with fresh settings";
            // The old object still holds values from the damaged file. The path is now free, so a
            // new object starts empty, and `readable` is set by hand because there is no file
            // whose reading could succeed.
            instanceSettings = std::make_unique<INISettingsObject>(configPath);
            readable = true;
            fresh = true;
        }
    }
    if (!readable) {
        // Shown as broken, and never written: the file may still be mended by hand.
        qWarning() << "The settings file" << configPath << "of instance" << id << "cannot be read; the instance is shown as broken.";
        instanceSettings->setFilePath(QString());
    }
    // The type must be registered before it can be read; it decides which class is built.
    instanceSettings->registerSettings(InstanceSettingKeys::InstanceType);
    const QString type = instanceSettings->get(InstanceSettingKeys::InstanceType);

    InstancePtr inst;
    // An empty type is treated like "OneSix". A readable file with some other type goes past the
    // factory and becomes a NullInstance.
    if (readable && (type.isEmpty() || type == QLatin1String("OneSix")) && gameInstanceFactory.isInstalled())
        inst = gameInstanceFactory.get()(m_globalSettings, std::move(instanceSettings), instanceRoot);
    // The factory was offered the settings by move. They are checked here because, if it took them
    // and still returned null, there is nothing left to build a NullInstance from.
    if (!inst && instanceSettings)
        inst = std::make_unique<NullInstance>(m_globalSettings, std::move(instanceSettings), instanceRoot);
    if (!inst)
        return nullptr;
    if (fresh) {
        // Written at once: a folder without a settings file is no instance at the next start.
        inst->setName(id);
    }

    qDebug() << "Loaded instance" << inst->name() << "from" << inst->instanceRoot();
    const auto shortcuts = inst->shortcuts();
    if (!shortcuts.isEmpty())
        qDebug() << "Loaded" << shortcuts.size() << "shortcut(s) for instance" << inst->name();
    return inst;
}

// Takes over the instances and leaves the vector empty. They go after the current rows, so
// existing row numbers do not change.
void InstanceList::add(std::vector<InstancePtr> &instances)
{
    const int count = int(m_instances.size());
    beginInsertRows(QModelIndex(), count, count + int(instances.size()) - 1);
    for (auto &instance : instances) {
        // Connected before the move on the next line, which leaves `instance` empty.
        connect(instance.get(), &BaseInstance::propertiesChanged, this, &InstanceList::propertiesChanged);
        m_instances.push_back(std::move(instance));
    }
    instances.clear();
    endInsertRows();
}

void InstanceList::providerUpdated()
{
    // Set even while watching is suspended, so the change is not lost: resumeWatch() makes up for
    // the scan once the level is back at 1.
    m_dirty = true;
    if (m_watchLevel == 1)
        loadList();
}

void InstanceList::instanceDirContentsChanged(const QString &)
{
    emit instancesChanged();
}

void InstanceList::suspendWatch()
{
    // Calls nest, and each needs its own resumeWatch(). From 1, two suspends lead to -1; the first
    // resume gives 0 and scans nothing, the second gives 1 and scans if something changed
    // meanwhile.
    m_watchLevel--;
}

void InstanceList::resumeWatch()
{
    // A level above 0 means watching is already on, so this resume has no matching suspend.
    // Counting it would lift the level to 2, where providerUpdated() no longer scans.
    if (m_watchLevel > 0) {
        qWarning() << "Bad suspend level resume in instance list";
        return;
    }
    m_watchLevel++;
    if (m_watchLevel > 0 && m_dirty)
        loadList();
}

void InstanceList::propertiesChanged(BaseInstance *inst)
{
    // The signal may come from an instance that is no longer in the list; there is no row to
    // report for it then.
    const int row = getInstIndex(inst);
    if (row == -1)
        return;
    emit dataChanged(index(row), index(row));
    updateTotalPlayTime();
}

void InstanceList::on_InstFolderChanged(const Setting &, QVariant value)
{
    const QString newInstDir = QFileInfo(value.toString()).canonicalFilePath();
    if (newInstDir == m_instDir)
        return;
    // Saved before the switch, because setFolder() points m_groups at the new folder and the old
    // folder's groups must still go to the old place.
    if (m_groups.isLoaded())
        saveGroupList();
    // The watcher follows at once, so changes in the new folder are seen from the start.
    m_watcher->removePath(m_instDir);
    m_instDir = newInstDir;
    m_groups.setFolder(m_instDir);
    m_watcher->addPath(m_instDir);
    // Nothing is carried over, even where ids match, since the same folder name in another folder
    // is a different instance. The emit below fills the list again, at once or after the
    // suspension ends.
    if (!m_instances.empty()) {
        beginRemoveRows(QModelIndex(), 0, int(m_instances.size()) - 1);
        m_instances.clear();
        endRemoveRows();
    }
    emit instancesChanged();
}

// ---------------------------------------------------------------------------------------------
// lookups

BaseInstance *InstanceList::getInstanceById(QString id) const
{
    // Without this an empty id could match an instance whose uuid is empty. The pointer returned
    // elsewhere belongs to the list and does not outlive the instance's row.
    if (id.isEmpty())
        return nullptr;
    // A folder name first: an instance whose uuid is the same text as another's folder name must
    // not answer for that one.
    for (const auto &inst : m_instances) {
        if (inst->id() == id)
            return inst.get();
    }
    for (const auto &inst : m_instances) {
        if (inst->uuid() == id)
            return inst.get();
    }
    return nullptr;
}

int InstanceList::getInstIndex(BaseInstance *inst) const
{
    for (int row = 0; row < int(m_instances.size()); ++row) {
        if (m_instances[row].get() == inst)
            return row;
    }
    return -1;
}

int InstanceList::getInstIndexById(const QString &id) const
{
    return getInstIndex(getInstanceById(id));
}

// An unknown id passes through as null, then -1, and ends as an invalid index.
QModelIndex InstanceList::getInstanceIndexById(const QString &id) const
{
    return index(getInstIndexById(id));
}

BaseInstance *InstanceList::getInstanceByManagedName(const QString &managedName) const
{
    // An empty name is refused, as it would match the first instance whose managed name is empty.
    if (managedName.isEmpty())
        return nullptr;
    for (const auto &inst : m_instances) {
        if (inst->getManagedPackName() == managedName)
            return inst.get();
    }
    return nullptr;
}

QList<QString> InstanceList::getLinkedInstancesById(const QString &id) const
{
    QList<QString> linked;
    for (const auto &inst : m_instances) {
        if (inst->isLinkedToInstanceId(id))
            linked.append(inst->id());
    }
    return linked;
}

void InstanceList::saveNow()
{
    for (const auto &inst : m_instances)
        inst->saveNow();
}

void InstanceList::updateTotalPlayTime()
{
    m_totalPlayTime = 0;
    for (const auto &inst : m_instances)
        m_totalPlayTime += int(inst->totalTimePlayed());
}

int InstanceList::getTotalPlayTime()
{
    // Counted anew on each call, so play time an instance gained without signalling a change is
    // included.
    updateTotalPlayTime();
    return m_totalPlayTime;
}

// ---------------------------------------------------------------------------------------------
// groups

QString InstanceList::getInstanceGroup(const QString &id) const
{
    // The id given may be a uuid, but groups are stored under the folder name, so the instance is
    // looked up first and its own id used.
    BaseInstance *inst = getInstanceById(id);
    if (!inst)
        return {};
    return m_groups.groupOf(inst->id());
}

void InstanceList::setInstanceGroup(const QString &id, QString name)
{
    BaseInstance *inst = getInstanceById(id);
    if (!inst) {
        qDebug() << "Attempt to set a null instance's group";
        return;
    }
    // When setGroup() returns false, neither the views are told nor the file written.
    if (!m_groups.setGroup(inst->id(), name))
        return;
    const int row = getInstIndex(inst);
    emit dataChanged(index(row), index(row), {GroupRole});
    saveGroupList();
}

QList<QString> InstanceList::getGroups()
{
    return m_groups.groups();
}

// The ids come in row order. The positions that deleteGroup() and renameGroup() of m_groups return
// are used as row numbers, so this order must not be changed or filtered.
QStringList InstanceList::listedIds() const
{
    QStringList ids;
    for (const auto &instance : m_instances)
        ids.append(instance->id());
    return ids;
}

void InstanceList::groupsChangedAt(const QList<int> &rows)
{
    // Each row is announced on its own, as the rows need not be adjacent, but the file is written
    // once for all of them.
    for (const int row : rows)
        emit dataChanged(index(row), index(row), {GroupRole});
    if (!rows.isEmpty())
        saveGroupList();
}

void InstanceList::deleteGroup(const QString &name)
{
    groupsChangedAt(m_groups.deleteGroup(name, listedIds()));
}

void InstanceList::renameGroup(const QString &src, const QString &dst)
{
    groupsChangedAt(m_groups.renameGroup(src, dst, listedIds()));
}

bool InstanceList::isGroupCollapsed(const QString &groupName)
{
    return m_groups.isCollapsed(groupName);
}

void InstanceList::increaseGroupCount(const QString &group)
{
    m_groups.increaseCount(group);
}

void InstanceList::decreaseGroupCount(const QString &group)
{
    m_groups.decreaseCount(group);
}

void InstanceList::on_GroupStateChanged(const QString &group, bool collapsed)
{
    m_groups.setCollapsed(group, collapsed);
    saveGroupList();
}

void InstanceList::saveGroupList()
{
    qDebug() << "Will save group list now.";
    if (!m_groups.canSave())
        return;
    // Our own write is no change of the folder to rescan for.
    m_watcher->removePath(m_instDir);
    m_groups.save();
    m_watcher->addPath(m_instDir);
}

void InstanceList::loadGroupList()
{
    m_groups.load();
}

// ---------------------------------------------------------------------------------------------
// staging and commit

Task *InstanceList::wrapInstanceTask(InstanceTask *task)
{
    return new InstanceStaging(this, task, m_globalSettings);
}

// Creates the folder before returning it, so the name is taken from then on. An empty result means
// failure. Being inside the instances folder, it normally shares a file system with the place it
// will be moved to.
QString InstanceList::getStagedInstancePath()
{
    const QString tempRoot = FS::PathCombine(m_instDir, QStringLiteral(".tmp"));
    for (int tries = 0; tries < 256; ++tries) {
        // Id128 gives 32 hex digits without braces or hyphens. Six of them allow 16^6 = 16,777,216
        // names, so a clash is rare and 256 tries are plenty.
        const QString key = QUuid::createUuid().toString(QUuid::Id128).left(6);
        const QString path = FS::PathCombine(tempRoot, key);
        if (QFileInfo::exists(path))
            continue;
        // Another name would hardly fare better if the folder cannot be created, so this gives up
        // instead of trying on.
        if (!QDir().mkpath(path))
            return {};
        return path;
    }
    return {};
}

bool InstanceList::commitStagedInstance(QString &path, const InstanceName &instanceName, QString groupName,
                                        const InstanceTask &commiting)
{
    // Empty but not null becomes null, so that m_groups gets a single form of "no group".
    if (groupName.isEmpty() && !groupName.isNull())
        groupName = QString();

    QString instID;
    // An update keeps the folder name of the instance it replaces, and with it the id under which
    // its group and other references are stored. `groupName` is used only for a new instance.
    if (commiting.replacesExisting()) {
        instID = commiting.existingInstanceId();
    } else {
        instID = FS::DirNameFromString(instanceName.modifiedName(), m_instDir);
    }
    if (instID.isEmpty()) {
        // Never move anything onto the instances folder itself.
        qWarning() << "No free folder name for instance" << instanceName.name();
        return false;
    }

    // Our own move need not wake the watcher; the emit below asks for the rescan instead. The path
    // is added back after a failure too, or later changes would go unnoticed.
    m_watcher->removePath(m_instDir);
    const QString destination = FS::PathCombine(m_instDir, instID);
    bool ok = false;
    if (commiting.replacesExisting()) {
        ok = InstanceCommit::commit(destination, path, commiting.filesToRemoveOnCommit());
    } else {
        ok = FS::move(path, destination);
        if (!ok) {
            qWarning() << "Failed to move" << path << "to" << destination;
        } else {
            m_groups.addInstance(instID, groupName);
        }
    }
    if (ok) {
        // Group and known id are entered before the signals, so views see the new row in its
        // group. The selection request comes last because the row exists only after the rescan
        // that instancesChanged starts.
        m_groups.addKnownInstance(instID);
        emit instancesChanged();
        emit instanceSelectRequest(instID);
    }
    m_watcher->addPath(m_instDir);
    if (ok)
        saveGroupList();
    return ok;
}

bool InstanceList::destroyStagingPath(const QString &keyPath)
{
    return FS::deletePath(keyPath);
}

bool InstanceList::clearStagingArea()
{
    // Removes the whole staging area, including what a running task is building there, so it must
    // not be called while one is at work.
    return FS::deletePath(FS::PathCombine(m_instDir, QStringLiteral(".tmp")));
}

// ---------------------------------------------------------------------------------------------
// trash and delete

void InstanceList::leaveGroup(const QString &id)
{
    // To be called once the folder is really gone. After a failed trash or delete the instance
    // stays listed and needs its group.
    m_groups.removeInstance(id);
    saveGroupList();
}

bool InstanceList::isOwnShortcutFile(const BaseInstance &inst, const QString &path)
{
    // The shortcut list comes from instance.cfg, which a copied or imported instance may bring
    // from elsewhere: only a plain file that launches this very instance is ours to remove.
    const QFileInfo info(path);
    // isFile() follows links, so the link test is needed as well. The limit of 1024 * 1024 bytes
    // keeps a path that names some huge file from being read into memory whole.
    if (info.isSymLink() || !info.isFile() || info.size() > 1024 * 1024)
        return false;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return false;
    const QString content = QString::fromUtf8(file.readAll());
    // The id has to stand by itself: for "pack", the text --launch "pack" or --launch=pack
    // matches, but "pack2" does not. Escaping keeps the dot in an id like "1.20" from matching any
    // character. ^ and $ are the ends of the whole text; line breaks inside it are covered by \s.
    const QRegularExpression token(QStringLiteral("(^|[\\s\"'=/])%1($|[\\s\"'/])")
                                       .arg(QRegularExpression::escape(inst.id())));
    return content.contains(token) || content.contains(inst.instanceRoot());
}

// With a record the file goes to the trash and is noted there for the undo; with null it is
// deleted outright.
void InstanceList::removeShortcutFile(const BaseInstance &inst, const ShortcutData &shortcut, TrashRecord *record)
{
    const QString id = inst.id();
    if (!isOwnShortcutFile(inst, shortcut.filePath)) {
        qWarning() << "Shortcut" << shortcut.name << "at path" << shortcut.filePath << "for instance" << id
                   << "is not a shortcut file of this instance; it is left alone.";
        return;
    }
    if (record) {
        QString trashFilePath;
        if (FS::trash(shortcut.filePath, &trashFilePath)) {
            qDebug() << "Shortcut" << shortcut.name << "at path" << shortcut.filePath << "for instance" << id
                     << "has been trashed by the launcher.";
            record->shortcuts.append({shortcut, trashFilePath});
            return;
        }
        qWarning() << "Trash of shortcut" << shortcut.name << "at path" << shortcut.filePath << "for instance" << id
                   << "has not been successful, trying to delete it instead...";
    }
    // Also reached when the trash refused the file. It is then gone for good and not in the
    // record, so an undo does not bring it back.
    if (QFile::remove(shortcut.filePath)) {
        qDebug() << "Shortcut" << shortcut.name << "at path" << shortcut.filePath << "for instance" << id
                 << "has been deleted by the launcher.";
        return;
    }
    qWarning() << "Deletion of shortcut" << shortcut.name << "at path" << shortcut.filePath << "for instance" << id
               << (record ? "has not been successful, given up..." : "has not been successful...");
}

bool InstanceList::trashInstance(const QString &id)
{
    BaseInstance *inst = getInstanceById(id);
    if (!inst) {
        qWarning() << "Cannot trash instance" << id << ". No such instance is present (deleted externally?).";
        return false;
    }
    // Read before leaveGroup() clears it; the undo puts the instance back into this group.
    const QString cachedGroupId = m_groups.groupOf(inst->id());
    qDebug() << "Will trash instance" << id;
    QString trashedLoc;
    if (!FS::trash(inst->instanceRoot(), &trashedLoc)) {
        // The instance stays where it is, so it keeps its group too.
        qWarning() << "Trash of instance" << id << "has not been completely successful...";
        return false;
    }
    qDebug() << "Instance" << id << "has been trashed by the launcher.";
    leaveGroup(inst->id());
    // The record must be in the history before the loop, which adds the shortcuts to its last
    // entry. `inst` is still valid although its folder is gone, because its row is dropped only by
    // the rescan at the end.
    m_trashHistory.append({inst->id(), inst->instanceRoot(), trashedLoc, cachedGroupId, {}});
    for (const auto &shortcut : inst->shortcuts())
        removeShortcutFile(*inst, shortcut, &m_trashHistory.last());
    // Writing the group file pauses the folder watcher, which then misses the folder leaving:
    // the list looks again itself, as it does after an undo.
    emit instancesChanged();
    return true;
}

bool InstanceList::trashedSomething() const
{
    return !m_trashHistory.empty();
}

// Undoes the latest trashing only. With nothing to undo it reports success.
bool InstanceList::undoTrashInstance()
{
    if (m_trashHistory.empty()) {
        qWarning() << "Nothing to recover from trash.";
        return true;
    }
    TrashRecord top = m_trashHistory.last();
    // The old place may have been taken since. Id and path grow together so that the id stays the
    // folder name: "pack" becomes "pack1", and "pack11" if that exists as well.
    while (QDir(top.path).exists()) {
        top.id += QLatin1Char('1');
        top.path += QLatin1Char('1');
    }
    if (!QFile(top.trashPath).rename(top.path)) {
        // The record stays, so the undo can be tried again once the way is clear.
        qWarning() << "Moving" << top.trashPath << "back to" << top.path << "failed!";
        return false;
    }
    // From here the instance is back and the undo cannot be repeated. A shortcut that fails below
    // makes the result false, but the others are still tried.
    m_trashHistory.removeLast();
    qDebug() << "Moving" << top.trashPath << "back to" << top.path;
    bool ok = true;
    for (const auto &shortcut : top.shortcuts) {
        if (QDir(shortcut.data.filePath).exists()) {
            qWarning() << "Shortcut" << shortcut.trashPath << "original directory" << shortcut.data.filePath
                       << "already exists!";
            ok = false;
            continue;
        }
        // QFile::rename() does not replace an existing file, so one that has meanwhile taken the
        // shortcut's place is kept.
        if (!QFile(shortcut.trashPath).rename(shortcut.data.filePath)) {
            qWarning() << "Moving shortcut from" << shortcut.trashPath << "back to" << shortcut.data.filePath << "failed!";
            ok = false;
            continue;
        }
        qDebug() << "Moving shortcut from" << shortcut.trashPath << "back to" << shortcut.data.filePath;
    }
    // Uses the id as it may have been changed above, and comes before the emit, so the rescan
    // finds the group in place.
    m_groups.addInstance(top.id, top.groupName);
    m_groups.addKnownInstance(top.id);
    saveGroupList();
    emit instancesChanged();
    return ok;
}

// Unlike trashInstance() this leaves no record, so neither the folder nor its shortcuts can be
// brought back by an undo.
void InstanceList::deleteInstance(const QString &id)
{
    BaseInstance *inst = getInstanceById(id);
    if (!inst) {
        qWarning() << "Cannot delete instance" << id << ". No such instance is present (deleted externally?).";
        return;
    }
    qDebug() << "Will delete instance" << id;
    if (!FS::deletePath(inst->instanceRoot())) {
        // What is left is found again by the next scan, in its old group.
        qWarning() << "Deletion of instance" << id << "has not been completely successful...";
        return;
    }
    qDebug() << "Instance" << id << "has been deleted by the launcher.";
    leaveGroup(inst->id());
    // The shortcuts are read from the object still in the list, so this has to come before the
    // emit that drops it.
    for (const auto &shortcut : inst->shortcuts())
        removeShortcutFile(*inst, shortcut, nullptr);
    emit instancesChanged();
}
