/*
 * Presents the worlds of one folder as a table model that follows the folder while watched.
 * update() reads the folder into a fresh list, swaps it in under a model reset and queues one size
 * measurement per world on the thread pool; the results return through the event loop to
 * sizeMeasured(). The folder watch calls update() again on a change. Deletions act on the disk
 * first and then remove the row, while drops pause the watch, copy the worlds in and let
 * startWatching() reread the folder.
 */
#include "WorldList.h"

#include "core/FileSystem.h"

#include <QCoreApplication>
#include <QDebug>
#include <QDirIterator>
#include <QFileSystemWatcher>
#include <QLocale>
#include <QMimeData>
#include <QPointer>
#include <QThreadPool>
#include <QUrl>

// Runs on a pool thread, so it works from its argument alone and touches no model state. A folder
// with files of 100 and, in a subfolder, 4000 bytes gives 4100; an empty one gives 0. A path that
// is neither zip nor folder gives -1, the same value as "not measured".
qint64 calculateWorldSize(const QFileInfo &file)
{
    if (file.isFile() && file.suffix() == "zip")
        return file.size();
    if (file.isDir()) {
        QDirIterator it(file.absoluteFilePath(), QDir::Files, QDirIterator::Subdirectories);
        qint64 total = 0;
        while (it.hasNext()) {
            it.next();
            total += it.fileInfo().size();
        }
        return total;
    }
    return -1;
}

WorldList::WorldList(const QString &dir, const QString &instanceRoot, QObject *parent)
    : QAbstractListModel(parent), m_instanceRoot(instanceRoot), m_dir(dir)
{
    // The folder has to exist before it can be watched: QFileSystemWatcher does not add a missing
    // path.
    FS::ensureFolderPathExists(m_dir.absolutePath());
    m_dir.setFilter(QDir::Readable | QDir::NoDotAndDotDot | QDir::Files | QDir::Dirs);
    m_dir.setSorting(QDir::Name | QDir::IgnoreCase | QDir::LocaleAware);
    m_watcher = new QFileSystemWatcher(this);
    connect(m_watcher, &QFileSystemWatcher::directoryChanged, this, &WorldList::directoryChanged);
}

void WorldList::startWatching()
{
    if (m_isWatching)
        return;
    update();
    // Holds what addPath() achieved, so after a failure the next startWatching() tries again
    // instead of returning early.
    m_isWatching = m_watcher->addPath(m_dir.absolutePath());
    if (m_isWatching)
        qDebug() << "Started watching" << m_dir.absolutePath();
    else
        qDebug() << "Failed to start watching" << m_dir.absolutePath();
}

void WorldList::stopWatching()
{
    if (!m_isWatching)
        return;
    // Stays true when the path could not be removed, as changes may then still arrive.
    m_isWatching = !m_watcher->removePath(m_dir.absolutePath());
    if (!m_isWatching)
        qDebug() << "Stopped watching" << m_dir.absolutePath();
    else
        qDebug() << "Failed to stop watching" << m_dir.absolutePath();
}

void WorldList::directoryChanged(const QString &)
{
    update();
}

bool WorldList::isValid() const
{
    return m_dir.exists() && QFileInfo(m_dir.absolutePath()).isReadable();
}

QString WorldList::instDirPath() const
{
    return QFileInfo(m_instanceRoot).absoluteFilePath();
}

void WorldList::update()
{
    // An unreadable or missing folder leaves the previous rows in place rather than emptying the
    // list.
    if (!isValid())
        return;

    QList<World> newWorlds;
    // QDir caches its listing; without the refresh, added or removed worlds would go unnoticed.
    m_dir.refresh();
    for (const QFileInfo &entry : m_dir.entryInfoList()) {
        if (!entry.isDir())
            continue;
        World world(entry);
        if (world.isValid())
            newWorlds.append(world);
    }
    // The worlds are parsed before the reset begins, so views see just a quick swap. Selections
    // and pointers into the old list do not survive it.
    beginResetModel();
    m_worlds.swap(newWorlds);
    endResetModel();
    // Comes after the swap, because the row numbers given to the workers refer to the new list.
    // The new entries start with an unknown size.
    loadWorldsAsync();
}

void WorldList::loadWorldsAsync()
{
    // The model may be gone before a measurement ends: the result is delivered through the
    // application object and only reaches the model while the guard says it still exists.
    const QPointer<WorldList> guard(this);
    for (int row = 0; row < m_worlds.size(); ++row) {
        // The container is copied for the worker, which must not read m_worlds, and is returned
        // with the result so that sizeMeasured() can check the row.
        const QFileInfo container = m_worlds.at(row).container();
        QThreadPool::globalInstance()->start([guard, container, row] {
            const qint64 size = calculateWorldSize(container);
            QMetaObject::invokeMethod(
                QCoreApplication::instance(),
                [guard, container, row, size] {
                    // The guard is tested here, in the application object's thread, and not on the
                    // worker, where the model could vanish between the test and the call.
                    if (guard)
                        guard->sizeMeasured(row, container, size);
                },
                Qt::QueuedConnection);
        });
    }
}

