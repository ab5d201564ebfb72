/*
 * Shows a game folder's server list as a table and keeps it in step with servers.dat. load fills
 * the entries; the editing methods change them, tell the views and call scheduleSave, whose timer
 * leads to save_internal. While observed, a change in the folder reaches dirChanged, which loads
 * again only if the file differs from m_knownContent. Nothing is saved before m_loaded is set, and
 * m_locked turns edits away. queryStatus pings the servers and finds their entries again by id.
 */
#include "ServersModel.h"

#include "core/ApplicationServices.h"
#include "core/FileSystem.h"
#include "core/GlobalSettingKeys.h"
#include "core/SettingsObject.h"
#include "instances/MinecraftTarget.h"
#include "worlds/MinecraftServers.h"
#include "worlds/ServerPingTask.h"
#include "worlds/nbt/nbt_tags.h"

#include <QDebug>
#include <QFileInfo>
#include <QFileSystemWatcher>
#include <QIcon>
#include <QImage>
#include <QPixmap>
#include <QTimer>

namespace {

constexpr int defaultConcurrentPings = 10;

QByteArray fileContent(const QString &path)
{
    if (!QFileInfo::exists(path))
        return {};
    try {
        return FS::read(path);
    } catch (const Exception &) {
        return {};
    }
}

// Points into the compound, so the result is valid only while that compound lives unchanged; null
// when the key is absent or holds another type.
const std::string *stringEntry(const nbt::tag_compound &compound, const std::string &key)
{
    if (!compound.has_key(key, nbt::tag_type::String))
        return nullptr;
    return &compound.at(key).get_as<nbt::tag_string>().get();
}

// The entries of a servers.dat tree; false when the tree has a shape the list cannot show,
// so that it is neither shown half nor saved over.
bool entriesFrom(const nbt::tag_compound &root, QList<ServerEntry> &entries)
{
    if (!root.has_key("servers"))
        return true;
    if (!root.has_key("servers", nbt::tag_type::List))
        return false;
    for (const nbt::value &element : root.at("servers").get_as<nbt::tag_list>()) {
        if (element.get_type() != nbt::tag_type::Compound)
            return false;
        const auto &compound = element.get_as<nbt::tag_compound>();
        const std::string *name = stringEntry(compound, "name");
        const std::string *ip = stringEntry(compound, "ip");
        if (!name || !ip)
            return false;
        ServerEntry entry;
        entry.name = QString::fromStdString(*name);
        entry.address = QString::fromStdString(*ip);
        if (compound.has_key("icon")) {
            const std::string *icon = stringEntry(compound, "icon");
            if (!icon)
                return false;
            entry.icon = QByteArray::fromBase64(QByteArray::fromStdString(*icon));
        }
        // An absent key keeps the default, Ask; a byte of 1 means Always and 0 means Never.
        if (compound.has_key("acceptTextures", nbt::tag_type::Byte)) {
            const bool always = compound.at("acceptTextures").get_as<nbt::tag_byte>().get() != 0;
            entry.acceptTextures = always ? ServerEntry::AcceptTextures::Always : ServerEntry::AcceptTextures::Never;
        }
        entry.stored = std::make_shared<const nbt::tag_compound>(compound);
        entries.append(entry);
    }
    return true;
}

// A missing file, or one whose entries the list can show.
bool isUsableFile(const QString &path)
{
    if (!QFileInfo::exists(path))
        return true;
    // Parses the file afresh, since it may have changed after the last load. The entries are built
    // just to learn whether they can be.
    const auto root = MinecraftServers::read(path);
    QList<ServerEntry> entries;
    return root && entriesFrom(*root, entries);
}

// Builds on the stored compound so that keys not set here survive. An empty icon and Ask are
// expressed by removing their key, which entriesFrom reads back as the same state.
nbt::tag_compound compoundOf(const ServerEntry &entry)
{
    nbt::tag_compound compound = entry.stored ? *entry.stored : nbt::tag_compound();
    compound.put("name", entry.name.trimmed().toStdString());
    compound.put("ip", entry.address.trimmed().toStdString());
    if (!entry.icon.isEmpty())
        compound.put("icon", entry.icon.toBase64().toStdString());
    else
        compound.erase("icon");
    switch (entry.acceptTextures) {
    case ServerEntry::AcceptTextures::Always: compound.put("acceptTextures", static_cast<signed char>(1)); break;
    case ServerEntry::AcceptTextures::Never: compound.put("acceptTextures", static_cast<signed char>(0)); break;
    case ServerEntry::AcceptTextures::Ask: compound.erase("acceptTextures"); break;
    }
    return compound;
}

}  // namespace

