/*
 * Runs the automatic Java step by itself inside a launch task and compares what it leaves behind:
 * the instance's Java settings, the log rows, the requests the server saw and the contents of the
 * Java folder. init() gives each data row a new environment, web fake and meta-data fake, and
 * cleanup() takes them down again. A test makes an instance with the majors it accepts, sets the
 * two automatic switches, adds and publishes runtimes if the server is to offer some, and then
 * launches. Counting requests shows which candidates the step considered, including those it must
 * not ask for.
 */
#include <QCryptographicHash>
#include <QSignalSpy>
#include <QTest>

#include "LaunchTestInstance.h"
#include "core/SysInfo.h"
#include "game/GameTestSupport.h"
#include "game/InstanceTestSupport.h"
#include "game/MinecraftInstance.h"
#include "java/JavaUtils.h"
#include "launch/AutoInstallJava.h"
#include "launch/LaunchTask.h"
#include "support/FakeMetaServer.h"
#include "support/TestFiles.h"

// The automatic Java step over a real game instance: managed runtimes come from a fake meta-data
// server on 127.0.0.1 (package net.minecraft.java, one version per Java major), their files from
// the same fake through a runtime manifest.
namespace {

// Default on both sides, in makeInstance() and manifestEntry(), so an offered runtime matches the
// instance unless a test passes another name. It is also the folder name expected under javaDir().
const QString runtimeName = QStringLiteral("java-runtime-gamma");
const QByteArray javaScript = "#!/bin/sh\necho 'a stand-in Java'\n";

// Gives lowercase hex, the form in which both the Java file's checksum and the manifest's checksum
// are written into the JSON.
QString sha1(const QByteArray &data)
{
    return QString::fromLatin1(QCryptographicHash::hash(data, QCryptographicHash::Sha1).toHex());
}

}  // namespace

class AutoInstallJavaTest : public QObject {
    Q_OBJECT

    std::unique_ptr<GameTestEnvironment> m_env;
    std::unique_ptr<FakeWebService> m_web;
    std::unique_ptr<FakeMetaServer> m_meta;
    std::unique_ptr<MinecraftInstance> m_instance;

    // The same folder that init() hands to JavaUtils, so the paths built from it are the ones the
    // step itself uses.
    QString javaDir() const { return m_env->path(QStringLiteral("java")); }
    QString runtime(const QString &name = runtimeName) const { return FS::PathCombine(javaDir(), name); }
    // The path expected in JavaPath after a managed runtime is taken, here
    // java/java-runtime-gamma/bin/java inside the test's environment.
    QString managedBinary() const { return FS::PathCombine(runtime(), QStringLiteral("bin/java")); }

    // Builds the instance around a local game component and resolves it offline, so no request is
    // spent before the launch and the counts belong to the step alone. The order of the majors is
    // kept in the JSON array, because the step tries them in that order.
    void makeInstance(const QList<int> &majors, const QString &javaName = runtimeName)
    {
        QJsonArray list;
        for (int major : majors)
            list.append(major);
        QJsonObject game{{"compatibleJavaMajors", list}};
        // Tests for null and not for empty: an empty name is still written into the profile, so
        // that the step has to judge it, while a null one leaves the key out.
        if (!javaName.isNull())
            game.insert("compatibleJavaName", javaName);
        const QString root = m_env->path(QStringLiteral("instances/inst"));
        QDir().mkpath(root);
        m_instance = std::make_unique<MinecraftInstance>(m_env->settings(), std::make_unique<INISettingsObject>(root + "/instance.cfg"), root);
        GameInstanceTests::writeLocalGame(*m_instance, game);
        QVERIFY(GameInstanceTests::resolveOffline(*m_instance));
    }

    // The switches are independent. With the first on and the second off, the step picks among
    // Javas found on the computer, as detectedInstallations() checks; with both on it works with
    // managed runtimes.
    void setAutomatic(bool switchOn, bool download)
    {
        m_env->set(QStringLiteral("AutomaticJavaSwitch"), switchOn);
        m_env->set(QStringLiteral("AutomaticJavaDownload"), download);
    }

