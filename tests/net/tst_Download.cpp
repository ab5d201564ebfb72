#include <QCryptographicHash>
#include <QDir>
#include <QEventLoop>
#include <QFile>
#include <QNetworkAccessManager>
#include <QRegularExpression>
#include <QScopeGuard>
#include <QSemaphore>
#include <QSignalSpy>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <algorithm>
#include <atomic>
#include <optional>
#include <cerrno>
#include <cstring>

#include <sys/stat.h>

#include "NetTestSupport.h"
#include "core/GZip.h"
#include "net/ChecksumValidator.h"
#include "net/Download.h"
#include "net/DummySink.h"
#include "net/FileCommitQueue.h"
#include "net/NetJob.h"
#include "net/StagedFile.h"
#include "support/FakeWebService.h"
#include "support/FileSizeLimit.h"

Q_DECLARE_METATYPE(Net::FileCommitQueue::BatchSync)

using Net::ChecksumValidator;
using Net::Download;

namespace {

const QByteArray content = "library bytes\n";

QByteArray readFile(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>");
}

void writeFile(const QString &path, const QByteArray &data)
{
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(data);
}

// A request whose body nobody wants.
class DiscardingDownload : public Net::NetRequest {
    Q_OBJECT
public:
    explicit DiscardingDownload(const QUrl &url)
    {
        setUrl(url);
        m_sink = std::make_unique<Net::DummySink>();
    }

protected:
    QNetworkReply *getReply(QNetworkRequest &request) override { return m_network->get(request); }
};

}  // namespace

// Downloads into memory and into files: validators decide before anything is committed, and a
// failed download never touches the file that was there.
class DownloadTest : public QObject {
    Q_OBJECT

private:
    QNetworkAccessManager m_network;
    std::unique_ptr<FakeWebService> m_service;
    std::unique_ptr<QTemporaryDir> m_dir;

    Download::Ptr fileDownload(const QString &path, const QString &target)
    {
        auto download = Download::makeFile(m_service->url(path), target);
        download->setNetwork(&m_network);
        return download;
    }

    // Only the target itself: no temporary file of a save may be left behind.
    QStringList filesInDir() const { return QDir(m_dir->path()).entryList(QDir::Files | QDir::Hidden); }

private slots:
    void init()
    {
        m_service = std::make_unique<FakeWebService>();
        QVERIFY(m_service->start());
        m_dir = std::make_unique<QTemporaryDir>();
    }

    void cleanup()
    {
        m_service.reset();
        m_dir.reset();
    }