// The watcher follows nothing yet: updateWatching adds the folder once observing starts. The
// single-shot timer joins quick edits into one save.
ServersModel::ServersModel(const QString &gameFolder, QObject *parent) : QAbstractListModel(parent), m_path(gameFolder)
{
    m_watcher = new QFileSystemWatcher(this);
    connect(m_watcher, &QFileSystemWatcher::fileChanged, this, &ServersModel::fileChanged);
    connect(m_watcher, &QFileSystemWatcher::directoryChanged, this, &ServersModel::dirChanged);
    m_saveTimer = new QTimer(this);
    m_saveTimer->setSingleShot(true);
    m_saveTimer->setInterval(saveDelayMs);
    connect(m_saveTimer, &QTimer::timeout, this, &ServersModel::save_internal);
}

// The timer ends with the model, so a save still waiting for it has to happen now.
ServersModel::~ServersModel()
{
    if (m_dirty)
        save_internal();
}

QString ServersModel::filePath() const
{
    return FS::PathCombine(m_path, "servers.dat");
}

int ServersModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : int(m_entries.size());
}

int ServersModel::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : 3;
}

QVariant ServersModel::data(const QModelIndex &index, int role) const
{
    const int row = index.row();
    const int column = index.column();
    if (row < 0 || row >= m_entries.size() || column < 0 || column >= 3)
        return {};
    const ServerEntry &entry = m_entries.at(row);

    switch (role) {
    case Qt::DisplayRole:
        switch (column) {
        case NameColumn: return entry.name;
        case AddressColumn: return entry.address;
        case OnlineColumn:
            if (!entry.statusKnown)
                return QStringLiteral("...");
            // A failed ping leaves -1, which is no player count a person can read.
            if (entry.onlinePlayers < 0)
                return tr("No answer");
            return entry.onlinePlayers;
        }
        return {};
    case Qt::DecorationRole:
        if (column != NameColumn)
            return {};
        if (!entry.icon.isEmpty()) {
            const QImage image = QImage::fromData(entry.icon);
            if (!image.isNull())
                return QIcon(QPixmap::fromImage(image));
        }
        return QIcon::fromTheme("unknown_server");
    case Qt::UserRole:
        if (column != NameColumn)
            return {};
        // Points into m_entries: use it at once, because inserting, removing, moving or reloading
        // can make it stale. Changes made through it would neither notify the views nor schedule a
        // save.
        return QVariant::fromValue<void *>(const_cast<ServerEntry *>(&entry));
    default: return {};
    }
}

QVariant ServersModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (section < 0 || section >= 3)
        return {};
    if (role != Qt::DisplayRole)
        return QAbstractListModel::headerData(section, orientation, role);
    switch (section) {
    case NameColumn: return tr("Name");
    case AddressColumn: return tr("Address");
    case OnlineColumn: return tr("Online");
    }
    return {};
}

// Replaces the list with what the file holds. A missing file counts as a loaded, empty list, so
// the first server added can create it. The pending save is dropped first, as it belonged to the
// list being replaced.
void ServersModel::load()
{
    m_dirty = false;
    m_saveTimer->stop();

    beginResetModel();
    const QString path = filePath();
    // Taken before the parse: if the file changes in between, m_knownContent holds the older bytes
    // and the next folder event loads again.
    const QByteArray content = fileContent(path);
    QList<ServerEntry> entries;
    std::unique_ptr<nbt::tag_compound> root;
    if (QFileInfo::exists(path)) {
        root = MinecraftServers::read(path);
        if (!root || !entriesFrom(*root, entries)) {
            // The list stays as it was and, if it never loaded, is never saved over the file.
            qWarning() << "Server list" << path << "could not be read; it is left as it is";
            // Remembering the unreadable content keeps dirChanged from parsing it again at each
            // event in the folder.
            m_knownContent = content;
            endResetModel();
            return;
        }
    }
    // Ids go on counting across loads, so a ping begun before a reload finds no entry and its
    // result is dropped.
    for (ServerEntry &entry : entries)
        entry.id = m_nextId++;
    m_entries = entries;
    m_storedRoot = std::move(root);
    m_knownContent = content;
    m_loaded = true;
    endResetModel();
}

// Restarting the timer puts the save off until saveDelayMs after the last edit. m_dirty records
// that a save is due, for lock and the destructor, which do not wait for the timer.
void ServersModel::scheduleSave()
{
    if (!m_loaded) {
        qDebug() << "Server list should never save if it didn't successfully load, path:" << m_path;
        return;
    }
    if (!m_dirty) {
        m_dirty = true;
        qDebug() << "Server list save is scheduled for" << m_path;
    }
    m_saveTimer->start();
}

