/*
 * Fills the staging folder on a thread of the global pool and finishes the new instance on the
 * task's own thread. The constructor copies what the worker needs into members. executeTask()
 * starts copyFiles(), which goes through the files twice, first to count them and then to make
 * them, and sends progress back as queued calls. The watcher then reports to copyFinished(), which
 * edits instance.cfg, or after a cancel to copyAborted().
 */
#include "InstanceCopyTask.h"

#include <QDebug>
#include <QDir>
#include <QFileInfo>
#include <QPromise>
#include <QRegularExpression>
#include <QtConcurrentRun>

#include "core/FileSystem.h"
#include "core/FolderClone.h"
#include "core/FolderLink.h"
#include "core/INISettingsObject.h"
#include "instances/NullInstance.h"

// Hard links and separately copied saves need recursive linking: with useHardLinks on but
// linkRecursively off, m_useHardLinks is false.
InstanceCopyTask::InstanceCopyTask(BaseInstance *origInstance, const InstanceCopyPrefs &prefs)
    : m_origInstance(origInstance),
      m_origRoot(origInstance->instanceRoot()),
      m_origGameRoot(origInstance->gameRoot()),
      m_origName(origInstance->name()),
      m_origId(origInstance->id()),
      m_keepPlaytime(prefs.isKeepPlaytimeEnabled()),
      m_useLinks(prefs.isUseSymLinksEnabled()),
      m_useHardLinks(prefs.isLinkRecursivelyEnabled() && prefs.isUseHardLinksEnabled()),
      m_copySavesSeparately(prefs.isLinkRecursivelyEnabled() && prefs.isDontLinkSavesEnabled() && prefs.isCopySavesEnabled()),
      m_linkRecursively(prefs.isLinkRecursivelyEnabled()),
      m_useClone(prefs.isUseCloneEnabled())
{
    m_filterExpression = prefs.getSelectedFiltersAsRegex();
    if (m_useLinks || m_useHardLinks) {
        // A linked instance.cfg would make both instances one.
        if (!m_filterExpression.isEmpty())
            m_filterExpression += QLatin1Char('|');
        m_filterExpression += QStringLiteral("instance.cfg");
    }
    qDebug() << "CopyFilters:" << m_filterExpression;
    // An empty expression would match every path and so leave everything out; the matcher stays
    // unset instead.
    if (!m_filterExpression.isEmpty()) {
        const QRegularExpression expression(m_filterExpression, QRegularExpression::CaseInsensitiveOption);
        m_matcher = [expression](const QString &path) { return expression.match(path).hasMatch(); };
    }
    connect(&m_copyFutureWatcher, &QFutureWatcher<bool>::finished, this, &InstanceCopyTask::copyFinished);
    connect(&m_copyFutureWatcher, &QFutureWatcher<bool>::canceled, this, &InstanceCopyTask::copyAborted);
}

// The slots are cut off first so that neither runs during destruction. The wait is needed because
// the worker uses this object's members until copyFiles() returns.
InstanceCopyTask::~InstanceCopyTask()
{
    m_copyFutureWatcher.disconnect(this);
    m_copyFuture.cancel();
    m_copyFuture.waitForFinished();
}

void InstanceCopyTask::executeTask()
{
    setStatus(tr("Copying instance %1").arg(m_origName));
    m_copyFuture = QtConcurrent::run(QThreadPool::globalInstance(), [this](QPromise<bool> &promise) {
        if (promise.isCanceled())
            return;
        promise.addResult(copyFiles(promise));
    });
    m_copyFutureWatcher.setFuture(m_copyFuture);
}

// Only asks for the cancel; the task ends once the watcher reports it to copyAborted().
bool InstanceCopyTask::abort()
{
    if (m_copyFuture.isRunning()) {
        m_copyFuture.cancel();
        return true;
    }
    return false;
}

// Runs on the worker thread. Each queued call carries its own count, so a late one still shows the
// number it was made for.
void InstanceCopyTask::countFile()
{
    const qint64 done = ++m_done;
    QMetaObject::invokeMethod(this, [this, done] { setProgress(done, m_total); }, Qt::QueuedConnection);
}

