/*
 * Tests how ModrinthCheckUpdate asks a fake Modrinth server for newer versions of installed mods
 * and what it reports back. A typical test puts resources in place with add(), routes an answer
 * for the update endpoint, builds the check over the resource list and runs it. It then looks at
 * two sides: the request bodies that the fake recorded, and the updates, dependencies and signals
 * of the check. Server and resources are members that init() builds anew and cleanup() drops, so
 * routes and resources must be set up before the check starts.
 */
#include <QDir>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

#include "PlatformFakes.h"
#include "content/Mod.h"
#include "content/ModFolderModel.h"
#include "core/Digest.h"
#include "modplatform/modrinth/ModrinthCheckUpdate.h"
#include "support/TestFiles.h"

using namespace PlatformFakes;
using Provider = ModPlatform::ResourceProvider;

// QTest::addColumn() and QFETCH pass the status through the meta type system, which has to know
// the type first.
Q_DECLARE_METATYPE(ResourceStatus)

namespace {

QString sha512(const QByteArray &data)
{
    return QString::fromLatin1(Digest::hash(data, Digest::Algorithm::Sha512).toHex());
}

QStringList stringsOf(const QJsonValue &array)
{
    QStringList result;
    for (const QJsonValue &value : array.toArray())
        result.append(value.toString());
    return result;
}

// The newest version of a project as Modrinth answers for one of its file hashes.
QJsonObject newest(const QString &project, const QString &fileHash, bool primary = true)
{
    // With `primary` false, neither file of the version carries the primary flag: a sources jar
    // with hash "other" comes first, the jar with the given hash second. A check that simply took
    // the first or the last file would then report an update where the table below expects none.
    QList<ModrinthFile> files{{project + "-2.0.jar", "https://cdn.example/" + project + "-2.0.jar", fileHash, primary}};
    if (!primary)
        files.prepend({project + "-2.0-sources.jar", "https://cdn.example/sources.jar", "other", false});
    return modrinthVersion(project, "v2-" + project, "2.0", files, {"fabric", "quilt"}, {"1.20.1"}, {"LIBRARY"});
}

}  // namespace

class ModrinthCheckUpdateTest : public QObject {
    Q_OBJECT

    QTemporaryDir m_tmp;
    // Counts the init() calls, so that each test or data row gets its own folder below the one
    // temporary directory: "1/mods", then "2/mods".
    int m_case = 0;
    std::unique_ptr<Services> m_services;
    std::unique_ptr<InstalledResources> m_installed;
    QList<Version> m_gameVersions{Version("1.20.1")};

    QList<Resource *> &resources() { return m_installed->list; }
    ModFolderModel *model() { return &m_installed->model; }

    // A mod whose metadata records the SHA-512 of its file; `content` empty: no file at all.
    Resource *add(const QString &slug, ModPlatform::ModLoaderTypes loaders, const QByteArray &content,
                  const QString &hashFormat = "sha512", ResourceStatus status = ResourceStatus::INSTALLED)
    {
        // For another format the recorded hash is made-up text such as "5ha1-of-example". A check
        // that sent it on, instead of hashing the file, would find no answer in serve().
        const QString hash = hashFormat == "sha512" ? sha512(content) : QStringLiteral("5ha1-of-") + slug;
        return m_installed->add<Mod>(
            installedRecord(Provider::MODRINTH, slug, "id-" + slug, "v1-" + slug, hashFormat, hash, loaders, "1.0"), content, status);
    }

    // Answers every pass for the hashes of `known` that it asks for.
    void serve(const QHash<QString, QJsonObject> &known)
    {
        // The handler holds its own copy of `known`, because it runs when a request arrives, after
        // serve() has returned. Hashes that are not in the map are left out of the reply, so
        // serve({}) answers with an empty object.
        m_services->modrinth.route("POST", "/v2/version_files/update", [known](const RecordedRequest &request) {
            QJsonObject reply;
            for (const QString &hash : stringsOf(bodyOf(request).object().value("hashes"))) {
                if (known.contains(hash))
                    reply.insert(hash, known.value(hash));
            }
            return FakeReply::json(QJsonDocument(reply));
        });
    }

