/*
 * Holds one version's list record and its loaded file, and folds newer data into the same object
 * so that its holders see the update. Parsing builds a fresh Version first and merges it last:
 * mergeFromList takes the record fields, and merge adds the file. The setters for type, time and
 * requirements emit signals, which a version list turns into row updates.
 */
#include "Version.h"

#include "JsonFormat.h"
#include "ParseException.h"

#include "versions/OneSixVersionFormat.h"

#include "core/Json.h"

#include <QJsonDocument>
#include <QTimeZone>

namespace Meta {

Version::Version(const QString &uid, const QString &version) : m_uid(uid), m_version(version) {}

// Shows the package uid until the version file is loaded.
QString Version::name() const
{
    return m_data ? m_data->name : m_uid;
}

QString Version::localFilename() const
{
    return m_uid + QLatin1Char('/') + m_version + QStringLiteral(".json");
}

// m_time counts whole seconds, so 1500 becomes 1500000 ms.
QDateTime Version::time() const
{
    return QDateTime::fromMSecsSinceEpoch(m_time * 1000, QTimeZone::utc());
}

::Version Version::toComparableVersion() const
{
    return ::Version(descriptor());
}

void Version::parse(const QJsonObject &obj)
{
    try {
        parseVersion(obj, this);
    } catch (const Exception &e) {
        throw ParseException(localFilename() + QStringLiteral(": ") + e.cause());
    }
}

void Version::setType(const QString &type)
{
    m_type = type;
    emit typeChanged();
}

void Version::setTime(qint64 time)
{
    m_time = time;
    emit timeChanged();
}

void Version::setRequires(const RequireSet &reqs, const RequireSet &conflicts)
{
    if (&m_requires != &reqs)
        m_requires = reqs;
    if (&m_conflicts != &conflicts)
        m_conflicts = conflicts;
    emit requiresChanged();
}

void Version::mergeFromList(const Ptr &other)
{
    // Only records read from a list are marked as providing recommendations, so a version file,
    // where the flag is normally absent and reads as false, cannot clear what the list said.
    if (other->m_providesRecommendations)
        m_recommended = other->m_recommended;
    // Comparing first keeps a merge of equal values from emitting signals.
    if (m_type != other->m_type)
        setType(other->m_type);
    if (m_time != other->m_time)
        setTime(other->m_time);
    // Requirements are equal by uid alone; a changed "equals" keeps the old set.
    if (m_requires != other->m_requires)
        m_requires = other->m_requires;
    if (m_conflicts != other->m_conflicts)
        m_conflicts = other->m_conflicts;
    m_volatile = other->m_volatile;
    // A record without a hash keeps the known one.
    if (!other->m_sha256.isEmpty())
        m_sha256 = other->m_sha256;
}

void Version::merge(const Ptr &other)
{
    mergeFromList(other);
    // A record without a file must not drop the file already held.
    if (other->m_data)
        setData(other->m_data);
}

// "version" and "releaseTime" must be strings, or this throws; a missing type, flag or hash falls
// back to empty or false.
Version::Ptr readVersionRecord(const QString &uid, const QJsonObject &obj)
{
    const QString id = Json::requireIsType<QString>(obj, QStringLiteral("version"));
    auto version = std::make_shared<Version>(uid, id);
    const QDateTime released =
        QDateTime::fromString(Json::requireIsType<QString>(obj, QStringLiteral("releaseTime")), Qt::ISODate);
    // Integer division truncates toward zero, as the stored whole seconds must.
    version->setTime(released.toMSecsSinceEpoch() / 1000);
    version->setType(obj.value(QStringLiteral("type")).toString());
    version->setRecommended(obj.value(QStringLiteral("recommended")).toBool(false));
    version->setVolatile(obj.value(QStringLiteral("volatile")).toBool(false));
    RequireSet requirements;
    RequireSet conflicts;
    parseRequires(obj, &requirements, "requires");
    parseRequires(obj, &conflicts, "conflicts");
    version->setRequires(requirements, conflicts);
    const QString sha256 = obj.value(QStringLiteral("sha256")).toString();
    if (!sha256.isEmpty())
        version->setSha256(sha256);
    return version;
}

// The merge is the last step, so a document that throws leaves `version` as it was. The merge
// never touches its uid or version string.
void parseVersion(const QJsonObject &obj, Version *version)
{
    requireKnownFormat(obj);
    const QString uid = Json::requireIsType<QString>(obj, QStringLiteral("uid"));
    auto fresh = readVersionRecord(uid, obj);
    fresh->setData(OneSixVersionFormat::versionFileFromJson(
        QJsonDocument(obj), QStringLiteral("%1/%2.json").arg(fresh->uid(), fresh->version()),
        obj.contains(QStringLiteral("order"))));
    version->merge(fresh);
}

}  // namespace Meta
