#pragma once

#include <QDebug>
#include <QList>
#include <QLocalServer>
#include <QObject>
#include <QString>

#include <system_error>

#include "PathFilter.h"

class QLocalSocket;

namespace FS {

struct LinkPair {
    QString src;
    QString dst;
};

// One result reported by the link helper; errorCode 0 means the link was made.
struct LinkOutcome {
    QString src;
    QString dst;
    QString errorMessage;
    int errorCode = 0;
};

QDebug operator<<(QDebug debug, const LinkPair &pair);

// Makes one link: a hard link, or a symbolic link (a folder symbolic link for a folder) whose
// target is `pair.src`. An existing entry at `pair.dst` makes it fail.
bool makeLink(const LinkPair &pair, bool useHardLinks, std::error_code &error);

// Links instead of copying: builds the list of links for one or more source/destination pairs
// (one for a whole source, one per file of a tree, or one per entry at a chosen depth), then
// makes them in process, or hands them to the link helper program over a local socket.
class create_link final : public QObject {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(create_link)
public:
    create_link(const QString &src, const QString &dst, QObject *parent = nullptr);
    create_link(QList<LinkPair> pairs, QObject *parent = nullptr);

    void setUseHardLinks(bool useHard) { m_useHardLinks = useHard; }
    void setFilter(PathFilter filter) { m_filter = std::move(filter); }
    void setFilterIsWhitelist(bool whitelist) { m_whitelist = whitelist; }
    void setLinkRecursively(bool recursive) { m_recursive = recursive; }
    // Deepest folder level linked entry by entry; negative: no limit.
    void setMaxDepth(int depth) { m_maxDepth = depth; }
    void setDebug(bool debug) { m_debug = debug; }

    bool operator()(const QString &offset, bool dryRun = false);
    bool operator()(bool dryRun = false) { return operator()(QString(), dryRun); }

    void make_link_list(const QString &offset);
    // Stops at the first failure; links already made stay.
    bool make_links();
    // Hands the links to the helper program; the outcome comes by signals.
    void runPrivileged(const QString &offset);
    void runPrivileged() { runPrivileged(QString()); }

    int linkedCount() const { return m_linked; }
    QList<LinkOutcome> results() const { return m_pathResults; }
    QList<LinkPair> linksToMake() const { return m_links_to_make; }
    std::error_code systemError() const { return m_os_err; }

    // Replies declared longer than this are refused.
    static constexpr quint32 maxReplySize = 64 * 1024 * 1024;

signals:
    void fileLinked(const QString &srcName, const QString &dstName);
    void linkFailed(const QString &srcName, const QString &dstName, const QString &err_msg, int err_value);
    void finishedPrivileged(bool gotResults);

private:
    void handOn(const QString &path, const QString &relative, const QString &dst);
    void sendPairs();
    void readResults(QLocalSocket *socket);

    bool m_useHardLinks = false;
    PathFilter m_filter;
    bool m_whitelist = false;
    bool m_recursive = true;
    int m_maxDepth = -1;
    QList<LinkPair> m_path_pairs;
    QList<LinkOutcome> m_pathResults;
    QList<LinkPair> m_links_to_make;
    int m_linked = 0;
    bool m_debug = false;
    std::error_code m_os_err;
    QLocalServer m_linkServer;
    bool m_gotResults = false;
    qint64 m_expectedBlock = -1;
};

}  // namespace FS
