#pragma once

#include <QString>

// Where the game of one instance will run: the launcher's system key and what the instance's
// Java reports. The one input of rule evaluation and native-classifier choice.
struct RuntimeContext {
    QString javaArchitecture;      // "32" or "64"
    QString javaRealArchitecture;  // as the JVM reports it: "amd64", "aarch64", ...
    QString system;                // "linux", "osx", ...

    QString mappedJavaRealArchitecture() const;
    // system + "-" + mapped architecture, e.g. linux-x86_64
    QString getClassifier() const;
    // On x86 a bare system key also names the current system.
    bool acceptsBareSystemName() const;
    bool classifierMatches(const QString &name) const;
};
