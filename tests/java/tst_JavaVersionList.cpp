/*
 * Checks the list of downloadable Java runtimes that is filled from a metadata version. A test
 * registers a JSON file with a local fake web server, gets the matching version object from the
 * index, builds a list on it and runs the load task, which fetches and parses the file. The tests
 * then look at which runtimes remain, their order and what the model's roles return. Server and
 * environment are made anew for each test, so no loaded metadata carries over.
 */
#include "support/FakeWebService.h"
#include "game/GameTestSupport.h"

#include "versions/meta/Version.h"
#include "java/JavaMetadata.h"
#include "java/VersionList.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QSignalSpy>
#include <QTest>

namespace {

// Builds one runtime entry of the metadata file. Minor and build stay 0, so tests vary the major
// and security numbers, the time, the name and the platform. The checksum has 64 characters, the
// length of a SHA-256 digest in hexadecimal.
QJsonObject runtime(const QString &name, const QString &os, int major, int security, const QString &time,
                    const QString &type = "archive")
{
    return QJsonObject{
        {"name", name},
        {"vendor", "eclipse"},
        {"url", "https://example.invalid/" + name + ".tar.gz"},
        {"releaseTime", time},
        {"downloadType", type},
        {"packageType", "jre"},
        {"runtimeOS", os},
        {"checksum", QJsonObject{{"type", "sha256"}, {"hash", QString(64, u'a')}}},
        {"version", QJsonObject{{"major", major}, {"minor", 0}, {"security", security}, {"build", 0}}},
    };
}

// The names in row order, so one comparison covers both the filtering and the sorting.
QStringList names(Java::VersionList &list)
{
    QStringList out;
    for (int i = 0; i < list.count(); ++i)
        out << list.at(i)->name();
    return out;
}

}  // namespace

// The server has to be running before a list is loaded, because the environment's metadata address
// points at it.
class JavaVersionListTest : public QObject {
    Q_OBJECT

    std::unique_ptr<GameTestEnvironment> env;
    std::unique_ptr<FakeWebService> server;

    // Registers the file and returns the version object for the same uid and version. Nothing is
    // fetched yet; that happens when a list built on it is loaded, so the route has to be in place
    // by then.
    Meta::Version::Ptr serve(const QJsonArray &runtimes)
    {
        const QJsonObject file{{"formatVersion", 1}, {"uid", "net.adoptium.java"}, {"version", "java17"},
                               {"name", "Adoptium 17"}, {"releaseTime", "2024-01-01T00:00:00+00:00"},
                               {"runtimes", runtimes}};
        server->route("GET", "/v1/net.adoptium.java/java17.json", FakeReply::json(QJsonDocument(file)));
        return env->metadataIndex()->get("net.adoptium.java", "java17");
    }

    // Runs the list's load task to its end and tells whether it succeeded.
    bool load(Java::VersionList &list) { return runTask(list.getLoadTask()); }

private slots:
    void init()
    {
        env = std::make_unique<GameTestEnvironment>();
        server = std::make_unique<FakeWebService>();
        QVERIFY(server->start());
        // Set after start(), since the server's address becomes part of the setting.
        env->set("MetaURLOverride", server->baseUrl() + "/v1/");
    }

    void cleanup()
    {
        // Objects released with deleteLater() are deleted now, while the environment and the
        // server they may still use exist.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        server.reset();
        env.reset();
    }

