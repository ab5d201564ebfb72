#include "FilterModel.h"

#include <QDebug>
#include <QFileInfo>
#include <QFileSystemModel>
#include <QFileSystemWatcher>
#include <QRegularExpression>
#include <QThread>

#ifdef Q_OS_LINUX
#include <sys/resource.h>
#include <unistd.h>
#endif

namespace {

const QString placeholderKey = QStringLiteral("placeholder");

QString withoutPngEnding(QString name)
{
    // Only the lower-case ending is the one the model adds back on a rename.
    static const QRegularExpression ending(QStringLiteral("\\.png$"));
    return name.remove(ending);
}

// The pictures are made on the pool's threads beside the page that shows them: on a machine
// with fewer free cores than the pool has threads, the page's own thread must not wait behind
// them for its turn (on three cores a 23 ms event of the page's took 51). On Linux a thread's
// own priority is its nice value, which Qt's thread priorities leave as it is.
void yieldToTheInterface()
{
    thread_local const bool lowered = [] {
#ifdef Q_OS_LINUX
        return ::setpriority(PRIO_PROCESS, ::gettid(), 10) == 0;
#else
        QThread::currentThread()->setPriority(QThread::LowPriority);
        return true;
#endif
    }();
    Q_UNUSED(lowered);
}

}  // namespace

FilterModel::FilterModel(QObject *parent)
    : QSortFilterProxyModel(parent), m_thumbnailCache(std::make_shared<ThumbnailCache>()), m_watcher(new QFileSystemWatcher(this))
{
    m_thumbnailCache->put(placeholderKey, QIcon::fromTheme(QStringLiteral("screenshot-placeholder")));
    m_thumbnailingPool.setMaxThreadCount(maxThreads);
    connect(m_watcher, &QFileSystemWatcher::fileChanged, this, &FilterModel::fileChanged);
}

FilterModel::~FilterModel()
{
    m_thumbnailingPool.clear();
    if (!m_thumbnailingPool.waitForDone(500))
        qDebug() << "Thumbnail pool took longer than 500ms to finish";
}

QVariant FilterModel::data(const QModelIndex &proxyIndex, int role) const
{
    auto *model = sourceModel();
    if (!model)
        return {};
    if (role == Qt::DisplayRole || role == Qt::EditRole)
        return withoutPngEnding(model->data(mapToSource(proxyIndex), role).toString());
    if (role != Qt::DecorationRole)
        return model->data(mapToSource(proxyIndex), role);

    const QString filePath = model->data(mapToSource(proxyIndex), filePathRole).toString();
    if (!m_watched.contains(filePath)) {
        m_watcher->addPath(filePath);
        m_watched.insert(filePath);
    }
    QIcon icon;
    if (m_thumbnailCache->tryGet(filePath, icon))
        return icon;
    if (!m_failed.contains(filePath) && !m_pending.contains(filePath))
        const_cast<FilterModel *>(this)->startThumbnail(filePath);
    return m_thumbnailCache->valueOf(placeholderKey);
}

bool FilterModel::setData(const QModelIndex &index, const QVariant &value, int role)
{
    auto *model = qobject_cast<QFileSystemModel *>(sourceModel());
    if (!sourceModel() || role != Qt::EditRole)
        return false;
    // The typed name has no ending, so it would fall under the name filter while it is renamed.
    if (model) {
        model->setNameFilterDisables(true);
        model->setNameFilterDisables(false);
    }
    return sourceModel()->setData(mapToSource(index), value.toString() + QStringLiteral(".png"), role);
}

void FilterModel::setSourceModel(QAbstractItemModel *model)
{
    disconnect(m_sourceChanged);
    m_modified.clear();
    // Connected before the base class's own handler, so a row that moves is sorted by its new time.
    if (model) {
        m_sourceChanged = connect(model, &QAbstractItemModel::dataChanged, this, [this](const QModelIndex &first, const QModelIndex &last) {
            auto *files = qobject_cast<QFileSystemModel *>(sourceModel());
            if (!files)
                return;
            for (int row = first.row(); row <= last.row(); ++row)
                m_modified.remove(files->fileInfo(files->index(row, 0, first.parent())).filePath());
        });
    }
    QSortFilterProxyModel::setSourceModel(model);
}

bool FilterModel::lessThan(const QModelIndex &left, const QModelIndex &right) const
{
    auto *files = qobject_cast<QFileSystemModel *>(sourceModel());
    if (!files)
        return QSortFilterProxyModel::lessThan(left, right);
    const auto modified = [&](const QFileInfo &info) {
        auto found = m_modified.constFind(info.filePath());
        if (found == m_modified.constEnd())
            found = m_modified.insert(info.filePath(), info.lastModified().toMSecsSinceEpoch());
        return found.value();
    };
    const QFileInfo a = files->fileInfo(left);
    const QFileInfo b = files->fileInfo(right);
    const qint64 timeA = modified(a);
    const qint64 timeB = modified(b);
    if (timeA != timeB)
        return timeA < timeB;
    return a.fileName() < b.fileName();
}

void FilterModel::startThumbnail(const QString &path)
{
    auto *job = new ThumbnailRunnable(path, m_thumbnailCache);
    connect(job->result(), &ThumbnailingResult::resultsReady, this, &FilterModel::thumbnailReady);
    connect(job->result(), &ThumbnailingResult::resultsFailed, this, &FilterModel::thumbnailFailed);
    ++m_startedJobs;
    m_pending.insert(path);
    // Held by the call, so that a job the pool drops unstarted (clear) goes with it.
    job->setAutoDelete(false);
    m_thumbnailingPool.start([job = std::shared_ptr<ThumbnailRunnable>(job)] {
        yieldToTheInterface();
        job->run();
    });
}

void FilterModel::announceDecoration(const QString &path)
{
    // Only the row whose picture is new changes; a layout change of the whole model would lay
    // out every item again for each thumbnail, and without its announcement breaks the views.
    auto *model = qobject_cast<QFileSystemModel *>(sourceModel());
    if (!model)
        return;
    const QModelIndex row = mapFromSource(model->index(path));
    if (row.isValid())
        emit dataChanged(row, row, {Qt::DecorationRole});
}

void FilterModel::thumbnailReady(const QString &path)
{
    m_pending.remove(path);
    announceDecoration(path);
}

void FilterModel::thumbnailFailed(const QString &path)
{
    m_pending.remove(path);
    // A picture stored meanwhile (by a job the file's change started) stays what the row shows.
    if (!m_thumbnailCache->needsRefresh(path))
        return;
    m_failed.insert(path);
    // The row ends with the placeholder: told like a picture, so a view waiting for it knows.
    announceDecoration(path);
}

void FilterModel::fileChanged(const QString &path)
{
    m_thumbnailCache->markStale(path);
    m_modified.remove(path);
    m_watcher->removePath(path);
    if (QFileInfo::exists(path)) {
        m_watcher->addPath(path);
        startThumbnail(path);
    }
}