// Writes the entries into a copy of the root as loaded, so keys beside "servers" are kept. m_dirty
// is cleared before the attempt because scheduleSave sets it again when the file is unusable or
// the write fails; that retries after the delay.
void ServersModel::save_internal()
{
    m_dirty = false;
    m_saveTimer->stop();
    const QString path = filePath();
    qDebug() << "Server list about to be saved to" << path;

    if (!m_loaded) {
        qDebug() << "Server list should never save if it didn't successfully load, path:" << m_path;
        return;
    }
    // The game's file must never be replaced by a list that could not make sense of it.
    if (!isUsableFile(path)) {
        qDebug() << "Failed to save server list:" << path << "does not parse and is left as it is. Will try again.";
        scheduleSave();
        return;
    }

    nbt::tag_compound root = m_storedRoot ? *m_storedRoot : nbt::tag_compound();
    nbt::tag_list servers;
    for (const ServerEntry &entry : m_entries)
        servers.push_back(compoundOf(entry));
    root.put("servers", std::move(servers));

    if (!MinecraftServers::write(path, root)) {
        qDebug() << "Failed to save server list:" << path << "Will try again.";
        scheduleSave();
        return;
    }
    // Lets dirChanged recognise the folder event caused by this save as our own.
    m_knownContent = fileContent(path);
}

// Compares m_observed with what the watcher already follows, so repeated calls change nothing. The
// folder is watched rather than the file, so a file that is created or replaced is noticed too.
void ServersModel::updateWatching()
{
    const bool watched = m_watcher->directories().contains(m_path);
    // The file is followed whenever the list is shown, not only while the game runs: the
    // launcher's own branding writes the file too, and a stale list would be saved over it.
    if (m_observed) {
        if (!watched) {
            qWarning() << "Will watch" << m_path;
            if (!m_watcher->addPath(m_path))
                qWarning() << "Failed to start watching" << m_path;
        }
    } else if (watched) {
        qWarning() << "Will stop watching" << m_path;
        if (!m_watcher->removePath(m_path))
            qWarning() << "Failed to stop watching" << m_path;
    }
}

// Fires for other changes in the folder too, hence the comparison. QByteArray's == treats null and
// empty as equal, so isNull is compared as well: fileContent gives null for a missing file.
void ServersModel::dirChanged(const QString &path)
{
    qDebug() << "Changed:" << path;
    const QString file = filePath();
    const QByteArray content = fileContent(file);
    // Other files of the game folder, and our own saves, leave the list alone.
    if (content == m_knownContent && content.isNull() == m_knownContent.isNull())
        return;
    load();
}

void ServersModel::fileChanged(const QString &path)
{
    qDebug() << "Changed:" << path;
}

// Saves pending edits before the list closes to changes. Reloading and pinging go on while locked.
void ServersModel::lock()
{
    if (m_locked)
        return;
    if (m_dirty)
        save_internal();
    m_locked = true;
    updateWatching();
}

void ServersModel::unlock()
{
    if (!m_locked)
        return;
    m_locked = false;
    updateWatching();
}

// Loads only if no load has succeeded so far; later changes come in through the watcher.
void ServersModel::startObserving()
{
    if (m_observed)
        return;
    m_observed = true;
    if (!m_loaded)
        load();
    updateWatching();
}

void ServersModel::stopObserving()
{
    if (!m_observed)
        return;
    m_observed = false;
    updateWatching();
}

int ServersModel::rowOf(quint64 id) const
{
    for (int row = 0; row < m_entries.size(); ++row)
        if (m_entries.at(row).id == id)
            return row;
    return -1;
}

