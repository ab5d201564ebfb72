#pragma once

#include <QCoreApplication>
#include <QString>
#include <QUrl>
#include <QVariantMap>

// What one link handed to the launcher asks for: a local file, a CurseForge file to look up,
// a pack archive to fetch, or a sign-in reply. Reading a link asks nothing and fetches nothing.
struct PackLink {
    Q_DECLARE_TR_FUNCTIONS(PackLink)

public:
    enum class Kind {
        Skip,       // nothing to do; `debugLine` says why when there is a reason
        Refused,    // `error` is the text for the player
        LocalFile,  // `localPath`
        CurseForge, // `addonId` and `fileId`, both decimal integers
        Download,   // `address`, https or plain http to this machine
        SignIn,     // `replyItems`
    };

    Kind kind = Kind::Skip;
    QString localPath;
    QString addonId;
    QString fileId;
    QUrl address;
    QVariantMap replyItems;
    QString error;
    QString debugLine;
    // An import link asks the player before its pack is fetched.
    bool askFirst = false;

    // `scheme` is the launcher's own link scheme.
    static PackLink read(const QUrl &link, const QString &scheme);
    // The link as the log may show it: without its query, which can hold a sign-in code.
    static QString forLog(const QUrl &link);
    // The name a downloaded link is kept under in the cache: the SHA-1 of the whole link and its
    // last path segment, as one file name that stays inside the cache folder.
    static QString cacheFileName(const QUrl &link);
    // A name taken from outside as one file name that stays inside its folder: separators
    // replaced, leading dots dropped; empty when nothing is left.
    static QString safeFileName(const QString &name);
};
