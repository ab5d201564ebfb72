/*
 * Shows the resources of one folder as a table and keeps it in step with the disk. update() runs a
 * scan through the global thread pool; its result comes back by queued signal to applyUpdates(),
 * which changes the rows and queues new or changed resources for parsing. m_resources holds the
 * rows and m_resourcesIndex maps each id to its row, so a change to one must be carried into the
 * other. Installing and deleting work on the disk and leave the rows to the next scan, while
 * enabling or disabling updates its row at once.
 */
#include "ResourceFolderModel.h"

#include <QBrush>
#include <QCoreApplication>
#include <QFileSystemWatcher>
#include <QIcon>
#include <QJsonDocument>
#include <QJsonObject>
#include <QMimeData>
#include <QMutex>
#include <QTemporaryFile>
#include <QThreadPool>
#include <QUrl>

#include <cstdio>

#include "LocalResourceUpdateTask.h"
#include "ResourceFolderLoadTask.h"
#include "ResourceOwner.h"
#include "core/ApplicationServices.h"
#include "core/FileSystem.h"
#include "core/GlobalSettingKeys.h"
#include "core/Seam.h"
#include "core/SequentialTask.h"
#include "core/SettingsObject.h"

namespace {

// Shared by all models; setResourceEnabled() falls back to it when a model has no m_confirmToggle
// of its own.
Seam<ResourceFolderModel::ToggleWhileRunningQuestion> toggleWhileRunningQuestion("ResourceFolderModel::toggleWhileRunningQuestion");

// Copies `source` beside `target` under a hidden temporary name (hidden entries are not
// listed), then renames it over `target` in one step: the old file stays until the new one is
// complete.
bool replaceByCopy(const QString &source, const QString &target)
{
    // The temporary file lies in the target's own folder because a rename is a single step only
    // within one file system.
    QTemporaryFile temporary(QFileInfo(target).absolutePath() + QStringLiteral("/.install-XXXXXX"));
    QFile in(source);
    if (!temporary.open() || !in.open(QIODevice::ReadOnly))
        return false;
    char buffer[64 * 1024];
    for (;;) {
        const qint64 read = in.read(buffer, sizeof(buffer));
        if (read < 0)
            return false;
        if (read == 0)
            break;
        // A short write counts as failure. On each early return the QTemporaryFile destructor
        // removes the partial copy, and the target has not been touched.
        if (temporary.write(buffer, read) != read)
            return false;
    }
    // Buffered bytes may fail to reach a full disk; that has to show before the old file is
    // replaced.
    if (!temporary.flush())
        return false;
    temporary.close();
    // std::rename replaces an existing target on POSIX systems, whereas QFile::rename refuses to.
    if (std::rename(QFile::encodeName(temporary.fileName()).constData(), QFile::encodeName(target).constData()) != 0)
        return false;
    temporary.setAutoRemove(false);
    // QTemporaryFile creates files private to their owner, so the source's permissions are carried
    // over. The owner keeps read and write access in any case: a source with mode 0444 arrives as
    // 0644.
    QFile::setPermissions(target, in.permissions() | QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    return true;
}

// How many parses may run at once, read when a model is constructed. Without an application or
// settings, or with a value of zero or less, it is 6.
int parseLimit()
{
    if (auto *application = ApplicationServices::instance(); application && application->settings()) {
        // A limit of none would never start a parse.
        const int limit = application->settings()->get(GlobalSettingKeys::NumberOfConcurrentTasks);
        if (limit > 0)
            return limit;
    }
    return 6;
}

}  // namespace

ResourceFolderModel::ResourceFolderModel(const QDir &dir, ResourceOwner *owner, bool isIndexed, bool createDir,
                                         QObject *parent)
    : QAbstractListModel(parent),
      m_dir(dir),
      m_owner(owner),
      m_watcher(new QFileSystemWatcher(this)),
      m_isIndexed(isIndexed),
      m_parseRunner(QString(), parseLimit())
{
    // The column lists run in parallel, indexed by column number, and data() and columnCount()
    // rely on the same order and count. A column added or moved here must be changed in all of
    // them.
    m_columnNames = {"Enable", "Name", "Last Modified", "Provider", "Size"};
    m_translatedColumnNames = {tr("Enable"), tr("Name"), tr("Last Modified"), tr("Provider"), tr("Size")};
    m_columnSortKeys = {SortType::ENABLED, SortType::NAME, SortType::DATE, SortType::PROVIDER, SortType::SIZE};
    m_columnResizeModes = {ColumnResize::Interactive, ColumnResize::Stretch, ColumnResize::Interactive,
                           ColumnResize::Interactive, ColumnResize::Interactive};
    m_hideableColumns = {false, false, true, true, true};
    if (auto *application = ApplicationServices::instance(); application && application->settings())
        m_showIncompat = application->settings()->get(GlobalSettingKeys::ShowModIncompat);
    m_columnToolTips = {tr("Is the resource enabled?"), tr("The name of the resource."),
                        tr("The date and time this resource was last changed (or added)."),
                        tr("The source provider of the resource."), tr("The size of the resource.")};

    if (createDir)
        FS::ensureFolderPathExists(m_dir.absolutePath());
    // Each scan task gets a copy of m_dir, so the filter and the sorting set here also govern what
    // a scan lists.
    m_dir.setFilter(QDir::Readable | QDir::NoDotAndDotDot | QDir::Files | QDir::Dirs);
    m_dir.setSorting(QDir::Name | QDir::IgnoreCase | QDir::LocaleAware);

    connect(m_watcher, &QFileSystemWatcher::directoryChanged, this, &ResourceFolderModel::directoryChanged);
    // Empties the runner after a batch; resolveResource() starts it again only while the flag is
    // false.
    connect(&m_parseRunner, &Task::finished, this, [this] {
        m_parseRunner.clear();
        m_parseRunnerStarted = false;
    });
}

// Workers and queued calls refer to this object, so they have to end while its members still
// exist.
ResourceFolderModel::~ResourceFolderModel()
{
    finishPendingWork();
}

void ResourceFolderModel::finishPendingWork()
{
    // Scans and parses report to this model through queued calls; let every worker finish
    // first, and keep serving the GUI thread meanwhile since workers may wait on it. A scan
    // behind a pre-update step runs on this thread once the pool has handed it over, and calls
    // back into this model for its resources: the cycle must have ended too, and start no
    // further scan.
    m_scheduledUpdate = false;
    // waitForDone() watches the whole global pool, other users' jobs included, for up to 100 ms a
    // round. An idle pool is not enough: m_currentUpdateTask is cleared by a queued call, which
    // only processEvents() delivers here.
    while (!QThreadPool::globalInstance()->waitForDone(100) || m_currentUpdateTask)
        QCoreApplication::processEvents();
}

void ResourceFolderModel::directoryChanged(const QString &)
{
    update();
}

// Asks for orphaned metadata to be cleaned in the next scan, even when the folder is already
// watched and the call returns false. A path that cannot be watched is only logged and does not
// change the result.
bool ResourceFolderModel::startWatching(const QStringList &paths)
{
    m_cleanOrphans = true;
    if (m_watching)
        return false;
    // addPaths() returns the paths it could not add, not those it added.
    const QStringList incomplete = m_watcher->addPaths(paths);
    for (const QString &path : paths) {
        if (incomplete.contains(path))
            qDebug() << "Failed to start watching" << path;
        else
            qDebug() << "Started watching" << path;
    }
    update();
    m_watching = true;
    return true;
}

// Ends only the notifications; a scan already under way still completes and is applied.
bool ResourceFolderModel::stopWatching(const QStringList &paths)
{
    if (!m_watching)
        return false;
    const QStringList incomplete = m_watcher->removePaths(paths);
    for (const QString &path : paths) {
        if (incomplete.contains(path))
            qDebug() << "Failed to stop watching" << path;
        else
            qDebug() << "Stopped watching" << path;
    }
    m_watching = false;
    return true;
}

// The task copies m_cleanOrphans before it is cleared, so one request cleans in one scan and not
// in those that follow. The lambda keeps `this` and may run on a pool thread, so the model must
// outlive the task.
ResourceFolderLoadTask *ResourceFolderModel::createUpdateTask()
{
    auto *task = new ResourceFolderLoadTask(m_dir, indexDir(), m_isIndexed, m_cleanOrphans,
                                            [this](const QFileInfo &file) { return createResource(file); });
    m_cleanOrphans = false;
    return task;
}

// Starts a scan and returns true, or returns false when one is running and notes that another is
// wanted. Requests collapse: three calls during one scan lead to a single further scan, which
// picks up whatever changed meanwhile.
bool ResourceFolderModel::update()
{
    // One lock for all models, so that two models of one folder never scan it at the same time.
    static QMutex updateLock;
    // QMutex is not recursive, so nothing called below may call update() directly. The repeat in
    // endCycle comes from a queued call, after this lock is released.
    const QMutexLocker locker(&updateLock);

    if (m_currentUpdateTask) {
        m_scheduledUpdate = true;
        return false;
    }

    auto *task = createUpdateTask();
    m_currentUpdateTask.reset(task);
    // onUpdateSucceeded() reads the result from m_currentUpdateTask, which endCycle drops, so it
    // has to be delivered first. Queued calls to one receiver arrive in the order they were
    // posted.
    connect(task, &Task::succeeded, this, &ResourceFolderModel::onUpdateSucceeded, Qt::QueuedConnection);
    connect(task, &Task::failed, this, &ResourceFolderModel::onUpdateFailed, Qt::QueuedConnection);
    const auto endCycle = [this] {
        // Cleared before update() is called, which would otherwise take the finished scan for a
        // running one and only schedule itself again.
        m_currentUpdateTask.reset();
        if (m_scheduledUpdate) {
            // updateFinished() is held back while a repeat is due, so listeners hear of the end
            // only after the last scan of a chain.
            m_scheduledUpdate = false;
            update();
        } else {
            emit updateFinished();
        }
    };
    connect(task, &Task::finished, this, endCycle, Qt::QueuedConnection);

    // With a preliminary step, the pool runs a sequence of both tasks instead of the scan alone.
    // The sequence shares ownership of the scan and deletes itself when finished.
    if (Task *preUpdate = createPreUpdateTask()) {
        auto *sequence = new SequentialTask(QStringLiteral("ResourceFolderModel::update"));
        sequence->addTask(Task::Ptr(preUpdate));
        sequence->addTask(m_currentUpdateTask);
        connect(sequence, &Task::finished, sequence, &QObject::deleteLater);
        // A failed pre-update step never starts the scan, which then never reports its end.
        connect(sequence, &Task::failed, this, [this, task](const QString &) {
            // When this queued call arrives, the scan may have ended or a newer one may have taken
            // its place; both tests keep a cycle from being ended twice. Emitting finished() for
            // the scan then runs endCycle as usual.
            if (m_currentUpdateTask.data() == task && !task->isFinished())
                emit task->finished();
        }, Qt::QueuedConnection);
        QThreadPool::globalInstance()->start(sequence, 0);
    } else {
        QThreadPool::globalInstance()->start(task, 0);
    }
    return true;
}

void ResourceFolderModel::onUpdateSucceeded()
{
    // Null once the cycle has ended, in which case there is no result to take.
    auto *task = qobject_cast<ResourceFolderLoadTask *>(m_currentUpdateTask.data());
    if (!task)
        return;
    auto &newResources = task->result()->resources;
    QSet<QString> currentSet(m_resourcesIndex.keyBegin(), m_resourcesIndex.keyEnd());
    QSet<QString> newSet(newResources.keyBegin(), newResources.keyEnd());
    applyUpdates(currentSet, newSet, newResources);
}

// Brings the rows in line with a scan by comparing ids: with {a, b, c} shown and {b, c, d} found,
// b and c are kept, a is removed and d is added. Kept and removed rows are looked up in
// m_resourcesIndex, which still describes the old order until it is rebuilt at the end, so kept
// rows must be handled before any row moves.
void ResourceFolderModel::applyUpdates(QSet<QString> &currentSet, QSet<QString> &newSet,
                                       QMap<QString, Resource::Ptr> &newResources)
{
    const int lastColumn = columnCount() - 1;
    const auto abortParse = [this](const Resource::Ptr &resource) {
        if (resource->isResolving()) {
            // value() yields null for a ticket that is no longer active, so a parse that has just
            // ended is simply skipped.
            if (auto task = m_activeParseTasks.value(resource->resolutionTicket()))
                task->abort();
        }
    };

    // Kept: an unchanged file keeps its object and what was parsed from it.
    for (const QString &kept : currentSet & newSet) {
        const int row = m_resourcesIndex[kept];
        const Resource::Ptr &fresh = newResources[kept];
        const Resource::Ptr current = m_resources[row];
        if (current->changedTime() == fresh->changedTime()) {
            // Issues may depend on the owner and not just on the file, so they are checked again
            // for unchanged files too. The row is repainted only when it goes from none to some or
            // back, which is what its colour and icon show.
            const bool hadIssues = !current->issues().isEmpty();
            current->updateIssues(m_owner);
            if (hadIssues != !current->issues().isEmpty())
                emit dataChanged(index(row, 0), index(row, lastColumn));
            continue;
        }
        // The old object's parse is stopped before the fresh object takes over the row and gets a
        // parse of its own.
        abortParse(current);
        m_resources[row] = fresh;
        fresh->updateIssues(m_owner);
        resolveResource(fresh);
        emit dataChanged(index(row, 0), index(row, lastColumn));
    }

    // Removed, from the highest row down so that the lower rows stay where they are.
    {
        // The row numbers are collected before anything is removed. For rows 1 and 3, taking 3
        // first leaves 1 valid; the other way round, the second removal would hit what used to be
        // row 4.
        QList<int> removedRows;
        for (const QString &removed : currentSet - newSet)
            removedRows.append(m_resourcesIndex[removed]);
        std::sort(removedRows.begin(), removedRows.end(), std::greater<int>());
        for (const int row : std::as_const(removedRows)) {
            abortParse(m_resources[row]);
            beginRemoveRows({}, row, row);
            m_resources.removeAt(row);
            endRemoveRows();
        }
    }

    // Added, appended in one go; the proxy sorts them.
    const QSet<QString> added = newSet - currentSet;
    // An empty set must not reach beginInsertRows(), whose last row would then lie before the
    // first. With 10 rows and 3 additions the new rows are 10 to 12.
    if (!added.isEmpty()) {
        const int first = int(m_resources.size());
        beginInsertRows({}, first, first + int(added.size()) - 1);
        for (const QString &id : added) {
            const Resource::Ptr &resource = newResources[id];
            resource->updateIssues(m_owner);
            m_resources.append(resource);
            // The parse may start at once, but its signals are queued to this model and so arrive
            // after the insertion and the index rebuild.
            resolveResource(resource);
        }
        endInsertRows();
    }

    rebuildRowIndex();
}

// Needed after each removal, since all rows behind the removed one move up by one.
void ResourceFolderModel::rebuildRowIndex()
{
    m_resourcesIndex.clear();
    for (int row = 0; row < m_resources.size(); ++row)
        m_resourcesIndex.insert(m_resources[row]->internalId(), row);
}

// Queues a parse for the resource unless it needs none or createParseTask() supplies none. The
// ticket ties things together: stored in the resource it lets applyUpdates() find and abort the
// task, and its presence in m_activeParseTasks marks results that still count.
void ResourceFolderModel::resolveResource(Resource::Ptr resource)
{
    if (!resource->shouldResolve())
        return;
    Task::Ptr task(createParseTask(resource));
    if (!task)
        return;
    const int ticket = m_nextResolutionTicket.fetch_add(1);
    resource->setResolving(true, ticket);
    m_activeParseTasks.insert(ticket, task);

    // The lambda holds a Resource::Ptr, so the resource stays alive even if its row goes. Its id
    // is read on delivery, not now, so a file enabled or disabled during the parse is still found.
    connect(task.get(), &Task::succeeded, this,
            [this, ticket, resource] { onParseSucceeded(ticket, resource->internalId()); }, Qt::QueuedConnection);
    connect(task.get(), &Task::failed, this,
            [this, ticket, resource] { onParseFailed(ticket, resource->internalId()); }, Qt::QueuedConnection);
    connect(task.get(), &Task::finished, this, [this, ticket] {
        // Retires the ticket; a success or failure delivered after this would be ignored.
        m_activeParseTasks.remove(ticket);
        emit parseFinished();
    }, Qt::QueuedConnection);

    m_parseRunner.addTask(task);
    // A running runner takes further tasks as they are added; starting it again would run the same
    // object twice.
    if (!m_parseRunnerStarted) {
        m_parseRunnerStarted = true;
        QThreadPool::globalInstance()->start(&m_parseRunner, 0);
    }
}

// Only repaints the row. The row is looked up by id because scans may have moved or removed it
// since the parse was queued.
void ResourceFolderModel::onParseSucceeded(int ticket, QString resourceId)
{
    if (!m_activeParseTasks.contains(ticket) || !m_resourcesIndex.contains(resourceId))
        return;
    const int row = m_resourcesIndex[resourceId];
    emit dataChanged(index(row, 0), index(row, columnCount() - 1));
}

// Takes an entry that cannot be parsed out of the list but leaves its file on disk. As its id is
// then unknown to m_resourcesIndex, the next scan that finds the file adds it and parses it again.
void ResourceFolderModel::onParseFailed(int ticket, QString resourceId)
{
    if (!m_activeParseTasks.contains(ticket) || !m_resourcesIndex.contains(resourceId))
        return;
    const int row = m_resourcesIndex[resourceId];
    beginRemoveRows({}, row, row);
    m_resources.removeAt(row);
    // Done before endRemoveRows(), whose signal may lead listeners to look up rows by id.
    rebuildRowIndex();
    endRemoveRows();
}

// --- operations ---

bool ResourceFolderModel::installResource(QString path)
{
    if (!copyIntoFolder(std::move(path)))
        return false;
    // A watched folder reports the new file through directoryChanged(), so a scan is requested
    // here only when nobody is watching.
    if (m_watching)
        return true;
    return update();
}

// Copies a file or folder into m_dir under its own name and leaves the scan to the caller. A file
// replaces one of the same name, while a folder is refused if the name is taken, since copying
// would mix the contents of both.
bool ResourceFolderModel::copyIntoFolder(QString originalPath)
{
    originalPath = FS::NormalizePath(originalPath);
    const QFileInfo fileInfo(originalPath);
    if (!fileInfo.exists() || !fileInfo.isReadable()) {
        qWarning() << "Caught attempt to install non-existing file or file-like object:" << originalPath;
        return false;
    }
    qDebug() << "Installing:" << fileInfo.absoluteFilePath();

    // A temporary object, built only to classify the path and check that it is valid.
    const Resource resource(fileInfo);
    if (!resource.valid()) {
        qWarning() << originalPath << "is not a valid resource. Ignoring it.";
        return false;
    }

    const QString newPath = FS::NormalizePath(m_dir.filePath(fileInfo.fileName()));
    if (originalPath == newPath) {
        qWarning() << "Overwriting the mod (" << originalPath << ") with itself makes no sense...";
        return false;
    }

    switch (resource.type()) {
        case ResourceType::SINGLEFILE:
        case ResourceType::ZIPFILE:
        case ResourceType::LITEMOD:
            if (!replaceByCopy(originalPath, newPath)) {
                qCritical() << "Copy from" << originalPath << "to" << newPath << "has failed.";
                return false;
            }
            // applyUpdates() tells a replaced file of the same name by its changed time alone.
            FS::updateTimestamp(newPath);
            break;
        case ResourceType::FOLDER:
            if (QFileInfo::exists(newPath)) {
                qDebug() << "Ignoring folder '" << originalPath << "', it would merge with" << newPath;
                return false;
            }
            if (!FS::copy(originalPath, newPath)()) {
                qWarning() << "Copy of folder from" << originalPath << "to" << newPath << "has (potentially partially) failed.";
                return false;
            }
            break;
        default:
            return false;
    }
    return true;
}

bool ResourceFolderModel::installResourceWithMetadata(const QString &path, const ModPlatform::IndexedPack &pack,
                                                      const ModPlatform::IndexedVersion &version)
{
    // The file first: metadata that names a file which never arrived would stand for a
    // resource that is not there, and would take the record of an older file of the project
    // with it. The scan comes after both, so that it sees the file with its metadata (a later
    // scan keeps an unchanged file's row as it is).
    if (!copyIntoFolder(path))
        return false;
    Task::Ptr metadata(new LocalResourceUpdateTask(indexDir(), pack, version));
    metadata->start();
    if (!m_watching)
        update();
    return true;
}

// Takes the name without the ".disabled" suffix, so "a.jar" also finds "a.jar.disabled". Only the
// first match is removed; false means that nothing matched or the removal failed.
bool ResourceFolderModel::uninstallResource(const QString &fileName, bool preserveMetadata)
{
    for (const Resource::Ptr &resource : std::as_const(m_resources)) {
        QString name = resource->fileInfo().fileName();
        if (!resource->enabled() && name.endsWith(QLatin1String(".disabled")))
            name.chop(9);
        if (name == fileName) {
            const bool removed = resource->destroy(indexDir(), preserveMetadata, false);
            // This only starts or schedules a scan. The rows do not change within the call, so the
            // loop's reference stays valid.
            update();
            return removed;
        }
    }
    return false;
}

// The indexes must belong to this model and not to a proxy, because their rows are used directly
// on m_resources. The rows themselves stay until the scan requested at the end has been applied.
bool ResourceFolderModel::deleteResources(const QModelIndexList &indexes)
{
    if (indexes.isEmpty())
        return true;
    for (const QModelIndex &i : indexes) {
        // A selected row brings one index per column; taking column 0 alone handles each row once.
        if (i.column() != 0)
            continue;
        m_resources.at(i.row())->destroy(indexDir());
    }
    update();
    return true;
}

// Removes the index entries and leaves the resource files in place; the indexes follow the same
// rules as in deleteResources().
void ResourceFolderModel::deleteMetadata(const QModelIndexList &indexes)
{
    if (indexes.isEmpty())
        return;
    for (const QModelIndex &i : indexes) {
        if (i.column() != 0)
            continue;
        m_resources.at(i.row())->destroyMetadata(indexDir());
    }
    update();
}

void ResourceFolderModel::setToggleWhileRunningQuestion(ToggleWhileRunningQuestion question)
{
    toggleWhileRunningQuestion.install(std::move(question));
}

// Enables, disables or toggles the given rows. While the owner is running a confirmation is
// required, and having no question to ask counts as a refusal. One failure makes the result false
// but does not stop the remaining rows.
bool ResourceFolderModel::setResourceEnabled(const QModelIndexList &indexes, EnableAction action)
{
    if (m_owner && m_owner->isRunning()) {
        const ToggleWhileRunningQuestion &confirm = m_confirmToggle ? m_confirmToggle : toggleWhileRunningQuestion.get();
        if (!confirm || !confirm())
            return false;
    }
    if (indexes.isEmpty())
        return true;

    bool succeeded = true;
    for (const QModelIndex &i : indexes) {
        if (!validateIndex(i) || i.column() != 0)
            continue;
        const int row = i.row();
        const Resource::Ptr &resource = m_resources[row];
        // Disabling turns "a.jar" into "a.jar.disabled" and so changes the id; the old one must be
        // kept to remove its key from the index. The row stays where it is, so a full rebuild is
        // not needed.
        const QString oldId = resource->internalId();
        if (!resource->enable(action)) {
            succeeded = false;
            continue;
        }
        m_resourcesIndex.remove(oldId);
        m_resourcesIndex.insert(resource->internalId(), row);
        emit dataChanged(index(row, 0), index(row, columnCount() - 1));
    }
    return succeeded;
}

// --- item model ---

bool ResourceFolderModel::validateIndex(const QModelIndex &index) const
{
    // isValid() already rules out negative rows and columns, which leaves only the upper bound to
    // check.
    return index.isValid() && index.row() < m_resources.size();
}

int ResourceFolderModel::rowCount(const QModelIndex &parent) const
{
    // The list is flat: a valid parent is a row, and rows have no children.
    return parent.isValid() ? 0 : int(m_resources.size());
}

int ResourceFolderModel::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : 5;
}

