/*
 * Finds download addresses for the files of an FTB version that carry only CurseForge ids, and
 * later copies in those the player had to fetch by hand. The resolver task turns such files into a
 * Flame manifest, runs Flame::FileResolvingTask on it and sorts the answers into addresses and
 * blocked files. Both go into a Findings object shared by the step and the task, so the step can
 * answer for them after the task is gone. Addresses are keyed by position in the version's file
 * list, so the caller must look them up against a list in the same order.
 */
#include "FTBFlameResolverStep.h"

#include <QCoreApplication>
#include <QLoggingCategory>
#include <QPointer>

#include "core/FileSystem.h"
#include "core/FolderCopy.h"
#include "modplatform/flame/FileResolvingTask.h"
#include "core/PackPaths.h"

Q_LOGGING_CATEGORY(ftbFlameC, "launcher.modplatform.ftb.curseforge")

namespace FTB {

namespace {

// Resolves the version's CurseForge files, then asks the player for what CurseForge withholds.
class ResolveTask final : public Task {
    Q_DISABLE_COPY_MOVE(ResolveTask)
    Q_DECLARE_TR_FUNCTIONS(FTB::ResolveTask)

public:
    // The task keeps its own copy of the version, so the positions recorded in m_fileIds stay
    // valid whatever the caller does with its list.
    ResolveTask(Version version, QObject *parent, std::shared_ptr<FlameResolverStep::Findings> findings)
        : m_version(std::move(version)), m_parent(parent), m_findings(std::move(findings))
    {
    }

    bool canAbort() const override { return true; }
    bool abort() override
    {
        // While the inner resolver runs, the abort goes to it, and its aborted signal ends this
        // task through the connection made in executeTask(). Once it has been dropped, as during
        // the prompt for blocked files, the task ends itself.
        if (m_resolver && m_resolver->isRunning())
            return m_resolver->abort();
        if (isRunning())
            emitAborted();
        return true;
    }

protected:
    void executeTask() override
    {
        // The findings belong to the step and may hold the results of an earlier resolver, which
        // must not mix with this run's.
        m_findings->urls.clear();
        m_findings->blocked.clear();
        m_fileIds.clear();

        Flame::Manifest manifest;
        for (const File &file : std::as_const(m_version.files)) {
            if (file.serverOnly || !file.url.isEmpty()) {
                // The placeholder keeps m_fileIds as long as the version's file list, so that an
                // index means the same file in both. Real ids are at least 1, as checked below, so
                // -1 cannot be mistaken for one.
                m_fileIds.append(-1);
                continue;
            }
            if (file.curseforge.file < 1) {
                emitFailed(tr("Invalid manifest: There's no information available to download the file '%1'!").arg(file.name));
                return;
            }
            Flame::ManifestFile entry;
            entry.projectId = file.curseforge.project;
            entry.fileId = file.curseforge.file;
            entry.required = true;
            entry.targetFolder = QStringLiteral("mods");
            // Two files with the same CurseForge file id become one entry here, but each keeps its
            // own place in m_fileIds, so resolved() gives the answer to both.
            manifest.files.insert(file.curseforge.file, entry);
            m_fileIds.append(file.curseforge.file);
        }

        m_resolver = makeShared<Flame::FileResolvingTask>(manifest);
        connect(m_resolver.get(), &Task::succeeded, this, &ResolveTask::resolved);
        connect(m_resolver.get(), &Task::failed, this, [this](const QString &reason) {
            m_resolver.reset();
            emitFailed(reason);
        });
        connect(m_resolver.get(), &Task::aborted, this, [this] {
            m_resolver.reset();
            emitAborted();
        });
        connect(m_resolver.get(), &Task::progress, this, &Task::setProgress);
        connect(m_resolver.get(), &Task::status, this, &Task::setStatus);
        setAbortable(true);
        m_resolver->start();
    }

private:
    void resolved()
    {
        // Copied out first, because the resolver that holds the manifest is dropped on the next
        // line.
        const Flame::Manifest result = m_resolver->resolvedManifest();
        m_resolver.reset();
        for (int i = 0; i < m_fileIds.size(); ++i) {
            const int fileId = m_fileIds.at(i);
            if (fileId < 0)
                continue;
            const Flame::ManifestFile entry = result.files.value(fileId);
            if (!entry.version.downloadUrl.isEmpty()) {
                // For three files of which the first already has an address, m_fileIds might be
                // -1, 500, 501; the address found for 501 is then stored under index 2.
                m_findings->urls.insert(i, entry.version.downloadUrl);
                continue;
            }
            BlockedMod blocked;
            blocked.name = entry.version.fileName;
            blocked.websiteUrl = QStringLiteral("%1/download/%2").arg(entry.pack.websiteUrl, QString::number(fileId));
            blocked.hash = entry.version.hash;
            blocked.targetFolder = entry.targetFolder;
            m_findings->blocked.append(blocked);
        }

        if (m_findings->blocked.isEmpty()) {
            emitSucceeded();
            return;
        }
        qCDebug(ftbFlameC) << "Blocked files found, displaying file list";
        // Checked before prompting: where the player cannot be asked, the task fails with the
        // names of the missing files.
        if (!PackFilePrompts::canSupplyBlockedFiles()) {
            QStringList names;
            for (const BlockedMod &blocked : std::as_const(m_findings->blocked))
                names << blocked.name;
            emitFailed(tr("These files are not available for download in third party launchers, and there is no way "
                          "to add them by hand here: %1")
                           .arg(names.join(QStringLiteral(", "))));
            return;
        }
        const bool accepted = PackFilePrompts::supplyBlockedFiles(
            m_parent, tr("Blocked files found"),
            tr("The following files are not available for download in third party launchers.<br/>"
               "You will need to manually download them and add them to the instance."),
            m_findings->blocked, QStringLiteral("sha1"));
        // The task may have ended while the prompt was open, for instance through abort(). Its
        // outcome has then been reported already, and a second one must not follow.
        if (!isRunning())
            return;
        if (!accepted) {
            emitAborted();
            return;
        }
        // Accepting the prompt does not require a match for each file. Those left unmatched are
        // listed as "not found" here and skipped by copyBlockedFiles().
        QStringList list;
        for (const BlockedMod &blocked : std::as_const(m_findings->blocked))
            list << QStringLiteral("%1 (%2)").arg(blocked.name, blocked.matched ? blocked.localPath : QStringLiteral("not found"));
        qCDebug(ftbFlameC) << "Post dialog blocked mods list: " << list;
        emitSucceeded();
    }