    void checksChecksumsBeforeCommitting_data()
    {
        QTest::addColumn<int>("algorithm");
        QTest::addColumn<QString>("expected");  // null: the validator only computes
        QTest::addColumn<QString>("outcome");   // "stored", "mismatch", or "refused" before any request
        const auto hex = [](QCryptographicHash::Algorithm algorithm, const QByteArray &data) {
            return QString::fromLatin1(QCryptographicHash::hash(data, algorithm).toHex());
        };
        const int sha1 = QCryptographicHash::Sha1;
        const int sha256 = QCryptographicHash::Sha256;
        const int md5 = QCryptographicHash::Md5;
        QTest::newRow("sha1") << sha1 << hex(QCryptographicHash::Sha1, content) << "stored";
        QTest::newRow("sha1 upper case") << sha1 << hex(QCryptographicHash::Sha1, content).toUpper() << "stored";
        QTest::newRow("sha256") << sha256 << hex(QCryptographicHash::Sha256, content) << "stored";
        QTest::newRow("md5") << md5 << hex(QCryptographicHash::Md5, content) << "stored";
        QTest::newRow("no expectation") << sha1 << QString() << "stored";
        QByteArray oneByteOff = content;
        oneByteOff[0] = 'L';
        QTest::newRow("sha1 mismatch") << sha1 << hex(QCryptographicHash::Sha1, oneByteOff) << "mismatch";
        QTest::newRow("sha256 mismatch") << sha256 << hex(QCryptographicHash::Sha256, oneByteOff) << "mismatch";
        QTest::newRow("md5 mismatch") << md5 << hex(QCryptographicHash::Md5, oneByteOff) << "mismatch";
        // The near misses: a digest that agrees everywhere but at its end.
        const auto lastByteOff = [](QCryptographicHash::Algorithm algorithm, const QByteArray &data) {
            QByteArray digest = QCryptographicHash::hash(data, algorithm);
            digest.back() = char(digest.back() ^ 0x01);
            return QString::fromLatin1(digest.toHex());
        };
        QTest::newRow("sha1 last byte differs") << sha1 << lastByteOff(QCryptographicHash::Sha1, content) << "mismatch";
        QTest::newRow("sha256 last byte differs") << sha256 << lastByteOff(QCryptographicHash::Sha256, content) << "mismatch";
        QTest::newRow("md5 last byte differs") << md5 << lastByteOff(QCryptographicHash::Md5, content) << "mismatch";
        // Texts that name no digest of the algorithm are never read as "no check".
        QTest::newRow("sha1 empty") << sha1 << QStringLiteral("") << "refused";
        QTest::newRow("sha1 dash") << sha1 << QStringLiteral("-") << "refused";
        QTest::newRow("sha1 not hex") << sha1 << QStringLiteral("zz") << "refused";
        QTest::newRow("sha1 cut short") << sha1 << hex(QCryptographicHash::Sha1, content).left(38) << "refused";
        QTest::newRow("sha1 one digit short") << sha1 << hex(QCryptographicHash::Sha1, content).left(39) << "refused";
        QTest::newRow("sha1 one digit over") << sha1 << hex(QCryptographicHash::Sha1, content) + u'0' << "refused";
        QTest::newRow("sha1 with a space") << sha1 << u' ' + hex(QCryptographicHash::Sha1, content).left(39) << "refused";
        QTest::newRow("md5 one digit short") << md5 << hex(QCryptographicHash::Md5, content).left(31) << "refused";
        QTest::newRow("sha256 given for sha1") << sha1 << hex(QCryptographicHash::Sha256, content) << "refused";
        QTest::newRow("sha1 given for sha256") << sha256 << hex(QCryptographicHash::Sha1, content) << "refused";
    }

    void checksChecksumsBeforeCommitting()
    {
        QFETCH(int, algorithm);
        QFETCH(QString, expected);
        QFETCH(QString, outcome);
        m_service->route("GET", "/lib.jar", FakeReply::text(content));
        const QString target = m_dir->filePath("lib.jar");
        writeFile(target, "previous version");

        auto download = fileDownload("/lib.jar", target);
        const auto type = QCryptographicHash::Algorithm(algorithm);
        download->addValidator(expected.isNull() ? new ChecksumValidator(type) : new ChecksumValidator(type, expected));
        if (outcome == "refused")
            QTest::ignoreMessage(QtWarningMsg, QRegularExpression("Refusing .*/lib\\.jar.* as its expected digest .* is not a whole hex digest"));
        QVERIFY(runToEnd(download.get()));
        const bool succeeds = outcome == "stored";
        QCOMPARE(download->wasSuccessful(), succeeds);
        QCOMPARE(readFile(target), succeeds ? content : QByteArray("previous version"));
        if (outcome == "mismatch") {
            // The refusal names the file, the algorithm and both digests.
            const QString name = type == QCryptographicHash::Sha1 ? "SHA-1" : type == QCryptographicHash::Sha256 ? "SHA-256" : "MD5";
            QCOMPARE(download->failReason(), QStringLiteral("The download of %1 was refused. Its %2 digest is %3, but %4 was expected.")
                                                 .arg(target, name, QString::fromLatin1(QCryptographicHash::hash(content, type).toHex()),
                                                      expected.toLower()));
        }
        if (outcome == "refused") {
            QVERIFY2(download->failReason().contains(QStringLiteral("\"%1\" is not a whole").arg(expected)), qPrintable(download->failReason()));
            QCOMPARE(m_service->requestCount(), 0);
        } else {
            QCOMPARE(m_service->requestCount(), 1);
        }
        QCOMPARE(filesInDir(), QStringList{ "lib.jar" });
    }

