/*
 * Runs the Java download and link tasks against a local fake web service and checks what they
 * leave on disk. A typical test builds a source tree, packs it or describes it in a manifest,
 * routes the bytes on the service, and passes the address and checksum to a download task. That
 * task is usually followed by a link task in one sequence, which `runTask()` drives to its end.
 * `init()` gives each test a fresh temporary folder, service and environment, and `cleanup()`
 * takes them down again. Failure tests plant an older runtime first and compare the Java folder
 * before and after.
 */
#include "support/FakeWebService.h"
#include "game/GameTestSupport.h"

#include "core/SequentialTask.h"
#include "core/archive/ArchiveWriter.h"
#include "java/download/ArchiveDownloadTask.h"
#include "java/download/ManifestDownloadTask.h"
#include "java/download/RuntimeFiles.h"
#include "java/download/RuntimeStaging.h"
#include "java/download/SymlinkTask.h"

#include <QCryptographicHash>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

namespace {

// Installed copies are compared with this byte for byte, which tells them apart from the "old
// runtime" text planted by the replacement tests.
const QByteArray javaScript = "#!/bin/sh\necho os.arch=amd64\n";

QString sha256(const QByteArray &data)
{
    return QString::fromLatin1(QCryptographicHash::hash(data, QCryptographicHash::Sha256).toHex());
}

QString sha1(const QByteArray &data)
{
    return QString::fromLatin1(QCryptographicHash::hash(data, QCryptographicHash::Sha1).toHex());
}

// A missing or unreadable file gives the same empty result as an empty one, so compare against
// non-empty content. Links are followed, which lets tests read through the links the install
// creates.
QByteArray readFile(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Creates missing parent folders and overwrites an existing file.
void writeFile(const QString &path, const QByteArray &data, bool executable = false)
{
    QDir().mkpath(QFileInfo(path).path());
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(data);
    file.close();
    // The execute bits are added to the current permissions; setting them alone would take away
    // read and write access.
    if (executable)
        file.setPermissions(file.permissions() | QFileDevice::ExeOwner | QFileDevice::ExeUser);
}

// Runs a task to its end and tells whether it succeeded.
bool runTask(Task *task, QString *reason = nullptr)
{
    // The spy has to exist before `start()`, because a task may finish inside that call and its
    // signal would be missed.
    QSignalSpy finished(task, &Task::finished);
    task->start();
    // A task that has already finished will not signal again, so waiting for it would use up the
    // whole 30 seconds. A timeout returns false and leaves `reason` untouched, so a non-empty
    // reason tells a real failure from a hang.
    if (!task->isFinished() && !finished.wait(30000))
        return false;
    if (reason)
        *reason = task->failReason();
    return task->wasSuccessful();
}

// Everything inside the Java folder, relative, hidden entries included.
QStringList tree(const QString &root)
{
    QStringList entries;
    // `QDir::System` makes broken links show up as well. Links are listed but not entered, since
    // `FollowSymlinks` is not set.
    QDirIterator it(root, QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                    QDirIterator::Subdirectories);
    while (it.hasNext())
        entries << QDir(root).relativeFilePath(it.next());
    // The iterator promises no order, so two listings can be compared only after sorting. The list
    // holds names, not contents; a test that cares about the bytes has to read the files too.
    entries.sort();
    return entries;
}

}  // namespace

class JavaRuntimeInstallTest : public QObject {
    Q_OBJECT

    std::unique_ptr<GameTestEnvironment> m_services;
    std::unique_ptr<FakeWebService> m_web;
    std::unique_ptr<QTemporaryDir> m_dir;

    QString javaDir() const { return m_dir->filePath("java"); }
    // The folder name is independent of the archive's top entry: `jdk-17.0.9+9` from an archive is
    // installed as `temurin-17`.
    QString runtime(const QString &name = "temurin-17") const { return javaDir() + "/" + name; }

