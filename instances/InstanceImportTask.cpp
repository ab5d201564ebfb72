#include "InstanceImportTask.h"

#include "core/Digest.h"

#include <QCoreApplication>
#include <QCryptographicHash>
#include <QDebug>
#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>

#include "core/ApplicationServices.h"
#include "core/Digest.h"
#include "core/FileSystem.h"
#include "core/INISettingsObject.h"
#include "core/archive/ArchiveReader.h"
#include "core/archive/ExtractZipTask.h"
#include "instances/InstanceCreationTask.h"
#include "instances/NullInstance.h"
#include "instances/PackImporters.h"
#include "net/ApiDownload.h"
#include "net/HttpMetaCache.h"
#include "net/NetJob.h"
#include "core/GlobalSettingKeys.h"
#include "instances/InstanceSettingKeys.h"

namespace {

// Ids of an instance.cfg that make the launcher run something or load code from a place of
// the pack's choosing. A downloaded zip must not bring them along.
const QStringList &launchCodeKeys()
{
    namespace Key = InstanceSettingKeys;
    namespace Global = GlobalSettingKeys;
    static const QStringList keys = Key::OverrideCommands.ids() + QStringList{
        Global::PreLaunchCommand.id(), Global::WrapperCommand.id(), Global::PostExitCommand.id(),
        Key::OverrideJavaArgs.id(), Global::JvmArgs.id(), Key::OverrideEnv.id(), Global::Env.id(),
        Key::OverrideJavaLocation.id(), Key::OverrideJava.id(), Global::JavaPath.id(),
        Key::OverrideNativeWorkarounds.id(), Global::UseNativeGLFW.id(), Global::CustomGLFWPath.id(),
        Global::UseNativeOpenAL.id(), Global::CustomOpenALPath.id(), Key::Profiler.id(),
        // These name files outside the instance that trash and delete would act on.
        Key::shortcuts.id(), Key::linkedInstances.id(),
    };
    return keys;
}

// Makes the extracted files usable by their owner; links are left alone, as changing them
// would change whatever they point at.
void fixPermissions(const QString &folder, Task *task)
{
    const QDir dir(folder);
    const auto entries = dir.entryInfoList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::System);
    for (const QFileInfo &info : entries) {
        if (info.isSymLink())
            continue;
        auto permissions = info.permissions();
        auto wanted = permissions | QFileDevice::ReadOwner | QFileDevice::WriteOwner;
        if (info.isDir())
            wanted |= QFileDevice::ExeOwner;
        if (wanted != permissions) {
            if (QFile::setPermissions(info.absoluteFilePath(), wanted))
                qDebug() << "Fixed" << info.absoluteFilePath();
            else
                task->logWarning(QObject::tr("Could not fix permissions for %1").arg(info.absoluteFilePath()));
        }
        if (info.isDir())
            fixPermissions(info.absoluteFilePath(), task);
    }
}

// A packwiz pack's own file (pack.toml) names its format, or at least its index.
bool isPackwizPackFile(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return false;
    const QString text = QString::fromUtf8(file.read(64 * 1024));
    static const QRegularExpression format(QStringLiteral("^\\s*pack-format\\s*=\\s*[\"']packwiz:"),
                                           QRegularExpression::MultilineOption);
    static const QRegularExpression index(QStringLiteral("^\\s*\\[index\\]"), QRegularExpression::MultilineOption);
    return format.match(text).hasMatch() ||
           (QFileInfo(path).fileName() == QLatin1String("pack.toml") && index.match(text).hasMatch());
}

}  // namespace

QString cleanPath(const QString &path)
{
    if (path == QLatin1String("."))
        return {};
    QString result = path;
    if (result.startsWith(QLatin1String("./")))
        result = result.mid(2);
    return result;
}

