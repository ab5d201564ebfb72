#pragma once

#include <QByteArray>
#include <QObject>
#include <QPointer>
#include <QStringList>

#include "modplatform/legacy_ftb/PackHelpers.h"
#include "net/NetJob.h"

class QNetworkAccessManager;

namespace LegacyFTB {

// Fetches the legacy FTB pack lists: the public and the third party list together, and one
// private list for each pack code. Everything arrives through the signals.
class PackFetchTask final : public QObject {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(PackFetchTask)
public:
    explicit PackFetchTask(QNetworkAccessManager *network);
    ~PackFetchTask() override;

    void fetch();
    void fetchPrivate(const QStringList &toFetch);
    // Appends the records of one list; false when the XML cannot be parsed.
    bool parseAndAddPacks(const QByteArray &data, PackType packType, ModpackList &list);

signals:
    void finished(LegacyFTB::ModpackList publicPacks, LegacyFTB::ModpackList thirdPartyPacks);
    void failed(QString reason);
    void aborted();
    void privateFileDownloadFinished(const LegacyFTB::Modpack &modpack);
    void privateFileDownloadFailed(QString reason, QString packCode);

private slots:
    void fileDownloadFinished(QByteArray *publicData, QByteArray *thirdPartyData);
    void fileDownloadFailed(QString reason);
    void fileDownloadAborted();

private:
    QPointer<QNetworkAccessManager> m_network;
    NetJob::Ptr jobPtr;
    ModpackList publicPacks;
    ModpackList thirdPartyPacks;
};

}  // namespace LegacyFTB