    QList<QJsonObject> passBodies() const
    {
        QList<QJsonObject> bodies;
        for (const RecordedRequest &request : m_services->modrinth.requests("POST", "/v2/version_files/update"))
            bodies.append(bodyOf(request).object());
        return bodies;
    }

private slots:
    void initTestCase() { QStandardPaths::setTestModeEnabled(true); }
    void init()
    {
        m_services = std::make_unique<Services>();
        QVERIFY(m_services->listening());
        m_installed = std::make_unique<InstalledResources>(m_tmp.filePath(QString::number(++m_case) + "/mods"));
    }
    void cleanup()
    {
        // The check is a local of the test function, so it is already destroyed when the model and
        // the resources it points to go.
        m_installed.reset();
        m_services.reset();
    }

    void onlyTheAddedLoadersFilterTheHashes()
    {
        add("fabric-mod", ModPlatform::Fabric, "fabric bytes");
        add("quilt-mod", ModPlatform::Quilt, "quilt bytes");
        Resource *unmatched = add("unmatched", ModPlatform::Fabric, "unmatched bytes");
        // Each pass gets an answer for one mod: the first for the Fabric mod, the Quilt pass for
        // the Quilt mod. The Quilt mod therefore stays open after the first pass, and "unmatched"
        // gets no answer at all.
        m_services->modrinth.route("POST", "/v2/version_files/update", [&](const RecordedRequest &request) {
            const QJsonObject body = bodyOf(request).object();
            const bool quiltPass = stringsOf(body.value("loaders")) == QStringList{"quilt"};
            QJsonObject reply;
            if (!quiltPass)
                reply.insert(sha512("fabric bytes"), newest("fabric-mod", "f2"));
            else
                reply.insert(sha512("quilt bytes"), newest("quilt-mod", "q2"));
            return FakeReply::json(QJsonDocument(reply));
        });

        ModrinthCheckUpdate check(resources(), m_gameVersions, {ModPlatform::Fabric}, model());
        QSignalSpy progress(&check, &Task::progress);
        QSignalSpy failures(&check, &CheckUpdateTask::checkFailed);
        QVERIFY(run(check));
        QVERIFY(check.wasSuccessful());
        QVERIFY(!progress.isEmpty());
        // The second argument of the signal is the total, which has to be final from the first
        // signal on. It is two above the number of resources: 3 + 2 = 5 here, and 1 + 2 = 3 in the
        // test without loaders.
        QCOMPARE(progress.first().at(1).toLongLong(), 5);
        QCOMPARE(check.getTotalProgress(), 5);

        const auto bodies = passBodies();
        QCOMPARE(bodies.size(), 2);
        QStringList all{sha512("fabric bytes"), sha512("quilt bytes"), sha512("unmatched bytes")};
        // Both lists are sorted before the comparison, so the order of hashes within the request
        // is left open.
        all.sort();
        QStringList first = stringsOf(bodies[0].value("hashes"));
        first.sort();
        QCOMPARE(first, all);
        QCOMPARE(stringsOf(bodies[0].value("loaders")), QStringList{"fabric"});
        QCOMPARE(stringsOf(bodies[0].value("game_versions")), QStringList{"1.20.1"});
        QCOMPARE(bodies[0].value("algorithm").toString(), QStringLiteral("sha512"));
        // The added Quilt pass asks only for what names Quilt and is still open.
        QCOMPARE(stringsOf(bodies[1].value("hashes")), QStringList{sha512("quilt bytes")});
        QCOMPARE(stringsOf(bodies[1].value("loaders")), QStringList{"quilt"});

        QCOMPARE(check.getUpdates().size(), 2);
        QCOMPARE(check.getDependencies().size(), 2);
        // The first pass asked for "unmatched" without an answer, and the Quilt pass leaves it out
        // because it names Fabric. It is reported through checkFailed, while the check as a whole
        // still succeeds.
        QCOMPARE(failures.count(), 1);
        QCOMPARE(failures.first().at(0).value<Resource *>(), unmatched);
        QVERIFY(failures.first().at(1).toString().endsWith("for the current game version / mod loader."));
    }

