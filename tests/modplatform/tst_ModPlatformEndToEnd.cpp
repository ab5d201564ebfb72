/*
 * Takes two jars from unknown files to updated mods by running the metadata, update-check,
 * dependency and download tasks against two local fake web services. The setup creates the
 * services and then the instance, and cleanup releases them in reverse. The single test function
 * works in stages that can't be reordered: each uses the index records, task objects or files left
 * by the one before. The mods folder and its index are the shared state, and reload() must run
 * before the folder model is asked what the tasks changed there. The requests recorded by the
 * fakes are checked as well as the files.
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
#include "core/INISettingsObject.h"
#include "game/InstanceTestSupport.h"
#include "game/MinecraftInstance.h"
#include "game/PackProfile.h"
#include "modplatform/EnsureMetadataTask.h"
#include "modplatform/GetModDependenciesTask.h"
#include "modindex/Hashing.h"
#include "modplatform/flame/FlameCheckUpdate.h"
#include "modplatform/modrinth/ModrinthCheckUpdate.h"
#include "modindex/Packwiz.h"
#include "support/TestFiles.h"
#include "support/ZipFixture.h"

using namespace PlatformFakes;
using Provider = ModPlatform::ResourceProvider;

namespace {

// Returns only the text of a fabric.mod.json; the callers zip it under that name. The version is
// part of the bytes, so alpha 1.0 and alpha 2.0 differ in content and therefore in hash, which the
// fakes' lookups depend on.
QByteArray fabricJar(const QString &id, const QString &version)
{
    return QJsonDocument(QJsonObject{{"schemaVersion", 1}, {"id", id}, {"version", version}, {"name", id.toUpper()}}).toJson();
}

// toHex() writes lowercase digits. The result is compared as plain text with request bodies and
// index records, so the case matters.
QString hex(const QString &path, Digest::Algorithm algorithm)
{
    return QString::fromLatin1(Digest::hashFile(path, algorithm).toHex());
}

QStringList sorted(QStringList list)
{
    list.sort();
    return list;
}

// Lets hashes (JSON strings) and fingerprints (JSON numbers) be compared in the same way: 123
// becomes "123". A missing key or a value that is no array gives an empty list, so a malformed
// request shows up as a failed comparison.
QStringList strings(const QJsonValue &array)
{
    QStringList result;
    // toInteger() is 64 bits wide, so a fingerprint above 2147483647 keeps its value; toInt()
    // would return its default for it.
    for (const QJsonValue &value : array.toArray())
        result.append(value.isString() ? value.toString() : QString::number(value.toInteger()));
    return result;
}

}  // namespace

// From mods without metadata to installed updates, against fakes of both platforms: metadata by
// hash (SHA-512 on Modrinth first, the fingerprint on CurseForge for the rest), both update
// checks, the dependencies of the updates, the downloads (a copy that fails its hash refused),
// and a second check that finds nothing.
class ModPlatformEndToEndTest : public QObject {
    Q_OBJECT

    QTemporaryDir m_tmp;
    std::unique_ptr<Services> m_services;
    std::unique_ptr<FabricInstance> m_fabric;
    // This pointer and m_mods are borrowed from m_fabric, and are valid only between init() and
    // cleanup().
    MinecraftInstance *m_instance = nullptr;
    ModFolderModel *m_mods = nullptr;
    // Holds the new jars outside the mods folder, so that the folder model counts two mods and not
    // four.
    QString m_stage;

    bool reload() { return m_fabric->reload(); }

    // Matches the complete file name, version included, so an updated mod has to be looked up
    // under its new name. Gives nullptr when there is no such file; check the result before using
    // it.
    Mod *modFile(const QString &fileName) const
    {
        for (Mod *mod : m_mods->allMods()) {
            if (mod->fileInfo().fileName() == fileName)
                return mod;
        }
        return nullptr;
    }

private slots:
    // Sends the writable QStandardPaths locations to test folders, away from the user's own
    // settings. It has to come before init() builds an instance.
    void initTestCase() { QStandardPaths::setTestModeEnabled(true); }
    void init()
    {
        m_services = std::make_unique<Services>();
        QVERIFY(m_services->listening());
        m_stage = m_tmp.filePath("stage");
        // m_tmp lives as long as the test object, not one test function, so a second test function
        // would find the files the first left under these paths.
        m_fabric = std::make_unique<FabricInstance>(m_tmp.filePath("instance"), m_tmp.filePath("global.cfg"));
        QVERIFY(m_fabric->load());
        m_instance = m_fabric->instance.get();
        m_mods = m_fabric->mods.get();
    }
    void cleanup()
    {
        // The instance goes first, while the fakes it was talking to still exist.
        m_fabric.reset();
        m_services.reset();
    }

    void fromUnknownFilesToInstalledUpdates()
    {
        const QDir mods = m_mods->dir();
        QVERIFY(ZipFixture::write(mods.filePath("alpha-1.0.jar"), {{"fabric.mod.json", fabricJar("alpha", "1.0")}}));
        QVERIFY(ZipFixture::write(mods.filePath("beta-1.0.jar"), {{"fabric.mod.json", fabricJar("beta", "1.0")}}));
        QVERIFY(ZipFixture::write(m_stage + "/alpha-2.0.jar", {{"fabric.mod.json", fabricJar("alpha", "2.0")}}));
        QVERIFY(ZipFixture::write(m_stage + "/beta-2.0.jar", {{"fabric.mod.json", fabricJar("beta", "2.0")}}));
        // The two platforms identify files differently here: alpha is described by SHA-512, beta
        // by SHA-1 plus a fingerprint for the lookup. The final records are compared with these
        // same values.
        const QString alphaOld = hex(mods.filePath("alpha-1.0.jar"), Digest::Algorithm::Sha512);
        const QString alphaNew = hex(m_stage + "/alpha-2.0.jar", Digest::Algorithm::Sha512);
        const QString betaOldSha1 = hex(mods.filePath("beta-1.0.jar"), Digest::Algorithm::Sha1);
        const QString betaNewSha1 = hex(m_stage + "/beta-2.0.jar", Digest::Algorithm::Sha1);
        // Stays decimal text: it becomes a number for the JSON reply, and strings() turns the
        // number in a request back into the same text.
        const QString betaPrint = Hashing::hash(mods.filePath("beta-1.0.jar"), Hashing::Algorithm::Murmur2);
        QVERIFY(!betaPrint.isEmpty());
        const QByteArray alphaNewBytes = TestFiles::read(m_stage + "/alpha-2.0.jar");
        const QByteArray betaNewBytes = TestFiles::read(m_stage + "/beta-2.0.jar");

        // Modrinth knows alpha 1.0 and, as newest, alpha 2.0, which needs a library that needs another.
        FakeWebService &modrinth = m_services->modrinth;
        // Built from the running fake's own address, so that the downloads arrive there and are
        // recorded.
        const QString cdn = modrinth.baseUrl() + "/cdn/";
        const QJsonObject alpha1 = modrinthVersion("ALPHA", "a1", "1.0", {{"alpha-1.0.jar", cdn + "alpha-1.0.jar", alphaOld}},
                                                   {"fabric"}, {"1.20.1"});
        const QJsonObject alpha2 = modrinthVersion("ALPHA", "a2", "2.0", {{"alpha-2.0.jar", cdn + "alpha-2.0.jar", alphaNew}},
                                                   {"fabric"}, {"1.20.1"}, {"LIBONE"});
        // The reply is keyed by the hash asked for, and an unknown hash is simply left out. Beta's
        // SHA-512 is sent too but gets no entry, which is what leaves beta for CurseForge.
        modrinth.route("POST", "/v2/version_files", [alphaOld, alpha1](const RecordedRequest &request) {
            QJsonObject reply;
            if (strings(bodyOf(request).object().value("hashes")).contains(alphaOld))
                reply.insert(alphaOld, alpha1);
            return FakeReply::json(QJsonDocument(reply));
        });
        // The new hash is answered as well as the old one. After the update, the check sends
        // alphaNew and gets alpha 2.0 back, so it must recognise the installed version as the
        // newest instead of meeting an empty reply.
        modrinth.route("POST", "/v2/version_files/update", [alphaOld, alphaNew, alpha2](const RecordedRequest &request) {
            QJsonObject reply;
            for (const QString &hash : strings(bodyOf(request).object().value("hashes"))) {
                if (hash == alphaOld || hash == alphaNew)
                    reply.insert(hash, alpha2);
            }
            return FakeReply::json(QJsonDocument(reply));
        });
        modrinth.route("GET", "/v2/project/ALPHA", FakeReply::json(QJsonDocument(modrinthProject("ALPHA", "Alpha", "alpha"))));
        // The chain ends at LIBTWO, which needs nothing. The libraries are only resolved, so their
        // download URLs have no route.
        for (const auto &[id, needs] : QList<std::pair<QString, QStringList>>{{"LIBONE", {"LIBTWO"}}, {"LIBTWO", {}}}) {
            modrinth.route("GET", "/v2/project/" + id, FakeReply::json(QJsonDocument(modrinthProject(id, "Library " + id, id.toLower()))));
            const QJsonObject version = modrinthVersion(id, "v-" + id, "1.0", {{id.toLower() + ".jar", cdn + id, "5ha-" + id}},
                                                        {"fabric"}, {"1.20.1"}, needs);
            modrinth.route("GET", "/v2/project/" + id + "/version", FakeReply::json(QJsonDocument(QJsonArray{version})));
        }
        bool tampered = true;  // the first delivery of alpha 2.0 is not the file its hash names
        // Captured by reference, so that clearing the flag later changes the answer without a new
        // route. Both answers have status 200: only the content can make the download fail.
        modrinth.route("GET", "/cdn/alpha-2.0.jar", [&tampered, alphaNewBytes](const RecordedRequest &) {
            return FakeReply::text(tampered ? QByteArray("not the jar") : alphaNewBytes, 200, "application/java-archive");
        });

        // CurseForge knows beta 1.0 by its fingerprint and lists beta 2.0 as its newest file.
        FakeWebService &curseForge = m_services->curseForge;
        QJsonObject beta1 = flameFile(2001, 20010, "beta-1.0.jar", "2024-01-01T00:00:00Z", {"1.20.1", "Fabric"}, betaOldSha1,
                                      curseForge.baseUrl() + "/files/beta-1.0.jar");
        // Only beta 1.0 needs a fingerprint, as it is the file looked up by one.
        beta1.insert("fileFingerprint", betaPrint.toLongLong());
        const QJsonObject beta2 = flameFile(2001, 20011, "beta-2.0.jar", "2024-03-01T00:00:00Z", {"1.20.1", "Fabric"},
                                            betaNewSha1, curseForge.baseUrl() + "/files/beta-2.0.jar");
        curseForge.route("POST", "/v1/fingerprints", [betaPrint, beta1](const RecordedRequest &request) {
            QJsonArray matches;
            if (strings(bodyOf(request).object().value("fingerprints")).contains(betaPrint))
                matches.append(QJsonObject{{"id", 2001}, {"file", beta1}});
            return FakeReply::json(QJsonDocument(QJsonObject{{"data", QJsonObject{{"exactMatches", matches}}}}));
        });
        curseForge.route("GET", "/v1/mods/2001", FakeReply::json(QJsonDocument(QJsonObject{{"data", flameProject(2001, "Beta", "beta")}})));
        // Lists the old file and the new one, so the check has to choose; beta 2.0 has the later
        // date and the higher file id.
        curseForge.route("GET", "/v1/mods/2001/files", FakeReply::json(QJsonDocument(QJsonObject{{"data", QJsonArray{beta1, beta2}}})));
        curseForge.route("GET", "/v1/mods/2001/files/20011/changelog", FakeReply::json(QJsonDocument(QJsonObject{{"data", "Beta 2"}})));
        curseForge.route("GET", "/files/beta-2.0.jar", FakeReply::text(betaNewBytes, 200, "application/java-archive"));

        // 1. Metadata by hash: Modrinth first, CurseForge for what Modrinth did not know.
        QVERIFY(reload());
        QCOMPARE(m_mods->allMods().size(), 2);
        QList<Resource *> all;
        for (Mod *mod : m_mods->allMods()) {
            QVERIFY2(mod->valid(), qPrintable(mod->fileInfo().fileName()));
            QCOMPARE(mod->status(), ResourceStatus::NO_METADATA);
            all.append(mod);
        }
        EnsureMetadataTask onModrinth(all, m_mods->indexDir(), Provider::MODRINTH);
        // The spy must be connected before the task runs, or it would miss the signals.
        QSignalSpy modrinthFailed(&onModrinth, &EnsureMetadataTask::metadataFailed);
        QVERIFY(run(*onModrinth.getHashingTask()));
        QVERIFY(run(onModrinth));
        // A mod the platform doesn't know is reported through metadataFailed and doesn't fail the
        // task, so beta's miss still leaves it successful.
        QVERIFY(onModrinth.wasSuccessful());
        QList<Resource *> rest;
        for (const auto &args : modrinthFailed)
            rest.append(args.at(0).value<Resource *>());
        QCOMPARE(rest, QList<Resource *>{modFile("beta-1.0.jar")});
        EnsureMetadataTask onCurseForge(rest, m_mods->indexDir(), Provider::FLAME);
        QSignalSpy curseForgeReady(&onCurseForge, &EnsureMetadataTask::metadataReady);
        QVERIFY(run(*onCurseForge.getHashingTask()));
        QVERIFY(run(onCurseForge));
        QCOMPARE(curseForgeReady.count(), 1);

        // Both hashes travel in one request. They are sorted because their order is not part of
        // the expectation.
        QCOMPARE(sorted(strings(bodyOf(modrinth.requests("POST", "/v2/version_files").value(0)).object().value("hashes"))),
                 sorted({alphaOld, hex(mods.filePath("beta-1.0.jar"), Digest::Algorithm::Sha512)}));
        QCOMPARE(strings(bodyOf(curseForge.requests("POST", "/v1/fingerprints").value(0)).object().value("fingerprints")),
                 QStringList{betaPrint});
        QCOMPARE(modrinth.requests("GET", "/v2/project/ALPHA").size(), 1);
        QCOMPARE(curseForge.requests("GET", "/v1/mods/2001").size(), 1);

        // The folder model reads the new records back.
        QVERIFY(reload());
        Mod *alpha = modFile("alpha-1.0.jar");
        Mod *beta = modFile("beta-1.0.jar");
        QVERIFY(alpha && beta);
        QCOMPARE(alpha->status(), ResourceStatus::INSTALLED);
        QCOMPARE(beta->status(), ResourceStatus::INSTALLED);
        QCOMPARE(alpha->metadata()->provider, Provider::MODRINTH);
        // File ids are text on Modrinth and numbers on CurseForge, hence toString() here and
        // toInt() for beta.
        QCOMPARE(alpha->metadata()->file_id.toString(), QStringLiteral("a1"));
        QCOMPARE(beta->metadata()->provider, Provider::FLAME);
        QCOMPARE(beta->metadata()->file_id.toInt(), 20010);

        // 2. Both checks find the newer versions.
        QList<Version> gameVersions{Version("1.20.1")};
        QList<Resource *> onModrinthList{alpha};
        QList<Resource *> onCurseForgeList{beta};
        ModrinthCheckUpdate modrinthCheck(onModrinthList, gameVersions, {ModPlatform::Fabric}, m_mods);
        FlameCheckUpdate flameCheck(onCurseForgeList, gameVersions, {ModPlatform::Fabric}, m_mods);
        QVERIFY(run(modrinthCheck));
        QVERIFY(run(flameCheck));
        QVERIFY(modrinthCheck.wasSuccessful() && flameCheck.wasSuccessful());
        QCOMPARE(modrinthCheck.getUpdates().size(), 1);
        QCOMPARE(flameCheck.getUpdates().size(), 1);
        QCOMPARE(modrinthCheck.getUpdates().first().new_version, QStringLiteral("2.0"));
        QCOMPARE(modrinthCheck.getUpdates().first().old_version, QStringLiteral("1.0"));
        // For CurseForge the new version is given as the file name, where Modrinth gives the
        // version number.
        QCOMPARE(flameCheck.getUpdates().first().new_version, QStringLiteral("beta-2.0.jar"));
        QCOMPARE(flameCheck.getUpdates().first().changelog, QStringLiteral("Beta 2"));
        const QJsonObject pass = bodyOf(modrinth.requests("POST", "/v2/version_files/update").value(0)).object();
        QCOMPARE(strings(pass.value("hashes")), QStringList{alphaOld});
        QCOMPARE(strings(pass.value("loaders")), QStringList{"fabric"});
        QCOMPARE(curseForge.requests("GET", "/v1/mods/2001/files").value(0).query.toString(),
                 QStringLiteral("pageSize=10000&gameVersion=1.20.1"));

        // 3. The dependencies of the updates: a library, and the library it needs in turn.
        GetModDependenciesTask dependencies(m_instance, m_mods, modrinthCheck.getDependencies() + flameCheck.getDependencies());
        QVERIFY(run(dependencies));
        QVERIFY(dependencies.wasSuccessful());
        QStringList found;
        for (const auto &record : dependencies.resolvedDependencies())
            found.append(record->pack->addonId.toString());
        // Compared unsorted: the library comes before the one it needs.
        QCOMPARE(found, (QStringList{"LIBONE", "LIBTWO"}));
        QCOMPARE(dependencies.getExtraInfo().value("LIBTWO").requiredBy, QStringList{"Library LIBONE"});
        QCOMPARE(dependencies.getExtraInfo().value("LIBONE").requiredBy, QStringList{alpha->name()});
        QCOMPARE(modrinth.requests("GET", "/v2/project/LIBTWO/version").size(), 1);
        QCOMPARE(modrinth.requests("GET", "/v2/project/LIBTWO/version").first().query.queryItemValue("loaders"),
                 QStringLiteral("[\"fabric\"]"));

        // 4. A download that does not match its hash changes nothing; the next check offers it again.
        QVERIFY(run(*modrinthCheck.getUpdates().first().download));
        QCOMPARE(modrinthCheck.getUpdates().first().download->getState(), Task::State::Failed);
        QVERIFY(QFileInfo::exists(mods.filePath("alpha-1.0.jar")));
        QVERIFY(!QFileInfo::exists(mods.filePath("alpha-2.0.jar")));
        QCOMPARE(Packwiz::V1::getIndexForMod(m_mods->indexDir(), QStringLiteral("alpha")).file_id.toString(), QStringLiteral("a1"));
        // The number of attempts is left open, and the final count is measured against it.
        const qsizetype refusedCopies = modrinth.requests("GET", "/cdn/alpha-2.0.jar").size();
        QVERIFY(refusedCopies >= 1);
        tampered = false;
        // A new check supplies a new download task, since the first one has already ended in
        // failure. Beta's download hasn't run yet, so flameCheck's update is still usable below.
        ModrinthCheckUpdate modrinthRetry(onModrinthList, gameVersions, {ModPlatform::Fabric}, m_mods);
        QVERIFY(run(modrinthRetry));
        QCOMPARE(modrinthRetry.getUpdates().size(), 1);

        // The downloads replace the files and their records.
        for (const CheckUpdateTask::Update &update : modrinthRetry.getUpdates() + flameCheck.getUpdates()) {
            QVERIFY(run(*update.download));
            QVERIFY2(update.download->wasSuccessful(), qPrintable(update.download->failReason()));
        }
        QVERIFY(!QFileInfo::exists(mods.filePath("alpha-1.0.jar")));
        QVERIFY(!QFileInfo::exists(mods.filePath("beta-1.0.jar")));
        QCOMPARE(TestFiles::read(mods.filePath("alpha-2.0.jar")), alphaNewBytes);
        QCOMPARE(TestFiles::read(mods.filePath("beta-2.0.jar")), betaNewBytes);
        const Packwiz::V1::Mod alphaRecord = Packwiz::V1::getIndexForMod(m_mods->indexDir(), QStringLiteral("alpha"));
        QCOMPARE(alphaRecord.filename, QStringLiteral("alpha-2.0.jar"));
        QCOMPARE(alphaRecord.file_id.toString(), QStringLiteral("a2"));
        QCOMPARE(alphaRecord.hash, alphaNew);
        const Packwiz::V1::Mod betaRecord = Packwiz::V1::getIndexForMod(m_mods->indexDir(), QStringLiteral("beta"));
        QCOMPARE(betaRecord.filename, QStringLiteral("beta-2.0.jar"));
        QCOMPARE(betaRecord.file_id.toInt(), 20011);
        QCOMPARE(betaRecord.hash, betaNewSha1);

        // 5. A second check finds nothing new.
        QVERIFY(reload());
        alpha = modFile("alpha-2.0.jar");
        beta = modFile("beta-2.0.jar");
        QVERIFY(alpha && beta);
        QCOMPARE(alpha->status(), ResourceStatus::INSTALLED);
        QList<Resource *> againModrinth{alpha};
        QList<Resource *> againCurseForge{beta};
        ModrinthCheckUpdate modrinthAgain(againModrinth, gameVersions, {ModPlatform::Fabric}, m_mods);
        FlameCheckUpdate flameAgain(againCurseForge, gameVersions, {ModPlatform::Fabric}, m_mods);
        // An empty update list could also come from a check that failed, so the failures are
        // counted too.
        QSignalSpy modrinthAgainFailures(&modrinthAgain, &CheckUpdateTask::checkFailed);
        QSignalSpy flameAgainFailures(&flameAgain, &CheckUpdateTask::checkFailed);
        QVERIFY(run(modrinthAgain));
        QVERIFY(run(flameAgain));
        QVERIFY(modrinthAgain.getUpdates().isEmpty());
        QVERIFY(flameAgain.getUpdates().isEmpty());
        QCOMPARE(modrinthAgainFailures.count() + flameAgainFailures.count(), 0);
        // Index 2 is the third check: the first check sent request 0 and the retry request 1.
        QCOMPARE(strings(bodyOf(modrinth.requests("POST", "/v2/version_files/update").value(2)).object().value("hashes")),
                 QStringList{alphaNew});

        // Each file was fetched once (alpha once more after the refused copies), and every
        // CurseForge request carried the key.
        QCOMPARE(modrinth.requests("GET", "/cdn/alpha-2.0.jar").size(), refusedCopies + 1);
        QCOMPARE(curseForge.requests("GET", "/files/beta-2.0.jar").size(), 1);
        for (const RecordedRequest &request : curseForge.requests())
            QCOMPARE(request.header("x-api-key"), flameKey);
    }
};

// The tasks need an event loop but no windows, so a QCoreApplication is enough. The moc file is
// included below because the Q_OBJECT class is defined in this source file.
QTEST_GUILESS_MAIN(ModPlatformEndToEndTest)
#include "tst_ModPlatformEndToEnd.moc"
