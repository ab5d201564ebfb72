/*
 * Turns a library's coordinate, overrides and rules into answers for one RuntimeContext: whether
 * it applies, where its file lies and what has to be downloaded. Path and name queries pick a
 * native classifier first when the library has any, and getApplicableFiles and getDownloads both
 * start from the resulting storageSuffix. Neither of these two consults isActive, so leaving out
 * inactive libraries is up to the caller. Both treat an empty suffix as unusable and yield nothing
 * for it.
 */
#include "Library.h"

#include "RuntimeContext.h"

#include "core/Config.h"

#include "core/FileSystem.h"
#include "net/ChecksumValidator.h"
#include "net/ApiDownload.h"
#include "net/HttpMetaCache.h"

#include <QDebug>
#include <QFileInfo>

// The fields are assigned directly rather than through setRules, so m_hasRules has to be copied
// along with m_rules. A field added to Library needs a line here too, or copies silently lose it.
LibraryPtr Library::partialLibraryCopy(const LibraryPtr &base)
{
    auto copy = std::make_shared<Library>();
    copy->m_name = base->m_name;
    copy->m_repositoryUrl = base->m_repositoryUrl;
    copy->m_absoluteUrl = base->m_absoluteUrl;
    copy->m_fileNameOverride = base->m_fileNameOverride;
    copy->m_hint = base->m_hint;
    copy->m_customStoragePrefix = base->m_customStoragePrefix;
    copy->m_extractExcludes = base->m_extractExcludes;
    copy->m_nativeClassifiers = base->m_nativeClassifiers;
    copy->m_rules = base->m_rules;
    copy->m_hasRules = base->m_hasRules;
    copy->m_vendorDownloads = base->m_vendorDownloads;
    return copy;
}

bool Library::isLocal() const
{
    return m_hint == QLatin1String("local");
}

bool Library::isAlwaysStale() const
{
    return m_hint == QLatin1String("always-stale");
}

QString Library::storagePrefix() const
{
    return m_customStoragePrefix.isEmpty() ? defaultStoragePrefix() : m_customStoragePrefix;
}

QString Library::defaultStoragePrefix()
{
    return QStringLiteral("libraries/");
}

// Tries the full classifier first and the bare system name only if the context accepts that, so
// the more specific entry wins when the map holds both. The value may still contain the ${arch}
// placeholder.
QString Library::getCompatibleNative(const RuntimeContext &context) const
{
    auto it = m_nativeClassifiers.constFind(context.getClassifier());
    if (it != m_nativeClassifiers.cend())
        return it.value();
    if (context.acceptsBareSystemName()) {
        it = m_nativeClassifiers.constFind(context.system);
        if (it != m_nativeClassifiers.cend())
            return it.value();
    }
    return QString();
}

namespace {

// Works on a copy of the coordinate, so the library's own name keeps its classifier. With no
// matching native the classifier becomes INVALID; isActive reports false for such a library.
GradleSpecifier nativeName(const Library &library, const RuntimeContext &context)
{
    GradleSpecifier name = library.rawName();
    const QString native = library.getCompatibleNative(context);
    name.setClassifier(native.isNull() ? QStringLiteral("INVALID") : native);
    return name;
}

}  // namespace

QString Library::storageSuffix(const RuntimeContext &context) const
{
    if (!isNative())
        return m_name.storagePath(m_fileNameOverride);
    return nativeName(*this, context).storagePath(m_fileNameOverride);
}

QString Library::filename(const RuntimeContext &context) const
{
    if (!m_fileNameOverride.isEmpty())
        return m_fileNameOverride;
    if (!isNative())
        return m_name.getFileName();
    return nativeName(*this, context).getFileName();
}

QString Library::displayName(const RuntimeContext &context) const
{
    if (!m_displayNameOverride.isEmpty())
        return m_displayNameOverride;
    return filename(context);
}

bool Library::isActive(const RuntimeContext &context) const
{
    bool result = true;
    if (!m_rules.isEmpty()) {
        // Once there are rules, the default is Disallow and the last rule that decides wins.
        // Results of Allow, Undecided, Disallow end in Disallow; Allow, Undecided end in Allow; a
        // lone Undecided leaves the library out.
        RuleAction verdict = Disallow;
        for (const auto &rule : m_rules) {
            const RuleAction action = rule.apply(context);
            if (action != Undecided)
                verdict = action;
        }
        result = verdict == Allow;
    }
    if (isNative())
        result = result && !getCompatibleNative(context).isNull();
    return result;
}

// Appends to the lists without clearing them, so the same lists can collect the files of many
// libraries. A plain library adds one path to jar; a native one adds to native, or one path each
// to native32 and native64 if its path has the ${arch} placeholder.
void Library::getApplicableFiles(const RuntimeContext &context, QStringList &jar, QStringList &native,
                                 QStringList &native32, QStringList &native64, const QString &overridePath) const
{
    const QString raw = storageSuffix(context);
    if (raw.isEmpty()) {
        // Never put a file from outside the libraries folder on the class path.
        qWarning() << "Library" << m_name.toString() << "has an unusable storage path, leaving it out";
        return;
    }
    auto actualPath = [&](const QString &path) {
        const QString combined = FS::PathCombine(storagePrefix(), FS::RemoveInvalidPathChars(path, QLatin1Char('-')));
        // A local library with an override folder is looked up there by file name alone:
        // libraries/a/b/x.jar with the override folder libs becomes libs/x.jar, made absolute.
        // Without an override folder it stays under the storage prefix.
        if (isLocal() && !overridePath.isEmpty()) {
            const QString fileName = QFileInfo(combined).fileName();
            return QFileInfo(FS::PathCombine(overridePath, fileName)).absoluteFilePath();
        }
        return QFileInfo(combined).absoluteFilePath();
    };
    if (!isNative()) {
        jar.append(actualPath(raw));
    } else if (raw.contains(QLatin1String("${arch}"))) {
        QString path32 = raw;
        QString path64 = raw;
        native32.append(actualPath(path32.replace(QLatin1String("${arch}"), QLatin1String("32"))));
        native64.append(actualPath(path64.replace(QLatin1String("${arch}"), QLatin1String("64"))));
    } else {
        native.append(actualPath(raw));
    }
}

