#pragma once

#include <QList>
#include <QObject>
#include <QString>

#include "MetaEntry.h"
#include "NetJob.h"
#include "NewsEntry.h"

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