// When several ways are chosen, cloning goes before links and links before a plain copy.
bool InstanceCopyTask::copyFiles(QPromise<bool> &)
{
    const QString staging = stagingFolder();
    auto setTotal = [this](qint64 total) {
        m_total = total;
        QMetaObject::invokeMethod(this, [this, total] { setProgress(0, total); }, Qt::QueuedConnection);
    };

    if (m_useClone) {
        FS::clone folderClone(m_origRoot, staging);
        folderClone.setFilter(m_matcher);
        folderClone(true);
        setTotal(folderClone.clonedCount());
        // Connected after the counting pass, so that only files really made advance the progress.
        QObject::connect(&folderClone, &FS::clone::fileCloned, [this](const QString &, const QString &) { countFile(); });
        return folderClone();
    }

    if (m_useLinks || m_useHardLinks) {
        // The saves are copied into the new game folder on their own, so the links must leave
        // them out; otherwise both instances would write into the same worlds.
        const QString gameRelative = QDir(m_origRoot).relativeFilePath(m_origGameRoot);
        // A game folder "minecraft" inside the instance gives "minecraft/saves"; when it is the
        // instance folder itself, relativeFilePath() returns "." and the result is "saves".
        const QString savesRelative = gameRelative == QLatin1String(".") ? QStringLiteral("saves")
                                                                          : gameRelative + QStringLiteral("/saves");
        std::unique_ptr<FS::copy> savesCopy;
        if (m_copySavesSeparately) {
            savesCopy = std::make_unique<FS::copy>(FS::PathCombine(m_origGameRoot, QStringLiteral("saves")),
                                                   FS::PathCombine(staging, savesRelative));
            (*savesCopy)(true);
            QObject::connect(savesCopy.get(), &FS::copy::fileCopied, [this](const QString &) { countFile(); });
        }
        PathFilter linkFilter = m_matcher;
        if (m_copySavesSeparately) {
            linkFilter = [matcher = m_matcher, savesRelative](const QString &path) {
                // The slash keeps similar names apart: "minecraft/saves/World" is left out of the
                // links, "minecraft/saves-old" is not.
                if (path == savesRelative || path.startsWith(savesRelative + QLatin1Char('/')))
                    return true;
                return matcher && matcher(path);
            };
        }
        FS::create_link folderLink(m_origRoot, staging);
        // Hard links are used only with recursion, so a depth of 0 goes with symbolic links alone.
        folderLink.setMaxDepth(m_linkRecursively ? -1 : 0);
        folderLink.setUseHardLinks(m_useHardLinks);
        folderLink.setFilter(linkFilter);
        folderLink(true);
        // Links and copied saves share one counter: 120 links and 30 save files make a total of
        // 150.
        setTotal(folderLink.linkedCount() + (savesCopy ? savesCopy->copiedCount() : 0));
        QObject::connect(&folderLink, &FS::create_link::fileLinked, [this](const QString &, const QString &) { countFile(); });
        if (!folderLink()) {
            qDebug() << "Link Failed!" << folderLink.systemError().value()
                     << QString::fromStdString(folderLink.systemError().message());
            return false;
        }
        // An instance that has no saves folder yet is not a failure.
        if (savesCopy && QFileInfo::exists(FS::PathCombine(m_origGameRoot, QStringLiteral("saves"))))
            return (*savesCopy)();
        return true;
    }

    FS::copy folderCopy(m_origRoot, staging);
    folderCopy.setFilter(m_matcher);
    folderCopy(true);
    setTotal(folderCopy.copiedCount());
    QObject::connect(&folderCopy, &FS::copy::fileCopied, [this](const QString &) { countFile(); });
    return folderCopy();
}

void InstanceCopyTask::copyFinished()
{
    // The watcher signals finished after a cancel too; copyAborted() ends the task then, and it
    // must not end twice.
    if (m_copyFuture.isCanceled())
        return;
    if (m_copyFuture.resultCount() == 0 || !m_copyFuture.result()) {
        emitFailed(tr("Instance folder copy failed."));
        return;
    }

    // When linking, the original's instance.cfg was left out, so these changes go to a file of the
    // copy's own.
    auto instanceSettings = std::make_unique<INISettingsObject>(FS::PathCombine(stagingFolder(), QStringLiteral("instance.cfg")));
    NullInstance inst(globalSettings(), std::move(instanceSettings), stagingFolder());
    inst.setName(name());
    inst.setIconKey(iconKey());
    inst.regenerateUuid();
    // The shortcuts launch the original; the trash and delete of the copy must not touch them.
    inst.setShortcuts({});
    if (!m_keepPlaytime)
        inst.resetTimePlayed();
    if (m_useLinks) {
        inst.addLinkedInstanceId(m_origId);
        // Minecraft refuses worlds with symbolic links to places this file does not allow, so the
        // original's game folder is added to it.
        const QString allowListPath = FS::PathCombine(inst.gameRoot(), QStringLiteral("allowed_symlinks.txt"));
        const QFileInfo allowListInfo(allowListPath);
        QByteArray content;
        if (allowListInfo.exists()) {
            QFile file(allowListPath);
            if (file.open(QIODevice::ReadOnly))
                content = file.readAll();
            // Without the line break the new path would run on from the last entry.
            if (!content.endsWith('\n'))
                content.append('\n');
        }
        content.append(m_origGameRoot.toUtf8());
        content.append('\n');
        // Writing through a link would change the original's list, so the link goes first; its
        // lines must have been read before that.
        if (allowListInfo.isSymLink())
            QFile::remove(allowListPath);
        // A failed write is only logged; the copy still counts as a success.
        try {
            FS::write(allowListPath, content);
        } catch (const FS::FileSystemException &e) {
            qCritical() << "Failed to write symlink :" << e.cause();
        }
    }
    emitSucceeded();
}

void InstanceCopyTask::copyAborted()
{
    emitFailed(tr("Instance folder copy has been aborted."));
}
