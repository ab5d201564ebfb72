/*
 * Works out where a library's files lie and whether it applies to a given system. Everything that
 * depends on the system comes from the RuntimeContext passed in, so one Library can answer for
 * different systems. For natives, getCompatibleNative() picks the classifier, from which
 * nativeName() builds the name used for both storage path and file name. getApplicableFiles()
 * turns the storage path into absolute paths.
 */
#include "Library.h"

#include "RuntimeContext.h"

#include "core/BuildConfig.h"
#include "core/FileSystem.h"

#include <QDebug>
#include <QFileInfo>

// Copies field by field, so a new field has to be added here to be carried over. The display name
// override is not copied: displayName() on the copy falls back to the file name. The base must not
// be null.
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

QString Library::getCompatibleNative(const RuntimeContext &context) const
{
    // The full classifier is tried before the bare system name, so the more specific entry wins. A
    // null string means no match, and callers test it with isNull().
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

GradleSpecifier nativeName(const Library &library, const RuntimeContext &context)
{
    GradleSpecifier name = library.rawName();
    const QString native = library.getCompatibleNative(context);
    // The marker keeps a native without a match from taking the name of the plain jar.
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
        // With rules present the start is Disallow, and the last decided rule wins: Allow,
        // Undecided, Disallow gives inactive, while Allow, Undecided gives active. If all are
        // Undecided, the library stays inactive.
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

// Appends to the caller's lists without clearing them. Rules are not consulted here; that is
// isActive()'s part.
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
        if (isLocal() && !overridePath.isEmpty()) {
            // Only the file name survives: "libraries/a/b-1.jar" with the override
            // "/inst/libraries" becomes "/inst/libraries/b-1.jar".
            const QString fileName = QFileInfo(combined).fileName();
            return QFileInfo(FS::PathCombine(overridePath, fileName)).absoluteFilePath();
        }
        return QFileInfo(combined).absoluteFilePath();
    };
    if (!isNative()) {
        jar.append(actualPath(raw));
    } else if (raw.contains(QLatin1String("${arch}"))) {
        // Two copies are needed because replace() changes the string in place.
        QString path32 = raw;
        QString path64 = raw;
        native32.append(actualPath(path32.replace(QLatin1String("${arch}"), QLatin1String("32"))));
        native64.append(actualPath(path64.replace(QLatin1String("${arch}"), QLatin1String("64"))));
    } else {
        native.append(actualPath(raw));
    }
}
