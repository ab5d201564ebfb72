/*
 * Turns folders into bookmark bytes and back, and records which of them are in use. Making or
 * resolving a bookmark fills two maps, bookmark to URL and path to bookmark; starting access adds
 * the URL to a set. Stopping looks the bookmark up in the first map, so it has an effect only for
 * one that was made or resolved here before, and then clears all three records.
 */
#include "SecurityBookmarkFileAccess.h"

#include <QDir>
#include <QFileInfo>

SecurityBookmarkFileAccess::SecurityBookmarkFileAccess(bool readOnly) : m_readOnly(readOnly) {}

SecurityBookmarkFileAccess::~SecurityBookmarkFileAccess()
{
    // Nothing to give back to the system on Linux; the book simply goes.
    m_accessed.clear();
}

QByteArray SecurityBookmarkFileAccess::makeBookmark(const QUrl &url)
{
    // The folder must exist at this moment. The path is cleaned as text only, so symbolic links
    // stay in it unresolved.
    const QFileInfo info(url.toLocalFile());
    if (!info.isDir() || !info.isReadable())
        return {};
    return QDir::cleanPath(info.absoluteFilePath()).toUtf8();
}

QUrl SecurityBookmarkFileAccess::resolveBookmark(const QByteArray &bookmark, bool &isStale)
{
    const QString path = QString::fromUtf8(bookmark);
    if (path.isEmpty() || !QFileInfo(path).isAbsolute() || !QFileInfo(path).isDir())
        return {};
    // A path never moves under its own name, so Linux bookmarks are never stale.
    isStale = false;
    return QUrl::fromLocalFile(path);
}

bool SecurityBookmarkFileAccess::startAccessing(const QUrl &url)
{
    if (!url.isValid() || !QFileInfo(url.toLocalFile()).isReadable())
        return false;
    // An object made for writing refuses a folder that can only be read.
    if (!m_readOnly && !QFileInfo(url.toLocalFile()).isWritable())
        return false;
    m_accessed.insert(url);
    return true;
}

QByteArray SecurityBookmarkFileAccess::pathToSecurityScopedBookmark(const QString &path)
{
    return urlToSecurityScopedBookmark(QUrl::fromLocalFile(path));
}

QByteArray SecurityBookmarkFileAccess::urlToSecurityScopedBookmark(const QUrl &url)
{
    if (!url.isLocalFile())
        return {};
    // Different spellings of one folder must give one key: "/srv/packs/../mods/" becomes
    // "/srv/mods".
    const QUrl absolute = QUrl::fromLocalFile(QDir::cleanPath(QFileInfo(url.toLocalFile()).absoluteFilePath()));
    QByteArray bookmark = m_bookmarksByPath.value(absolute.toLocalFile());
    if (bookmark.isEmpty())
        bookmark = makeBookmark(absolute);
    if (bookmark.isEmpty())
        return {};

    bool stale = false;
    const QUrl resolved = resolveBookmark(bookmark, stale);
    if (!resolved.isValid())
        return {};
    m_bookmarksByPath.insert(resolved.toLocalFile(), bookmark);
    m_urlsByBookmark.insert(bookmark, resolved);
    // A new bookmark goes into use at once, so a later startUsingSecurityScopedBookmark for it
    // finds the access held and returns false.
    if (!m_accessed.contains(resolved))
        startAccessing(resolved);
    return bookmark;
}

QUrl SecurityBookmarkFileAccess::resolveAndRecord(QByteArray &bookmark, bool &isStale)
{
    bool stale = false;
    const QUrl url = resolveBookmark(bookmark, stale);
    if (!url.isValid())
        return {};
    isStale = stale;
    // The Linux resolveBookmark reports false on success, so this branch matters only where the
    // platform can report stale data. The caller's bytes are replaced before they become a map
    // key.
    if (stale) {
        const QByteArray renewed = makeBookmark(url);
        if (renewed.isEmpty())
            return {};
        bookmark = renewed;
    }
    m_bookmarksByPath.insert(url.toLocalFile(), bookmark);
    m_urlsByBookmark.insert(bookmark, url);
    return url;
}

QUrl SecurityBookmarkFileAccess::securityScopedBookmarkToURL(QByteArray &bookmark, bool &isStale)
{
    if (bookmark.isEmpty())
        return {};
    return resolveAndRecord(bookmark, isStale);
}

bool SecurityBookmarkFileAccess::startUsingSecurityScopedBookmark(QByteArray &bookmark, bool &isStale)
{
    // A bookmark already in the map is not resolved again, and `isStale` then keeps the caller's
    // value.
    QUrl url = m_urlsByBookmark.value(bookmark);
    if (!url.isValid())
        url = securityScopedBookmarkToURL(bookmark, isStale);
    if (!url.isValid())
        return false;
    // Access is held or not held, without a count: one stop ends it however many starts came
    // before.
    if (m_accessed.contains(url))
        return false;
    return startAccessing(url);
}

void SecurityBookmarkFileAccess::stopUsingSecurityScopedBookmark(QByteArray &bookmark)
{
    const auto it = m_urlsByBookmark.constFind(bookmark);
    if (it == m_urlsByBookmark.cend())
        return;
    // A copy, because the map entry it comes from is removed below.
    const QUrl url = it.value();
    if (!m_accessed.contains(url))
        return;
    m_accessed.remove(url);
    m_bookmarksByPath.remove(url.toLocalFile());
    m_urlsByBookmark.remove(bookmark);
}

bool SecurityBookmarkFileAccess::isAccessingPath(const QString &path) const
{
    // Only the recorded folder itself matches, not folders inside it. One trailing slash is
    // forgiven: "/srv/mods/" is found as "/srv/mods".
    auto it = m_bookmarksByPath.constFind(path);
    if (it == m_bookmarksByPath.cend() && path.endsWith(QLatin1Char('/')))
        it = m_bookmarksByPath.constFind(path.chopped(1));
    if (it == m_bookmarksByPath.cend())
        return false;
    return m_accessed.contains(m_urlsByBookmark.value(it.value()));
}
