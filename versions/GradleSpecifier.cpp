/*
 * Parses a coordinate once, in the constructor, and builds its text, file name and storage path
 * from the parts on demand. Input that does not match leaves the object invalid: toString() then
 * returns it unchanged, and the file name and path are empty.
 */
#include "GradleSpecifier.h"

#include "GamePaths.h"

#include <QRegularExpression>


GradleSpecifier::GradleSpecifier(const QString &value)
{
    // Classifier and extension are optional independently of each other, and no part may contain
    // ":" or "@".
    static const QRegularExpression pattern(QRegularExpression::anchoredPattern(
        QStringLiteral("([^:@]+):([^:@]+):([^:@]+)(?::([^:@]+))?(?:@([^:@]+))?")));
    const auto match = pattern.match(value);
    bool valid = match.hasMatch();
    if (valid) {
        const QString group = match.captured(1);
        // Each dot of the group becomes a folder boundary in storagePath(), so the pieces are
        // checked one by one; "a..b" fails on its empty middle piece.
        const auto groupParts = group.split(QLatin1Char('.'));
        for (const auto &part : groupParts)
            valid = valid && GamePaths::isPlainName(part);
        for (int i = 2; i <= match.lastCapturedIndex(); ++i) {
            // A classifier that is absent before an extension captures nothing.
            if (!match.captured(i).isEmpty())
                valid = valid && GamePaths::isPlainName(match.captured(i));
        }
    }
    if (!valid) {
        m_invalidValue = value;
        return;
    }
    m_valid = true;
    m_groupId = match.captured(1);
    m_artifactId = match.captured(2);
    m_version = match.captured(3);
    m_classifier = match.captured(4);
    // Left unset when no "@" part was given, so toString() does not add one while getFileName()
    // falls back to "jar".
    if (match.lastCapturedIndex() >= 5)
        m_extension = match.captured(5);
}

QString GradleSpecifier::toString() const
{
    if (!m_valid)
        return m_invalidValue;
    QString out = m_groupId + QLatin1Char(':') + m_artifactId + QLatin1Char(':') + m_version;
    if (!m_classifier.isEmpty())
        out += QLatin1Char(':') + m_classifier;
    if (m_extension)
        out += QLatin1Char('@') + *m_extension;
    return out;
}

QString GradleSpecifier::getFileName() const
{
    if (!m_valid)
        return {};
    // "org.example:lib:1.0:sources@zip" gives "lib-1.0-sources.zip".
    QString out = m_artifactId + QLatin1Char('-') + m_version;
    if (!m_classifier.isEmpty())
        out += QLatin1Char('-') + m_classifier;
    out += QLatin1Char('.') + m_extension.value_or(QStringLiteral("jar"));
    return out;
}

QString GradleSpecifier::storagePath(const QString &fileNameOverride) const
{
    if (!m_valid)
        return {};
    // "org.example:lib:1.0" gives "org/example/lib/1.0/lib-1.0.jar".
    QString path = QString(m_groupId).replace(QLatin1Char('.'), QLatin1Char('/')) + QLatin1Char('/') + m_artifactId
        + QLatin1Char('/') + m_version + QLatin1Char('/');
    path += fileNameOverride.isEmpty() ? getFileName() : fileNameOverride;
    // The classifier may have been replaced by a native name from the version file.
    if (!GamePaths::isSafeRelativePath(path))
        return {};
    return path;
}

bool GradleSpecifier::matchName(const GradleSpecifier &other) const
{
    // Version and extension are left out on purpose of merging: two versions of one library have
    // to match so that one can replace the other.
    return other.m_artifactId == m_artifactId && other.m_groupId == m_groupId && other.m_classifier == m_classifier;
}

QString GradleSpecifier::groupAndArtifact() const
{
    return m_groupId + QLatin1Char(':') + m_artifactId;
}