// Starts one ping per entry in a new ConcurrentTask, after aborting the previous one. Rows first
// go back to "...", and a row is filled in when its own ping finishes; a failed one leaves -1,
// shown as "No answer".
void ServersModel::queryStatus()
{
    if (m_currentQueryTask) {
        m_currentQueryTask->abort();
        qDebug() << "Aborted previous server query task";
    }

    // A negative m_concurrentPings means that no limit was fixed: the global setting is taken, or
    // 10 when there are no settings or no valid value.
    int limit = m_concurrentPings;
    if (limit < 0) {
        limit = defaultConcurrentPings;
        if (auto *application = ApplicationServices::instance())
            if (const auto settings = application->settings()) {
                const QVariant configured = settings->variant(GlobalSettingKeys::NumberOfConcurrentTasks);
                if (configured.isValid())
                    limit = configured.toInt();
            }
    }

    // Results of an older query, still arriving from pings that could not be stopped, are
    // not this query's.
    const quint64 generation = ++m_queryGeneration;
    m_currentQueryTask = ConcurrentTask::Ptr(new ConcurrentTask("Query servers status", limit));
    for (int row = 0; row < m_entries.size(); ++row) {
        ServerEntry &entry = m_entries[row];
        entry.onlinePlayers = 0;
        entry.statusKnown = false;
        emit dataChanged(index(row, 0), index(row, 2));

        const MinecraftTarget target = MinecraftTarget::parse(entry.address, false);
        auto task = makeShared<ServerPingTask>(target.address, target.port);
        if (m_pingTimeoutMs > 0)
            task->setTimeout(m_pingTimeoutMs);
        m_currentQueryTask->addTask(task);

        // The entry is found again by its id: moves and removals while the ping runs do not
        // send the result to another server's row.
        const quint64 id = entry.id;
        // A plain pointer is enough, as the handler runs only from a signal of that same object.
        // Capturing the shared pointer would let the task's own connection keep it alive.
        ServerPingTask *ping = task.get();
        connect(ping, &Task::finished, this, [this, id, generation, ping] {
            if (generation != m_queryGeneration)
                return;
            const int current = rowOf(id);
            if (current < 0)
                return;
            m_entries[current].onlinePlayers = ping->onlinePlayers();
            m_entries[current].statusKnown = true;
            emit dataChanged(index(current, 0), index(current, 2));
        });
    }
    m_currentQueryTask->start();
}

const ServerEntry *ServersModel::entry(int row) const
{
    if (row < 0 || row >= m_entries.size())
        return nullptr;
    return &m_entries.at(row);
}

void ServersModel::entryEdited(int row)
{
    emit dataChanged(index(row, 0), index(row, 2));
    scheduleSave();
}

void ServersModel::setName(int row, const QString &name)
{
    if (m_locked || row < 0 || row >= m_entries.size() || m_entries.at(row).name == name)
        return;
    m_entries[row].name = name;
    entryEdited(row);
}

// The text is kept as typed; queryStatus parses it, and compoundOf trims it for the file.
void ServersModel::setAddress(int row, const QString &address)
{
    if (m_locked || row < 0 || row >= m_entries.size() || m_entries.at(row).address == address)
        return;
    m_entries[row].address = address;
    entryEdited(row);
}

void ServersModel::setAcceptTextures(int row, int policy)
{
    // The range must match ServerEntry::AcceptTextures, 0 to 2, since the cast itself accepts
    // other numbers.
    if (m_locked || row < 0 || row >= m_entries.size() || policy < 0 || policy > 2)
        return;
    const auto accept = static_cast<ServerEntry::AcceptTextures>(policy);
    if (m_entries.at(row).acceptTextures == accept)
        return;
    m_entries[row].acceptTextures = accept;
    entryEdited(row);
}

// Left untranslated, the name is one that MinecraftServers::ensureListed treats as a placeholder.
// The address starts empty.
ServerEntry ServersModel::newEntry()
{
    ServerEntry entry;
    entry.name = QObject::tr("Minecraft Server");
    entry.id = m_nextId++;
    return entry;
}

// Returns the row really used: with three entries, 1 inserts before the second, while -1 or 7
// appends at 3. While locked nothing is added and the result is -1.
int ServersModel::addEntry(int position)
{
    if (m_locked)
        return -1;
    if (position < 0 || position >= m_entries.size())
        position = int(m_entries.size());
    beginInsertRows(QModelIndex(), position, position);
    m_entries.insert(position, newEntry());
    endInsertRows();
    scheduleSave();
    return position;
}

bool ServersModel::removeEntry(int row)
{
    if (m_locked || row < 0 || row >= m_entries.size())
        return false;
    beginRemoveRows(QModelIndex(), row, row);
    m_entries.removeAt(row);
    endRemoveRows();
    scheduleSave();
    return true;
}

bool ServersModel::moveEntryUp(int row)
{
    if (m_locked || row <= 0 || row >= m_entries.size())
        return false;
    beginMoveRows(QModelIndex(), row, row, QModelIndex(), row - 1);
    m_entries.swapItemsAt(row - 1, row);
    endMoveRows();
    scheduleSave();
    return true;
}

bool ServersModel::moveEntryDown(int row)
{
    if (m_locked || row < 0 || row + 1 >= m_entries.size())
        return false;
    // Qt wants the row before which the moved one lands, counted before the move: row 1 going down
    // lands before row 3, hence row + 2. With row + 1 it would stay in place, and Qt refuses such
    // a move.
    beginMoveRows(QModelIndex(), row, row, QModelIndex(), row + 2);
    m_entries.swapItemsAt(row, row + 1);
    endMoveRows();
    scheduleSave();
    return true;
}
