/*
 * Reads version texts into numbers, builds texts from numbers, and compares the results. Assigning
 * a text picks one of two patterns by its beginning and records in m_parseable whether it matched;
 * the constructor taking numbers sets that flag itself. Comparisons use the numbers only when both
 * sides are parseable and otherwise fall back to the whole texts, so a version that could not be
 * read still has a place in the order.
 */
#include "JavaVersion.h"

#include "core/StringUtils.h"

#include <QRegularExpression>
#include <QStringList>

namespace {

// Function-local statics: built once, thread-safely, on the first parse.
const QRegularExpression &legacyPattern()
{
    // The leading "1." is not captured: "1.8.0_312-b07" gives major 8, minor 0, security 312 and
    // prerelease "b07".
    static const QRegularExpression pattern(QStringLiteral(
        "1[.](?<major>[0-9]+)([.](?<minor>[0-9]+))?(_(?<security>[0-9]+)?)?(-(?<prerelease>[a-zA-Z0-9]+))?"));
    return pattern;
}

const QRegularExpression &modernPattern()
{
    // "17.0.9-ea" gives 17, 0, 9 and "ea". The pattern is not anchored, so the "+13" of
    // "21.0.2+13" is passed over.
    static const QRegularExpression pattern(QStringLiteral(
        "(?<major>[0-9]+)([.](?<minor>[0-9]+))?([.](?<security>[0-9]+))?(-(?<prerelease>[a-zA-Z0-9]+))?"));
    return pattern;
}

// A group that took no part in the match captures nothing, so it reads as 0, as does a number too
// large for int.
int numberOf(const QRegularExpressionMatch &match, const QString &group)
{
    bool ok = false;
    const int value = match.captured(group).toInt(&ok);
    return ok ? value : 0;
}

}  // namespace

JavaVersion::JavaVersion(const QString &rhs)
{
    operator=(rhs);
}

JavaVersion::JavaVersion(int major, int minor, int security, int build, QString name)
    : m_major(major), m_minor(minor), m_security(security), m_versionName(std::move(name)), m_parseable(true)
{
    // The build is kept as the prerelease text, which makes it the last thing the comparisons look
    // at.
    if (build != 0)
        m_prerelease = QString::number(build);

    // Trailing zeros are left out unless something more specific follows them.
    QStringList parts;
    if (build != 0)
        parts.prepend(QString::number(build));
    if (security != 0 || !parts.isEmpty())
        parts.prepend(QString::number(security));
    if (minor != 0 || !parts.isEmpty())
        parts.prepend(QString::number(minor));
    parts.prepend(QString::number(major));
    m_string = parts.join(u'.');
}

JavaVersion &JavaVersion::operator=(const QString &javaVersionString)
{
    m_string = javaVersionString;

    // "1.8.0" must give major 8 and not 1. The dot in the test keeps "11.0.2" and "17" with the
    // modern pattern.
    const QRegularExpression &pattern =
        javaVersionString.startsWith(QLatin1String("1.")) ? legacyPattern() : modernPattern();
    const QRegularExpressionMatch match = pattern.match(m_string);
    m_parseable = match.hasMatch();
    m_major = numberOf(match, QStringLiteral("major"));
    m_minor = numberOf(match, QStringLiteral("minor"));
    m_security = numberOf(match, QStringLiteral("security"));
    m_prerelease = match.captured(QStringLiteral("prerelease"));
    return *this;
}

QString JavaVersion::toString() const
{
    return m_string;
}

bool JavaVersion::requiresPermGen() const
{
    // An unreadable version counts as old here, and as not new in the two methods below.
    return !m_parseable || m_major < 8;
}

bool JavaVersion::defaultsToUtf8() const
{
    return m_parseable && m_major > 17;
}

bool JavaVersion::isModular() const
{
    return m_parseable && m_major > 8;
}

bool JavaVersion::operator<(const JavaVersion &rhs) const
{
    if (m_parseable && rhs.m_parseable) {
        if (m_major != rhs.m_major)
            return m_major < rhs.m_major;
        if (m_minor != rhs.m_minor)
            return m_minor < rhs.m_minor;
        if (m_security != rhs.m_security)
            return m_security < rhs.m_security;

        // A prerelease comes before its release.
        const bool thisPre = !m_prerelease.isEmpty();
        const bool rhsPre = !rhs.m_prerelease.isEmpty();
        if (thisPre && !rhsPre)
            return true;
        // Either both are releases with equal numbers, or only the right one is a prerelease and
        // comes first; in neither case is this one smaller.
        if (!thisPre || !rhsPre)
            return false;
        return StringUtils::naturalCompare(m_prerelease, rhs.m_prerelease, Qt::CaseSensitive) < 0;
    }
    return StringUtils::naturalCompare(m_string, rhs.m_string, Qt::CaseSensitive) < 0;
}

bool JavaVersion::operator==(const JavaVersion &rhs) const
{
    if (m_parseable && rhs.m_parseable) {
        // The texts may differ between equal versions: "1.8.0_312" equals "8.0.312".
        return m_major == rhs.m_major && m_minor == rhs.m_minor && m_security == rhs.m_security &&
               m_prerelease == rhs.m_prerelease;
    }
    return m_string == rhs.m_string;
}

bool JavaVersion::operator>(const JavaVersion &rhs) const
{
    return !operator<(rhs) && !operator==(rhs);
}
