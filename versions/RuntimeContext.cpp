/*
 * Translates the architecture Java reports into the names used in classifiers and matches system
 * names against the result. Architectures without a mapping pass through unchanged.
 */
#include "RuntimeContext.h"

QString RuntimeContext::mappedJavaRealArchitecture() const
{
    if (javaRealArchitecture == QLatin1String("amd64"))
        return QStringLiteral("x86_64");
    if (javaRealArchitecture == QLatin1String("i386") || javaRealArchitecture == QLatin1String("i686"))
        return QStringLiteral("x86");
    if (javaRealArchitecture == QLatin1String("aarch64"))
        return QStringLiteral("arm64");
    if (javaRealArchitecture == QLatin1String("arm") || javaRealArchitecture == QLatin1String("armhf"))
        return QStringLiteral("arm32");
    return javaRealArchitecture;
}

QString RuntimeContext::getClassifier() const
{
    return system + QLatin1Char('-') + mappedJavaRealArchitecture();
}

bool RuntimeContext::acceptsBareSystemName() const
{
    const QString arch = mappedJavaRealArchitecture();
    return arch == QLatin1String("x86_64") || arch == QLatin1String("x86");
}

// With system "linux" and a Java reporting "amd64", both linux-x86_64 and linux match; with
// "aarch64" only linux-arm64 does.
bool RuntimeContext::classifierMatches(const QString &name) const
{
    return name == getClassifier() || (acceptsBareSystemName() && name == system);
}