    // A tar.gz of the folder `source`, with the folder itself as the archive's top entry.
    QByteArray tarGz(const QString &source)
    {
        // The output path is reused within a test, so the old file is removed first; otherwise a
        // failed run of tar could return the previous archive.
        const QString out = m_dir->filePath("archive.tar.gz");
        QFile::remove(out);
        QProcess tar;
        // For `src/zulu-mac`, tar changes to `src` and packs `zulu-mac`, so the stored paths start
        // with that name and not with the temporary folder's path.
        tar.start("tar", {"-czf", out, "-C", QFileInfo(source).path(), QFileInfo(source).fileName()});
        // This also covers tar not being installed. Callers see the failure as an empty array.
        if (!tar.waitForFinished(30000) || tar.exitCode() != 0)
            return {};
        return readFile(out);
    }

    // Entry names are stored as given, relative to `root`, so a caller who wants a top folder must
    // include it in each name.
    QByteArray zipOf(const QString &root, const QStringList &relativeFiles)
    {
        const QString out = m_dir->filePath("archive.zip");
        QFile::remove(out);
        KVLZip::ArchiveWriter writer(out);
        if (!writer.open())
            return {};
        for (const QString &file : relativeFiles) {
            if (!writer.addFile(QDir(root).filePath(file), file))
                return {};
        }
        // A zip's central directory is written at the end, so the file is not a complete archive
        // until the writer is closed.
        writer.close();
        return readFile(out);
    }

    // A runtime tree: top/bin/java and top/lib/modules.
    QString runtimeTree(const QString &top)
    {
        // The tree lies in `src`, outside the Java folder, so listings of that folder do not pick
        // it up.
        const QString root = m_dir->filePath("src/" + top);
        writeFile(root + "/bin/java", javaScript, true);
        writeFile(root + "/lib/modules", "modules");
        return root;
    }

    // The order matters: the link task inspects `target`, which has to be filled by the download
    // first. Both tasks must therefore be given the same folder.
    Task::Ptr installSequence(Task::Ptr download, const QString &target)
    {
        auto sequence = makeShared<SequentialTask>("Install Java");
        sequence->addTask(download);
        sequence->addTask(makeShared<Java::SymlinkTask>(target));
        return sequence;
    }

private slots:
    // Test mode points the writable standard locations at separate folders, keeping the user's own
    // data and settings out of the tests.
    void initTestCase() { QStandardPaths::setTestModeEnabled(true); }

    // QtTest calls this before each test and again before each data row, so rows do not see one
    // another's files, routes or request counts.
    void init()
    {
        m_dir = std::make_unique<QTemporaryDir>();
        m_services = std::make_unique<GameTestEnvironment>();
        // Downloaded archives are cached under this base; `tarGzArchive()` looks for its file
        // there.
        m_services->cache()->addBase("java", m_services->path("cache/java"));
        m_web = std::make_unique<FakeWebService>();
        QVERIFY(m_web->start());
        QDir().mkpath(javaDir());
    }

    void cleanup()
    {
        // Objects waiting in `deleteLater()` are destroyed now, while the service and environment
        // they may refer to still exist. The temporary folder goes last because its destructor
        // removes the files.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        m_web.reset();
        m_services.reset();
        m_dir.reset();
    }

    void tarGzArchive()
    {
        const QByteArray archive = tarGz(runtimeTree("jdk-17.0.9+9"));
        QVERIFY(!archive.isEmpty());
        m_web->route("GET", "/java/OpenJDK17-jdk_x64_linux.tar.gz", FakeReply::text(archive, 200, "application/gzip"));

        auto download = makeShared<Java::ArchiveDownloadTask>(m_web->url("/java/OpenJDK17-jdk_x64_linux.tar.gz"), runtime(),
                                                              "sha256", sha256(archive));
        QString reason;
        QVERIFY2(runTask(installSequence(download, runtime()).get(), &reason), qPrintable(reason));

        QCOMPARE(readFile(runtime() + "/bin/java"), javaScript);
        // The execute bit has to survive both packing and unpacking, or the runtime could not be
        // started.
        QVERIFY(QFileInfo(runtime() + "/bin/java").isExecutable());
        QCOMPARE(readFile(runtime() + "/lib/modules"), QByteArray("modules"));
        // Nothing but the runtime is left in the Java folder.
        QCOMPARE(QDir(javaDir()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot), QStringList{"temurin-17"});
        // The archive stays in the download cache under the last part of its address, apart from
        // the Java folder.
        QVERIFY(QFileInfo::exists(m_services->path("cache/java/OpenJDK17-jdk_x64_linux.tar.gz")));
    }