    // A digest that names nothing refuses in memory and from the cache as well: no request, and
    // a stored copy does not stand in for the download.
    void digestThatNamesNothingRefusesEverySink()
    {
        m_service->route("GET", "/data", FakeReply::text(content));
        auto [download, output] = Download::makeByteArray(m_service->url("/data"));
        download->setNetwork(&m_network);
        download->addValidator(new ChecksumValidator(QCryptographicHash::Sha1, QStringLiteral("-")));
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression("Refusing .*/data.* as its expected digest .* is not a whole hex digest"));
        QVERIFY(runToEnd(download.get()));
        QVERIFY(!download->wasSuccessful());
        QCOMPARE(download->failReason(), QStringLiteral("The expected checksum \"-\" is not a whole SHA-1 digest, so the download cannot be checked."));
        QCOMPARE(m_service->requestCount(), 0);

        const QString stored = m_dir->filePath("stored.jar");
        writeFile(stored, content);
        ChecksumValidator emptyDigest(QCryptographicHash::Sha1, QString());
        QVERIFY(!emptyDigest.matchesFile(stored));
        QVERIFY(ChecksumValidator(QCryptographicHash::Sha1).matchesFile(stored));
    }

    // The files of a job are synced together, and none replaces its target before the sync
    // of its batch has returned, whichever way the batch is made durable.
    void syncsBeforeTheFilesReplaceTheirTargets_data()
    {
        QTest::addColumn<Net::FileCommitQueue::BatchSync>("mode");
        QTest::newRow("syncfs") << Net::FileCommitQueue::BatchSync::FileSystem;
        QTest::newRow("own files") << Net::FileCommitQueue::BatchSync::OwnFiles;
    }
    void syncsBeforeTheFilesReplaceTheirTargets()
    {
        QFETCH(Net::FileCommitQueue::BatchSync, mode);
        Net::FileCommitQueue::setBatchSync(mode);
        const auto standard = qScopeGuard([] { Net::FileCommitQueue::setBatchSync(Net::FileCommitQueue::BatchSync::FileSystem); });
        const QStringList names { "a.jar", "b.jar", "c.jar", "d.jar", "e.jar", "f.jar", "g.jar", "h.jar" };
        NetJob job("batch", &m_network, 6);
        for (const QString &name : names) {
            m_service->route("GET", "/" + name, FakeReply::text(name.toUtf8()));
            writeFile(m_dir->filePath(name), "old");
            job.addNetAction(Download::makeFile(m_service->url("/" + name), m_dir->filePath(name)));
        }
        QStringList synced;
        QStringList inPlaceAtSync;
        Net::FileCommitQueue::setDurableHook([&](const QStringList &targets) {
            synced << targets;
            for (const QString &target : targets) {
                if (readFile(target) != "old")
                    inPlaceAtSync << target;
            }
        });
        const auto restore = qScopeGuard([] { Net::FileCommitQueue::setDurableHook({}); });
        QVERIFY(runToEnd(&job));
        QVERIFY(job.wasSuccessful());
        QCOMPARE(inPlaceAtSync, QStringList());
        QCOMPARE(synced.size(), names.size());
        for (const QString &name : names) {
            QVERIFY2(synced.contains(QFileInfo(m_dir->filePath(name)).absoluteFilePath()), qPrintable(name));
            QCOMPARE(readFile(m_dir->filePath(name)), name.toUtf8());
        }
        QCOMPARE(filesInDir().size(), names.size());
    }

    void syncsAtOnceWhenNothingMoreIsComing_data()
    {
        QTest::addColumn<bool>("whileBusy");
        QTest::newRow("nothing being synced") << false;
        QTest::newRow("while another batch is being synced") << true;
    }
    // The last files of a job are not held back to gather company: their batch starts within
    // the call, or as the batch being synced ends, never from a timer of this thread. The test
    // shows it by not returning to this thread's event loop while it waits for the sync.
    void syncsAtOnceWhenNothingMoreIsComing()
    {
        QFETCH(bool, whileBusy);
        QSemaphore reachedSync;
        QSemaphore mayRename;
        Net::FileCommitQueue::setDurableHook([&](const QStringList &) {
            reachedSync.release();
            mayRename.acquire();
        });
        const auto restore = qScopeGuard([&] {
            mayRename.release(100);
            Net::FileCommitQueue::setDurableHook({});
        });
        auto *queue = Net::FileCommitQueue::forThisThread();
        int done = 0;
        QStringList errors;
        QEventLoop firstDone;
        const auto stage = [&](const QString &name) {
            auto file = std::make_unique<Net::StagedFile>(m_dir->filePath(name));
            if (!file->openCompanion() || file->write(name.toUtf8()) != name.size())
                return false;
            queue->commit(std::move(file), [&](const Net::FileCommitQueue::Outcome &outcome) {
                ++done;
                if (!outcome.error.isEmpty())
                    errors << outcome.error;
                firstDone.quit();
            });
            return true;
        };
        QVERIFY(stage("a.jar"));
        queue->commitPendingNow();
        if (whileBusy) {
            QVERIFY(reachedSync.tryAcquire(1, 30000));
            QVERIFY(stage("b.jar"));
            queue->commitPendingNow();
            mayRename.release();
            QTimer ceiling;
            ceiling.setSingleShot(true);
            connect(&ceiling, &QTimer::timeout, &firstDone, &QEventLoop::quit);
            ceiling.start(30000);
            firstDone.exec();
            QCOMPARE(done, 1);
        }
        QVERIFY(reachedSync.tryAcquire(1, 30000));
        mayRename.release();
        QTRY_COMPARE_WITH_TIMEOUT(done, whileBusy ? 2 : 1, 30000);
        QCOMPARE(errors, QStringList());
        QCOMPARE(readFile(m_dir->filePath("a.jar")), QByteArray("a.jar"));
        if (whileBusy)
            QCOMPARE(readFile(m_dir->filePath("b.jar")), QByteArray("b.jar"));
    }

    // A file that is new to its folder shows there only whole: while its data is made durable
    // the folder holds nothing of it under any name, so a kill leaves nothing behind, and
    // afterwards only the file itself. One that another program puts at the target meanwhile
    // is replaced, as an old file would be.
    void newFilesShowOnlyWhole_data()
    {
        QTest::addColumn<int>("size");
        QTest::addColumn<bool>("targetAppears");
        // Small bodies are held until their commit; large ones stream into their file.
        QTest::newRow("small files") << 1000 << false;
        QTest::newRow("large files") << 600 * 1024 << false;
        QTest::newRow("small files, targets made meanwhile") << 1000 << true;
        QTest::newRow("large files, targets made meanwhile") << 600 * 1024 << true;
    }
    void newFilesShowOnlyWhole()
    {
        QFETCH(int, size);
        QFETCH(bool, targetAppears);
        const QStringList names { "a.jar", "b.jar", "c.jar" };
        NetJob job("new files", &m_network, 3);
        for (const QString &name : names) {
            m_service->route("GET", "/" + name, FakeReply::text(QByteArray(size, name.at(0).toLatin1())));
            job.addNetAction(Download::makeFile(m_service->url("/" + name), m_dir->filePath(name)));
        }
        // What the folder showed of the files being made durable, under their names or others.
        QStringList seenAtSync;
        Net::FileCommitQueue::setDurableHook([&](const QStringList &targets) {
            for (const QString &name : filesInDir()) {
                const bool being = std::any_of(targets.cbegin(), targets.cend(),
                                               [&](const QString &target) { return QFileInfo(target).fileName() == name; });
                if (being || !names.contains(name))
                    seenAtSync << name;
            }
            if (targetAppears) {
                for (const QString &target : targets)
                    writeFile(target, "made meanwhile");
            }
        });
        const auto restore = qScopeGuard([] { Net::FileCommitQueue::setDurableHook({}); });
        QVERIFY(runToEnd(&job));
        QVERIFY2(job.wasSuccessful(), qPrintable(job.failReason()));
        QCOMPARE(seenAtSync, QStringList());
        for (const QString &name : names)
            QCOMPARE(readFile(m_dir->filePath(name)), QByteArray(size, name.at(0).toLatin1()));
        QCOMPARE(filesInDir(), names);
    }

    // A download that replaces a file keeps that file's mode, whatever it is; a new file gets
    // the mode any new file of the process gets.
    void keepsTheModeOfTheFileItReplaces_data()
    {
        QTest::addColumn<int>("before");  // -1: no file yet
        QTest::newRow("new file") << -1;
        QTest::newRow("private") << 0600;
        QTest::newRow("executable") << 0755;
        QTest::newRow("group readable") << 0640;
        QTest::newRow("read-only") << 0444;
    }
    void keepsTheModeOfTheFileItReplaces()
    {
        QFETCH(int, before);
        const mode_t mask = ::umask(0027);
        const auto restoreMask = qScopeGuard([mask] { ::umask(mask); });
        m_service->route("GET", "/tool", FakeReply::text(content));
        const QString target = m_dir->filePath("tool");
        if (before >= 0) {
            writeFile(target, "old");
            QCOMPARE(::chmod(QFile::encodeName(target).constData(), mode_t(before)), 0);
        }
        auto download = fileDownload("/tool", target);
        QVERIFY(runToEnd(download.get()));
        QVERIFY2(download->wasSuccessful(), qPrintable(download->failReason()));
        QCOMPARE(readFile(target), content);
        struct stat info {};
        QCOMPARE(::stat(QFile::encodeName(target).constData(), &info), 0);
        QCOMPARE(int(info.st_mode & 07777), before >= 0 ? before : 0640);
        QCOMPARE(filesInDir(), QStringList{"tool"});
    }

    // When the data of finished files cannot be made durable, none of them replaces its target:
    // each download fails with the system's reason and leaves no companion behind.
    void failedSyncPutsNothingInPlace_data()
    {
        QTest::addColumn<int>("files");
        QTest::addColumn<Net::FileCommitQueue::BatchSync>("mode");
        QTest::newRow("one file") << 1 << Net::FileCommitQueue::BatchSync::FileSystem;
        QTest::newRow("a batch") << 8 << Net::FileCommitQueue::BatchSync::FileSystem;
        QTest::newRow("a batch synced file by file") << 8 << Net::FileCommitQueue::BatchSync::OwnFiles;
    }
    void failedSyncPutsNothingInPlace()
    {
        QFETCH(Net::FileCommitQueue::BatchSync, mode);
        Net::FileCommitQueue::setBatchSync(mode);
        const auto standard = qScopeGuard([] { Net::FileCommitQueue::setBatchSync(Net::FileCommitQueue::BatchSync::FileSystem); });
        QFETCH(int, files);
        NetJob job("unsynced", &m_network, 8);
        job.setAskRetry(false);
        QList<Download::Ptr> downloads;
        for (int i = 0; i < files; ++i) {
            const QString name = QStringLiteral("f%1.jar").arg(i);
            m_service->route("GET", "/" + name, FakeReply::text(name.toUtf8()));
            writeFile(m_dir->filePath(name), "old");
            downloads << Download::makeFile(m_service->url("/" + name), m_dir->filePath(name));
            job.addNetAction(downloads.last());
        }
        std::atomic<int> syncs{0};
        Net::FileCommitQueue::setSyncCall([&](int) {
            ++syncs;
            return EIO;
        });
        const auto restore = qScopeGuard([] { Net::FileCommitQueue::setSyncCall({}); });
        QVERIFY(runToEnd(&job, 60000));
        QVERIFY(!job.wasSuccessful());
        QVERIFY(syncs > 0);
        const QString systemReason = QString::fromLocal8Bit(std::strerror(EIO));
        for (int i = 0; i < files; ++i) {
            const QString target = m_dir->filePath(QStringLiteral("f%1.jar").arg(i));
            QCOMPARE(readFile(target), QByteArray("old"));
            QVERIFY(!downloads.at(i)->wasSuccessful());
            QCOMPARE(downloads.at(i)->failReason(), QStringLiteral("Failed to commit changes to %1: %2").arg(target, systemReason));
        }
        QCOMPARE(filesInDir().size(), files);
    }

    // A file that this computer refuses to store (the disk fills up mid-file, a sync finds no
    // room, a read-only disk) ends the job at once: no further file is asked for, nothing is
    // fetched again, the old files stay, and the reason names the file and the system's words,
    // in the job's failure and in the log.
    void storageRefusalStopsTheJobAtOnce_data()
    {
        QTest::addColumn<int>("fileLimit");   // bytes a file may grow to; 0: no limit
        QTest::addColumn<int>("syncError");   // what the sync answers; 0: the system's own
        QTest::addColumn<int>("systemError");
        QTest::addColumn<int>("fetched");  // at most; the files already in flight end as they are
        QTest::addColumn<int>("size");
        // A large file streams into its companion as it comes.
        QTest::newRow("disk fills up mid-file") << 4096 << 0 << EFBIG << 1 << 1024 * 1024;
        // Small files are written when they are committed, after the next downloads have
        // started; so is the sync.
        QTest::newRow("disk fills up with small files") << 4096 << 0 << EFBIG << 6 << 64 * 1024;
        QTest::newRow("sync finds no room") << 0 << ENOSPC << ENOSPC << 6 << 64 * 1024;
        QTest::newRow("read-only disk") << 0 << EROFS << EROFS << 6 << 64 * 1024;
    }
    void storageRefusalStopsTheJobAtOnce()
    {
        QFETCH(int, fileLimit);
        QFETCH(int, syncError);
        QFETCH(int, systemError);
        QFETCH(int, fetched);
        QFETCH(int, size);
        const int files = 6;
        NetJob job("full disk", &m_network, 1);
        job.setAskRetry(false);
        for (int i = 0; i < files; ++i) {
            const QString name = QStringLiteral("f%1.jar").arg(i);
            m_service->route("GET", "/" + name, FakeReply::text(QByteArray(size, 'a' + i)));
            writeFile(m_dir->filePath(name), "old");
            auto download = Download::makeFile(m_service->url("/" + name), m_dir->filePath(name));
            job.addNetAction(download);
        }
        if (syncError != 0)
            Net::FileCommitQueue::setSyncCall([syncError](int) { return syncError; });
        const auto restore = qScopeGuard([] { Net::FileCommitQueue::setSyncCall({}); });
        LogCapture log;
        {
            std::optional<FileSizeLimit> limit;
            if (fileLimit > 0) {
                limit.emplace(fileLimit);
                QVERIFY(limit->active());
            }
            QVERIFY(runToEnd(&job, 60000));
        }
        QVERIFY(!job.wasSuccessful());
        QVERIFY2(m_service->requestCount() <= fetched, qPrintable(QString::number(m_service->requestCount())));
        for (int i = 0; i < files; ++i)
            QVERIFY(m_service->requests("GET", QStringLiteral("/f%1.jar").arg(i)).size() <= 1);
        const QString system = QString::fromLocal8Bit(std::strerror(systemError));
        // Files committed together are refused together, and their network threads report in
        // any order: the reason names one of them. A file refused alone is the first.
        QStringList named;
        for (int i = 0; i < (fetched == 1 ? 1 : files); ++i) {
            const QString target = m_dir->filePath(QStringLiteral("f%1.jar").arg(i));
            if (job.failReason().contains(target))
                named << target;
        }
        QVERIFY2(named.size() == 1 && job.failReason().contains(system), qPrintable(job.failReason()));
        QVERIFY(!job.failReason().contains("Validators failed"));
        QVERIFY(log.contains(system));
        for (int i = 0; i < files; ++i)
            QCOMPARE(readFile(m_dir->filePath(QStringLiteral("f%1.jar").arg(i))), QByteArray("old"));
        QCOMPARE(filesInDir().size(), files);
    }

    // An abort while finished files wait for their sync ends the job only once they are in
    // place: a caller that cleans up after the abort must not race the renames.
    void abortWaitsForTheFilesBeingPutInPlace()
    {
        m_service->route("GET", "/a.jar", FakeReply::text("a"));
        NetJob job("aborted", &m_network, 6);
        auto download = Download::makeFile(m_service->url("/a.jar"), m_dir->filePath("a.jar"));
        job.addNetAction(download);
        QSemaphore mayRename;
        Net::FileCommitQueue::setDurableHook([&](const QStringList &) { mayRename.acquire(); });
        const auto restore = qScopeGuard([&] {
            mayRename.release(100);
            Net::FileCommitQueue::setDurableHook({});
        });
        QSignalSpy committing(download.get(), &Net::NetRequest::committing);
        QSignalSpy aborted(&job, &Task::aborted);
        job.start();
        QVERIFY(committing.wait(30000));
        QVERIFY(job.abort());
        QCoreApplication::processEvents();
        QVERIFY(job.isRunning());
        QCOMPARE(aborted.size(), 0);
        mayRename.release();
        QVERIFY(aborted.wait(30000));
        QCOMPARE(job.getState(), Task::State::AbortedByUser);
        // Complete and durable, so it stays; nothing of it is touched after the job ended.
        QCOMPARE(filesInDir(), QStringList{"a.jar"});
    }

    // A body the server compressed is taken whole, however the network library hands out what
    // it inflates: the last of it may come only with the reply's end.
    void compressedBodiesArriveWhole_data()
    {
        QTest::addColumn<bool>("toFile");
        QTest::addColumn<int>("size");
        QTest::newRow("small, into a file") << true << 2000;
        QTest::newRow("larger than a network chunk, into a file") << true << 3 * 1024 * 1024;
        QTest::newRow("larger than a network chunk, in memory") << false << 3 * 1024 * 1024;
    }
    void compressedBodiesArriveWhole()
    {
        QFETCH(bool, toFile);
        QFETCH(int, size);
        // Compressible, but not to nothing: a line with its number, over and over.
        QByteArray body;
        for (int line = 0; body.size() < size; ++line)
            body += "line " + QByteArray::number(line) + " of a manifest that compresses well\n";
        body.truncate(size);
        QByteArray compressed;
        QVERIFY(GZip::zip(body, compressed));
        m_service->route("GET", "/packed", FakeReply::text(compressed, 200, "application/json").header("Content-Encoding", "gzip"));
        const QString sha1 = QString::fromLatin1(QCryptographicHash::hash(body, QCryptographicHash::Sha1).toHex());
        const QString target = m_dir->filePath("packed.json");
        QByteArray *output = nullptr;
        Download::Ptr download;
        if (toFile) {
            download = fileDownload("/packed", target);
        } else {
            std::tie(download, output) = Download::makeByteArray(m_service->url("/packed"));
            download->setNetwork(&m_network);
        }
        download->addValidator(new ChecksumValidator(QCryptographicHash::Sha1, sha1));
        QVERIFY(runToEnd(download.get()));
        QVERIFY2(download->wasSuccessful(), qPrintable(download->failReason()));
        QCOMPARE(toFile ? readFile(target).size() : output->size(), body.size());
        QVERIFY((toFile ? readFile(target) : *output) == body);
    }

    void checksumMismatchInMemoryNamesTheValidators()
    {
        m_service->route("GET", "/data", FakeReply::text(content));
        auto [download, output] = Download::makeByteArray(m_service->url("/data"));
        download->setNetwork(&m_network);
        download->addValidator(new ChecksumValidator(QCryptographicHash::Sha1, QString(40, QLatin1Char('0'))));
        QVERIFY(runToEnd(download.get()));
        QVERIFY(!download->wasSuccessful());
        QCOMPARE(download->failReason(), QStringLiteral("The download of %1 was refused. Its SHA-1 digest is %2, but %3 was expected.")
                                             .arg(m_service->url("/data").toString(),
                                                  QString::fromLatin1(QCryptographicHash::hash(content, QCryptographicHash::Sha1).toHex()),
                                                  QString(40, QLatin1Char('0'))));
    }

    void storesOnlyAnswersThatCarryTheFile_data()
    {
        QTest::addColumn<int>("status");
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<QByteArray>("before");  // null: no file stored yet
        QTest::addColumn<bool>("succeeds");
        QTest::addColumn<QByteArray>("afterwards");  // null: still no file
        QTest::newRow("200 with body") << 200 << QByteArray("new") << QByteArray("old") << true << QByteArray("new");
        QTest::newRow("200 empty body") << 200 << QByteArray() << QByteArray("old") << true << QByteArray("");
        QTest::newRow("204 no content") << 204 << QByteArray() << QByteArray("old") << false << QByteArray("old");
        QTest::newRow("202 empty") << 202 << QByteArray() << QByteArray("old") << false << QByteArray("old");
        QTest::newRow("304 keeps the copy") << 304 << QByteArray() << QByteArray("old") << true << QByteArray("old");
        QTest::newRow("304 without a copy") << 304 << QByteArray() << QByteArray() << false << QByteArray();
        QTest::newRow("500 with body") << 500 << QByteArray("error page") << QByteArray("old") << false << QByteArray("old");
    }

    void storesOnlyAnswersThatCarryTheFile()
    {
        QFETCH(int, status);
        QFETCH(QByteArray, body);
        QFETCH(QByteArray, before);
        QFETCH(bool, succeeds);
        QFETCH(QByteArray, afterwards);
        m_service->route("GET", "/f", FakeReply::text(body, status));
        const QString target = m_dir->filePath("f.txt");
        if (!before.isNull())
            writeFile(target, before);

        auto download = fileDownload("/f", target);
        QVERIFY(runToEnd(download.get()));
        QCOMPARE(download->wasSuccessful(), succeeds);
        if (afterwards.isNull()) {
            QCOMPARE(filesInDir(), QStringList());
        } else {
            QCOMPARE(readFile(target), afterwards);
            QCOMPARE(filesInDir(), QStringList{ "f.txt" });
        }
    }

    void createsMissingFolders()
    {
        m_service->route("GET", "/deep", FakeReply::text(content));
        const QString target = m_dir->filePath("a/b/c/deep.bin");
        auto download = fileDownload("/deep", target);
        QVERIFY(runToEnd(download.get()));
        QVERIFY(download->wasSuccessful());
        QCOMPARE(readFile(target), content);
    }

    void failsBeforeAnyTrafficWhenTheFolderCannotBeMade()
    {
        m_service->route("GET", "/deep", FakeReply::text(content));
        writeFile(m_dir->filePath("blocker"), "a file where a folder should be");
        auto download = fileDownload("/deep", m_dir->filePath("blocker/sub/deep.bin"));
        QVERIFY(runToEnd(download.get()));
        QVERIFY(!download->wasSuccessful());
        QCOMPARE(download->failReason(), QStringLiteral("Could not create folder"));
        QCOMPARE(m_service->requestCount(), 0);
    }

    void restartsCleanlyAfterAFailure()
    {
        int calls = 0;
        m_service->route("GET", "/flaky", [&](const RecordedRequest &) {
            return ++calls == 1 ? FakeReply::text("broken", 503) : FakeReply::text(content);
        });
        auto [download, output] = Download::makeByteArray(m_service->url("/flaky"));
        download->setNetwork(&m_network);
        QVERIFY(runToEnd(download.get()));
        QVERIFY(!download->wasSuccessful());
        QVERIFY(runToEnd(download.get()));
        QVERIFY(download->wasSuccessful());
        QCOMPARE(*output, content);
    }

    void discardingSinkSucceedsForAnyAnswerWithoutError_data()
    {
        QTest::addColumn<int>("status");
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<bool>("succeeds");
        QTest::newRow("empty 200") << 200 << QByteArray() << true;
        QTest::newRow("large body") << 200 << QByteArray(200000, 'z') << true;
        QTest::newRow("204") << 204 << QByteArray() << true;
        QTest::newRow("401") << 401 << QByteArray("no") << false;
    }

    void discardingSinkSucceedsForAnyAnswerWithoutError()
    {
        QFETCH(int, status);
        QFETCH(QByteArray, body);
        QFETCH(bool, succeeds);
        m_service->route("GET", "/skin", FakeReply::text(body, status));
        DiscardingDownload request(m_service->url("/skin"));
        request.setNetwork(&m_network);
        QVERIFY(runToEnd(&request));
        QCOMPARE(request.wasSuccessful(), succeeds);
    }
};

QTEST_GUILESS_MAIN(DownloadTest)
#include "tst_Download.moc"