QList<Net::NetRequest::Ptr> Library::getDownloads(const RuntimeContext &context, HttpMetaCache *cache,
                                                  QStringList &failedLocalFiles, const QString &overridePath) const
{
    QList<Net::NetRequest::Ptr> out;
    const bool stale = isAlwaysStale();
    const bool local = isLocal();

    auto addDownload = [&](const QString &storage, const QString &url, const QString &sha1, const QString &md5 = QString()) {
        if (storage.isEmpty()) {
            qWarning() << "Library" << m_name.toString() << "has an unusable storage path, not downloading it";
            return;
        }
        // Local libraries are never fetched; a missing file is reported through failedLocalFiles
        // instead.
        if (local) {
            const QString file = FS::PathCombine(overridePath, QFileInfo(storage).fileName());
            if (!QFileInfo::exists(file))
                failedLocalFiles.append(file);
            return;
        }
        auto entry = cache->resolveEntry(QStringLiteral("libraries"), storage);
        Net::NetRequest::Options options;
        // An always-stale library is requested on each call, with the cached file allowed as a
        // fallback. Any other library gives a request only if its cache entry is stale, so an
        // up-to-date one adds nothing.
        if (stale) {
            entry->stale = true;
            options = Net::NetRequest::Option::FallBackToLocalData | Net::NetRequest::Option::EternalCacheEntry;
        } else if (!entry->stale) {
            return;
        } else {
            options = Net::NetRequest::Option::EternalCacheEntry;
        }
        auto request = Net::ApiDownload::makeCached(QUrl(url, QUrl::TolerantMode), entry, options);
        if (!sha1.isEmpty()) {
            request->addValidator(new Net::ChecksumValidator(QCryptographicHash::Sha1, sha1));
            qDebug() << "Checksummed Download for:" << m_name.toString() << "storage:" << storage << "url:" << url
                     << "expected sha1:" << sha1;
        } else if (!md5.isEmpty()) {
            request->addValidator(new Net::ChecksumValidator(QCryptographicHash::Md5, md5));
            qDebug() << "Checksummed Download for:" << m_name.toString() << "storage:" << storage << "url:" << url
                     << "expected md5:" << md5;
        } else {
            qDebug() << "Download for:" << m_name.toString() << "storage:" << storage << "url:" << url;
        }
        out.append(request);
    };

    const QString raw = storageSuffix(context);
    // Vendor records take precedence: with them present the function returns inside this block and
    // the URL fields are not used, even if no record matches.
    if (m_vendorDownloads) {
        if (!isNative()) {
            if (m_vendorDownloads->artifact) {
                addDownload(raw, m_vendorDownloads->artifact->url, m_vendorDownloads->artifact->sha1,
                            m_vendorDownloads->artifact->md5);
            } else {
                qDebug() << "Ignoring java library" << m_name.toString() << "because it has no artifact";
            }
            return out;
        }
        const QString native = getCompatibleNative(context);
        if (native.isNull()) {
            qDebug() << "Ignoring native library" << m_name.toString() << "because it has no classifier for current OS";
            return out;
        }
        if (native.contains(QLatin1String("${arch}"))) {
            // Each width is looked up on its own, so a vendor that ships only one of them gives
            // one download. A classifier natives-windows-${arch} is tried as natives-windows-32
            // and natives-windows-64.
            for (const char *bits : { "32", "64" }) {
                const QString classifier = QString(native).replace(QLatin1String("${arch}"), QLatin1String(bits));
                const auto info = m_vendorDownloads->classifiers.value(classifier);
                if (info)
                    addDownload(QString(raw).replace(QLatin1String("${arch}"), QLatin1String(bits)), info->url, info->sha1);
            }
        } else if (const auto info = m_vendorDownloads->classifiers.value(native)) {
            addDownload(raw, info->url, info->sha1);
        }
        return out;
    }

    // The absolute address is used as it is; otherwise the storage path is appended to a base. A
    // repository of repo and a path of org/x.jar give repo/org/x.jar. The default base gets no
    // slash added, so it has to end with one.
    QString url;
    if (!m_absoluteUrl.isEmpty())
        url = m_absoluteUrl;
    else if (m_repositoryUrl.isEmpty())
        url = BuildConfig.librariesBaseUrl + raw;
    else if (m_repositoryUrl.endsWith(QLatin1Char('/')))
        url = m_repositoryUrl + raw;
    else
        url = m_repositoryUrl + QLatin1Char('/') + raw;

    if (raw.contains(QLatin1String("${arch}"))) {
        for (const char *bits : { "32", "64" }) {
            addDownload(QString(raw).replace(QLatin1String("${arch}"), QLatin1String(bits)),
                        QString(url).replace(QLatin1String("${arch}"), QLatin1String(bits)), QString());
        }
    } else {
        addDownload(raw, url, QString());
    }
    return out;
}