    void zipArchive()
    {
        const QString src = runtimeTree("zulu17");
        // The names are relative to `src`, so each begins with `zulu17/`. The install drops that
        // level: `zulu17/bin/java` must end up as `zulu/bin/java`.
        const QByteArray archive = zipOf(QFileInfo(src).path(), {"zulu17/bin/java", "zulu17/lib/modules"});
        QVERIFY(!archive.isEmpty());
        m_web->route("GET", "/zulu17.zip", FakeReply::text(archive, 200, "application/zip"));

        auto download = makeShared<Java::ArchiveDownloadTask>(m_web->url("/zulu17.zip"), runtime("zulu"), "sha1", sha1(archive));
        QString reason;
        QVERIFY2(runTask(installSequence(download, runtime("zulu")).get(), &reason), qPrintable(reason));
        QCOMPARE(readFile(runtime("zulu") + "/bin/java"), javaScript);
        QCOMPARE(readFile(runtime("zulu") + "/lib/modules"), QByteArray("modules"));
    }

    void bundleLayoutIsLinked()
    {
        const QString root = m_dir->filePath("src/zulu-mac");
        // Once the top entry `zulu-mac` is dropped, java is at
        // `zulu-17.jdk/Contents/Home/bin/java` and the runtime folder has no `bin` of its own. The
        // link task has to supply `bin/java` and `lib/modules` at the root.
        writeFile(root + "/zulu-17.jdk/Contents/Home/bin/java", javaScript, true);
        writeFile(root + "/zulu-17.jdk/Contents/Home/lib/modules", "modules");
        writeFile(root + "/zulu-17.jdk/Contents/Info.plist", "plist");
        const QByteArray archive = tarGz(root);
        m_web->route("GET", "/mac.tar.gz", FakeReply::text(archive));

        auto download = makeShared<Java::ArchiveDownloadTask>(m_web->url("/mac.tar.gz"), runtime(), "sha256", sha256(archive));
        QString reason;
        QVERIFY2(runTask(installSequence(download, runtime()).get(), &reason), qPrintable(reason));
        const QFileInfo java(runtime() + "/bin/java");
        QVERIFY(java.isSymLink());
        // `symLinkTarget()` returns an absolute path even for a relative link, so the expected
        // path is made absolute too.
        QCOMPARE(java.symLinkTarget(), QFileInfo(runtime() + "/zulu-17.jdk/Contents/Home/bin/java").absoluteFilePath());
        QCOMPARE(readFile(runtime() + "/lib/modules"), QByteArray("modules"));
    }

    void refusedDownloads_data()
    {
        QTest::addColumn<QString>("url");
        QTest::addColumn<QString>("type");
        QTest::addColumn<QString>("hash");
        QTest::addColumn<QString>("because");

        const QString notHttps = QStringLiteral("only https addresses are allowed");
        const QString unchecked = QStringLiteral("has no checksum to check it against");
        // The hash has the right length for SHA-256, so the address is the sole reason to refuse
        // these two rows.
        QTest::newRow("plain http elsewhere") << "http://example.invalid/jdk.tar.gz" << "sha256" << QString(64, u'a') << notHttps;
        QTest::newRow("ftp") << "ftp://127.0.0.1/jdk.tar.gz" << "sha256" << QString(64, u'a') << notHttps;
        // QtTest builds the rows before it calls `init()`, when the web service does not exist.
        // "LOCAL" marks where the test has to put in the service's address.
        QTest::newRow("no checksum") << "LOCAL" << "" << "" << unchecked;
        QTest::newRow("type without hash") << "LOCAL" << "sha256" << "" << unchecked;
        QTest::newRow("sha1 type without hash") << "LOCAL" << "sha1" << "" << unchecked;
        QTest::newRow("hash without type") << "LOCAL" << "" << QString(64, u'a') << unchecked;
    }

