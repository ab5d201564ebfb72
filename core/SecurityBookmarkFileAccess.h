#pragma once

#include <QByteArray>
#include <QHash>
#include <QSet>
#include <QString>
#include <QUrl>

// Keeps access to folders the user chose outside the program's own area. Where the platform
// has security-scoped bookmarks, bookmark data is the system's opaque token; on Linux any
// readable folder is open to the program, so the bookmark data is the folder's absolute path
// as UTF-8 and "access" is only the book of folders in use. The bookkeeping is the same on
// every platform, so callers behave the same everywhere.
class SecurityBookmarkFileAccess {
public:
    explicit SecurityBookmarkFileAccess(bool readOnly = false);
    ~SecurityBookmarkFileAccess();

    SecurityBookmarkFileAccess(const SecurityBookmarkFileAccess &) = delete;
    SecurityBookmarkFileAccess &operator=(const SecurityBookmarkFileAccess &) = delete;

    // Empty bytes when no bookmark can be made (not a local folder, no access).
    QByteArray pathToSecurityScopedBookmark(const QString &path);
    QByteArray urlToSecurityScopedBookmark(const QUrl &url);

    // Invalid URL on failure. `isStale` is written only on success; stale data is replaced in
    // `bookmark` by renewed data.
    QUrl securityScopedBookmarkToURL(QByteArray &bookmark, bool &isStale);

    // True when access was started now; false when it was already held or was refused.
    bool startUsingSecurityScopedBookmark(QByteArray &bookmark, bool &isStale);
    void stopUsingSecurityScopedBookmark(QByteArray &bookmark);

    bool isAccessingPath(const QString &path) const;

private:
    // The platform's part: make bookmark data for a folder, resolve it back.
    static QByteArray makeBookmark(const QUrl &url);
    static QUrl resolveBookmark(const QByteArray &bookmark, bool &isStale);
    QUrl resolveAndRecord(QByteArray &bookmark, bool &isStale);
    bool startAccessing(const QUrl &url);

    QHash<QByteArray, QUrl> m_urlsByBookmark;
    QHash<QString, QByteArray> m_bookmarksByPath;
    QSet<QUrl> m_accessed;
    bool m_readOnly;
};