    // A runtime manifest served by the fake, holding bin/java; `fileHash` replaces its checksum.
    QJsonObject manifestEntry(const QString &path, const QString &runtimeOS, const QString &name = runtimeName,
                              const QString &downloadType = QStringLiteral("manifest"), const QString &fileHash = QString())
    {
        // The path keeps entries apart: "/right" is served as /runtime/right/manifest.json and
        // /runtime/right/bin/java, so a test can tell from the request counts which entry was
        // used.
        m_web->route("GET", "/runtime" + path + "/bin/java", FakeReply::text(javaScript));
        const QJsonObject raw{{"url", m_web->url("/runtime" + path + "/bin/java").toString()},
                              {"sha1", fileHash.isEmpty() ? sha1(javaScript) : fileHash},
                              {"size", javaScript.size()}};
        const QJsonObject files{{"bin", QJsonObject{{"type", "directory"}}},
                                {"bin/java", QJsonObject{{"type", "file"}, {"executable", true}, {"downloads", QJsonObject{{"raw", raw}}}}}};
        // Serialised once, because the served body and the checksum in the returned entry must
        // come from the same bytes.
        const QByteArray manifest = QJsonDocument(QJsonObject{{"files", files}}).toJson();
        m_web->route("GET", "/runtime" + path + "/manifest.json", FakeReply::json(manifest));
        // This checksum covers the manifest only and stays correct even when fileHash is given. A
        // wrong file hash therefore shows up at the Java file and not already at the manifest.
        return QJsonObject{{"name", name},
                           {"runtimeOS", runtimeOS},
                           {"downloadType", downloadType},
                           {"url", m_web->url("/runtime" + path + "/manifest.json").toString()},
                           {"checksum", QJsonObject{{"type", "sha1"}, {"hash", sha1(manifest)}}},
                           {"vendor", "mojang"}};
    }

    // Major 17 becomes version "java17", requested later as /v1/net.minecraft.java/java17.json.
    // Tests call m_meta->publish() once the last version is added.
    void addJavaVersion(int major, const QJsonArray &runtimes)
    {
        m_meta->addVersion(QStringLiteral("net.minecraft.java"), QJsonObject{{"version", QStringLiteral("java%1").arg(major)}, {"runtimes", runtimes}});
    }

    // Cast to int because QCOMPARE wants both sides to have the same type, and the expected counts
    // are int literals.
    int requests(const QString &path) const { return int(m_web->requests("GET", path).size()); }

    // The task lives only for this call, so tests read the end state, reason and log rows from the
    // returned outcome. abortDuringDownload() needs the task while it runs and builds its own.
    LaunchOutcome launch()
    {
        auto task = LaunchTask::create(m_instance.get());
        task->appendStep(makeShared<AutoInstallJava>(task.get()));
        return driveLaunch(task.get());
    }

    // The instance's Java settings as the step may leave them.
    QStringList javaSettings() const
    {
        // The order is fixed: override flag, path, automatic flag. chosen() and untouched() list
        // their values in the same order, with the flags as the text a QVariant gives for a bool.
        auto settings = m_instance->settings();
        return {settings->get(QStringLiteral("OverrideJavaLocation")).toString(), settings->get(QStringLiteral("JavaPath")).toString(),
                settings->get(QStringLiteral("AutomaticJava")).toString()};
    }
    // A choice made by the step turns the override on and also marks the path as automatic, which
    // sets it apart from an override set by the user.
    QStringList chosen(const QString &path) const { return {QStringLiteral("true"), path, QStringLiteral("true")}; }
    // The path here is the global one from init(), seen through the instance while its override is
    // off. Tests that change the global path or the override spell out their own expected list.
    QStringList untouched() const { return {QStringLiteral("false"), QStringLiteral("/usr/bin/global-java"), QStringLiteral("false")}; }

private slots:
    void init()
    {
        m_env = std::make_unique<GameTestEnvironment>();
        GameInstanceTests::registerGameSettings(*m_env->settings());
        // A recognisable value that should name no real program; the row "the Java set is gone" in
        // noRuntimeFits() depends on that.
        m_env->set(QStringLiteral("JavaPath"), QStringLiteral("/usr/bin/global-java"));
        m_web = std::make_unique<FakeWebService>();
        QVERIFY(m_web->start());
        m_meta = std::make_unique<FakeMetaServer>(*m_web);
        // Sends meta-data requests to the fake. The "/v1/" added here is the prefix of the version
        // paths that tests pass to requests().
        m_env->set(QStringLiteral("MetaURLOverride"), m_web->baseUrl() + QStringLiteral("/v1/"));
        // Repeated for every test because javaDir() lies in that test's own environment.
        JavaUtils::setStandaloneLocations(QStringLiteral(TH_JARS_DIR "/JavaCheck.jar"), javaDir());
    }
    void cleanup()
    {
        // Users go before what they use: the instance was built on the environment's settings and
        // the meta fake on the web fake. Left to init(), the environment would be replaced while
        // the old instance still referred to it.
        m_instance.reset();
        m_meta.reset();
        m_web.reset();
        m_env.reset();
    }

