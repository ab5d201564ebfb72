#pragma once

#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

#include "modindex/ModIndex.h"
#include "modplatform/ResourceAPI.h"

// The CurseForge client. Every address is BuildConfig.curseForgeApiUrl with a path appended;
// the API key is added by the network layer's header proxy, for the CurseForge hosts only.
// Holds no data: any instance behaves the same.
class FlameAPI : public ResourceAPI {
public:
    QList<SortingMethod> getSortingMethods() const override;
    // POSTs {"modIds": [...]} to "/mods"; the reply's "data" is an array of project objects.
    Request getProjects(const QStringList &addonIds) const override;

    std::optional<QString> getSearchURL(const SearchArgs &args) const override;
    std::optional<QString> getInfoURL(const QString &id) const override;
    std::optional<QString> getVersionsURL(const VersionSearchArgs &args) const override;
    std::optional<QString> getDependencyURL(const DependencySearchArgs &args) const override;

    void loadPack(ModPlatform::IndexedPack &pack, const QJsonObject &obj) const override;
    // Texture packs only for game versions up to 1.6; a newer one is the empty version value.
    ModPlatform::IndexedVersion loadVersion(const QJsonObject &obj, ModPlatform::ResourceType type) const override;
    QJsonArray resultArray(const QJsonDocument &document) const override;
    // Fetches the description; waits in a nested event loop.
    void loadExtraPackInfo(ModPlatform::IndexedPack &pack, const QJsonObject &obj) const override;

    // POSTs {"fingerprints": [...]} (decimal texts) to "/fingerprints".
    Request matchFingerprints(const QList<uint> &fingerprints) const;
    // POSTs {"fileIds": [...]} to "/mods/files".
    Request getFiles(const QStringList &fileIds) const;
    Request getFile(const QString &addonId, const QString &fileId) const;

    static Request getCategories(ModPlatform::ResourceType type);
    static Request getModCategories();
    // An empty or partial list for a reply that cannot be read; never throws.
    static QList<ModPlatform::Category> loadModCategories(const QByteArray &reply);

    // Both wait for the reply in a nested event loop on the calling thread, so other events are
    // handled meanwhile. The empty text on any failure.
    QString getModFileChangelog(int addonId, int fileId) const;
    QString getModDescription(int addonId) const;
    // The description request for callers that do not wait: read its reply with readDataText.
    static Request getDescription(int addonId);
    // The text a reply holds under "data"; empty, with a warning naming `jobName`, when it is
    // no JSON.
    static QString readDataText(const QByteArray &reply, const QString &jobName);

    // The newest version; with loader matching, the newest for the first of the preferred
    // kinds, then of the further loaders, then of no loader, that has a version. Nothing when
    // no candidate has one.
    static std::optional<ModPlatform::IndexedVersion> getLatestVersion(const QList<ModPlatform::IndexedVersion> &versions,
                                                                      const QList<ModPlatform::ModLoaderType> &instanceLoaders,
                                                                      ModPlatform::ModLoaderTypes fallback, bool checkLoaders);

    // CurseForge's class id of a resource kind and loader number of a single loader (0 for
    // loaders it does not know).
    static int getClassId(ModPlatform::ResourceType type);
    static int getMappedModLoader(ModPlatform::ModLoaderType loader);

private:
    // POSTs {key: [ids as texts]} to the path; the body goes to the debug log on failure.
    static Request postIdList(const QString &jobName, const QString &path, const QString &key, const QStringList &ids);
    // Waits for a GET whose reply holds its text under "data"; `jobName` also names it in the log.
    static QString fetchDataText(const QString &jobName, const QString &url);
};