// A result is dropped when its row now holds another world. If row 0 is deleted during a
// measurement for row 2, that world sits at row 1, and its size stays unknown until the next
// update().
void WorldList::sizeMeasured(int row, const QFileInfo &container, qint64 size)
{
    // The rows may have been replaced while the measurement ran.
    if (row < 0 || row >= m_worlds.size() || m_worlds.at(row).container() != container)
        return;
    m_worlds[row].setSize(size);
    const QModelIndex cell = index(row, SizeColumn);
    emit dataChanged(cell, cell, {SizeRole});
}

bool WorldList::deleteWorld(int row)
{
    if (row < 0 || row >= m_worlds.size())
        return false;
    // The disk comes first: if the world cannot be destroyed, its row stays and no signal is sent.
    if (!m_worlds[row].destroy())
        return false;
    beginRemoveRows(QModelIndex(), row, row);
    m_worlds.removeAt(row);
    endRemoveRows();
    emit changed();
    return true;
}

// Deletes the inclusive range and goes on past failures, so false can mean that some worlds are
// gone and others remain. An empty range returns true without emitting changed().
bool WorldList::deleteWorlds(int first, int last)
{
    bool allRemoved = true;
    bool anyRemoved = false;
    // Runs from the end because each removal shifts the rows after it: with 2 to 4, removing 2
    // first would move the old row 3 to 2 and the loop would skip it.
    for (int row = last; row >= first; --row) {
        if (row < 0 || row >= m_worlds.size() || !m_worlds[row].destroy()) {
            allRemoved = false;
            continue;
        }
        beginRemoveRows(QModelIndex(), row, row);
        m_worlds.removeAt(row);
        endRemoveRows();
        anyRemoved = true;
    }
    if (anyRemoved)
        emit changed();
    return allRemoved;
}

bool WorldList::resetIcon(int row)
{
    if (row < 0 || row >= m_worlds.size())
        return false;
    if (!m_worlds[row].resetIcon())
        return false;
    const QModelIndex cell = index(row, NameColumn);
    emit dataChanged(cell, cell, {IconFileRole});
    return true;
}

int WorldList::rowCount(const QModelIndex &parent) const
{
    // The list is flat, so a valid parent, being a row itself, has no children.
    return parent.isValid() ? 0 : int(m_worlds.size());
}

int WorldList::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : 5;
}

QVariant WorldList::data(const QModelIndex &index, int role) const
{
    const int row = index.row();
    const int column = index.column();
    // An invalid index has row -1 and is caught here too.
    if (row < 0 || row >= m_worlds.size())
        return {};
    const World &world = m_worlds.at(row);

    switch (role) {
    case Qt::DisplayRole:
        switch (column) {
        case NameColumn: return world.name();
        case GameModeColumn: return world.gameType().toTranslatedString();
        case LastPlayedColumn: return world.lastPlayed();
        case SizeColumn:
            // Measured on a worker after the list is read: until then it is not known, not zero.
            if (world.bytes() < 0)
                return QString();
            // Qt names bytes with one word for every count, which reads wrong in Russian ("0 байты").
            if (world.bytes() < 1024)
                return tr("%Ln bytes", "file size", int(world.bytes()));
            return QLocale().formattedDataSize(world.bytes(), 2, QLocale::DataSizeIecFormat);
        case InfoColumn:
            // Links are looked up on disk at each call and not cached. A symbolic link takes
            // precedence, so a world that is both linked ways shows the first text.
            if (world.isSymLinkUnder(instDirPath()))
                return tr("This world is symbolically linked from elsewhere.");
            if (world.isMoreThanOneHardLink())
                return tr("\nThis world is hard linked elsewhere.");
            return QString();
        default: return {};
        }
    case Qt::UserRole:
        // The number instead of the text, for comparing by value: as text, "10 MiB" would sort
        // before "9 MiB". It is -1 until measured.
        if (column == SizeColumn)
            return QVariant::fromValue<qlonglong>(world.bytes());
        return data(index, Qt::DisplayRole);
    case Qt::ToolTipRole:
        if (column == InfoColumn) {
            if (world.isSymLinkUnder(instDirPath()))
                return tr("Warning: This world is symbolically linked from elsewhere. Editing it will also change the "
                          "original.\nCanonical Path: %1")
                    .arg(world.container().canonicalFilePath());
            if (world.isMoreThanOneHardLink())
                return tr("Warning: This world is hard linked elsewhere. Editing it will also change the original.");
        }
        // Also reached by the info column when the world has no links.
        return world.folderName();
    // Points into m_worlds, so it must not be kept across an update() or a removal. Changes made
    // through it send no dataChanged().
    case ObjectRole: return QVariant::fromValue<void *>(const_cast<World *>(&world));
    case FolderRole: return QDir::toNativeSeparators(m_dir.absoluteFilePath(world.folderName()));
    case SeedRole: return QVariant::fromValue<qlonglong>(world.seed());
    case NameRole: return world.name();
    case LastPlayedRole: return world.lastPlayed();
    case SizeRole: return QVariant::fromValue<qlonglong>(world.bytes());
    case IconFileRole: return world.iconFile();
    default: return {};
    }
}