QBrush ResourceFolderModel::rowBackground(int row) const
{
    // An alpha of 40 out of 255, about 16 percent, tints the row and keeps its text readable.
    if (m_showIncompat && !m_resources.at(row)->issues().isEmpty())
        return QBrush(QColor(255, 0, 0, 40));
    return {};
}

QString ResourceFolderModel::instDirPath() const
{
    return m_owner ? QFileInfo(m_owner->instanceRoot()).absoluteFilePath() : QString();
}

QVariant ResourceFolderModel::data(const QModelIndex &index, int role) const
{
    if (!validateIndex(index))
        return {};
    const int row = index.row();
    const int column = index.column();
    const Resource &resource = *m_resources.at(row);
    // Without an owner there is no instance folder to compare with, so no link warning is given.
    const bool linkedFromElsewhere = m_owner && resource.isSymLinkUnder(instDirPath());

    switch (role) {
        case Qt::DisplayRole:
            switch (column) {
                case 1: return resource.name();
                case 2: return resource.changedTime();
                case 3: return resource.provider();
                case 4: return resource.sizeText();
                default: return {};
            }
        case Qt::DecorationRole:
            if (column != 1)
                return {};
            // Checked before the links, so a resource with both issues and links shows the more
            // serious icon.
            if (m_showIncompat && !resource.issues().isEmpty())
                return QIcon::fromTheme(QStringLiteral("status-bad"));
            if (linkedFromElsewhere || resource.isMoreThanOneHardLink())
                return QIcon::fromTheme(QStringLiteral("status-yellow"));
            return {};
        case Qt::ToolTipRole: {
            // Each column shows the id; issues and link warnings are appended for the name column
            // only.
            QString tip = resource.internalId();
            if (column != 1)
                return tip;
            if (m_showIncompat) {
                for (const QString &issue : resource.issues())
                    tip += QLatin1Char('\n') + issue;
            }
            if (linkedFromElsewhere) {
                tip += tr("\nWarning: This resource is symbolically linked from elsewhere. Editing it will also change "
                          "the original.\nCanonical Path: %1")
                           .arg(resource.fileInfo().canonicalFilePath());
            }
            if (resource.isMoreThanOneHardLink())
                tip += tr("\nWarning: This resource is hard linked elsewhere. Editing it will also change the original.");
            return tip;
        }
        case Qt::BackgroundRole:
            return rowBackground(row);
        case Qt::CheckStateRole:
            if (column == 0)
                return resource.enabled() ? Qt::Checked : Qt::Unchecked;
            return {};
        default:
            return {};
    }
}

