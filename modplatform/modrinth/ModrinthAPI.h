#pragma once

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

#include "core/Version.h"
#include "modindex/ModIndex.h"
#include "modplatform/ResourceAPI.h"

// The Modrinth client. Every address lies below BuildConfig.modrinthApiUrl. It holds no data,
// so one is made wherever it is needed. Requests come back unstarted, as a job and the buffer
// its reply lands in.
class ModrinthAPI : public ResourceAPI {
public:
    QList<SortingMethod> getSortingMethods() const override;

    // Several projects in one request.
    Request getProjects(const QStringList &addonIds) const override;

    // The version whose file has the given hash.
    Request currentVersion(const QString &hash, const QString &hashFormat) const;
    Request currentVersions(const QStringList &hashes, const QString &hashFormat) const;
    // The newest version of the project whose file has the given hash, for the game versions
    // and loaders when they are given.
    Request latestVersion(const QString &hash, const QString &hashFormat, const std::optional<QList<Version>> &mcVersions,
                          const std::optional<ModPlatform::ModLoaderTypes> &loaders) const;
    Request latestVersions(const QStringList &hashes, const QString &hashFormat, const std::optional<QList<Version>> &mcVersions,
                           const std::optional<ModPlatform::ModLoaderTypes> &loaders) const;

    static Request getModCategories();
    // The categories of one project type from a "/tag/category" reply, in reply order. Logs and
    // stops at a malformed entry, keeping those read before it.
    static QList<ModPlatform::Category> loadCategories(const QByteArray &response, const QString &projectType);
    static QList<ModPlatform::Category> loadModCategories(const QByteArray &response);

    // Whether Modrinth knows at least one of the loaders: any but Cauldron.
    static bool acceptsModLoaders(ModPlatform::ModLoaderTypes loaders);
    // Modrinth's names of the loaders in the set, in a fixed order; Cauldron is never named.
    static QStringList getModLoaderStrings(ModPlatform::ModLoaderTypes loaders);
    // Empty, with a warning, for types Modrinth has no projects of.
    static QString resourceTypeParameter(ModPlatform::ResourceType type);
    // The "facets" of a search: a JSON-style array of facet groups, without spaces.
    static QString createFacets(const SearchArgs &args);

    // None when Modrinth knows none of the loaders asked for.
    std::optional<QString> getSearchURL(const SearchArgs &args) const override;
    std::optional<QString> getInfoURL(const QString &id) const override;
    // The request's pack must be set.
    std::optional<QString> getVersionsURL(const VersionSearchArgs &args) const override;
    std::optional<QString> getDependencyURL(const DependencySearchArgs &args) const override;

    void loadPack(ModPlatform::IndexedPack &pack, const QJsonObject &obj) const override;
    ModPlatform::IndexedVersion loadVersion(const QJsonObject &obj, ModPlatform::ResourceType type) const override;
    QJsonArray resultArray(const QJsonDocument &document) const override;
    void loadExtraPackInfo(ModPlatform::IndexedPack &pack, const QJsonObject &obj) const override;
};
