/*
 * Builds the map of resources in two passes. The metadata index comes first and marks its entries
 * NOT_INSTALLED; the folder listing then turns those it finds into INSTALLED and adds files
 * without metadata as NO_METADATA. What is still NOT_INSTALLED afterwards has no file, which is
 * how orphans are recognised, so the passes cannot be swapped.
 */
#include "ResourceFolderLoadTask.h"

#include <QThread>

#include "core/ApplicationServices.h"
#include "core/FileSystem.h"
#include "core/PSaveFile.h"

// The thread that constructs the task becomes the home of the resources, so construct it on the
// thread that will use them.
ResourceFolderLoadTask::ResourceFolderLoadTask(const QDir &resourceDir, const QDir &indexDir, bool isIndexed,
                                               bool cleanOrphans, CreateFunction createFunction)
    : Task(false),
      m_resourceDir(resourceDir),
      m_indexDir(indexDir),
      m_isIndexed(isIndexed),
      m_cleanOrphans(cleanOrphans),
      m_createFunction(std::move(createFunction)),
      m_result(ResultPtr::create()),
      m_homeThread(thread())
{}

// Only sets a flag: the scan still runs to its end, and the flag decides there whether success is
// reported.
bool ResourceFolderLoadTask::abort()
{
    m_aborted.store(true, std::memory_order_release);
    return true;
}

void ResourceFolderLoadTask::executeTask()
{
    // Applies only when the task was moved to a thread of its own, whose event loop must then be
    // ended. Being run by a pool leaves thread() unchanged.
    if (thread() != m_homeThread)
        connect(this, &Task::finished, thread(), &QThread::quit);

    if (m_isIndexed)
        getFromMetadata();

    auto &resources = m_result->resources;
    m_resourceDir.refresh();
    const QFileInfoList entries = m_resourceDir.entryInfoList();
    for (QFileInfo entry : entries) {
        QString path = entry.absoluteFilePath();
        // The companion file of a save in progress is no resource, nor is one that an interrupted
        // save left behind.
        if (ApplicationServices::checkQSavePath(path) || (entry.isFile() && PSaveFile::isCompanionName(entry.fileName())))
            continue;
        // A disabled file whose enabled twin exists would share its metadata; give it its own name.
        const QString unique = FS::getUniqueResourceName(path);
        // The entry is rebound after the rename so that the resource below is built from the new
        // name.
        if (unique != path) {
            FS::move(path, unique);
            entry = QFileInfo(unique);
        }

        // The raw pointer is owned here: each path below either deletes it or wraps it in a
        // Resource::Ptr.
        Resource *built = m_createFunction(entry);
        const QString id = built->internalId();
        if (built->enabled()) {
            if (auto known = resources.find(id); known != resources.end()) {
                // The object built from the metadata already stands for this file.
                (*known)->setStatus(ResourceStatus::INSTALLED);
                delete built;
            } else {
                built->setStatus(ResourceStatus::NO_METADATA);
                resources.insert(id, Resource::Ptr(built));
            }
            continue;
        }
        const Resource::Ptr resource(built);

        // ".disabled" has nine characters: "a.jar.disabled" becomes "a.jar", the name to look for
        // among the metadata entries.
        const QString enabledId = id.chopped(9);
        if (auto known = resources.find(enabledId); known != resources.end()) {
            const Resource::Ptr fromMetadata = *known;
            resources.insert(id, resource);
            // The metadata moves to the disabled file and the placeholder under the enabled name
            // goes, or one file would show up twice.
            if (fromMetadata->metadata()) {
                resource->setMetadata(*fromMetadata->metadata());
                resource->setStatus(ResourceStatus::INSTALLED);
                resources.remove(enabledId);
            }
        } else {
            resource->setStatus(ResourceStatus::NO_METADATA);
            resources.insert(id, resource);
        }
    }

    if (m_cleanOrphans) {
        for (auto it = resources.begin(); it != resources.end();) {
            if ((*it)->status() == ResourceStatus::NOT_INSTALLED) {
                // Only the metadata file goes: the name it gives may lie anywhere, and the file
                // it describes is missing anyway.
                (*it)->destroyMetadata(m_indexDir);
                it = resources.erase(it);
            } else {
                ++it;
            }
        }
    }

    // Qt lets an object be pushed only from the thread it lives in, so the worker must do this
    // before the result is announced.
    for (const Resource::Ptr &resource : std::as_const(resources))
        resource->moveToThread(m_homeThread);

    // An aborted scan emits finished() alone, so a listener can close its cycle without taking
    // over the result.
    if (m_aborted.load(std::memory_order_acquire))
        emit finished();
    else
        emitSucceeded();
}

// Makes a resource for the path each index file names, whether or not a file is there. If two
// index files give the same name, the later one listed replaces the earlier.
void ResourceFolderLoadTask::getFromMetadata()
{
    m_indexDir.refresh();
    const QStringList files = m_indexDir.entryList(QDir::Files);
    for (const QString &file : files) {
        if (!file.endsWith(QLatin1String(".pw.toml")))
            continue;
        const Packwiz::V1::Mod metadata = Packwiz::V1::getIndexForMod(m_indexDir, file);
        if (!metadata.isValid())
            continue;
        Resource::Ptr resource(m_createFunction(QFileInfo(m_resourceDir.filePath(metadata.filename))));
        resource->setMetadata(metadata);
        resource->setStatus(ResourceStatus::NOT_INSTALLED);
        m_result->resources.insert(resource->internalId(), resource);
    }
}