    void refusedDownloads()
    {
        QFETCH(QString, url);
        QFETCH(QString, type);
        QFETCH(QString, hash);
        QFETCH(QString, because);
        if (url == "LOCAL")
            url = m_web->url("/jdk.tar.gz").toString();
        // A complete archive is on offer, so a task that skipped the check would reach the service
        // and show up in the request count.
        m_web->route("GET", "/jdk.tar.gz", FakeReply::text(tarGz(runtimeTree("jdk"))));

        // Archives and manifests must obey the same rules, so each row is run through both kinds
        // of task.
        for (bool manifest : {false, true}) {
            Task::Ptr task;
            if (manifest)
                task = makeShared<Java::ManifestDownloadTask>(QUrl(url), runtime(), type, hash);
            else
                task = makeShared<Java::ArchiveDownloadTask>(QUrl(url), runtime(), type, hash);
            QString reason;
            QVERIFY(!runTask(task.get(), &reason));
            QVERIFY2(reason.contains(because), qPrintable(reason));
        }
        // The refusal has to come before any network traffic, not after a download that is then
        // thrown away.
        QCOMPARE(m_web->requestCount(), 0);
        QVERIFY(tree(javaDir()).isEmpty());
    }

    // A failed install leaves an earlier runtime of the same name exactly as it was.
    void failedInstallKeepsExistingRuntime_data()
    {
        QTest::addColumn<QString>("failure");
        QTest::newRow("checksum mismatch") << "checksum";
        QTest::newRow("server error") << "500";
        QTest::newRow("truncated") << "truncated";
        QTest::newRow("not an archive") << "garbage";
        QTest::newRow("no java inside") << "nojava";
        QTest::newRow("escaping entry") << "escape";
        QTest::newRow("escaping link") << "link";
    }

    void failedInstallKeepsExistingRuntime()
    {
        QFETCH(QString, failure);
        // The snapshot is taken after the old runtime is planted, so it lists `bin/java` and
        // `release`. An added, lost or renamed entry will show up in the later comparison.
        writeFile(runtime() + "/bin/java", "old runtime", true);
        writeFile(runtime() + "/release", "JAVA_VERSION=\"17.0.1\"");
        const QStringList before = tree(javaDir());

        QByteArray archive = tarGz(runtimeTree("jdk-17.0.9"));
        QString hash = sha256(archive);
        FakeReply reply = FakeReply::text(archive);
        if (failure == "checksum") {
            hash = sha256("something else");
        } else if (failure == "500") {
            reply = FakeReply::statusOnly(500);
        } else if (failure == "truncated") {
            reply.delivery = FakeReply::Delivery::Truncated;
            // The hash still describes the whole archive, of which just the first half is
            // delivered.
            reply.truncateAt = archive.size() / 2;
        } else if (failure == "garbage") {
            archive = "this is not an archive at all";
            reply = FakeReply::text(archive);
            // The hash matches the bytes served, so the checksum passes and the failure has to
            // come from reading the archive.
            hash = sha256(archive);
        } else if (failure == "nojava") {
            const QString root = m_dir->filePath("src/empty-jdk");
            // With the top folder dropped, java is at `deep/er/bin/java`, which is neither the
            // plain nor the bundle layout. This must be noticed before the old runtime is
            // replaced.
            writeFile(root + "/deep/er/bin/java", javaScript, true);
            archive = tarGz(root);
            reply = FakeReply::text(archive);
            hash = sha256(archive);
        } else if (failure == "escape" || failure == "link") {
            const QString root = runtimeTree("evil-jdk");
            const QString outside = m_dir->filePath("outside");
            if (failure == "link") {
                // Installed as `temurin-17/lib/escape`, the link would climb out of `lib`,
                // `temurin-17` and the Java folder, ending at `outside` beside it. The target does
                // not exist, which does not stop a link from being made or packed.
                QVERIFY(QFile::link("../../../outside", root + "/lib/escape"));
            }
            const QString tarPath = m_dir->filePath("evil.tar");
            QProcess tar;
            QStringList args{"-czf", tarPath, "-C", QFileInfo(root).path(), "evil-jdk"};
            // The transform renames `evil-jdk/lib/modules` to `evil-jdk/../../outside-file`, one
            // level above the folder it is unpacked in. Without `-P`, GNU tar would strip the
            // leading part up to the last `..` and the entry would be harmless.
            if (failure == "escape")
                args = QStringList{"-czf", tarPath, "-P", "--transform", "s,^evil-jdk/lib/modules,evil-jdk/../../outside-file,",
                                   "-C", QFileInfo(root).path(), "evil-jdk"};
            tar.start("tar", args);
            QVERIFY(tar.waitForFinished(30000));
            archive = readFile(tarPath);
            reply = FakeReply::text(archive);
            // A hash of this very archive gets it past the checksum, so the refusal has to rest on
            // its entries.
            hash = sha256(archive);
            Q_UNUSED(outside)
        }
        m_web->route("GET", "/jdk.tar.gz", reply);

        auto download = makeShared<Java::ArchiveDownloadTask>(m_web->url("/jdk.tar.gz"), runtime(), "sha256", hash);
        auto task = installSequence(download, runtime());
        QString reason;
        QVERIFY(!runTask(task.get(), &reason));
        QVERIFY(!reason.isEmpty());
        QCOMPARE(tree(javaDir()), before);
        // The listing compares names alone, so the content is read as well to show that the old
        // file was not overwritten in place.
        QCOMPARE(readFile(runtime() + "/bin/java"), QByteArray("old runtime"));
        QVERIFY(!QFileInfo::exists(m_dir->filePath("outside-file")));
        QVERIFY(!QFileInfo::exists(m_dir->filePath("src/outside-file")));
    }