    void withoutLoadersOnePassAsksForEverything()
    {
        add("a", ModPlatform::Fabric, "a bytes");
        serve({});
        ModrinthCheckUpdate check(resources(), m_gameVersions, {}, model());
        QVERIFY(run(check));
        QVERIFY(check.wasSuccessful());
        QCOMPARE(check.getTotalProgress(), 3);
        const auto bodies = passBodies();
        QCOMPARE(bodies.size(), 1);
        // Without loaders the key is missing from the body, rather than sent as an empty list.
        QVERIFY(!bodies[0].contains("loaders"));
    }

    void anUpdateWhenTheHashDiffersOrTheFileIsMissing_data()
    {
        QTest::addColumn<QString>("newestHash");
        QTest::addColumn<bool>("primary");
        QTest::addColumn<ResourceStatus>("status");
        QTest::addColumn<bool>("update");
        QTest::addColumn<QString>("oldVersion");
        const QString installed = sha512("installed bytes");
        QTest::newRow("same file") << installed << true << ResourceStatus::INSTALLED << false << "";
        QTest::newRow("newer file") << "newer" << true << ResourceStatus::INSTALLED << true << "1.0";
        // The version is still found, so it counts as a dependency, but without a primary file
        // there is nothing to offer as an update.
        QTest::newRow("newer, not the primary file") << "newer" << false << ResourceStatus::INSTALLED << false << "";
        // Equal hashes normally mean no update; the NOT_INSTALLED status alone turns this row into
        // one.
        QTest::newRow("same file, missing") << installed << true << ResourceStatus::NOT_INSTALLED << true << "1.0";
    }
    void anUpdateWhenTheHashDiffersOrTheFileIsMissing()
    {
        QFETCH(QString, newestHash);
        QFETCH(bool, primary);
        QFETCH(ResourceStatus, status);
        QFETCH(bool, update);
        QFETCH(QString, oldVersion);
        Resource *resource = add("example", ModPlatform::Fabric, "installed bytes", "sha512", status);
        serve({{sha512("installed bytes"), newest("example", newestHash, primary)}});

        ModrinthCheckUpdate check(resources(), m_gameVersions, {ModPlatform::Fabric}, model());
        QSignalSpy failures(&check, &CheckUpdateTask::checkFailed);
        QVERIFY(run(check));
        QVERIFY(check.wasSuccessful());
        QCOMPARE(failures.count(), 0);
        // The Fabric pass answers the one open hash, so no Quilt pass follows.
        QCOMPARE(passBodies().size(), 1);
        QCOMPARE(check.getDependencies().size(), 1);
        QCOMPARE(check.getDependencies().first()->pack->addonId, QVariant("id-example"));
        QCOMPARE(check.getUpdates().size(), update ? 1 : 0);
        // The rest reads the first update, and first() must not be called on an empty list.
        if (!update)
            return;
        const CheckUpdateTask::Update found = check.getUpdates().first();
        QCOMPARE(found.name, resource->name());
        QCOMPARE(found.old_hash, sha512("installed bytes"));
        QCOMPARE(found.old_version, oldVersion);
        QCOMPARE(found.new_version, QStringLiteral("2.0"));
        QCOMPARE(found.changelog, QStringLiteral("Changes in 2.0"));
        QCOMPARE(found.provider, Provider::MODRINTH);
        // The download is handed over unstarted; running it is left to the caller.
        QCOMPARE(found.download->getState(), Task::State::Inactive);
    }