    // Switched off, or with an override that names a file, the step neither looks nor writes.
    void leavesAWorkingChoiceAlone_data()
    {
        QTest::addColumn<bool>("switchOn");
        QTest::addColumn<QString>("overridePath");  // empty: no override
        QTest::newRow("switch off") << false << QString();
        // With the switch off even an override whose file is missing stays as it is; only the
        // switch decides here.
        QTest::newRow("switch off, override gone") << false << "gone";
        QTest::newRow("working override") << true << "present";
    }
    void leavesAWorkingChoiceAlone()
    {
        QFETCH(bool, switchOn);
        QFETCH(QString, overridePath);
        makeInstance({17});
        setAutomatic(switchOn, true);
        QStringList expected = untouched();
        if (!overridePath.isEmpty()) {
            // "present" is written to disk below, while "gone" is only named in the settings.
            const QString path = m_env->path(QStringLiteral("own-java/") + overridePath);
            if (overridePath == QLatin1String("present"))
                QVERIFY(TestFiles::write(path, javaScript));
            m_instance->settings()->set(QStringLiteral("OverrideJavaLocation"), true);
            m_instance->settings()->set(QStringLiteral("JavaPath"), path);
            // The automatic flag stays false, which shows that the step did not claim the user's
            // path as its own choice.
            expected = {QStringLiteral("true"), path, QStringLiteral("false")};
        }
        const LaunchOutcome outcome = launch();
        QVERIFY(outcome.finished);
        QCOMPARE(outcome.state, Task::State::Succeeded);
        QCOMPARE(outcome.rows, QStringList());
        QCOMPARE(javaSettings(), expected);
        QCOMPARE(m_web->requestCount(), 0);
    }