    void successfulInstallReplacesRuntime()
    {
        writeFile(runtime() + "/bin/java", "old runtime", true);
        // The new archive has no such file. Its absence afterwards shows that the folder was
        // replaced as a whole and not merged with the old one.
        writeFile(runtime() + "/stale-file", "from the old runtime");
        const QByteArray archive = tarGz(runtimeTree("jdk-17.0.9"));
        m_web->route("GET", "/jdk.tar.gz", FakeReply::text(archive));
        auto download = makeShared<Java::ArchiveDownloadTask>(m_web->url("/jdk.tar.gz"), runtime(), "sha256", sha256(archive));
        QString reason;
        QVERIFY2(runTask(installSequence(download, runtime()).get(), &reason), qPrintable(reason));
        QCOMPARE(readFile(runtime() + "/bin/java"), javaScript);
        QVERIFY(!QFileInfo::exists(runtime() + "/stale-file"));
        QCOMPARE(QDir(javaDir()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot), QStringList{"temurin-17"});
    }

    void abortDuringDownload()
    {
        FakeReply silent;
        silent.delivery = FakeReply::Delivery::Silent;
        m_web->route("GET", "/slow.tar.gz", silent);
        auto download = makeShared<Java::ArchiveDownloadTask>(m_web->url("/slow.tar.gz"), runtime(), "sha256", QString(64, u'0'));
        QSignalSpy aborted(download.get(), &Task::aborted);
        download->start();
        // Waiting for the request to arrive ensures that the abort hits a download in progress and
        // not one that has yet to begin.
        QTRY_COMPARE_WITH_TIMEOUT(m_web->requestCount(), 1, 10000);
        QVERIFY(download->abort());
        // The signal may come after `abort()` has returned, so it is polled for instead of checked
        // at once.
        QTRY_COMPARE_WITH_TIMEOUT(aborted.count(), 1, 10000);
        QVERIFY(tree(javaDir()).isEmpty());
    }

    // QtTest does not run this slot as a test, because it takes parameters and returns a value.
    // Besides building the manifest entry it routes the file's content on the service, so the
    // entry's address works right away.
    QJsonObject fileEntry(const QString &path, const QByteArray &data, bool executable, bool withSha = true)
    {
        m_web->route("GET", "/files/" + path, FakeReply::text(data));
        QJsonObject raw{{"url", m_web->url("/files/" + path).toString()}};
        if (withSha)
            raw["sha1"] = sha1(data);
        return QJsonObject{{"type", "file"}, {"executable", executable}, {"downloads", QJsonObject{{"raw", raw}}}};
    }