QString sanitizeIconKey(const QString &text)
{
    QString key;
    key.reserve(text.size());
    for (const QChar c : text)
        key.append(c.isLetterOrNumber() || c == QLatin1Char('_') || c == QLatin1Char('-') ? c : QLatin1Char('_'));
    return key.isEmpty() ? QStringLiteral("default") : key;
}

bool installIcon(const QString &root, const QString &iconKey)
{
    const auto &store = PackImporters::iconStore();
    if (!store.installIcon)
        return false;
    const QString key = sanitizeIconKey(iconKey);
    // Only files of the extracted folder itself, never through a link out of it.
    auto usable = [](const QString &path) {
        const QFileInfo info(path);
        return !path.isEmpty() && info.exists() && info.isFile() && !info.isSymLink();
    };
    QString iconPath;
    const QDir dir(root);
    for (const QFileInfo &info : dir.entryInfoList(QDir::Files)) {
        static const QStringList suffixes{QStringLiteral("png"), QStringLiteral("svg"), QStringLiteral("xpm"),
                                          QStringLiteral("ico"), QStringLiteral("jpg"), QStringLiteral("jpeg"),
                                          QStringLiteral("gif"), QStringLiteral("icns")};
        if ((info.completeBaseName() == key || info.fileName() == key)
            && suffixes.contains(info.suffix(), Qt::CaseInsensitive)) {
            iconPath = info.absoluteFilePath();
            break;
        }
    }
    if (!usable(iconPath))
        iconPath = FS::PathCombine(root, QStringLiteral("icon.png"));
    if (!usable(iconPath))
        iconPath = FS::PathCombine(root, QStringLiteral("overrides"), QStringLiteral("icon.png"));
    if (!usable(iconPath))
        return false;
    if (store.iconFileExists && store.iconFileExists(key) && store.deleteIcon)
        store.deleteIcon(key);
    return store.installIcon(iconPath, key + QLatin1Char('.') + QFileInfo(iconPath).suffix());
}

InstanceImportTask::InstanceImportTask(const QUrl &sourceUrl, bool trustedSource, QObject *parent,
                                       QMap<QString, QString> &&extraInfo)
    : m_sourceUrl(sourceUrl), m_trustedSource(trustedSource), m_extra_info(std::move(extraInfo)), m_parent(parent)
{}

InstanceImportTask::~InstanceImportTask() = default;

bool InstanceImportTask::abort()
{
    if (!canAbort() || !m_task)
        return false;
    return m_task->abort();
}

void InstanceImportTask::executeTask()
{
    setAbortable(true);
    if (m_sourceUrl.isLocalFile()) {
        m_archivePath = m_sourceUrl.toLocalFile();
        processZipPack();
        return;
    }
    setStatus(tr("Downloading modpack:\n%1").arg(m_sourceUrl.toString()));
    downloadFromUrl();
}

void InstanceImportTask::downloadFromUrl()
{
    auto *services = ApplicationServices::instance();
    HttpMetaCache *cache = services ? services->metacache() : nullptr;
    if (!cache) {
        emitFailed(tr("Modpacks cannot be downloaded without the launcher's download cache."));
        return;
    }
    // The cache file is named by a hash of the address, so nothing in the address can lead
    // the download out of the cache folder.
    const QString host = FS::RemoveInvalidFilenameChars(m_sourceUrl.host(), QLatin1Char('_'));
    const QString fileName = FS::RemoveInvalidFilenameChars(m_sourceUrl.fileName(), QLatin1Char('_'));
    const QString hash = QString::fromLatin1(QCryptographicHash::hash(m_sourceUrl.toEncoded(), QCryptographicHash::Sha1).toHex());
    QString cachePath = (host.isEmpty() || host.startsWith(QLatin1Char('.')) ? QStringLiteral("unknown-host") : host)
                        + QLatin1Char('/') + hash;
    if (!fileName.isEmpty() && fileName != QLatin1String("..") && fileName != QLatin1String("."))
        cachePath += QLatin1Char('-') + fileName;
    auto entry = cache->resolveEntry(QStringLiteral("general"), cachePath);
    entry->stale = true;
    m_archivePath = entry->getFullPath();

    auto job = makeShared<NetJob>(tr("Modpack download"), services->network());
    job->addNetAction(Net::ApiDownload::makeCached(m_sourceUrl, entry));
    connect(job.get(), &Task::succeeded, this, &InstanceImportTask::processZipPack);
    connect(job.get(), &Task::progress, this, &InstanceImportTask::setProgress);
    connect(job.get(), &Task::stepProgress, this, &InstanceImportTask::propagateStepProgress);
    connect(job.get(), &Task::failed, this, &InstanceImportTask::emitFailed);
    connect(job.get(), &Task::aborted, this, &InstanceImportTask::emitAborted);
    m_task = job;
    m_task->start();
}

