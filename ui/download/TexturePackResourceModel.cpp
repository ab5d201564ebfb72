/*
 * Narrows the resource-pack model to the old game versions that used texture packs. The
 * constructor starts loading the game's version list early; search() waits for it if need be, and
 * the argument builders turn it into a version filter. The filtered versions sit in one static
 * list that all models share. Without a loaded list the requests go out unfiltered.
 */
#include "TexturePackResourceModel.h"

#include <QEventLoop>
#include <QLoggingCategory>
#include <QPointer>
#include <QTimer>

#include "core/GameServices.h"
#include "versions/meta/Index.h"
#include "versions/meta/Version.h"
#include "versions/meta/VersionList.h"

namespace ResourceDownload {

namespace {

Q_LOGGING_CATEGORY(texturePackLog, "launcher.ui.download")

// The game versions of texture packs, filled once from the first loaded list.
QList<Version> &texturePackVersions()
{
    static QList<Version> versions;
    return versions;
}

bool loaded(const std::shared_ptr<Meta::VersionList> &list)
{
    return list && list->isLoaded();
}

}  // namespace

void waitOnVersionListLoad(const std::shared_ptr<Meta::VersionList> &list)
{
    if (!list)
        return;
    QEventLoop loop;
    QTimer timeout;
    timeout.setSingleShot(true);
    timeout.setTimerType(Qt::CoarseTimer);
    QObject::connect(&timeout, &QTimer::timeout, &loop, &QEventLoop::quit);
    // The clock starts before the task, so the time spent starting the load counts towards the
    // four seconds.
    timeout.start(4000);
    Task::Ptr task = list->getLoadTask(false);
    if (task) {
        // Connected before the start, so that no finish is missed.
        QObject::connect(task.get(), &Task::finished, &loop, &QEventLoop::quit);
        if (!task->isRunning())
            task->start();
        // A task may finish inside start(). Its quit() then came before exec() and has no effect,
        // so the loop would run on until the timeout.
        if (task->isFinished())
            return;
    }
    loop.exec();
    if (timeout.isActive())
        timeout.stop();
}

TexturePackResourceModel::TexturePackResourceModel(const BaseInstance &instance, ResourceAPI *api, QString debugName,
                                                   QString metaEntryBase)
    : ResourcePackResourceModel(instance, api, std::move(debugName), std::move(metaEntryBase))
{
    GameServices *services = GameServices::instance();
    Meta::Index *index = services ? services->metadataIndex() : nullptr;
    if (!index)
        return;
    m_version_list = index->get(QStringLiteral("net.minecraft"));
    if (!m_version_list->isLoaded()) {
        qCDebug(texturePackLog) << "Loading version list...";
        // The member keeps hold of the task after the constructor returns.
        m_version_list_load = m_version_list->getLoadTask(false);
        if (m_version_list_load && !m_version_list_load->isRunning())
            m_version_list_load->start();
    }
}

void TexturePackResourceModel::search()
{
    // The nested loop below can deliver another search request to this same model; without the
    // flag each would open a further loop inside the first.
    if (m_waitingForVersions)
        return;
    if (texturePackVersions().isEmpty() && !loaded(m_version_list)) {
        // The nested loop runs every other event meanwhile, the page's deletion included.
        QPointer<TexturePackResourceModel> self(this);
        m_waitingForVersions = true;
        waitOnVersionListLoad(m_version_list);
        if (!self)
            return;
        // Reached after a timeout as well: the search then goes ahead and createSearchArguments()
        // leaves out the version filter.
        m_waitingForVersions = false;
    }
    ResourcePackResourceModel::search();
}

ResourceAPI::SearchArgs TexturePackResourceModel::createSearchArguments()
{
    auto args = ResourcePackResourceModel::createSearchArguments();
    if (!loaded(m_version_list)) {
        qCCritical(texturePackLog) << "The version list could not be loaded. Falling back to showing all entries.";
        return args;
    }
    QList<Version> &cache = texturePackVersions();
    // Filled by the first model that gets here with a loaded list and reused by the others. With
    // the limit 1.6, version 1.5.2 is kept and 1.7 is not.
    if (cache.isEmpty()) {
        const Version last(QStringLiteral("1.6"));
        for (const auto &version : m_version_list->versions()) {
            if (version->toComparableVersion() <= last)
                cache.append(version->toComparableVersion());
        }
    }
    args.versions = cache;
    return args;
}

ResourceAPI::VersionSearchArgs TexturePackResourceModel::createVersionsArguments(const QModelIndex &entry)
{
    auto args = ResourcePackResourceModel::createVersionsArguments(entry);
    // Set before the check, so that the fallback without versions still asks for texture packs.
    args.resourceType = ModPlatform::ResourceType::TEXTURE_PACK;
    if (!loaded(m_version_list)) {
        qCCritical(texturePackLog) << "The version list could not be loaded. Falling back to showing all entries.";
        return args;
    }
    // Only reads the shared list; createSearchArguments() is the one that fills it.
    args.mcVersions = texturePackVersions();
    return args;
}

}  // namespace ResourceDownload