    void manifest()
    {
        QJsonObject files;
        files["bin"] = QJsonObject{{"type", "directory"}};
        files["bin/java"] = fileEntry("bin/java", javaScript, true);
        files["lib/modules"] = fileEntry("lib/modules", "modules", false);
        files["lib/empty"] = QJsonObject{{"type", "directory"}};
        // Link targets are relative to the folder holding the link: from `lib`, `../bin/java` is
        // the runtime's own `bin/java` and is kept. The next two targets leave the runtime and
        // must be skipped.
        files["lib/libjli.so"] = QJsonObject{{"type", "link"}, {"target", "../bin/java"}};
        files["lib/escape"] = QJsonObject{{"type", "link"}, {"target", "../../../../etc/passwd"}};
        files["lib/absolute"] = QJsonObject{{"type", "link"}, {"target", "/etc/passwd"}};
        files["lib/nolink"] = QJsonObject{{"type", "link"}, {"target", ""}};
        // Joined to the runtime folder, this key would place the file at `evil` directly in the
        // Java folder.
        files["../evil"] = fileEntry("evil", "evil", false);
        files["lib/unknown"] = QJsonObject{{"type", "socket"}};
        // An entry that cannot be used is left out without failing the install, so this manifest
        // as a whole still succeeds.
        files["lib/nourl"] = QJsonObject{{"type", "file"}, {"downloads", QJsonObject{{"raw", QJsonObject{}}}}};
        const QByteArray manifest = QJsonDocument(QJsonObject{{"files", files}}).toJson();
        m_web->route("GET", "/manifest.json", FakeReply::json(manifest));

        auto download = makeShared<Java::ManifestDownloadTask>(m_web->url("/manifest.json"), runtime("java-runtime-gamma"),
                                                               "sha1", sha1(manifest));
        QString reason;
        QVERIFY2(runTask(installSequence(download, runtime("java-runtime-gamma")).get(), &reason), qPrintable(reason));

        const QString root = runtime("java-runtime-gamma");
        QCOMPARE(readFile(root + "/bin/java"), javaScript);
        QVERIFY(QFileInfo(root + "/bin/java").isExecutable());
        QVERIFY(!QFileInfo(root + "/lib/modules").isExecutable());
        QVERIFY(QFileInfo(root + "/lib/empty").isDir());
        QCOMPARE(QFileInfo(root + "/lib/libjli.so").symLinkTarget(), QFileInfo(root + "/bin/java").absoluteFilePath());
        // `exists()` follows links and is false for a dangling one, so `isSymLink()` is needed to
        // show that no link was created at all.
        for (const char *skipped : {"lib/escape", "lib/absolute", "lib/nolink", "lib/unknown", "lib/nourl"})
            QVERIFY2(!QFileInfo(root + "/" + skipped).exists() && !QFileInfo(root + "/" + skipped).isSymLink(), skipped);
        QVERIFY(!QFileInfo::exists(javaDir() + "/evil"));
        // The file must not even be requested, so the path has to be judged before the download is
        // queued.
        QCOMPARE(m_web->requests("GET", "/files/evil").size(), 0);
    }