    // A managed runtime already in the Java folder is taken without asking the server, but only
    // when its binary is a program inside the runtime's own folder.
    void installedRuntime_data()
    {
        QTest::addColumn<QString>("binary");
        QTest::addColumn<bool>("taken");
        QTest::newRow("program") << "program" << true;
        QTest::newRow("not executable") << "plain file" << false;
        // The link's target is an executable file, so the only ground for refusing it is that it
        // lies outside the runtime's folder.
        QTest::newRow("link out of the runtime") << "link out" << false;
        QTest::newRow("folder") << "folder" << false;
    }
    void installedRuntime()
    {
        QFETCH(QString, binary);
        QFETCH(bool, taken);
        makeInstance({17});
        setAutomatic(true, true);
        if (binary == QLatin1String("program") || binary == QLatin1String("plain file")) {
            QVERIFY(TestFiles::write(managedBinary(), javaScript));
            if (binary == QLatin1String("program"))
                QFile::setPermissions(managedBinary(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        } else if (binary == QLatin1String("link out")) {
            const QString outside = m_env->path(QStringLiteral("elsewhere/java"));
            QVERIFY(TestFiles::write(outside, javaScript));
            QFile::setPermissions(outside, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
            // QFile::link() does not create folders, so bin must exist before the link is made.
            QDir().mkpath(QFileInfo(managedBinary()).path());
            QVERIFY(QFile::link(outside, managedBinary()));
        } else {
            // Makes bin/java itself a folder. Folders normally carry the execute bit, so a check
            // of that bit alone would take this one for a program.
            QDir().mkpath(managedBinary());
        }
        const LaunchOutcome outcome = launch();
        QCOMPARE(outcome.state, Task::State::Succeeded);
        // Holds for the refused rows too: although downloads are on, something unusable in the
        // binary's place does not lead to a download.
        QCOMPARE(m_web->requestCount(), 0);
        if (taken) {
            QCOMPARE(javaSettings(), chosen(managedBinary()));
            QCOMPARE(outcome.rows, QStringList{QStringLiteral("Compatible Java found at: %1.").arg(managedBinary())});
        } else {
            // The three refused shapes share one message, and the step still succeeds with the
            // settings as they were.
            QCOMPARE(javaSettings(), untouched());
            QCOMPARE(outcome.rows, QStringList{QStringLiteral("No compatible Java version was found (the binary file does not "
                                                              "exist). Using the default one.")});
        }
    }

    // The runtime's name becomes a folder inside the Java folder: anything but one plain path
    // component is refused before the server is asked.
    void runtimeNameIsOnePlainComponent_data()
    {
        QTest::addColumn<QString>("name");
        QTest::newRow("empty") << "";
        QTest::newRow("parent") << "..";
        QTest::newRow("dot") << ".";
        QTest::newRow("climbs out") << "../outside";
        QTest::newRow("two components") << "a/b";
        QTest::newRow("absolute") << "/tmp/java";
        // A backslash or a drive letter is refused on whatever system the test runs, also where
        // such a name would be an ordinary file name.
        QTest::newRow("backslash") << "a\\b";
        QTest::newRow("drive letter") << "c:java";
    }
    void runtimeNameIsOnePlainComponent()
    {
        QFETCH(QString, name);
        makeInstance({17}, name);
        setAutomatic(true, true);
        const LaunchOutcome outcome = launch();
        QCOMPARE(outcome.state, Task::State::Succeeded);
        QCOMPARE(outcome.rows.size(), 1);
        QVERIFY(outcome.rows.first().startsWith(QStringLiteral("Your meta information is out of date")));
        QCOMPARE(javaSettings(), untouched());
        QCOMPARE(m_web->requestCount(), 0);
        // Nothing may be created under the Java folder for a refused name. A folder that does not
        // exist also lists as empty, so the check holds in both cases.
        QCOMPARE(QDir(javaDir()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot), QStringList());
    }

    // Majors are tried in the profile's order; a major the server lacks, or one without an entry
    // for this system and this runtime name, moves on to the next.
    void downloadsManagedRuntime()
    {
        // Traced through: 17 is not on the server, 21 has one fitting entry among three, and 8
        // would fit but comes after 21, so the step must stop at 21.
        makeInstance({17, 21, 8});
        setAutomatic(true, true);
        const QString os = SysInfo::getSupportedJavaArchitecture();
        // The fitting entry stands last, so the step has to pass over a wrong system and then a
        // wrong name to reach it.
        addJavaVersion(21, {manifestEntry("/other-os", QStringLiteral("solaris-sparc")),
                            manifestEntry("/other-name", os, QStringLiteral("java-runtime-delta")),
                            manifestEntry("/right", os)});
        addJavaVersion(8, {manifestEntry("/java8", os)});
        m_meta->publish();

        const LaunchOutcome outcome = launch();
        QVERIFY(outcome.finished);
        QVERIFY2(outcome.state == Task::State::Succeeded, qPrintable(outcome.reason));
        QCOMPARE(javaSettings(), chosen(managedBinary()));
        QCOMPARE(TestFiles::read(managedBinary()), javaScript);
        // The served file is plain text; the execute permission comes from the "executable" flag
        // in the manifest.
        QVERIFY(QFileInfo(managedBinary()).isExecutable());
        QCOMPARE(outcome.rows.last(), QStringLiteral("Compatible Java found at: %1.").arg(managedBinary()));
        // Asked for once although it was never added: this miss is what sends the step on to 21.
        QCOMPARE(requests(QStringLiteral("/v1/net.minecraft.java/java17.json")), 1);
        QCOMPARE(requests(QStringLiteral("/v1/net.minecraft.java/java21.json")), 1);
        QCOMPARE(requests(QStringLiteral("/runtime/right/manifest.json")), 1);
        for (const QString &path : {QStringLiteral("/runtime/other-os/manifest.json"), QStringLiteral("/runtime/other-name/manifest.json"),
                                    QStringLiteral("/v1/net.minecraft.java/java8.json")})
            QCOMPARE(requests(path), 0);
        // A single folder, named after the runtime, shows that neither the skipped entries nor the
        // download left another one behind.
        QCOMPARE(QDir(javaDir()).entryList(QDir::Dirs | QDir::NoDotAndDotDot), QStringList{runtimeName});
    }

    // Once an install has begun its failure ends the launch: nothing half-installed stays, and
    // the next major is not tried.
    void failedInstallEndsTheLaunch_data()
    {
        QTest::addColumn<QString>("failure");
        QTest::addColumn<QString>("reason");  // a prefix of the failure reason
        QTest::newRow("file checksum") << "checksum" << "";
        QTest::newRow("unknown download type") << "type" << "Could not determine Java download type!";
    }
    void failedInstallEndsTheLaunch()
    {
        QFETCH(QString, failure);
        QFETCH(QString, reason);
        makeInstance({17, 21});
        setAutomatic(true, true);
        const QString os = SysInfo::getSupportedJavaArchitecture();
        if (failure == QLatin1String("checksum"))
            addJavaVersion(17, {manifestEntry("/bad", os, runtimeName, QStringLiteral("manifest"), sha1("another file"))});
        else
            addJavaVersion(17, {manifestEntry("/bad", os, runtimeName, QStringLiteral("torrent"))});
        // Major 21 could be installed without trouble, so a launch that failed cannot be put down
        // to a lack of alternatives.
        addJavaVersion(21, {manifestEntry("/good", os)});
        m_meta->publish();

        const LaunchOutcome outcome = launch();
        QVERIFY(outcome.finished);
        QCOMPARE(outcome.state, Task::State::Failed);
        // An empty prefix matches any text, so the second condition is what still demands a reason
        // in that row.
        QVERIFY2(outcome.reason.startsWith(reason) && !outcome.reason.isEmpty(), qPrintable(outcome.reason));
        // Looks at the whole runtime folder and not just the binary, so leftover subfolders count
        // as well.
        QVERIFY(!QFileInfo::exists(runtime()));
        QCOMPARE(requests(QStringLiteral("/v1/net.minecraft.java/java21.json")), 0);
        QCOMPARE(javaSettings(), untouched());
    }

    // When the server has no runtime for this system, the launch goes on with the Java already
    // set only where that names a program; otherwise the step fails and says which Java it
    // could not find for which system, instead of leaving the launch to fail later for a
    // reason that does not say so.
    void noRuntimeFits_data()
    {
        QTest::addColumn<QString>("javaPath");  // "PROGRAM": a program in the test's folder
        QTest::addColumn<bool>("goesOn");
        QTest::newRow("a Java is set") << "PROGRAM" << true;
        // A bare name, not a path: it has to be looked up on the PATH to count as a program.
        QTest::newRow("a Java is set by its name on the path") << "sh" << true;
        QTest::newRow("no Java is set") << "" << false;
        QTest::newRow("the Java set is gone") << "/usr/bin/global-java" << false;
        QTest::newRow("the Java set is not a program") << "NOT PROGRAM" << false;
    }
    void noRuntimeFits()
    {
        QFETCH(QString, javaPath);
        QFETCH(bool, goesOn);
        // Matches both "PROGRAM" and "NOT PROGRAM". Both rows write the same file, and only the
        // first makes it executable.
        if (javaPath.contains(QLatin1String("PROGRAM"))) {
            const QString path = m_env->path(QStringLiteral("own-java/java"));
            QVERIFY(TestFiles::write(path, javaScript));
            if (!javaPath.startsWith(QLatin1String("NOT")))
                QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
            // The marker is replaced by the real path, since the same variable is the expected
            // JavaPath at the end.
            javaPath = path;
        }
        m_env->set(QStringLiteral("JavaPath"), javaPath);
        // Both majors end without a runtime, by different ways: 8 is on the server but only for
        // another system, and 17 is not there at all.
        makeInstance({8, 17});
        setAutomatic(true, true);
        addJavaVersion(8, {manifestEntry("/other-os", QStringLiteral("solaris-sparc"))});
        m_meta->publish();
        const LaunchOutcome outcome = launch();
        QVERIFY(outcome.finished);
        const QString system = SysInfo::currentSystem() + QLatin1Char('-') + SysInfo::useQTForArch();
        // value(0) gives an empty string when there are no rows, so a silent step fails the
        // comparison and does not crash the test.
        QCOMPARE(outcome.rows.value(0), QStringLiteral("No versions of Java were found for your operating system: ") + system);
        if (goesOn) {
            QCOMPARE(outcome.state, Task::State::Succeeded);
            QCOMPARE(outcome.rows.mid(1), QStringList{QStringLiteral("No compatible version of Java was found. Using the default one.")});
        } else {
            QCOMPARE(outcome.state, Task::State::Failed);
            QCOMPARE(outcome.rows.size(), 1);
            // The majors appear joined in the profile's order, 8 before 17.
            QCOMPARE(outcome.reason, QStringLiteral("No Java runtime of version 8, 17 for your system (%1) was found on this "
                                                    "computer or offered for download.")
                                         .arg(system));
        }
        QCOMPARE(javaSettings(), QStringList({QStringLiteral("false"), javaPath, QStringLiteral("false")}));
    }

    // Without the package's version list there is nothing to choose from: the launch fails.
    void versionListMissing()
    {
        makeInstance({17});
        setAutomatic(true, true);
        // Another package is published so that the server has an index to answer with, one in
        // which the Java package does not appear.
        m_meta->addVersion(QStringLiteral("net.minecraft"), QJsonObject{{"version", "1.20.1"}});
        m_meta->publish();
        const LaunchOutcome outcome = launch();
        QVERIFY(outcome.finished);
        QCOMPARE(outcome.state, Task::State::Failed);
        QVERIFY(!outcome.reason.isEmpty());
        QCOMPARE(javaSettings(), untouched());
    }

    // An abort in the middle of the download removes what was fetched so far.
    void abortDuringDownload()
    {
        makeInstance({17});
        setAutomatic(true, true);
        addJavaVersion(17, {manifestEntry("/slow", SysInfo::getSupportedJavaArchitecture())});
        m_meta->publish();
        FakeReply silent;
        silent.delivery = FakeReply::Delivery::Silent;
        // Replaces the route that manifestEntry() made for the same file, so it has to come after
        // addJavaVersion(). The manifest is still served as usual, and only the Java file never
        // gets an answer.
        m_web->route("GET", "/runtime/slow/bin/java", silent);

        auto task = LaunchTask::create(m_instance.get());
        task->appendStep(makeShared<AutoInstallJava>(task.get()));
        QSignalSpy finished(task.get(), &Task::finished);
        task->start();
        // Waiting for the file's request puts the abort in the middle of the download, after the
        // manifest has been handled.
        QTRY_COMPARE_WITH_TIMEOUT(requests(QStringLiteral("/runtime/slow/bin/java")), 1, 30000);
        QVERIFY(task->canAbort());
        QVERIFY(task->abort());
        // abort() may end the task before it returns. Waiting without the first test would then
        // wait for a second signal that does not come.
        QVERIFY(!finished.isEmpty() || finished.wait(30000));
        QCOMPARE(task->getState(), Task::State::AbortedByUser);
        // Polled, because the removal may still be under way when the task reports its end.
        QTRY_VERIFY_WITH_TIMEOUT(!QFileInfo::exists(runtime()), 10000);
        QCOMPARE(javaSettings(), untouched());
    }

    // Without downloads the step chooses among the installations found on this computer.
    void detectedInstallations_data()
    {
        QTest::addColumn<bool>("compatible");
        QTest::newRow("a found major fits") << true;
        QTest::newRow("no found major fits") << false;
    }
    void detectedInstallations()
    {
        QFETCH(bool, compatible);
        if (systemJava().isEmpty())
            QSKIP("no Java on this machine");
        // 99 is a major that no installed Java should have. Placed first in the fitting row, it
        // also checks that the step goes on to the next major; alone, it leaves nothing to choose.
        makeInstance(compatible ? QList<int>{99, 8, 11, 17, 21, 25} : QList<int>{99});
        setAutomatic(true, false);
        const LaunchOutcome outcome = launch();
        QVERIFY(outcome.finished);
        QCOMPARE(outcome.state, Task::State::Succeeded);
        QCOMPARE(m_web->requestCount(), 0);
        if (compatible) {
            // Which Java is found depends on the machine, so the path is read back. The comparison
            // after it then really checks the two flags, and the next check that the path names a
            // program.
            const QString path = m_instance->settings()->get(QStringLiteral("JavaPath")).toString();
            QCOMPARE(javaSettings(), chosen(path));
            QVERIFY2(QFileInfo(path).isExecutable(), qPrintable(path));
            QCOMPARE(outcome.rows.last(), QStringLiteral("Compatible Java found at: %1.").arg(path));
        } else {
            QCOMPARE(javaSettings(), untouched());
            QCOMPARE(outcome.rows, QStringList{QStringLiteral("No compatible Java version was found. Using the default one.")});
        }
    }
};

// Runs with a QCoreApplication, so no display is needed. The .moc include after it is required
// because the Q_OBJECT class is defined in this source file.
QTEST_GUILESS_MAIN(AutoInstallJavaTest)
#include "tst_AutoInstallJava.moc"
