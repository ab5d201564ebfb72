#include "MetaCacheSink.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QFileInfo>
#include <QLocale>
#include <QNetworkReply>
#include <QRegularExpression>

#include "core/ApplicationServices.h"
#include "ChecksumValidator.h"
#include "HttpMetaCache.h"
#include "Logging.h"

namespace Net {

namespace {

QDateTime parseHttpDate(const QString &text)
{
    QDateTime date = QLocale::c().toDateTime(text, QStringLiteral("ddd, dd MMM yyyy HH:mm:ss 'GMT'"));
    if (date.isValid()) {
        date.setTimeSpec(Qt::UTC);
        return date;
    }
    // The older asctime form; HTTP dates are always in GMT.
    date = QDateTime::fromString(text, Qt::TextDate);
    if (date.isValid())
        date = QDateTime(date.date(), date.time(), Qt::UTC);
    return date;
}

}  // namespace

MetaCacheSink::MetaCacheSink(MetaEntry::Ptr entry, ChecksumValidator *md5sum, bool is_eternal)
    : FileSink(entry->getFullPath()), m_entry(std::move(entry)), m_md5Node(md5sum), m_is_eternal(is_eternal)
{
    addValidator(md5sum);
}

MetaCacheSink::~MetaCacheSink() = default;

Task::State MetaCacheSink::initCache(QNetworkRequest &request)
{
    if (!HttpMetaCache::isConfinedPath(m_entry->path)) {
        m_failReason = QStringLiteral("Refusing to write outside the cache folder: %1").arg(m_entry->path);
        return Task::State::Failed;
    }
    if (!m_entry->stale)
        return Task::State::Succeeded;

    if (targetHasContent()) {
        if (!m_entry->remoteChangedTimestamp.isEmpty())
            request.setRawHeader("If-Modified-Since", m_entry->remoteChangedTimestamp.toLatin1());
        if (!m_entry->etag.isEmpty())
            request.setRawHeader("If-None-Match", m_entry->etag.toLatin1());
    }
    return Task::State::Running;
}

Task::State MetaCacheSink::finalizeCache(QNetworkReply &reply)
{
    // Filled in here, on the request's thread, and handed to the cache's thread in one piece.
    MetaEntry updated = *m_entry;
    const QFileInfo output_file_info(m_targetPath);
    const bool notModified = reply.attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt() == 304;

    // The sum belongs to what is on disk now: it changes exactly when the file was replaced.
    if (m_committed && m_md5Node)
        updated.md5sum = QString::fromLatin1(m_md5Node->hash().toHex());

    // A 304 may leave out validators it does not repeat; the stored ones still describe the
    // unchanged file.
    if (!notModified || reply.hasRawHeader("ETag"))
        updated.etag = QString::fromUtf8(reply.rawHeader("ETag"));
    if (reply.hasRawHeader("Last-Modified"))
        updated.remoteChangedTimestamp = QString::fromUtf8(reply.rawHeader("Last-Modified"));

    updated.lastChangedTimestamp = output_file_info.fileTime(QFileDevice::FileModificationTime).toUTC().toMSecsSinceEpoch();

    if (m_is_eternal) {
        qCDebug(taskMetaCacheLogC) << "Adding eternal cache entry:" << m_entry->getFullPath();
        updated.eternal = true;
    } else if (reply.hasRawHeader("Cache-Control")) {
        const auto cacheControlHeader = reply.rawHeader("Cache-Control");
        qCDebug(taskMetaCacheLogC) << "Parsing 'Cache-Control' header with" << cacheControlHeader;
        static const QRegularExpression max_age_expr(QStringLiteral("max-age=([0-9]+)"));
        const auto match = max_age_expr.match(QString::fromUtf8(cacheControlHeader));
        qint64 max_age = 0;
        if (match.hasMatch()) {
            bool ok = false;
            max_age = match.captured(1).toLongLong(&ok);
            if (!ok)
                max_age = 0;
        }
        updated.maxAge = max_age;
    } else if (reply.hasRawHeader("Expires")) {
        const auto expiresHeader = reply.rawHeader("Expires");
        qCDebug(taskMetaCacheLogC) << "Parsing 'Expires' header with" << expiresHeader;
        const QDateTime expires = parseHttpDate(QString::fromUtf8(expiresHeader));
        updated.maxAge = expires.toSecsSinceEpoch() - QDateTime::currentSecsSinceEpoch();
    } else {
        updated.maxAge = 604800;
    }

    if (reply.hasRawHeader("Age")) {
        const auto ageHeader = reply.rawHeader("Age");
        qCDebug(taskMetaCacheLogC) << "Parsing 'Age' header with" << ageHeader;
        bool ok = false;
        updated.currentAge = ageHeader.toLongLong(&ok);
        if (!ok)
            updated.currentAge = 0;
    } else {
        updated.currentAge = 0;
    }

    updated.stale = false;
    // The application, its cache and the entries it holds belong to the main thread, where
    // the caller reads them too, and where they may be gone by now (a request outlives a job
    // that was dropped while it ran on a network thread). The request reports its end there
    // only after this.
    QMetaObject::invokeMethod(QCoreApplication::instance(), [entry = m_entry, updated] {
        *entry = updated;
        if (auto *application = ApplicationServices::instance(); application && application->metacache())
            application->metacache()->updateEntry(entry);
    });
    return Task::State::Succeeded;
}

}  // namespace Net