    // A link made earlier can send a later link's plain-looking target out of the runtime.
    void manifestLinkChain()
    {
        QJsonObject files;
        files["bin/java"] = fileEntry("bin/java", javaScript, true);
        files["here"] = QJsonObject{{"type", "link"}, {"target", "."}};
        // Read as text, `here/../x` is `x` inside the runtime. On disk `here` leads to the runtime
        // folder itself, so `..` is the Java folder and `x` lands beside the runtime. Checking the
        // text of the target is therefore not enough.
        files["out"] = QJsonObject{{"type", "link"}, {"target", "here/../x"}};
        files["out/file"] = fileEntry("out-file", "written through the link", false);
        const QByteArray manifest = QJsonDocument(QJsonObject{{"files", files}}).toJson();
        m_web->route("GET", "/manifest.json", FakeReply::json(manifest));

        auto download = makeShared<Java::ManifestDownloadTask>(m_web->url("/manifest.json"), runtime(), "sha1", sha1(manifest));
        // The result is ignored on purpose: the task may fail or skip the entries, as long as
        // nothing is written outside and no escaping link remains.
        runTask(download.get());
        QVERIFY(!QFileInfo::exists(javaDir() + "/x"));
        QVERIFY(!QFileInfo::exists(m_dir->filePath("x")));
        QVERIFY(Java::escapingLinks(javaDir()).isEmpty());
    }

    void manifestFailures_data()
    {
        QTest::addColumn<QString>("failure");
        QTest::newRow("file checksum mismatch") << "sha";
        QTest::newRow("file without checksum") << "nosha";
        QTest::newRow("file over plain http elsewhere") << "http";
        QTest::newRow("manifest checksum mismatch") << "manifest";
        QTest::newRow("manifest not JSON") << "json";
        QTest::newRow("manifest without files") << "nofiles";
    }

    void manifestFailures()
    {
        QFETCH(QString, failure);
        writeFile(runtime() + "/bin/java", "old runtime", true);
        const QStringList before = tree(javaDir());

        QJsonObject files;
        QJsonObject java = fileEntry("bin/java", javaScript, true, failure != "nosha");
        if (failure == "sha") {
            // `toObject()` returns a copy, so the changed object has to be stored back into its
            // parent to take effect.
            QJsonObject raw = java["downloads"].toObject()["raw"].toObject();
            raw["sha1"] = sha1("other bytes");
            java["downloads"] = QJsonObject{{"raw", raw}};
        } else if (failure == "http") {
            // The checksum is correct here, which leaves the address as the reason to fail.
            java["downloads"] = QJsonObject{{"raw", QJsonObject{{"url", "http://example.invalid/java"}, {"sha1", sha1(javaScript)}}}};
        }
        files["bin/java"] = java;
        QByteArray manifest = QJsonDocument(QJsonObject{{"files", files}}).toJson();
        if (failure == "json")
            manifest = "{ not json";
        // This is valid JSON but an array, so it gets past the JSON parser and fails for want of a
        // files object.
        if (failure == "nofiles")
            manifest = "[]";
        m_web->route("GET", "/manifest.json", FakeReply::json(manifest));
        // The hash is taken from the final text, after any replacement above. Broken manifests
        // thus pass the checksum and fail on their content; the "manifest" row alone fails on the
        // hash.
        const QString hash = failure == "manifest" ? sha1("another manifest") : sha1(manifest);

        auto download = makeShared<Java::ManifestDownloadTask>(m_web->url("/manifest.json"), runtime(), "sha1", hash);
        QString reason;
        QVERIFY(!runTask(installSequence(download, runtime()).get(), &reason));
        QVERIFY(!reason.isEmpty());
        QCOMPARE(tree(javaDir()), before);
        QCOMPARE(readFile(runtime() + "/bin/java"), QByteArray("old runtime"));
    }

    void symlinkTask()
    {
        const QString plain = runtime("plain");
        writeFile(plain + "/bin/java", javaScript, true);
        // With `bin/java` already in place the task succeeds, so it can follow any download
        // without knowing the layout.
        QVERIFY(runTask(makeShared<Java::SymlinkTask>(plain).get()));

        const QString nested = runtime("nested");
        // Java two plain folders down is not searched for; the nested layout the task accepts is
        // `Contents/Home`, as in the bundle below.
        writeFile(nested + "/a/b/bin/java", javaScript, true);
        QString reason;
        QVERIFY(!runTask(makeShared<Java::SymlinkTask>(nested).get(), &reason));
        QCOMPARE(reason, QStringLiteral("Failed to find Java binary path"));

        const QString bundle = runtime("bundle");
        writeFile(bundle + "/jdk.bundle/Contents/Home/bin/java", javaScript, true);
        // The file lies two levels down in `lib`, so linking must make nested content reachable
        // and not just the files directly in that folder.
        writeFile(bundle + "/jdk.bundle/Contents/Home/lib/server/libjvm.so", "jvm");
        QVERIFY(runTask(makeShared<Java::SymlinkTask>(bundle).get(), &reason));
        QVERIFY(QFileInfo(bundle + "/bin/java").isSymLink());
        QCOMPARE(readFile(bundle + "/lib/server/libjvm.so"), QByteArray("jvm"));
    }