void InstanceImportTask::requireChecksum(std::optional<QCryptographicHash::Algorithm> algorithm, const QString &hex)
{
    m_checksumRequired = true;
    m_checksumAlgorithm = algorithm;
    m_checksumHex = hex;
}

bool InstanceImportTask::checkArchive()
{
    if (!m_checksumRequired)
        return true;
    const QByteArray expected = m_checksumAlgorithm ? Digest::fromWholeHex(m_checksumHex, *m_checksumAlgorithm) : QByteArray();
    if (expected.isEmpty()) {
        emitFailed(tr("The platform published no usable checksum for this pack file, so it was not imported."));
        return false;
    }
    if (Digest::hashFile(m_archivePath, *m_checksumAlgorithm) != expected) {
        qWarning() << "The pack file" << m_archivePath << "does not have the digest" << m_checksumHex;
        emitFailed(tr("The downloaded pack file does not match the checksum its platform published, so it was not imported."));
        return false;
    }
    return true;
}

void InstanceImportTask::processZipPack()
{
    if (!checkArchive())
        return;
    setStatus(tr("Attempting to determine instance type"));
    QDir extractDir(stagingFolder());
    QString root;
    qDebug() << "Attempting to create instance from" << m_archivePath;

    KVLZip::ArchiveReader reader(m_archivePath, 10240);
    qDebug() << "Attempting to determine instance type";
    bool holdsPackwizPack = false;
    const bool ok = reader.parse([this, &extractDir, &root, &holdsPackwizPack](KVLZip::ArchiveReader::File *file, bool &stop) {
        if (!isRunning()) {
            stop = true;
            return true;
        }
        const QString fileName = file->filename();
        if (QFileInfo(fileName).fileName() == QLatin1String("pack.toml"))
            holdsPackwizPack = true;
        if (fileName == QLatin1String("modrinth.index.json")) {
            m_modpackType = ModpackType::Modrinth;
            qDebug() << "Modrinth:" << true;
        } else if (fileName == QLatin1String("bin/modpack.jar") || fileName == QLatin1String("bin/version.json")) {
            m_modpackType = ModpackType::Technic;
            qDebug() << "Technic:" << true;
            extractDir.mkpath(QStringLiteral("minecraft"));
            extractDir.cd(QStringLiteral("minecraft"));
        } else if (fileName == QLatin1String("manifest.json")) {
            m_modpackType = ModpackType::Flame;
            qDebug() << "Flame:" << true;
        } else if (QFileInfo(fileName).fileName() == QLatin1String("instance.cfg")) {
            m_modpackType = ModpackType::Ostrevo;
            root = cleanPath(QFileInfo(fileName).path());
            qDebug() << "Ostrevo:" << true;
        }
        if (m_modpackType != ModpackType::Unknown)
            stop = true;
        QCoreApplication::processEvents();
        return true;
    });
    if (!isRunning())
        return;
    const QString packwiz = tr("%1 is a packwiz pack: packwiz packs are not a supported pack format. Export it as a "
                               "Modrinth or CurseForge pack with packwiz, and import that instead.")
                                .arg(m_sourceUrl.fileName());
    if (!ok) {
        emitFailed(isPackwizPackFile(m_archivePath) ? packwiz : tr("Unable to open supplied modpack zip file."));
        return;
    }
    if (m_modpackType == ModpackType::Unknown) {
        emitFailed(holdsPackwizPack ? packwiz : tr("Archive does not contain a recognized modpack type."));
        return;
    }

    setStatus(tr("Extracting modpack"));
    auto zipTask = makeShared<KVLZip::ExtractZipTask>(m_archivePath, extractDir, root);
    m_extractProgress = TaskStepProgress(zipTask->getUid());
    connect(zipTask.get(), &Task::finished, this, [this] {
        if (m_extractProgress.state != TaskStepState::Failed)
            m_extractProgress.state = TaskStepState::Succeeded;
        propagateStepProgress(m_extractProgress);
    });
    connect(zipTask.get(), &Task::succeeded, this, &InstanceImportTask::extractFinished, Qt::QueuedConnection);
    connect(zipTask.get(), &Task::aborted, this, &InstanceImportTask::emitAborted);
    connect(zipTask.get(), &Task::failed, this, [this](QString reason) {
        m_extractProgress.state = TaskStepState::Failed;
        propagateStepProgress(m_extractProgress);
        emitFailed(reason);
    });
    connect(zipTask.get(), &Task::stepProgress, this, &InstanceImportTask::propagateStepProgress);
    connect(zipTask.get(), &Task::progress, this, [this](qint64 current, qint64 total) {
        m_extractProgress.update(current, total);
        propagateStepProgress(m_extractProgress);
    });
    connect(zipTask.get(), &Task::status, this, [this](QString status) {
        m_extractProgress.status = status;
        propagateStepProgress(m_extractProgress);
    });
    connect(zipTask.get(), &Task::warningLogged, this, [this](const QString &line) { logWarning(line); });
    m_task = zipTask;
    m_task->start();
}

