/*
 * Creates symbolic or hard links for a list of path pairs, either directly or through a helper
 * reached over a local socket. Both ways first expand the pairs into m_links_to_make. The direct
 * run then works through that list and stops at the first failure. The privileged run listens,
 * starts the helper, sends it the list when it connects, and reads back one outcome per link; the
 * helper's exit closes the server and triggers finishedPrivileged. The counters, the list and the
 * reply state belong to one run and are reset at its start.
 */
#include "FolderLink.h"

#include <QDataStream>
#include <QDir>
#include <QFileInfo>
#include <QLocalSocket>

#include <filesystem>

#include "Config.h"
#include "ExternalLinkFileProcess.h"
#include "FileSystem.h"
#include "LocalPeer.h"
#include "StringUtils.h"
#include "TreeWalk.h"

namespace fs = std::filesystem;

namespace FS {

QDebug operator<<(QDebug debug, const LinkPair &pair)
{
    // Restores the stream's spacing on return, so nospace() does not affect what the caller prints
    // next.
    QDebugStateSaver saver(debug);
    debug.nospace() << "LinkPair{ src: " << pair.src << " , dst: " << pair.dst << " }";
    return debug;
}

bool makeLink(const LinkPair &pair, bool useHardLinks, std::error_code &error)
{
    error.clear();
    const fs::path source = fs::u8path(pair.src.toStdString());
    const fs::path destination = fs::u8path(pair.dst.toStdString());
    // Windows distinguishes links to folders from links to files, hence two calls for symbolic
    // links.
    if (useHardLinks)
        fs::create_hard_link(source, destination, error);
    else if (fs::is_directory(source))
        fs::create_directory_symlink(source, destination, error);
    else
        fs::create_symlink(source, destination, error);
    return !error;
}

create_link::create_link(const QString &src, const QString &dst, QObject *parent) : create_link(QList<LinkPair>{{src, dst}}, parent) {}

create_link::create_link(QList<LinkPair> pairs, QObject *parent) : QObject(parent), m_path_pairs(std::move(pairs))
{
    // Must be set before listen(); it restricts access to the socket to the current user.
    m_linkServer.setSocketOptions(QLocalServer::UserAccessOption);
}

bool create_link::operator()(const QString &offset, bool dryRun)
{
    m_linked = 0;
    m_pathResults.clear();
    m_links_to_make.clear();
    make_link_list(offset);
    // The list is built even in a dry run, but m_linked stays 0 and no signal is sent.
    if (dryRun)
        return true;
    return make_links();
}

void create_link::handOn(const QString &path, const QString &relative, const QString &dst)
{
    // The filter sees the path after any cut to the maximum depth, so it may be asked about a
    // folder instead of a file.
    if (m_filter && m_filter(relative) != m_whitelist) {
        qDebug() << "path" << relative << "in black list or not in whitelist";
        return;
    }
    m_links_to_make.append({path, PathCombine(dst, relative)});
}

void create_link::make_link_list(const QString &offset)
{
    for (const LinkPair &pair : std::as_const(m_path_pairs)) {
        const QString src = PathCombine(QDir(pair.src).absolutePath(), offset);
        const QString dst = PathCombine(QDir(pair.dst).absolutePath(), offset);
        // Folders cannot be hard-linked in general, so a tree has to be linked file by file. The
        // flag stays set for later runs of this object.
        if (m_useHardLinks)
            m_recursive = true;

        if (m_recursive && QFileInfo(src).isDir()) {
            if (m_debug)
                qDebug().nospace() << "linking recursively: " << src << " to " << dst << ", max_depth: " << m_maxDepth;
            QStringList handedOn;
            walkTree(src, [&](const QString &file, const QString &fileRelative) {
                QString path = file;
                QString relative = fileRelative;
                // A file below the depth limit is replaced by its folder at that limit, so one
                // link stands for everything inside. If "mods/a" and "mods/b" are both cut to
                // "mods", the second is dropped; linking it again would hit an existing
                // destination and stop the run. A negative limit means no cut.
                if (m_maxDepth >= 0 && pathDepth(relative) > m_maxDepth) {
                    relative = pathTruncate(relative, m_maxDepth);
                    path = PathCombine(src, relative);
                    if (handedOn.contains(path))
                        return;
                }
                handedOn.append(path);
                handOn(path, relative, dst);
            });
        } else {
            if (m_debug)
                qDebug() << "linking single file or dir:" << src << "to" << dst;
            handOn(src, QString(), dst);
        }
    }
}

bool create_link::make_links()
{
    for (const LinkPair &link : std::as_const(m_links_to_make)) {
        ensureFilePathExists(link.dst);
        if (m_debug) {
            if (m_useHardLinks)
                qDebug() << "making hard link:" << link.src << "to" << link.dst;
            else if (QFileInfo(link.src).isDir())
                qDebug() << "making directory_symlink:" << link.src << "to" << link.dst;
            else
                qDebug() << "making symlink:" << link.src << "to" << link.dst;
        }
        // makeLink clears m_os_err first, so the error belongs to this link. Links made before a
        // failure stay in place, and m_linked tells how many.
        if (!makeLink(link, m_useHardLinks, m_os_err)) {
            const QString message = QString::fromStdString(m_os_err.message());
            qWarning() << "Failed to link files:" << message;
            qDebug() << "Source file:" << link.src;
            qDebug() << "Destination file:" << link.dst;
            qDebug() << "Error category:" << m_os_err.category().name();
            qDebug() << "Error code:" << m_os_err.value();
            emit linkFailed(link.src, link.dst, message, m_os_err.value());
            return false;
        }
        ++m_linked;
        emit fileLinked(link.src, link.dst);
    }
    return true;
}

void create_link::runPrivileged(const QString &offset)
{
    m_linked = 0;
    m_pathResults.clear();
    m_links_to_make.clear();
    m_gotResults = false;
    // -1 means that the size of the reply has not been read yet.
    m_expectedBlock = -1;
    make_link_list(offset);

    // In the user's own runtime folder, so no other user can reach or squat the name.
    const QString serverName = QDir(LocalPeer::runtimeFolder()).absoluteFilePath(
        BuildConfig.binaryName + "_filelink_server" + StringUtils::getRandomAlphaNumeric());
    // Drops the connection of an earlier run; otherwise sendPairs would be called twice for each
    // new client.
    disconnect(&m_linkServer, nullptr, this, nullptr);
    connect(&m_linkServer, &QLocalServer::newConnection, this, &create_link::sendPairs);
    qDebug() << "Listening on pipe" << serverName;
    if (!m_linkServer.listen(serverName)) {
        qDebug() << "Unable to start local pipe server on" << serverName << ":" << m_linkServer.errorString();
        return;
    }

    // Not a child: the linker may be destroyed as soon as it reports, while the thread is still
    // returning from its run; the thread deletes itself once it has ended.
    auto *process = new ExternalLinkFileProcess(serverName, m_useHardLinks, nullptr);
    // With `this` as context the lambda runs in the linker's thread, and is dropped if the linker
    // is gone. The flag passed on tells whether a reply was read, not whether each link succeeded.
    connect(process, &ExternalLinkFileProcess::processExited, this, [this]() {
        m_linkServer.close();
        emit finishedPrivileged(m_gotResults);
    }, Qt::QueuedConnection);
    connect(process, &QThread::finished, process, &QObject::deleteLater);
    process->start();
}

void create_link::sendPairs()
{
    qDebug() << "Client connected, sending out pairs";
    QLocalSocket *socket = m_linkServer.nextPendingConnection();
    if (!socket)
        return;
    // Connected before the peer check, so a refused socket is deleted as well.
    connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
    if (!LocalPeer::peerIsThisUser(*socket)) {
        qWarning() << "Refused a link helper connection from another user";
        socket->disconnectFromServer();
        return;
    }

    QByteArray block;
    QDataStream out(&block, QIODevice::WriteOnly);
    qint32 blockSize = 4;
    for (const LinkPair &link : std::as_const(m_links_to_make))
        blockSize += qint32(link.src.size() + link.dst.size());
    qDebug() << "About to write block of size:" << blockSize;
    // The stream carries no field names: the reader must take size, pair count, then src and dst
    // of each pair, in this order and with the same integer widths.
    out << blockSize;
    out << qint32(m_links_to_make.size());
    for (const LinkPair &link : std::as_const(m_links_to_make))
        out << link.src << link.dst;

    // Connected before the write, so no reply can arrive unheard.
    connect(socket, &QLocalSocket::readyRead, this, [this, socket]() { readResults(socket); });
    const qint64 written = socket->write(block);
    const bool flushed = socket->flush();
    qDebug() << "block flushed" << written << flushed;
}

void create_link::readResults(QLocalSocket *socket)
{
    qDebug() << "Reading path results from client";
    qDebug() << "bytes available" << socket->bytesAvailable();
    QDataStream in(socket);
    // readyRead may fire with only part of the reply there. The method then returns, leaving the
    // bytes in the socket, and m_expectedBlock keeps the size between calls so that it is read
    // once.
    if (m_expectedBlock < 0) {
        if (socket->bytesAvailable() < 4)
            return;
        qDebug() << "reading block size";
        quint32 blockSize = 0;
        in >> blockSize;
        qDebug() << "blocksize is" << blockSize;
        // Checked before waiting for the data, so the peer cannot make the linker collect a reply
        // of arbitrary size.
        if (blockSize > maxReplySize) {
            qWarning() << "Refused a link helper reply of" << blockSize << "bytes";
            socket->disconnectFromServer();
            return;
        }
        m_expectedBlock = blockSize;
    }
    qDebug() << "bytes available" << socket->bytesAvailable();
    if (socket->bytesAvailable() < m_expectedBlock || in.atEnd())
        return;

    quint32 numResults = 0;
    in >> numResults;
    qDebug() << "numResults" << numResults;
    // The count comes from the peer, so the stream status also bounds the loop.
    for (quint32 i = 0; i < numResults && in.status() == QDataStream::Ok; ++i) {
        LinkOutcome result;
        in >> result.src >> result.dst >> result.errorMessage >> result.errorCode;
        // A failed read sets integers to 0, and errorCode 0 would pass for a link that was made.
        if (in.status() != QDataStream::Ok)
            break;
        if (result.errorCode != 0) {
            qDebug() << "privileged link fail" << result.src << "to" << result.dst << "code" << result.errorCode << result.errorMessage;
            emit linkFailed(result.src, result.dst, result.errorMessage, result.errorCode);
        } else {
            qDebug() << "privileged link success" << result.src << "to" << result.dst;
            ++m_linked;
            emit fileLinked(result.src, result.dst);
        }
        m_pathResults.append(result);
    }
    m_gotResults = true;
    qDebug() << "results received, closing connection";
    // Closing disconnects the socket, which triggers the deleteLater connected in sendPairs.
    socket->close();
}

}  // namespace FS
