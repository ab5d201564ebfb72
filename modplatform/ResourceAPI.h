#pragma once

#include <QByteArray>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QList>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>
#include <optional>
#include <utility>

#include "core/Task.h"
#include "core/Version.h"
#include "modindex/ModIndex.h"

// The request layer that the platform clients share. Each request operation turns a request
// record into a job that downloads one JSON document and, when the job ends, reads the reply
// with the platform's readers and hands the result to the caller's handlers. The clients supply
// only what differs between the platforms: the URLs, where a search reply keeps its results,
// and the readers of one project or version object.
//
// Every operation returns its job without starting it; the returned pointer is the job's only
// owner. The handlers call back into this object, so it must outlive every job it returned.
// Everything runs on the GUI thread.
class ResourceAPI {
public:
    // The job (not started) and the buffer that holds the reply body once the job has succeeded.
    using Request = std::pair<Task::Ptr, std::shared_ptr<QByteArray>>;

    struct SortingMethod {
        int index = 0;          // the sort field number that CurseForge takes
        QString name;           // the sort key that Modrinth takes
        QString readable_name;  // shown in the sort box
    };

    // The caller's handlers. on_succeed and on_fail must be set; an empty on_abort is skipped.
    // Each connected handler gets its own copy, so the functions may be called from any of them.
    template <typename T>
    struct Callback {
        std::function<void(T &)> on_succeed;
        // The reason and the HTTP status of the first failed request, -1 when there is none.
        std::function<void(const QString &reason, int status)> on_fail;
        std::function<void()> on_abort;
    };

    struct SearchArgs {
        ModPlatform::ResourceType type = ModPlatform::ResourceType::MOD;
        int offset = 0;
        std::optional<QString> search;
        std::optional<SortingMethod> sorting;
        std::optional<ModPlatform::ModLoaderTypes> loaders;
        std::optional<QList<Version>> versions;
        std::optional<ModPlatform::Side> side;
        std::optional<QStringList> categoryIds;
        bool openSource = false;
    };

    struct VersionSearchArgs {
        ModPlatform::IndexedPack::Ptr pack;
        std::optional<QList<Version>> mcVersions;
        std::optional<ModPlatform::ModLoaderTypes> loaders;
        ModPlatform::ResourceType resourceType = ModPlatform::ResourceType::MOD;
        bool includeChangelog = false;
    };

    // The pack is filled in place.
    struct ProjectInfoArgs {
        ModPlatform::IndexedPack::Ptr pack;
    };

    struct DependencySearchArgs {
        ModPlatform::Dependency dependency;
        Version mcVersion;
        ModPlatform::ModLoaderTypes loader;
        bool includeChangelog = false;
    };

    virtual ~ResourceAPI() = default;

    virtual QList<SortingMethod> getSortingMethods() const = 0;

    // Without a search URL, on_fail gets "Failed to create search URL" and -1 before this
    // returns, and the result is null.
    virtual Task::Ptr searchProjects(SearchArgs &&args, Callback<QList<ModPlatform::IndexedPack::Ptr>> &&callbacks) const;
    // No handler is attached; both members are null when there is no project URL or network.
    virtual Request getProject(const QString &addonId, bool askRetry = true) const;
    // Several projects in one request.
    virtual Request getProjects(const QStringList &addonIds) const = 0;
    // Null when getProject made no job; no handler is called then.
    virtual Task::Ptr getProjectInfo(ProjectInfoArgs &&args, Callback<ModPlatform::IndexedPack::Ptr> &&callbacks,
                                     bool askRetry = true) const;
    // The newest fitting version, or the empty version value when none fits. Null without a
    // dependency URL; no handler is called then.
    virtual Task::Ptr getDependencyVersion(DependencySearchArgs &&args, Callback<ModPlatform::IndexedVersion> &&callbacks) const;

    // Nothing when the platform cannot express the request.
    virtual std::optional<QString> getSearchURL(const SearchArgs &args) const = 0;
    virtual std::optional<QString> getInfoURL(const QString &id) const = 0;
    virtual std::optional<QString> getVersionsURL(const VersionSearchArgs &args) const = 0;
    virtual std::optional<QString> getDependencyURL(const DependencySearchArgs &args) const = 0;

    // The readers may throw Json::JsonException on a malformed object.
    virtual void loadPack(ModPlatform::IndexedPack &pack, const QJsonObject &obj) const = 0;
    // A version without fileId is one to leave out.
    virtual ModPlatform::IndexedVersion loadVersion(const QJsonObject &obj, ModPlatform::ResourceType type) const = 0;
    // Never throws: an empty array when the reply holds none.
    virtual QJsonArray resultArray(const QJsonDocument &document) const = 0;
    virtual void loadExtraPackInfo(ModPlatform::IndexedPack &pack, const QJsonObject &obj) const = 0;

    // The versions of the project that carry a file, newest first. Null without a versions URL;
    // no handler is called then.
    Task::Ptr getProjectVersions(VersionSearchArgs &&args, Callback<QList<ModPlatform::IndexedVersion>> &&callbacks) const;

    // The versions as a Modrinth filter list: each mapped, quoted and comma-separated, no brackets.
    static QString getGameVersionsString(const QList<Version> &versions);
    // "1.14 Pre-Release 5" becomes "1.14-pre5", every other space a "-".
    static QString mapMCVersionToModrinth(const Version &version);

    static QString debugName() { return QStringLiteral("External resource API"); }

protected:
    // One GET, or one POST of a JSON body, in a job on the application's network manager, not
    // started. Both null without a network manager.
    static Request makeGetRequest(const QString &jobName, const QString &url, bool askRetry = true);
    static Request makePostRequest(const QString &jobName, const QString &url, const QByteArray &body, bool askRetry = true);
};
