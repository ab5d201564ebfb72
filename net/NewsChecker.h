#pragma once

#include <QList>
#include <QObject>
#include <QString>

#include <optional>

#include "MetaEntry.h"
#include "NetJob.h"
#include "NewsEntry.h"

class QByteArray;
class QNetworkAccessManager;

// Fetches the news feed (an Atom document) through the meta cache, so an unchanged feed is not
// downloaded again, and reads its entries.
class NewsChecker final : public QObject {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(NewsChecker)
public:
    NewsChecker(QNetworkAccessManager *network, const QString &feedUrl);

    // Ignored while a fetch runs.
    void reloadNews();
    bool isLoadingNews() const { return bool(m_newsNetJob); }
    QList<NewsEntryPtr> getNewsEntries() const { return m_newsEntries; }
    QString getLastLoadErrorMsg() const { return m_lastLoadError; }

    // The entries of a feed's text, or nothing (with the message for the player in `error`,
    // which may be null) for a feed too large, too deep or no XML.
    static std::optional<QList<NewsEntryPtr>> readFeed(const QByteArray &text, const QString &feedUrl, QString *error);

signals:
    void newsLoaded();
    void newsLoadingFailed(QString errorMsg);

protected slots:
    void rssDownloadFinished();
    void rssDownloadFailed(QString reason);
    void succeed();
    void fail(const QString &errorMsg);

private:
    QString m_feedUrl;
    QList<NewsEntryPtr> m_newsEntries;
    NetJob::Ptr m_newsNetJob;
    MetaEntry::Ptr m_entry;
    QString m_lastLoadError;
    QNetworkAccessManager *m_network;
};
