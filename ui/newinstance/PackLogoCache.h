#pragma once

#include <QIcon>
#include <QMap>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <QUrl>

#include <functional>

#include "core/QObjectPtr.h"

class NetJob;
class QAbstractItemModel;

// The logos of one pack list model: each downloaded the first time a view or a page asks for
// it, into the application's meta cache under the model's base ("logos/<key>"), loaded once
// and kept for the model's lifetime. The cache is a child of its model and tells the model's
// views itself when a logo has arrived (a data change of the decoration role on every row of
// that logo).
//
//     m_logos = new PackLogoCache(this, {QStringLiteral("FlamePacks"), QStringLiteral("Flame Icon Download %1")},
//                                 [this](int row) { return PackLogoCache::Logo{m_packs[row].logoName, m_packs[row].logoUrl}; });
//     ...
//     case Qt::DecorationRole: return m_logos->decoration(pack.logoName, pack.logoUrl);
//
// A key is the server's logo name and becomes the cache file's name: only a safe file name is
// used as it is (see fileKey). A download that failed is not tried again by the same cache.
class PackLogoCache final : public QObject {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(PackLogoCache)
public:
    struct Settings {
        // The meta cache base of the model ("FlamePacks").
        QString cacheBase;
        // The download job's name; "%1" is replaced by the key.
        QString jobName;
        // The theme icon shown until the logo is there, and for good when it cannot be.
        QString placeholder = QStringLiteral("screenshot-placeholder");
        // With the platform API headers (Net::ApiDownload) or as a plain download.
        bool apiHeaders = true;
        // Whether getLogo keeps its callback for a logo still on its way (see getLogo).
        bool keepsCallbacks = true;
        // Keys the platform uses for "no logo" (Technic's "null"): never requested.
        QStringList keysWithoutLogo;
    };
    struct Logo {
        QString key;
        QUrl url;
    };
    // The logo of a row of the model; asked for every row when a logo arrives.
    using LogoOfRow = std::function<Logo(int row)>;
    // Takes the full path of the logo file in the cache.
    using Callback = std::function<void(const QString &path)>;

    PackLogoCache(QAbstractItemModel *model, Settings settings, LogoOfRow logoOfRow);
    ~PackLogoCache() override;

    // The loaded logo, else the placeholder, starting the download when none ran for the key.
    QIcon decoration(const QString &key, const QUrl &url);
    QIcon placeholder() const;

    // Starts the key's download unless it runs, failed, is loaded already, or has no usable
    // address (empty, or neither https nor this machine).
    void requestLogo(const QString &key, const QUrl &url);

    // The logo file for a page that suggests the pack. A loaded logo calls back before the
    // call returns. Otherwise the download starts and, with keepsCallbacks, the callback waits
    // for it: it runs only when the whole file is in the cache, and only while it is the
    // latest getLogo (a later call, or dropWaitingCallback, cancels it), and only while
    // `receiver` (when one is given) lives. A failed logo never calls back. The file name of
    // the path is the safe key, which suits as the icon's file name.
    void getLogo(const QString &key, const QUrl &url, Callback callback, const QObject *receiver = nullptr);
    // The page withdrew its suggestion: the waiting callback will not run.
    void dropWaitingCallback();

    bool isLoaded(const QString &key, const QUrl &url) const;
    bool isLoading(const QString &key, const QUrl &url) const;
    bool hasFailed(const QString &key, const QUrl &url) const;

    // The name the logo has in the cache: the key itself when it is one safe file name (only
    // letters, digits, ".", "_" and "-", not "." or ".."), else the SHA-1 of the address in hex
    // followed by the key's icon suffix (".png" when it has none).
    static QString fileKey(const QString &key, const QUrl &url);

signals:
    // Both carry the file key.
    void logoLoaded(const QString &key);
    void logoFailed(const QString &key);

private:
    void fetched(const QString &key, const QString &path);
    void failed(const QString &key);
    void notifyRows(const QString &key);
    QString cachedPath(const QString &key) const;

    QAbstractItemModel *m_model;
    Settings m_settings;
    LogoOfRow m_logoOfRow;
    QMap<QString, QIcon> m_logos;
    QMap<QString, shared_qobject_ptr<NetJob>> m_loading;
    QStringList m_failed;
    QString m_waitingKey;
    Callback m_waitingCallback;
    QPointer<const QObject> m_waitingReceiver;
    bool m_waitingHasReceiver = false;
};
