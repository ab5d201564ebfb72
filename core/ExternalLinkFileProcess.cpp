/*
 * Starts the link helper on a thread of its own and blocks that thread, with no time limit, until
 * the helper has exited. processExited follows in either case: after a failed start, which is only
 * logged, and at once on macOS, where no helper runs.
 */
#include "ExternalLinkFileProcess.h"

#include <QCoreApplication>
#include <QDebug>
#include <QProcess>

#include "Config.h"
#include "FileSystem.h"

namespace FS {

ExternalLinkFileProcess::ExternalLinkFileProcess(QString server, bool useHardLinks, QObject *parent)
    : QThread(parent), m_useHardLinks(useHardLinks), m_server(std::move(server))
{}

void ExternalLinkFileProcess::run()
{
    runLinkFile();
    emit processExited();
}

void ExternalLinkFileProcess::runLinkFile()
{
    const QString helper = PathCombine(QCoreApplication::applicationDirPath(), BuildConfig.binaryName + "_filelink");
    const QStringList arguments{"-s", m_server, "-H", m_useHardLinks ? "true" : "false"};
#if defined(Q_OS_MACOS)
    Q_UNUSED(helper)
    Q_UNUSED(arguments)
#else
    QProcess process;
    // The helper's output and errors go straight to this program's own streams.
    process.setProcessChannelMode(QProcess::ForwardedChannels);
    process.start(helper, arguments);
    if (!process.waitForStarted())
        qWarning() << "Could not start the link helper" << helper << ":" << process.errorString();
    else
        process.waitForFinished(-1);
#endif
    qDebug() << "Process exited";
}

}  // namespace FS
