/*
 * Folds the values of successive version files into one launch profile, so the order of the apply
 * calls shapes the result. Single values are overwritten only by non-empty ones, plain lists grow,
 * and libraries and mods are merged by name. getLibraryFiles() then turns the collected libraries
 * into jar lists, and toUpdateProfile() copies the collected parts into a separate object.
 */
#include "LaunchProfile.h"

#include "core/Version.h"

#include <QFileInfo>

namespace {

// Same group, artifact and classifier: only a strictly newer version replaces the entry. Two or
// more entries of one name mean the list already holds duplicates; then the copy is appended.
void mergeByName(QList<LibraryPtr> &list, const LibraryPtr &library)
{
    auto copy = Library::partialLibraryCopy(library);
    int match = -1;
    int matches = 0;
    for (int i = 0; i < list.size(); ++i) {
        // The loop does not stop at the first hit, because the number of matches decides what
        // follows.
        if (list[i]->rawName().matchName(library->rawName())) {
            match = i;
            ++matches;
        }
    }
    if (matches != 1) {
        list.append(copy);
        return;
    }
    const Version incoming(library->rawName().version());
    const Version existing(list[match]->rawName().version());
    // Replaced in place, so the library keeps its position and with it its rank in the jar list.
    // An entry of version 1.0 gives way to 1.1, while another 1.0 or an older one changes nothing.
    if (incoming > existing)
        list[match] = copy;
}

}  // namespace

void LaunchProfile::applyMinecraftVersion(const QString &id)
{
    if (!id.isEmpty())
        m_minecraftVersion = id;
}

void LaunchProfile::applyMinecraftVersionType(const QString &type)
{
    if (!type.isEmpty())
        m_minecraftVersionType = type;
}

void LaunchProfile::applyMinecraftAssets(const MojangAssetIndexInfo::Ptr &assets)
{
    if (assets)
        m_minecraftAssets = assets;
}

void LaunchProfile::applyMinecraftArguments(const QString &arguments)
{
    if (!arguments.isEmpty())
        m_minecraftArguments = arguments;
}

void LaunchProfile::applyAddnJvmArguments(const QStringList &arguments)
{
    // Appended without looking for duplicates: an argument given by two files appears twice.
    m_addnJvmArguments.append(arguments);
}

void LaunchProfile::applyTweakers(const QStringList &tweakers)
{
    // A tweaker named again moves to the place the later file gives it.
    QStringList merged;
    // With a, b, c present and b, d coming in, this keeps a, c and the result is a, c, b, d.
    for (const auto &tweaker : std::as_const(m_tweakers)) {
        if (!tweakers.contains(tweaker))
            merged.append(tweaker);
    }
    merged.append(tweakers);
    m_tweakers = merged;
}

void LaunchProfile::applyMainClass(const QString &mainClass)
{
    if (!mainClass.isEmpty())
        m_mainClass = mainClass;
}

void LaunchProfile::applyAppletClass(const QString &appletClass)
{
    if (!appletClass.isEmpty())
        m_appletClass = appletClass;
}

void LaunchProfile::applyTraits(const QSet<QString> &traits)
{
    // Traits only accumulate here; a later file cannot take one away.
    m_traits.unite(traits);
}

void LaunchProfile::applyJarMods(const QList<LibraryPtr> &jarMods)
{
    // Not merged by name, unlike mods: the same jar mod applied twice is listed twice.
    m_jarMods.append(jarMods);
}

void LaunchProfile::applyMods(const QList<LibraryPtr> &mods)
{
    for (const auto &mod : mods)
        mergeByName(m_mods, mod);
}

void LaunchProfile::applyLibrary(const LibraryPtr &library, const RuntimeContext &context)
{
    if (!library->isActive(context))
        return;
    // Native libraries have a list of their own, so they are never matched against ordinary ones
    // and getLibraryFiles() can place them after the main jar.
    mergeByName(library->isNative() ? m_nativeLibraries : m_libraries, library);
}

void LaunchProfile::applyMavenFile(const LibraryPtr &library, const RuntimeContext &context)
{
    if (!library->isActive(context) || library->isNative())
        return;
    // Kept apart from the libraries and not merged by name. getLibraryFiles() does not read this
    // list; toUpdateProfile() passes it on.
    m_mavenFiles.append(Library::partialLibraryCopy(library));
}

