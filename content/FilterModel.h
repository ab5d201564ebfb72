#pragma once

#include <QIdentityProxyModel>
#include <QSet>
#include <QString>
#include <QThreadPool>

#include <memory>

#include "ThumbnailRunnable.h"

class QFileSystemWatcher;

// The screenshots folder as the page shows it: names without their ".png" ending (added back
// when a name is edited) and square thumbnails as decorations, rendered on a small pool of
// its own and kept for the model's lifetime, renewed when a file changes on disk. The source
// is a file-system model.
class FilterModel final : public QIdentityProxyModel {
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

    // The number of thumbnail jobs started so far.
    int startedJobs() const { return m_startedJobs; }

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
    // Const data() registers watches: the view asks for decorations freely.
    mutable QSet<QString> m_watched;
    QFileSystemWatcher *m_watcher;
    int m_startedJobs = 0;
};