// The value passed in is ignored: a check state edit toggles whatever the resource's state is now.
// An invalid index has row -1 and is turned away first.
bool ResourceFolderModel::setData(const QModelIndex &index, const QVariant &, int role)
{
    const int row = index.row();
    if (row < 0 || row >= rowCount(index.parent()) || index.column() < 0)
        return false;
    if (role == Qt::CheckStateRole && index.model())
        return setResourceEnabled({index}, EnableAction::TOGGLE);
    return false;
}

QVariant ResourceFolderModel::headerData(int section, Qt::Orientation, int role) const
{
    if (section < 0 || section >= columnCount())
        return {};
    // value() returns an empty string beyond the end of a list, so a list shorter than the column
    // count does no harm.
    if (role == Qt::DisplayRole)
        return m_translatedColumnNames.value(section);
    if (role == Qt::ToolTipRole && !m_columnToolTips.value(section).isEmpty())
        return m_columnToolTips.value(section);
    return {};
}

Qt::ItemFlags ResourceFolderModel::flags(const QModelIndex &index) const
{
    // Dropping is allowed for an invalid index too, which stands for the empty area below the
    // rows.
    Qt::ItemFlags flags = QAbstractListModel::flags(index) | Qt::ItemIsDropEnabled;
    if (index.isValid())
        flags |= Qt::ItemIsUserCheckable;
    return flags;
}