void InstanceImportTask::extractFinished()
{
    setAbortable(false);
    qDebug() << "Fixing permissions for extracted pack files...";
    fixPermissions(stagingFolder(), this);

    switch (m_modpackType) {
        case ModpackType::Ostrevo:
            processOstrevo();
            return;
        case ModpackType::Technic:
            processTechnic();
            return;
        case ModpackType::Flame:
            processFlame();
            return;
        case ModpackType::Modrinth:
            processModrinth();
            return;
        case ModpackType::Unknown:
            break;
    }
    emitFailed(tr("Archive does not contain a recognized modpack type."));
}

void InstanceImportTask::processOstrevo()
{
    const QString configPath = FS::PathCombine(stagingFolder(), QStringLiteral("instance.cfg"));
    auto instanceSettings = std::make_unique<INISettingsObject>(configPath);
    NullInstance instance(globalSettings(), std::move(instanceSettings), stagingFolder());

    instance.resetTimePlayed();
    instance.regenerateUuid();
    instance.setName(name());

    // Commands, arguments, environment and Java or library paths of a foreign instance.cfg
    // would run the pack's code on the first launch; the user sets them up again if wanted.
    auto settings = instance.settings();
    settings->suspendSave();
    for (const QString &key : launchCodeKeys()) {
        settings->getOrRegisterSetting(key);
        settings->reset(key);
    }
    settings->resumeSave();

    if (iconKey() != QLatin1String("default")) {
        instance.setIconKey(iconKey());
    } else {
        const QString packIcon = instance.iconKey();
        const QString safeKey = sanitizeIconKey(packIcon);
        if (safeKey != packIcon)
            instance.setIconKey(safeKey);
        setIconKey(safeKey);
        installIcon(instance.instanceRoot(), safeKey);
    }
    emitSucceeded();
}

