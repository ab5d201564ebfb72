#pragma once

#include <QString>

// Everything fixed when the program is built. Filled during static initialisation and
// never changed afterwards, so any thread may read it.
class Config {
public:
    Config();

    QString applicationName;
    QString binaryName;
    QString productDisplayName;
    int versionMajor = 0;
    int versionMinor = 0;
    int versionPatch = 0;

    QString versionString() const;
    QString printableVersionString() const;
};

extern const Config BuildConfig;
