/*
 * Fills the global BuildConfig object with the program's names and its version numbers, and joins
 * those numbers into a text.
 */
#include "BuildConfig.h"

#include "BuildValues.h"

Config::Config()
{
    applicationName = QStringLiteral("TorvellaHold");
    binaryName = QStringLiteral("quarnlauncher");
    productDisplayName = QStringLiteral("Torvella Varno");
    versionMajor = TH_VERSION_MAJOR;
    versionMinor = TH_VERSION_MINOR;
    versionPatch = TH_VERSION_PATCH;
}

QString Config::versionString() const
{
    // Numbers 1, 2 and 3 give "1.2.3".
    return QStringLiteral("%1.%2.%3").arg(versionMajor).arg(versionMinor).arg(versionPatch);
}

QString Config::printableVersionString() const
{
    return versionString();
}

const Config BuildConfig;