    void findBinPath()
    {
        const QString root = m_dir->filePath("find");
        writeFile(root + "/b-second/Contents/Home/bin/java", "b");
        writeFile(root + "/A-first/Contents/Home/bin/java", "a");
        // A dot sorts before letters, so this folder would win if hidden folders took part in the
        // search.
        writeFile(root + "/.hidden/Contents/Home/bin/java", "h");
        // `A-first` is created after `b-second` but chosen before it, so the choice follows the
        // names and not the order of creation.
        QCOMPARE(Java::findBinPath(root, "Contents/Home/bin/java"), root + "/A-first/Contents/Home/bin/java");
        QCOMPARE(Java::findBinPath(root, "missing/java"), QString());
        // A match directly under the root takes precedence over those in subfolders, even though
        // both still exist.
        writeFile(root + "/Contents/Home/bin/java", "direct");
        QCOMPARE(Java::findBinPath(root, "Contents/Home/bin/java"), root + "/Contents/Home/bin/java");
    }

    void downloadAddresses_data()
    {
        QTest::addColumn<QString>("url");
        QTest::addColumn<bool>("allowed");
        QTest::newRow("https") << "https://example.invalid/jdk.zip" << true;
        QTest::newRow("http loopback") << "http://127.0.0.1:8080/jdk.zip" << true;
        QTest::newRow("http localhost") << "http://localhost/jdk.zip" << true;
        QTest::newRow("http ipv6 loopback") << "http://[::1]/jdk.zip" << true;
        QTest::newRow("http elsewhere") << "http://example.invalid/jdk.zip" << false;
        // The host merely begins with the loopback address, so the whole host has to be compared,
        // not a prefix.
        QTest::newRow("http lookalike") << "http://127.0.0.1.example.invalid/jdk.zip" << false;
        QTest::newRow("file") << "file:///etc/passwd" << false;
        QTest::newRow("empty") << "" << false;
    }

    void downloadAddresses()
    {
        QFETCH(QString, url);
        // `QTEST` compares the result with the value in the current row's "allowed" column.
        QTEST(Java::isAllowedDownloadUrl(QUrl(url)), "allowed");
    }

    void runtimeNames_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("plain");
        // A name passes if it denotes one visible folder directly inside the Java folder.
        // Separators, dot names, drive prefixes and surrounding spaces are refused, since the name
        // becomes part of a path.
        QTest::newRow("vendor name") << "java-runtime-gamma" << true;
        QTest::newRow("with version") << "zulu-17.0.9-linux-x64" << true;
        QTest::newRow("empty") << "" << false;
        QTest::newRow("dot") << "." << false;
        QTest::newRow("dot dot") << ".." << false;
        QTest::newRow("hidden") << ".staging" << false;
        QTest::newRow("slash") << "a/b" << false;
        QTest::newRow("parent") << "../java" << false;
        QTest::newRow("absolute") << "/etc" << false;
        // The string is `a\b`. It is refused on every platform, including those where a backslash
        // is an ordinary character in file names.
        QTest::newRow("backslash") << "a\\b" << false;
        QTest::newRow("drive") << "C:" << false;
        QTest::newRow("padded") << " jdk " << false;
    }

    void runtimeNames()
    {
        QFETCH(QString, name);
        QTEST(Java::RuntimeStaging::isPlainFolderName(name), "plain");
    }
};

// No display is needed, but the core application is: network replies, signal waits and deferred
// deletion depend on its event loop.
QTEST_GUILESS_MAIN(JavaRuntimeInstallTest)
#include "tst_JavaRuntimeInstall.moc"
