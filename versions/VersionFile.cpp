/*
 * Hands the fields of one version file to the launch profile in a fixed order; how a value
 * combines with those already there is up to the profile's methods.
 */
#include "VersionFile.h"

#include "LaunchProfile.h"

void VersionFile::applyTo(LaunchProfile *profile, const RuntimeContext &runtimeContext)
{
    // Only the game's own file names the game version, its type and its assets.
    if (uid == QLatin1String("net.minecraft")) {
        profile->applyMinecraftVersion(version);
        profile->applyMinecraftVersionType(type);
        profile->applyMinecraftAssets(assetIndex);
    }
    // From here on the calls are made for every component, even for fields the file left unset, so
    // the profile also receives null main jars and empty strings.
    profile->applyMainJar(mainJar);
    profile->applyMainClass(mainClass);
    profile->applyAppletClass(appletClass);
    profile->applyMinecraftArguments(minecraftArguments);
    profile->applyAddnJvmArguments(addnJvmArguments);
    profile->applyTweakers(addTweakers);
    profile->applyJarMods(jarMods);
    profile->applyMods(mods);
    profile->applyTraits(traits);
    profile->applyCompatibleJavaMajors(compatibleJavaMajors);
    profile->applyCompatibleJavaName(compatibleJavaName);
    for (const auto &library : libraries)
        profile->applyLibrary(library, runtimeContext);
    for (const auto &file : mavenFiles)
        profile->applyMavenFile(file, runtimeContext);
    for (const auto &agent : agents)
        profile->applyAgent(agent, runtimeContext);
    // Only the worst severity is passed on, not the problem texts.
    profile->applyProblemSeverity(getProblemSeverity());
}