QVariant WorldList::headerData(int section, Qt::Orientation, int role) const
{
    if (role == Qt::DisplayRole) {
        switch (section) {
        case NameColumn: return tr("Name");
        case GameModeColumn: return tr("Game Mode");
        case LastPlayedColumn: return tr("Last Played");
        case SizeColumn: return tr("Size");
        case InfoColumn: return tr("Info");
        default: return {};
        }
    }
    if (role == Qt::ToolTipRole) {
        switch (section) {
        case NameColumn: return tr("The name of the world.");
        case GameModeColumn: return tr("Game mode of the world.");
        case LastPlayedColumn: return tr("Date and time the world was last played.");
        case SizeColumn: return tr("Size of the world on disk.");
        case InfoColumn: return tr("Information and warnings about the world.");
        default: return {};
        }
    }
    return {};
}

Qt::ItemFlags WorldList::flags(const QModelIndex &index) const
{
    const Qt::ItemFlags defaultFlags = QAbstractListModel::flags(index);
    if (index.isValid())
        return Qt::ItemIsUserCheckable | Qt::ItemIsDragEnabled | Qt::ItemIsDropEnabled | defaultFlags;
    // The invalid index stands for the empty area of a view; worlds can be dropped there as well
    // as on a row.
    return Qt::ItemIsDropEnabled | defaultFlags;
}

Qt::DropActions WorldList::supportedDropActions() const
{
    // A move is accepted like a copy, and dropMimeData() treats both alike: it copies the world in
    // and leaves the source where it is.
    return Qt::CopyAction | Qt::MoveAction;
}

Qt::DropActions WorldList::supportedDragActions() const
{
    return Qt::MoveAction;
}

QStringList WorldList::mimeTypes() const
{
    return {QStringLiteral("text/uri-list")};
}

// Returns a new object even when no row qualifies; the caller takes ownership.
QMimeData *WorldList::mimeData(const QModelIndexList &indexes) const
{
    QList<QUrl> urls;
    for (const QModelIndex &idx : indexes) {
        // A selected row arrives as one index per column; counting just the first gives one URL
        // per world instead of five.
        if (idx.column() != 0)
            continue;
        const int row = idx.row();
        if (row < 0 || row >= m_worlds.size())
            continue;
        const World &world = m_worlds.at(row);
        if (!world.isValid() || !world.container().isDir())
            continue;
        const QString path = world.container().absoluteFilePath();
        qDebug() << path;
        urls.append(QUrl::fromLocalFile(path));
    }
    auto *result = new QMimeData();
    result->setUrls(urls);
    return result;
}

// Works on the disk only. The new world appears in the list with the next update().
bool WorldList::installWorld(const QFileInfo &filename)
{
    qDebug() << "installing:" << filename.absoluteFilePath();
    World world(filename);
    if (!world.isValid()) {
        qWarning() << "Not installing" << filename.absoluteFilePath() << "- it holds no valid world";
        return false;
    }
    if (!world.install(m_dir.absolutePath())) {
        qWarning() << "Installing the world" << filename.absoluteFilePath() << "failed";
        return false;
    }
    return true;
}

bool WorldList::dropMimeData(const QMimeData *data, Qt::DropAction action, int, int, const QModelIndex &)
{
    // Qt expects an ignored drop to be reported as handled; nothing is installed.
    if (action == Qt::IgnoreAction)
        return true;
    if (!data || !(action & supportedDropActions()))
        return false;
    if (!data->hasUrls())
        return false;

    // Otherwise the list could be reread in the middle of a copy and reset for each arriving
    // world. startWatching() rereads it once at the end; a list that was not watched before is not
    // refreshed here.
    const bool wasWatching = m_isWatching;
    if (wasWatching)
        stopWatching();
    const QFileInfoList present = m_dir.entryInfoList();
    bool allInstalled = true;
    for (const QUrl &url : data->urls()) {
        if (!url.isLocalFile())
            continue;
        const QFileInfo worldInfo(url.toLocalFile());
        // A world dragged from this same folder is already present and would otherwise be
        // duplicated. Skipping it, like skipping a URL that is not local, does not count as a
        // failure.
        if (present.contains(worldInfo))
            continue;
        // One failure does not stop the rest, so false can still mean that some worlds were added.
        if (!installWorld(worldInfo))
            allInstalled = false;
    }
    if (wasWatching)
        startWatching();
    return allInstalled;
}