Qt::DropActions ResourceFolderModel::supportedDropActions() const
{
    return Qt::CopyAction | Qt::MoveAction;
}

QStringList ResourceFolderModel::mimeTypes() const
{
    return {QStringLiteral("text/uri-list")};
}

// The drop position is ignored, since the proxy decides the order. Links that are not local files
// are skipped, and true means that the drop was handled, not that each file was installed.
bool ResourceFolderModel::dropMimeData(const QMimeData *data, Qt::DropAction action, int, int, const QModelIndex &)
{
    if (action == Qt::IgnoreAction)
        return true;
    if (!data || !(action & supportedDropActions()) || !data->hasUrls())
        return false;
    for (const QUrl &url : data->urls()) {
        // In an unwatched folder each successful install asks for a scan; requests made while one
        // is running merge into a single repeat.
        if (url.isLocalFile())
            installResource(url.toLocalFile());
    }
    return true;
}

// --- lookups ---

Resource::Ptr ResourceFolderModel::find(const QString &id) const
{
    // Searches the rows and not m_resourcesIndex, which lags behind them while applyUpdates() is
    // at work.
    for (const Resource::Ptr &resource : m_resources) {
        if (resource->internalId() == id)
            return resource;
    }
    return {};
}

// The pointers own nothing: a later scan may replace or remove a resource, so do not keep them
// across a return to the event loop.
QList<Resource *> ResourceFolderModel::allResources() const
{
    QList<Resource *> result;
    result.reserve(m_resources.size());
    for (const Resource::Ptr &resource : m_resources)
        result.append(resource.get());
    return result;
}

