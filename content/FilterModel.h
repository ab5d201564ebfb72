#pragma once

#include <QHash>
#include <QSet>
#include <QSortFilterProxyModel>
#include <QString>
#include <QThreadPool>

#include <memory>

#include "ThumbnailRunnable.h"

class QFileSystemWatcher;

// The screenshots folder as the page shows it: names without their ".png" ending (added back
// when a name is edited) and square thumbnails as decorations, rendered on a small pool of
// its own and kept for the model's lifetime, renewed when a file changes on disk. The source
// is a file-system model. Sorted by the files' modification times (newest first when sorted in
// descending order), kept per file: the folder model's own date sort turns both files' times into
// local time at every comparison, and the C library reads the zone file again at each turn, which
// held the interface for over half a second at 2,000 files.
class FilterModel final : public QSortFilterProxyModel {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(FilterModel)

public:
    // The source model's role holding a file's path (QFileSystemModel::FilePathRole).
    static constexpr int filePathRole = Qt::UserRole + 1;
    static constexpr int maxThreads = 4;

    explicit FilterModel(QObject *parent = nullptr);
    // Drops the jobs not started yet and waits a little for the running ones.
    ~FilterModel() override;

    QVariant data(const QModelIndex &proxyIndex, int role = Qt::DisplayRole) const override;
    bool setData(const QModelIndex &index, const QVariant &value, int role = Qt::EditRole) override;
    void setSourceModel(QAbstractItemModel *model) override;

    // The number of thumbnail jobs started so far.
    int startedJobs() const { return m_startedJobs; }

protected:
    // By modification time, then by name; rows of any other source model keep the base order.
    bool lessThan(const QModelIndex &left, const QModelIndex &right) const override;

private slots:
    void thumbnailReady(const QString &path);
    void thumbnailFailed(const QString &path);
    void fileChanged(const QString &path);

private:
    void startThumbnail(const QString &path);
    void announceDecoration(const QString &path);

    std::shared_ptr<ThumbnailCache> m_thumbnailCache;
    QThreadPool m_thumbnailingPool;
    QSet<QString> m_failed;
    // Paths whose job has not reported yet: a view repaints its rows while their jobs run, and a
    // job per repaint would queue the folder's pictures many times over, each copy reporting
    // again and laying its row out again when it ends.
    QSet<QString> m_pending;
    // Const data() registers watches: the view asks for decorations freely.
    mutable QSet<QString> m_watched;
    // Milliseconds since the epoch by path, filled as the sort asks and dropped when the folder
    // model reports the file changed.
    mutable QHash<QString, qint64> m_modified;
    QMetaObject::Connection m_sourceChanged;
    QFileSystemWatcher *m_watcher;
    int m_startedJobs = 0;
};