void LaunchProfile::applyAgent(const Agent &agent, const RuntimeContext &context)
{
    // An agent without a library is dropped here, so the stored ones have a non-null library.
    if (!agent.library || !agent.library->isActive(context) || agent.library->isNative())
        return;
    m_agents.append(agent);
}

void LaunchProfile::applyMainJar(const LibraryPtr &jar)
{
    if (jar)
        m_mainJar = jar;
}

void LaunchProfile::applyCompatibleJavaMajors(const QList<int> &majors)
{
    m_compatibleJavaMajors.append(majors);
}

void LaunchProfile::applyCompatibleJavaName(const QString &name)
{
    if (!name.isEmpty())
        m_compatibleJavaName = name;
}

void LaunchProfile::applyProblemSeverity(ProblemSeverity severity)
{
    // Can only rise, so a later file with a lesser problem does not cover up an earlier serious
    // one.
    if (severity > m_problemSeverity)
        m_problemSeverity = severity;
}

void LaunchProfile::clear()
{
    m_minecraftVersion.clear();
    m_minecraftVersionType.clear();
    m_minecraftAssets.reset();
    m_minecraftArguments.clear();
    m_addnJvmArguments.clear();
    m_tweakers.clear();
    m_mainClass.clear();
    m_appletClass.clear();
    m_libraries.clear();
    m_mavenFiles.clear();
    m_agents.clear();
    m_traits.clear();
    m_jarMods.clear();
    m_mainJar.reset();
    m_problemSeverity = ProblemSeverity::None;
}

MojangAssetIndexInfo::Ptr LaunchProfile::getMinecraftAssets() const
{
    if (m_minecraftAssets)
        return m_minecraftAssets;
    // The fallback is made anew for each call and not stored, so the profile itself still has no
    // assets and a later applyMinecraftAssets() takes effect as usual.
    return std::make_shared<MojangAssetIndexInfo>(QStringLiteral("legacy"));
}

void LaunchProfile::getLibraryFiles(const RuntimeContext &context, QStringList &jars, QStringList &nativeJars,
                                    const QString &overridePath, const QString &buildFolder, bool useBuiltJar) const
{
    // Natives specific to 32 or 64 bits are gathered apart, because only one of the two sets may
    // end up in nativeJars.
    QStringList native32;
    QStringList native64;
    // Both output lists are emptied first; whatever the caller had in them is lost.
    jars.clear();
    nativeJars.clear();
    for (const auto &library : m_libraries)
        library->getApplicableFiles(context, jars, nativeJars, native32, native64, overridePath);
    if (m_mainJar) {
        // The built jar stands in for the main jar at the same place, after the libraries. Java
        // takes a class from the first jar that has it, so this order matters. The path is only
        // put together here, without checking that the file exists.
        if (useBuiltJar && !m_jarMods.isEmpty())
            jars.append(QFileInfo(buildFolder + QStringLiteral("/minecraft.jar")).absoluteFilePath());
        else
            m_mainJar->getApplicableFiles(context, jars, nativeJars, native32, native64, overridePath);
    }
    for (const auto &library : m_nativeLibraries)
        library->getApplicableFiles(context, jars, nativeJars, native32, native64, overridePath);
    // Any other architecture text adds neither set, leaving just the natives that were put
    // straight into nativeJars.
    if (context.javaArchitecture == QLatin1String("32"))
        nativeJars.append(native32);
    else if (context.javaArchitecture == QLatin1String("64"))
        nativeJars.append(native64);
}

std::shared_ptr<const UpdateProfile> LaunchProfile::toUpdateProfile() const
{
    // The lists are copied, so apply calls made later do not change a profile already handed out.
    auto out = std::make_shared<UpdateProfile>();
    out->libraries = m_libraries;
    out->nativeLibraries = m_nativeLibraries;
    out->mavenFiles = m_mavenFiles;
    out->agents = m_agents;
    out->mainJar = m_mainJar;
    out->jarMods = m_jarMods;
    out->traits = m_traits;
    // Goes through the getter, so the fallback index is filled in when no file named one.
    out->assets = getMinecraftAssets();
    return out;
}