// Needs indexes of this model, not of a proxy, and gives each selected row once through its column
// 0. The pointers are as short-lived as those of allResources().
QList<Resource *> ResourceFolderModel::selectedResources(const QModelIndexList &indexes) const
{
    QList<Resource *> result;
    for (const QModelIndex &i : indexes) {
        if (i.column() == 0)
            result.append(m_resources.at(i.row()).get());
    }
    return result;
}

bool ResourceFolderModel::ProxyModel::filterAcceptsRow(int sourceRow, const QModelIndex &) const
{
    const auto *model = qobject_cast<const ResourceFolderModel *>(sourceModel());
    if (!model)
        return true;
    return model->at(sourceRow).applyFilter(filterRegularExpression());
}

// Orders two rows by the sort key of their column, where a negative result of compare() means that
// left comes first. Ties, and sources that are not a ResourceFolderModel, go to Qt's own
// comparison of the item data.
bool ResourceFolderModel::ProxyModel::lessThan(const QModelIndex &left, const QModelIndex &right) const
{
    const auto *model = qobject_cast<const ResourceFolderModel *>(sourceModel());
    if (!model || !left.isValid() || !right.isValid() || left.column() != right.column())
        return QSortFilterProxyModel::lessThan(left, right);
    const int result = model->at(left.row()).compare(model->at(right.row()), model->columnToSortKey(left.column()));
    if (result != 0)
        return result < 0;
    return QSortFilterProxyModel::lessThan(left, right);
}

// --- owner ---

std::shared_ptr<SettingsObject> ResourceFolderModel::instanceSettings() const
{
    return m_owner ? m_owner->instanceSettings() : nullptr;
}