void InstanceImportTask::processTechnic()
{
    const auto &processor = PackImporters::technicProcessor();
    if (!processor) {
        emitFailed(tr("Technic packs cannot be imported by this launcher yet."));
        return;
    }
    processor({globalSettings(), name(), iconKey(), stagingFolder()}, [this] { emitSucceeded(); },
              [this](const QString &reason) { emitFailed(reason); });
}

void InstanceImportTask::processFlame()
{
    processPlatformPack(true);
}

void InstanceImportTask::processModrinth()
{
    processPlatformPack(false);
}

void InstanceImportTask::processPlatformPack(bool flame)
{
    const auto &factory = flame ? PackImporters::flameFactory() : PackImporters::modrinthFactory();
    if (!factory) {
        emitFailed(flame ? tr("CurseForge packs cannot be imported by this launcher yet.")
                         : tr("Modrinth packs cannot be imported by this launcher yet."));
        return;
    }

    PackImportRequest request;
    request.stagingFolder = stagingFolder();
    request.trustedSource = m_trustedSource;
    request.globalSettings = globalSettings();
    request.parent = m_parent;
    if (!m_extra_info.isEmpty()) {
        request.projectId = m_extra_info.value(QStringLiteral("pack_id"));
        if (flame && !m_extra_info.contains(QStringLiteral("pack_version_id"))) {
            emitFailed(tr("The pack's version is not known."));
            return;
        }
        request.versionId = m_extra_info.value(QStringLiteral("pack_version_id"));
        request.originalInstanceId = m_extra_info.value(QStringLiteral("original_instance_id"));
    } else if (!flame && !m_sourceUrl.isEmpty()) {
        static const QRegularExpression projectIdPattern(QStringLiteral("data\\/([^\\/]*)\\/versions"));
        const auto match = projectIdPattern.match(m_sourceUrl.toString());
        if (match.hasMatch())
            request.projectId = match.captured(1);
    }

    std::unique_ptr<InstanceCreationTask> task(factory(request));
    if (!task) {
        emitFailed(tr("The pack could not be read."));
        return;
    }
    task->setName(*this);
    task->setSourceArchive(m_archivePath);
    if (iconKey() == QLatin1String("default")) {
        const QString key = sanitizeIconKey((flame ? QStringLiteral("Flame_%1_Icon") : QStringLiteral("Modrinth_%1_Icon")).arg(name()));
        if (installIcon(stagingFolder(), key))
            setIconKey(key);
    }
    task->setIconKey(iconKey());
    task->setGroupName(groupName());
    task->setAskBeforeUpdate(asksBeforeUpdate());

    QPointer<InstanceCreationTask> weak(task.get());
    connect(task.get(), &Task::succeeded, this, [this, weak] {
        if (weak)
            setReplaceExisting(weak->replacesExisting(), weak->existingInstanceId());
        if (weak)
            setFilesToRemoveOnCommit(weak->filesToRemoveOnCommit());
        emitSucceeded();
    });
    connect(task.get(), &Task::failed, this, &InstanceImportTask::emitFailed);
    connect(task.get(), &Task::progress, this, &InstanceImportTask::setProgress);
    connect(task.get(), &Task::stepProgress, this, &InstanceImportTask::propagateStepProgress);
    connect(task.get(), &Task::status, this, &InstanceImportTask::setStatus);
    connect(task.get(), &Task::details, this, &InstanceImportTask::setDetails);
    connect(task.get(), &Task::aborted, this, &InstanceImportTask::emitAborted);
    connect(task.get(), &Task::abortStatusChanged, this, &InstanceImportTask::setAbortable);
    connect(task.get(), &Task::abortButtonTextChanged, this, &InstanceImportTask::setAbortButtonText);
    connect(task.get(), &Task::warningLogged, this, [this](const QString &line) { logWarning(line); });
    m_task.reset(task.release());
    setAbortable(true);
    m_task->start();
}
