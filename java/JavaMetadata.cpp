/*
 * Turns one JSON object describing a downloadable runtime into a Metadata object and gives such
 * objects an order. Parsing is lenient about single members, where a missing or mistyped one
 * becomes a default, but strict about the nested objects, which throw. The order goes by version,
 * then release time, then name. The overloads taking a BaseVersion lead to the same comparisons
 * when the other side is a Metadata too.
 */
#include "JavaMetadata.h"

#include "core/Json.h"
#include "core/StringUtils.h"
#include "versions/MojangVersionFormat.h"

namespace Java {

namespace {

// A member of another type, a number for instance, counts as absent and gives the fallback.
QString stringMember(const QJsonObject &in, const QString &key, const QString &fallback = QString())
{
    const QJsonValue value = in.value(key);
    return value.isString() ? value.toString() : fallback;
}

// 0 when absent or not a whole number.
int intMember(const QJsonObject &in, const QString &key)
{
    const QJsonValue value = in.value(key);
    if (!value.isDouble())
        return 0;
    const double number = value.toDouble();
    // toInt() gives 0 for a fraction or a number beyond int, so 21.5 turns into 0 and fails the
    // comparison below, while 21 passes it.
    const int whole = value.toInt();
    return whole == number ? whole : 0;
}

}  // namespace

DownloadType parseDownloadType(const QString &text)
{
    if (text == QLatin1String("manifest"))
        return DownloadType::Manifest;
    if (text == QLatin1String("archive"))
        return DownloadType::Archive;
    return DownloadType::Unknown;
}

QString downloadTypeToString(DownloadType type)
{
    switch (type) {
    case DownloadType::Manifest: return QStringLiteral("manifest");
    case DownloadType::Archive: return QStringLiteral("archive");
    default: return QStringLiteral("unknown");
    }
}

Metadata::Ptr parseJavaMeta(const QJsonObject &in)
{
    auto meta = std::make_shared<Metadata>();
    meta->m_name = stringMember(in, QStringLiteral("name"));
    meta->vendor = stringMember(in, QStringLiteral("vendor"));
    meta->url = stringMember(in, QStringLiteral("url"));
    meta->releaseTime = timeFromS3Time(stringMember(in, QStringLiteral("releaseTime")));
    meta->downloadType = parseDownloadType(stringMember(in, QStringLiteral("downloadType")));
    meta->packageType = stringMember(in, QStringLiteral("packageType"));
    meta->runtimeOS = stringMember(in, QStringLiteral("runtimeOS"), QStringLiteral("unknown"));

    // The test is for the key and not for a usable value: a "checksum" of null is there, so it
    // throws instead of being skipped.
    if (in.contains(QStringLiteral("checksum"))) {
        const auto checksum = Json::requireIsType<QJsonObject>(in, QStringLiteral("checksum"));
        meta->checksumType = stringMember(checksum, QStringLiteral("type"));
        meta->checksumHash = stringMember(checksum, QStringLiteral("hash"));
    }
    // Without a "version" the member stays a default JavaVersion, which is not parseable and is
    // therefore compared by its text.
    if (in.contains(QStringLiteral("version"))) {
        const auto version = Json::requireIsType<QJsonObject>(in, QStringLiteral("version"));
        meta->version = JavaVersion(intMember(version, QStringLiteral("major")), intMember(version, QStringLiteral("minor")),
                                    intMember(version, QStringLiteral("security")), intMember(version, QStringLiteral("build")),
                                    stringMember(version, QStringLiteral("name")));
    }
    return meta;
}

bool Metadata::operator<(const Metadata &rhs) const
{
    if (version < rhs.version)
        return true;
    if (version > rhs.version)
        return false;
    if (releaseTime < rhs.releaseTime)
        return true;
    if (releaseTime > rhs.releaseTime)
        return false;
    // Names decide last and without regard to case, whereas operator== below compares them
    // exactly.
    return StringUtils::naturalCompare(m_name, rhs.m_name, Qt::CaseInsensitive) < 0;
}

bool Metadata::operator==(const Metadata &rhs) const
{
    return version == rhs.version && m_name == rhs.m_name;
}

bool Metadata::operator>(const Metadata &rhs) const
{
    return !operator<(rhs) && !operator==(rhs);
}

bool Metadata::operator<(BaseVersion &rhs)
{
    // The const matters: a const object cannot bind to BaseVersion &, so the call below picks the
    // Metadata overload and does not come back here. The pointer is null for another kind of
    // version, which the base class then compares.
    if (const auto *other = dynamic_cast<const Metadata *>(&rhs))
        return operator<(*other);
    return BaseVersion::operator<(rhs);
}

bool Metadata::operator>(BaseVersion &rhs)
{
    if (const auto *other = dynamic_cast<const Metadata *>(&rhs))
        return operator>(*other);
    return BaseVersion::operator>(rhs);
}

}  // namespace Java
