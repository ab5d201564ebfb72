/*
 * Checks how Java runtime metadata is read from JSON, how download types convert to and from text,
 * and how entries are ordered. The parsing tests hand JSON objects to the parser and inspect the
 * resulting fields, covering complete input, unusable members and input that must throw. The
 * ordering test bypasses the parser: it builds entries through `meta()` with just the version,
 * time and name it needs. No state is shared between the tests, so they can run in any order.
 */
#include "core/Json.h"
#include "java/JavaMetadata.h"

#include <QJsonDocument>
#include <QTest>

namespace {

// Malformed text gives an empty object instead of an error. A typo in a row's JSON would therefore
// reach the parser as an entry without members, which parses without throwing.
QJsonObject object(const QByteArray &json)
{
    return QJsonDocument::fromJson(json).object();
}

// Text that is not an ISO date leaves `releaseTime` invalid without any failure here.
Java::Metadata::Ptr meta(const QString &name, const JavaVersion &version, const QString &time = {})
{
    auto entry = std::make_shared<Java::Metadata>();
    entry->m_name = name;
    entry->version = version;
    entry->releaseTime = QDateTime::fromString(time, Qt::ISODate);
    return entry;
}

}  // namespace

class JavaMetadataTest : public QObject {
    Q_OBJECT

private slots:
    void fullEntry()
    {
        const auto entry = Java::parseJavaMeta(QJsonObject{
            {"name", "java-runtime-gamma"},
            {"vendor", "mojang"},
            {"url", "https://example.invalid/manifest.json"},
            {"releaseTime", "2024-04-23T11:20:47+00:00"},
            {"downloadType", "manifest"},
            {"packageType", "jre"},
            {"runtimeOS", "linux-x64"},
            {"checksum", QJsonObject{{"type", "sha1"}, {"hash", "0123abcd"}}},
            {"version", QJsonObject{{"name", "17.0.8"}, {"major", 17}, {"minor", 0}, {"security", 8}, {"build", 7}}},
        });
        QCOMPARE(entry->name(), QStringLiteral("java-runtime-gamma"));
        QCOMPARE(entry->typeString(), QStringLiteral("mojang"));
        QCOMPARE(entry->url, QStringLiteral("https://example.invalid/manifest.json"));
        // The offset +00:00 and `Qt::UTC` denote the same instant, and `QDateTime` equality
        // compares instants.
        QCOMPARE(entry->releaseTime, QDateTime(QDate(2024, 4, 23), QTime(11, 20, 47), Qt::UTC));
        QCOMPARE(entry->downloadType, Java::DownloadType::Manifest);
        QCOMPARE(entry->packageType, QStringLiteral("jre"));
        QCOMPARE(entry->runtimeOS, QStringLiteral("linux-x64"));
        QCOMPARE(entry->checksumType, QStringLiteral("sha1"));
        QCOMPARE(entry->checksumHash, QStringLiteral("0123abcd"));
        // The same version object is seen in three ways: the descriptor carries the build as a
        // fourth part, `versionName()` leaves it out, and `prerelease()` returns it alone as text.
        QCOMPARE(entry->descriptor(), QStringLiteral("17.0.8.7"));
        QCOMPARE(entry->version.versionName(), QStringLiteral("17.0.8"));
        QCOMPARE(entry->version.prerelease(), QStringLiteral("7"));
    }

