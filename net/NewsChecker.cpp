#include "NewsChecker.h"

#include <QDebug>
#include <QDomDocument>
#include <QFile>
#include <QXmlStreamReader>

#include "core/ApplicationServices.h"
#include "Download.h"
#include "HttpMetaCache.h"

namespace {

// Far above a feed of news items; entries with rich content nest a dozen levels at most.
constexpr qint64 maxFeedSize = 4 * 1024 * 1024;
constexpr int maxFeedDepth = 64;

// Whether an element of the text lies deeper than `depth` levels (malformed text is left to
// the document reader, which says where it breaks).
bool nestsDeeperThan(const QByteArray &text, int depth)
{
    QXmlStreamReader reader(text);
    int level = 0;
    while (!reader.atEnd()) {
        const auto token = reader.readNext();
        if (token == QXmlStreamReader::StartElement && ++level > depth)
            return true;
        if (token == QXmlStreamReader::EndElement)
            --level;
    }
    return false;
}

}  // namespace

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

    QString error;
    const std::optional<QList<NewsEntryPtr>> entries = readFeed(feed.read(maxFeedSize + 1), m_feedUrl, &error);
    if (!entries) {
        fail(error);
        return;
    }
    m_newsEntries = *entries;
    succeed();
}

std::optional<QList<NewsEntryPtr>> NewsChecker::readFeed(const QByteArray &text, const QString &feedUrl, QString *error)
{
    const auto refuse = [error](const QString &message) {
        if (error)
            *error = message;
        return std::nullopt;
    };
    // The feed comes from a server: it is read only when small and shallow enough to read at
    // once on the interface thread (the document reader slows down steeply with nesting).
    if (text.size() > maxFeedSize) {
        return refuse(tr("Failed to load news RSS feed:\n%1")
                          .arg(tr("The news feed %1 is larger than %2 MiB.").arg(feedUrl).arg(maxFeedSize / (1024 * 1024))));
    }
    if (nestsDeeperThan(text, maxFeedDepth)) {
        return refuse(tr("Failed to load news RSS feed:\n%1")
                          .arg(tr("The news feed %1 nests its elements deeper than %2 levels.").arg(feedUrl).arg(maxFeedDepth)));
    }

    QDomDocument doc;
    QString errorMsg = QStringLiteral("Unknown error.");
    int errorLine = -1;
    int errorCol = -1;
    if (!doc.setContent(QString::fromUtf8(text), false, &errorMsg, &errorLine, &errorCol)) {
        return refuse(QStringLiteral("Error parsing RSS feed XML. %1 at %2:%3.")
                          .arg(errorMsg.isEmpty() ? QStringLiteral("Unknown error.") : errorMsg)
                          .arg(errorLine)
                          .arg(errorCol));
    }

    // The entries are the feed's own children; an "entry" nested anywhere else is none.
    QList<NewsEntryPtr> entries;
    int i = 0;
    for (QDomElement element = doc.documentElement().firstChildElement(QStringLiteral("entry")); !element.isNull();
         element = element.nextSiblingElement(QStringLiteral("entry")), ++i) {
        auto entry = std::make_shared<NewsEntry>();
        QString entryError = QStringLiteral("An unknown error occurred.");
        if (NewsEntry::fromXmlElement(element, entry.get(), &entryError)) {
            qDebug() << "Loaded news entry" << entry->title;
            entries.append(entry);
        } else {
            qWarning() << "Failed to load news entry at index" << i << ":" << entryError;
        }
    }
    return entries;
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