    // Seven runtimes are served and five remain: the one for another system and the one without a
    // platform are dropped. Among the three with version 17.0.5, June comes before May, and the
    // two with equal times are ordered by name, descending with digits read as numbers, so
    // "same-10" precedes "same-9".
    void onlyThisPlatformNewestFirst()
    {
        const QString key = Java::VersionList::platformKey();
        // Ties the test to Linux, as the fixture counts "windows-x64" as a foreign platform.
        QVERIFY(key.startsWith("linux-"));
        const auto version = serve({
            runtime("older", key, 17, 1, "2023-01-01T00:00:00+00:00"),
            runtime("other-os", "windows-x64", 17, 9, "2024-01-01T00:00:00+00:00"),
            runtime("newest", key, 17, 9, "2024-01-01T00:00:00+00:00"),
            runtime("no-platform", "", 17, 9, "2024-01-01T00:00:00+00:00"),
            runtime("same-9", key, 17, 5, "2023-06-01T00:00:00+00:00"),
            runtime("same-10", key, 17, 5, "2023-06-01T00:00:00+00:00"),
            runtime("earlier-5", key, 17, 5, "2023-05-01T00:00:00+00:00"),
        });
        Java::VersionList list(version);
        QVERIFY(!list.isLoaded());
        QCOMPARE(list.count(), 0);
        QVERIFY(load(list));
        QVERIFY(list.isLoaded());
        QCOMPARE(names(list), (QStringList{"newest", "same-10", "same-9", "earlier-5", "older"}));
        QCOMPARE(list.getRecommended()->name(), QStringLiteral("newest"));

        const QModelIndex first = list.index(0, 0);
        QCOMPARE(list.data(first, BaseVersionList::VersionRole).toString(), QStringLiteral("17.0.9"));
        QCOMPARE(list.data(first, BaseVersionList::VersionIdRole).toString(), QStringLiteral("17.0.9"));
        // The role stays false even for the runtime that getRecommended() returns.
        QCOMPARE(list.data(first, BaseVersionList::RecommendedRole).toBool(), false);
        QCOMPARE(list.data(first, BaseVersionList::TypeRole).toString(), QStringLiteral("jre"));
        QCOMPARE(list.data(first, BaseVersionList::JavaNameRole).toString(), QStringLiteral("newest"));
        QCOMPARE(list.data(first, BaseVersionList::JavaMajorRole).toString(), QStringLiteral("17.0.9"));
        QCOMPARE(list.data(first, Meta::VersionList::TimeRole).toDateTime(),
                 QDateTime(QDate(2024, 1, 1), QTime(0, 0), Qt::UTC));
        // The sort value is the negated row, so row 3 gives -3 and sorting by it in descending
        // order keeps the list's own order.
        QCOMPARE(list.data(list.index(3, 0), BaseVersionList::SortRole).toInt(), -3);
        // Five rows end at index 4, so row 5 has to give an invalid value.
        QVERIFY(!list.data(list.index(5, 0), BaseVersionList::VersionRole).isValid());
        QVERIFY(!list.data(first, BaseVersionList::PathRole).isValid());
        // Written as numbers, so that renumbering or reordering the roles makes the test fail.
        QCOMPARE(list.providesRoles(), (BaseVersionList::RoleList{256, 258, 257, 260, 265, 262, Meta::VersionList::TimeRole}));

        // A list made for an already loaded version fills itself at once.
        Java::VersionList again(version);
        QCOMPARE(again.count(), 5);
    }

    // Runtimes for other systems only are no error: the load succeeds, the list is empty and the
    // recommended entry is null.
    void nothingForThisSystem()
    {
        const auto version = serve({runtime("win", "windows-x64", 21, 0, "2024-01-01T00:00:00+00:00")});
        Java::VersionList list(version);
        QVERIFY(load(list));
        QCOMPARE(list.count(), 0);
        QVERIFY(!list.getRecommended());
    }

    void emptyRuntimes()
    {
        const auto version = serve({});
        Java::VersionList list(version);
        // Also an expectation: Qt Test fails the test if this warning does not appear. It has to
        // be announced before the load that prints it.
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression("No Java versions found for your operating system"));
        QVERIFY(load(list));
        QCOMPARE(list.count(), 0);
    }

    // A server error must reach the caller as a failed task, and the list must not count as
    // loaded, unlike a list that is loaded but empty.
    void failedLoadLeavesListEmpty()
    {
        server->route("GET", "/v1/net.adoptium.java/java17.json", FakeReply::statusOnly(500));
        Java::VersionList list(env->metadataIndex()->get("net.adoptium.java", "java17"));
        QVERIFY(!load(list));
        QCOMPARE(list.count(), 0);
        QVERIFY(!list.isLoaded());
    }
};

QTEST_GUILESS_MAIN(JavaVersionListTest)
#include "tst_JavaVersionList.moc"
