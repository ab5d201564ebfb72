#include "DataMigrationTask.h"

#include <QtConcurrentRun>

DataMigrationTask::DataMigrationTask(const QString &sourcePath, const QString &targetPath, PathFilter pathMatcher)
    : Task(), m_copy(sourcePath, targetPath)
{
    m_copy.setFilter(std::move(pathMatcher));
    m_copy.setFilterIsWhitelist(true);
}

DataMigrationTask::~DataMigrationTask()
{
    // The worker holds a pointer to this task; it must be done before the task goes.
    m_copyFuture.waitForFinished();
}

QString DataMigrationTask::shortenedPath(const QString &path)
{
    if (path.size() <= 50)
        return path;
    return path.left(20) + QStringLiteral("…") + path.right(29);
}

void DataMigrationTask::executeTask()
{
    setStatus(tr("Scanning files..."));
    m_copyFuture = QtConcurrent::run(QThreadPool::globalInstance(), [this] { return m_copy(true); });
    connect(&m_copyFutureWatcher, &QFutureWatcher<bool>::finished, this, &DataMigrationTask::dryRunFinished);
    connect(&m_copyFutureWatcher, &QFutureWatcher<bool>::canceled, this, &DataMigrationTask::dryRunAborted);
    m_copyFutureWatcher.setFuture(m_copyFuture);
}

void DataMigrationTask::dryRunFinished()
{
    disconnect(&m_copyFutureWatcher, &QFutureWatcher<bool>::finished, this, &DataMigrationTask::dryRunFinished);
    disconnect(&m_copyFutureWatcher, &QFutureWatcher<bool>::canceled, this, &DataMigrationTask::dryRunAborted);

    if (!m_copyFuture.isValid() || m_copyFuture.resultCount() == 0 || !m_copyFuture.result()) {
        emitFailed(tr("Failed to scan source path."));
        return;
    }
    m_toCopy = m_copy.copiedCount();

    // The copy signals on the worker thread; the count is taken there, where the files are
    // copied one after another, and the rest is handed to this thread in order.
    auto copied = std::make_shared<qint64>(0);
    connect(
        &m_copy, &FS::copy::fileCopied, this,
        [this, copied](const QString &relativeName) {
            const qint64 count = ++*copied;
            QMetaObject::invokeMethod(this, "reportCopied", Qt::QueuedConnection, Q_ARG(QString, relativeName), Q_ARG(qint64, count));
        },
        Qt::DirectConnection);

    m_copyFuture = QtConcurrent::run(QThreadPool::globalInstance(), [this] { return m_copy(false); });
    connect(&m_copyFutureWatcher, &QFutureWatcher<bool>::finished, this, &DataMigrationTask::copyFinished);
    connect(&m_copyFutureWatcher, &QFutureWatcher<bool>::canceled, this, &DataMigrationTask::copyAborted);
    m_copyFutureWatcher.setFuture(m_copyFuture);
}

void DataMigrationTask::reportCopied(const QString &relativePath, qint64 copied)
{
    setProgress(copied, m_toCopy);
    setStatus(tr("Copying %1…").arg(shortenedPath(relativePath)));
}

void DataMigrationTask::dryRunAborted()
{
    emitAborted();
}

void DataMigrationTask::copyFinished()
{
    disconnect(&m_copyFutureWatcher, &QFutureWatcher<bool>::finished, this, &DataMigrationTask::copyFinished);
    disconnect(&m_copyFutureWatcher, &QFutureWatcher<bool>::canceled, this, &DataMigrationTask::copyAborted);
    if (m_copyFuture.isValid() && m_copyFuture.resultCount() > 0 && m_copyFuture.result())
        emitSucceeded();
    else
        emitFailed(tr("Some paths could not be copied!"));
}

void DataMigrationTask::copyAborted()
{
    emitAborted();
}