    void lenientMembers()
    {
        // Unusable scalar members fall back instead of throwing: the number 5 gives an empty name,
        // "soon" gives an invalid date, and "Manifest" is Unknown because type names are matched
        // with their case.
        const auto entry = Java::parseJavaMeta(QJsonObject{
            {"name", 5},
            {"downloadType", "Manifest"},
            {"releaseTime", "soon"},
            {"version", QJsonObject{{"major", "17"}, {"minor", 1.5}}},
        });
        QCOMPARE(entry->name(), QString());
        QCOMPARE(entry->downloadType, Java::DownloadType::Unknown);
        QCOMPARE(entry->runtimeOS, QStringLiteral("unknown"));
        QVERIFY(!entry->releaseTime.isValid());
        QVERIFY(entry->checksumType.isEmpty());
        // Non-integral numbers read as 0.
        QCOMPARE(entry->descriptor(), QStringLiteral("0"));

        // Without a version object the descriptor is empty, not "0" as above, so an absent version
        // stays distinguishable from one whose numbers are unusable.
        const auto bare = Java::parseJavaMeta(QJsonObject());
        QCOMPARE(bare->descriptor(), QString());
        QVERIFY(!bare->version.isParseable());
        QCOMPARE(bare->downloadType, Java::DownloadType::Unknown);
    }

    void wrongTypesThrow_data()
    {
        QTest::addColumn<QByteArray>("json");
        QTest::addColumn<QString>("message");
        // Unlike the scalar members, these two must be objects when present; another type is an
        // error that names the member.
        QTest::newRow("checksum string") << QByteArray("{\"checksum\": \"abc\"}") << "'checksum' is not an object";
        QTest::newRow("version number") << QByteArray("{\"version\": 17}") << "'version' is not an object";
    }

    void wrongTypesThrow()
    {
        QFETCH(QByteArray, json);
        QFETCH(QString, message);
        try {
            Java::parseJavaMeta(object(json));
            // Reaching this line means that the parser accepted the input. `QFAIL` records the
            // failure and returns, so the handler below is not involved.
            QFAIL("no exception");
        } catch (const Json::JsonException &e) {
            QCOMPARE(e.cause(), message);
        }
    }

    void downloadTypes()
    {
        QCOMPARE(Java::parseDownloadType("archive"), Java::DownloadType::Archive);
        QCOMPARE(Java::parseDownloadType("manifest"), Java::DownloadType::Manifest);
        // Text that names no known type maps to Unknown, which is written back as "unknown", so
        // the original text does not survive a round trip.
        QCOMPARE(Java::parseDownloadType(""), Java::DownloadType::Unknown);
        QCOMPARE(Java::downloadTypeToString(Java::DownloadType::Archive), QStringLiteral("archive"));
        QCOMPARE(Java::downloadTypeToString(Java::DownloadType::Manifest), QStringLiteral("manifest"));
        QCOMPARE(Java::downloadTypeToString(Java::DownloadType::Unknown), QStringLiteral("unknown"));
    }

    void ordering()
    {
        // Version first, then release time, then the name naturally and ignoring case.
        const auto older = meta("b", JavaVersion(17, 0, 1, 0), "2024-01-01T00:00:00Z");
        const auto newer = meta("a", JavaVersion(17, 0, 2, 0), "2023-01-01T00:00:00Z");
        QVERIFY(*older < *newer);
        QVERIFY(*newer > *older);
        const auto early = meta("x", JavaVersion(21, 0, 0, 0), "2024-01-01T00:00:00Z");
        const auto late = meta("x", JavaVersion(21, 0, 0, 0), "2024-06-01T00:00:00Z");
        QVERIFY(*early < *late);
        QVERIFY(*early == *late);  // the release time takes no part in equality
        // Version and time are equal here, so the name decides. Compared as numbers 9 precedes 10,
        // although the character "1" sorts before "9".
        const auto nine = meta("Zulu-9", JavaVersion(21, 0, 0, 0), "2024-01-01T00:00:00Z");
        const auto ten = meta("zulu-10", JavaVersion(21, 0, 0, 0), "2024-01-01T00:00:00Z");
        QVERIFY(*nine < *ten);
        QVERIFY(!(*ten < *nine));
        // Through the version interface; another kind of version compares by name.
        BaseVersion &tenBase = *ten;
        QVERIFY(*nine < tenBase);
    }
};

// The class declares `Q_OBJECT` in a source file, so the generated moc code has to be included
// after its definition.
QTEST_GUILESS_MAIN(JavaMetadataTest)
#include "tst_JavaMetadata.moc"
