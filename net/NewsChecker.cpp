#include "NewsChecker.h"

#include <QDebug>
#include <QDomDocument>
#include <QFile>

#include "core/ApplicationServices.h"
#include "Download.h"
#include "HttpMetaCache.h"

NewsChecker::NewsChecker(QNetworkAccessManager *network, const QString &feedUrl) : m_feedUrl(feedUrl), m_network(network) {}

void NewsChecker::reloadNews()
{
    if (isLoadingNews()) {
        qDebug() << "Ignored request to reload news. Currently reloading already.";
        return;
    }

    auto *application = ApplicationServices::instance();
    HttpMetaCache *cache = application ? application->metacache() : nullptr;
    if (!cache) {
        fail(tr("Failed to load news RSS feed:\n%1").arg(tr("The download cache is not available.")));
        return;
    }
    m_entry = cache->resolveEntry(QStringLiteral("feed"), QStringLiteral("feed.xml"));

    qDebug() << "Reloading news.";
    NetJob::Ptr job(new NetJob(QStringLiteral("News RSS Feed"), m_network));
    job->addNetAction(Net::Download::makeCached(QUrl(m_feedUrl), m_entry));
    job->setAskRetry(false);
    connect(job.get(), &Task::succeeded, this, &NewsChecker::rssDownloadFinished);
    connect(job.get(), &Task::failed, this, &NewsChecker::rssDownloadFailed);
    m_newsNetJob = job;
    job->start();
}

void NewsChecker::rssDownloadFinished()
{
    qDebug() << "Finished loading RSS feed.";
    m_newsNetJob.reset();

    QFile feed(m_entry->getFullPath());
    if (!feed.open(QIODevice::ReadOnly | QIODevice::Text)) {
        // A feed we cannot read is no empty feed: keep what we have and say so.
        fail(tr("Failed to load news RSS feed:\n%1").arg(tr("Could not open %1: %2").arg(feed.fileName(), feed.errorString())));
        return;
    }

    QDomDocument doc;
    QString errorMsg = QStringLiteral("Unknown error.");
    int errorLine = -1;
    int errorCol = -1;
    if (!doc.setContent(QString::fromUtf8(feed.readAll()), false, &errorMsg, &errorLine, &errorCol)) {
        fail(QStringLiteral("Error parsing RSS feed XML. %1 at %2:%3.")
                 .arg(errorMsg.isEmpty() ? QStringLiteral("Unknown error.") : errorMsg)
                 .arg(errorLine)
                 .arg(errorCol));
        return;
    }

    m_newsEntries.clear();
    const QDomNodeList items = doc.elementsByTagName(QStringLiteral("entry"));
    for (int i = 0; i < items.length(); ++i) {
        const QDomElement element = items.at(i).toElement();
        auto entry = std::make_shared<NewsEntry>();
        QString entryError = QStringLiteral("An unknown error occurred.");
        if (NewsEntry::fromXmlElement(element, entry.get(), &entryError)) {
            qDebug() << "Loaded news entry" << entry->title;
            m_newsEntries.append(entry);
        } else {
            qWarning() << "Failed to load news entry at index" << i << ":" << entryError;
        }
    }
    succeed();
}

void NewsChecker::rssDownloadFailed(QString reason)
{
    fail(tr("Failed to load news RSS feed:\n%1").arg(reason));
}

void NewsChecker::succeed()
{
    m_lastLoadError = "";
    qDebug() << "News loading succeeded.";
    m_newsNetJob.reset();
    emit newsLoaded();
}

void NewsChecker::fail(const QString &errorMsg)
{
    m_lastLoadError = errorMsg;
    qDebug() << "Failed to load news:" << errorMsg;
    m_newsNetJob.reset();
    emit newsLoadingFailed(errorMsg);
}