    Version m_version;
    // A QPointer turns null when the parent is destroyed, so the prompt, which may come long after
    // construction, does not get a dangling pointer.
    QPointer<QObject> m_parent;
    std::shared_ptr<FlameResolverStep::Findings> m_findings;
    // One entry per file of m_version, in the same order: the CurseForge file id, or -1 for a file
    // that needs no lookup.
    QList<int> m_fileIds;
    shared_qobject_ptr<Flame::FileResolvingTask> m_resolver;
};

}  // namespace

FlameResolverStep::FlameResolverStep() : m_findings(std::make_shared<Findings>()) {}

FlameResolverStep::~FlameResolverStep() = default;

Task::Ptr FlameResolverStep::makeResolver(const Version &version, QObject *parent)
{
    return makeShared<ResolveTask>(version, parent, m_findings);
}

QString FlameResolverStep::resolvedUrl(int index) const
{
    // QHash::value gives an empty string for an index without an entry, which is what the
    // interface promises for a file with no address found.
    return m_findings->urls.value(index);
}

bool FlameResolverStep::hasBlockedFiles() const
{
    return !m_findings->blocked.isEmpty();
}

void FlameResolverStep::copyBlockedFiles(const QString &gameFolder, Task &task)
{
    const QList<BlockedMod> &blocked = m_findings->blocked;
    const qint64 total = blocked.size();
    qint64 copied = 0;
    task.setStatus(Task::tr("Copying Blocked Mods..."));
    task.setProgress(0, total);
    for (const BlockedMod &file : blocked) {
        if (!file.matched) {
            qCDebug(ftbFlameC) << file.name << "was not matched to a local file, skipping copy";
            continue;
        }
        // A name that is not a plain file name leaves the destination empty, and an empty
        // destination counts as a failed copy below.
        const QString destination = PackPaths::isPlainFileName(file.name)
                                        ? PackPaths::placeInside(gameFolder, file.targetFolder + QLatin1Char('/') + file.name)
                                        : QString();
        // The count goes up first, so the last of n files reads "n out of n".
        ++copied;
        task.setStatus(Task::tr("Copying Blocked Mods (%1 out of %2 are done)").arg(copied).arg(total));
        bool ok = false;
        if (!destination.isEmpty()) {
            qCDebug(ftbFlameC) << "Will try to copy" << file.localPath << "to" << destination;
            // The parent folder has to exist before the copy; if it cannot be made, the copy is
            // not attempted. The second pair of parentheses is what runs the copy.
            ok = FS::ensureFilePathExists(destination) && FS::copy(file.localPath, destination)();
        }
        if (!ok)
            qCDebug(ftbFlameC) << "Copy of" << file.localPath << "to" << destination << "Failed";
        task.setProgress(copied, total);
    }
}

}  // namespace FTB