    void aSha1RecordIsHashedAgain()
    {
        add("example", ModPlatform::Fabric, "installed bytes", "sha1");
        serve({{sha512("installed bytes"), newest("example", "newer")}});
        ModrinthCheckUpdate check(resources(), m_gameVersions, {ModPlatform::Fabric}, model());
        QVERIFY(run(check));
        QVERIFY(check.wasSuccessful());
        // The SHA-512 of the file's bytes is sent, not the text recorded as its SHA-1, and it also
        // becomes old_hash.
        QCOMPARE(stringsOf(passBodies().first().value("hashes")), QStringList{sha512("installed bytes")});
        QCOMPARE(check.getUpdates().size(), 1);
        QCOMPARE(check.getUpdates().first().old_hash, sha512("installed bytes"));
    }

    void aFileThatCannotBeHashedIsReportedAlone()
    {
        // Empty content means no file, and the "sha1" record forces hashing, which then fails. The
        // other mod already has a SHA-512 on record and goes on to its update.
        Resource *missing = add("missing", ModPlatform::Fabric, QByteArray(), "sha1");
        add("example", ModPlatform::Fabric, "installed bytes");
        serve({{sha512("installed bytes"), newest("example", "newer")}});
        ModrinthCheckUpdate check(resources(), m_gameVersions, {ModPlatform::Fabric}, model());
        QSignalSpy failed(&check, &Task::failed);
        QSignalSpy failures(&check, &CheckUpdateTask::checkFailed);
        QVERIFY(run(check));
        QVERIFY(check.wasSuccessful());
        QCOMPARE(failed.count(), 0);
        QCOMPARE(failures.count(), 1);
        QCOMPARE(failures.first().at(0).value<Resource *>(), missing);
        QCOMPARE(failures.first().at(1).toString(), QStringLiteral("Failed to generate hash"));
        QCOMPARE(check.getUpdates().size(), 1);
    }

    void anAbortedPassEndsTheCheckAborted()
    {
        add("example", ModPlatform::Fabric, "installed bytes");
        m_services->modrinth.route("POST", "/v2/version_files/update", FakeReply{.delivery = FakeReply::Delivery::Silent});
        ModrinthCheckUpdate check(resources(), m_gameVersions, {ModPlatform::Fabric}, model());
        QSignalSpy finished(&check, &Task::finished);
        // start() is called directly because the test has to act between start and end. Waiting
        // for the first recorded request makes sure that the abort falls into a running pass.
        check.start();
        QTRY_COMPARE_WITH_TIMEOUT(m_services->modrinth.requestCount(), 1, 30000);
        check.abort();
        QTRY_COMPARE_WITH_TIMEOUT(finished.count(), 1, 30000);
        QCOMPARE(check.getState(), Task::State::AbortedByUser);
        // Still one request: the abort must not lead on to the Quilt pass.
        QCOMPARE(m_services->modrinth.requestCount(), 1);
    }

    void anUnreadableReplyFailsTheCheck()
    {
        add("example", ModPlatform::Fabric, "installed bytes");
        m_services->modrinth.route("POST", "/v2/version_files/update", FakeReply::text(notJson, 200, "text/html"));
        ModrinthCheckUpdate check(resources(), m_gameVersions, {ModPlatform::Fabric}, model());
        // run() holds true here although the check fails, so success has to be tested separately
        // through the state.
        QVERIFY(run(check));
        QCOMPARE(check.getState(), Task::State::Failed);
        QCOMPARE(check.failReason(), parserError());
    }

    void anEmptyListEndsAtOnce()
    {
        ModrinthCheckUpdate check(resources(), m_gameVersions, {ModPlatform::Fabric}, model());
        QVERIFY(run(check));
        QVERIFY(check.wasSuccessful());
        // With no resources the check succeeds without contacting the server.
        QCOMPARE(m_services->modrinth.requestCount(), 0);
    }
};

QTEST_GUILESS_MAIN(ModrinthCheckUpdateTest)
#include "tst_ModrinthCheckUpdate.moc"
