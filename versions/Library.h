/*
 * Defines the library model shared by the version-file format and the launch profile: setters
 * store what a file states, and queries combine it with a RuntimeContext to give names, paths and
 * downloads. Whether a library is native is not stored but follows from its classifier map, and
 * that choice steers the path, name, activity and download queries.
 */
#pragma once


#include "GradleSpecifier.h"
#include "MojangLibraryDownloadInfo.h"
#include "Rule.h"

#include <QList>
#include <QMap>
#include <QString>
#include <QStringList>

#include <memory>

#include "net/NetRequest.h"

class HttpMetaCache;
struct RuntimeContext;

// Declared ahead of the class so that LibraryPtr can be used in its own static member.
class Library;
using LibraryPtr = std::shared_ptr<Library>;

// One jar, native archive, jar mod, maven file, agent or main jar of a version file. The readers
// and installers fill the fields; afterwards it is only queried, from any thread.
class Library {
public:
    Library() = default;
    explicit Library(const QString &name) : m_name(name) {}

    // A copy with every field but the display name; the download records are shared.
    static LibraryPtr partialLibraryCopy(const LibraryPtr &base);

    const GradleSpecifier &rawName() const { return m_name; }
    void setRawName(const GradleSpecifier &name) { m_name = name; }
    const QString &repositoryUrl() const { return m_repositoryUrl; }
    void setRepositoryURL(const QString &url) { m_repositoryUrl = url; }
    const QString &absoluteUrl() const { return m_absoluteUrl; }
    void setAbsoluteUrl(const QString &url) { m_absoluteUrl = url; }
    const QString &filenameOverride() const { return m_fileNameOverride; }
    void setFilename(const QString &name) { m_fileNameOverride = name; }
    const QString &displayNameOverride() const { return m_displayNameOverride; }
    void setDisplayName(const QString &name) { m_displayNameOverride = name; }
    const QString &hint() const { return m_hint; }
    void setHint(const QString &hint) { m_hint = hint; }
    const QStringList &extractExcludes() const { return m_extractExcludes; }
    void addExtractExclude(const QString &path) { m_extractExcludes.append(path); }
    const QMap<QString, QString> &nativeClassifiers() const { return m_nativeClassifiers; }
    void setNativeClassifier(const QString &os, const QString &classifier) { m_nativeClassifiers.insert(os, classifier); }
    const QList<Rule> &rules() const { return m_rules; }
    bool hasRules() const { return m_hasRules; }
    // Marks the rules as present even for an empty list, so hasRules tells a stated empty list
    // from none at all. isActive looks only at the list, so an empty one restricts nothing.
    void setRules(const QList<Rule> &rules)
    {
        m_rules = rules;
        m_hasRules = true;
    }
    // May be null.
    const MojangLibraryDownloadInfo::Ptr &vendorDownloads() const { return m_vendorDownloads; }
    void setMojangDownloadInfo(const MojangLibraryDownloadInfo::Ptr &info) { m_vendorDownloads = info; }

    bool isNative() const { return !m_nativeClassifiers.isEmpty(); }
    bool isLocal() const;
    bool isAlwaysStale() const;
    QString storagePrefix() const;
    void setStoragePrefix(const QString &prefix) { m_customStoragePrefix = prefix; }
    static QString defaultStoragePrefix();

    // Null when the library has no native for this system.
    QString getCompatibleNative(const RuntimeContext &context) const;
    // Empty when the coordinate or the file-name override would leave the libraries folder.
    QString storageSuffix(const RuntimeContext &context) const;
    QString filename(const RuntimeContext &context) const;
    QString displayName(const RuntimeContext &context) const;
    bool isActive(const RuntimeContext &context) const;

    void getApplicableFiles(const RuntimeContext &context, QStringList &jar, QStringList &native,
                            QStringList &native32, QStringList &native64, const QString &overridePath) const;
    QList<Net::NetRequest::Ptr> getDownloads(const RuntimeContext &context, HttpMetaCache *cache,
                                                            QStringList &failedLocalFiles,
                                                            const QString &overridePath) const;

private:
    GradleSpecifier m_name;
    // Empty selects the default libraries base; a trailing slash is optional.
    QString m_repositoryUrl;
    QString m_absoluteUrl;
    // Replaces the file name in filename() and is handed to the storage path as well; empty means
    // the coordinate decides.
    QString m_fileNameOverride;
    QString m_displayNameOverride;
    // Only the values local and always-stale change what the queries do.
    QString m_hint;
    QString m_customStoragePrefix;
    QStringList m_extractExcludes;
    // Keyed by full classifier or bare system name; values may contain ${arch}, which stands for
    // 32 or 64.
    QMap<QString, QString> m_nativeClassifiers;
    QList<Rule> m_rules;
    bool m_hasRules = false;
    // When set, getDownloads takes addresses and digests from here alone and ignores both URL
    // fields.
    MojangLibraryDownloadInfo::Ptr m_vendorDownloads;
};
