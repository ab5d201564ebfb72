/*
 * Checks that a downloaded file and its metadata record replace the old ones together, or not at
 * all. The first test runs the index update alone; the others run the whole download against a
 * local fake web service. project() and version() build the data a platform would deliver, tied
 * together by the same project id, and runTask() waits for the end of a task. Before every test
 * and every row, init() picks a new folder, while the web service and network manager are shared,
 * so the replacement test sets its route again for each row.
 */
#include <QCryptographicHash>
#include <QDir>
#include <QNetworkAccessManager>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

#include "ContentFixture.h"
#include "content/LocalResourceUpdateTask.h"
#include "content/ResourceDownloadTask.h"
#include "content/ShaderPackFolderModel.h"
#include "support/FakeWebService.h"
#include "support/TestFiles.h"
#include "support/ZipFixture.h"

using namespace content_fixture;

namespace {

ModPlatform::IndexedPack project(const QString &slug = "proj")
{
    ModPlatform::IndexedPack pack;
    pack.addonId = "P1";
    pack.name = "Project";
    pack.slug = slug;
    return pack;
}

// Leaving out the hash arguments describes a version that comes without a checksum. The file id is
// built from the file name, so a.zip and b.zip count as different versions.
ModPlatform::IndexedVersion version(const QUrl &url, const QString &fileName, const QString &hashType = {},
                                    const QString &hash = {})
{
    ModPlatform::IndexedVersion v;
    v.addonId = "P1";
    v.fileId = "V-" + fileName;
    v.downloadUrl = url.toString();
    v.fileName = fileName;
    v.hash_type = hashType;
    v.hash = hash;
    return v;
}

// A plain reference MurmurHash2 (seed 1) over the bytes without whitespace, written out
// independently of the streaming one.
QString fingerprint(const QByteArray &raw)
{
    QByteArray data;
    for (const char c : raw) {
        // Tab, line feed, carriage return and space.
        if (c != 9 && c != 10 && c != 13 && c != 32)
            data.append(c);
    }
    const quint32 m = 0x5bd1e995;
    // The length goes into the start value, so the bytes have to be filtered first. For "new pack
    // content" 16 bytes shrink to 14, and 1 ^ 14 gives 15.
    quint32 h = 1 ^ quint32(data.size());
    // Read as unsigned, since a plain char above 127 may be negative and would spoil the upper
    // bits when widened.
    const auto *bytes = reinterpret_cast<const unsigned char *>(data.constData());
    qsizetype len = data.size();
    while (len >= 4) {
        // Puts four bytes together with the lowest first, whatever the byte order of the machine.
        // The last one is widened before the shift so that it cannot run into the sign bit of an
        // int.
        quint32 k = bytes[0] | (bytes[1] << 8) | (bytes[2] << 16) | (quint32(bytes[3]) << 24);
        k *= m;
        k ^= k >> 24;
        k *= m;
        h *= m;
        h ^= k;
        bytes += 4;
        len -= 4;
    }
    // Handles the one to three bytes left over, falling through so that the multiplication happens
    // once at the end. With 14 bytes, three blocks are done above and case 2 takes the rest.
    switch (len) {
        case 3: h ^= quint32(bytes[2]) << 16; [[fallthrough]];
        case 2: h ^= quint32(bytes[1]) << 8; [[fallthrough]];
        case 1: h ^= bytes[0]; h *= m;
    }
    h ^= h >> 13;
    h *= m;
    h ^= h >> 15;
    // Written in decimal, unlike the other digests, which are hexadecimal.
    return QString::number(h);
}

// Tells whether the task finished, not whether it succeeded. The count is looked at first because
// a task may finish inside start(); waiting then would run into the 30-second limit for a second
// signal.
bool runTask(Task &task)
{
    QSignalSpy finished(&task, &Task::finished);
    task.start();
    return finished.count() == 1 || finished.wait(30000);
}

}  // namespace

class ResourceDownloadTaskTest : public QObject {
    Q_OBJECT

    QTemporaryDir m_tmp;
    int m_case = 0;
    QDir m_dir;
    FakeWebService m_web;
    QNetworkAccessManager m_network;

private slots:
    void initTestCase()
    {
        QStandardPaths::setTestModeEnabled(true);
        QVERIFY(m_web.start());
        m_web.route("GET", "/files/b.zip", FakeReply::text("new pack content"));
    }
    // Only builds the path; the folder itself does not exist yet.
    void init() { m_dir = QDir(m_tmp.filePath(QString::number(++m_case))); }

    void indexUpdateWritesTheRecordAndReportsTheOldFile()
    {
        const QDir index(m_dir.filePath(".index"));
        LocalResourceUpdateTask first(index, project(), version(QUrl("https://example.invalid/a.zip"), "a.zip"));
        QSignalSpy old(&first, &LocalResourceUpdateTask::hasOldResource);
        QVERIFY(runTask(first));
        QVERIFY(first.wasSuccessful());
        // Nothing was replaced, so no old file is reported.
        QCOMPARE(old.count(), 0);
        QCOMPARE(Packwiz::V1::getIndexForMod(index, QStringLiteral("proj")).filename, QStringLiteral("a.zip"));

        // No slug from the platform: the existing record's slug keeps one file per project.
        LocalResourceUpdateTask second(index, project(""), version(QUrl("https://example.invalid/b.zip"), "b.zip"));
        QSignalSpy old2(&second, &LocalResourceUpdateTask::hasOldResource);
        QVERIFY(runTask(second));
        QVERIFY(second.wasSuccessful());
        QCOMPARE(old2.count(), 1);
        // The second argument of the signal is the file name from the record before it was
        // overwritten.
        QCOMPARE(old2[0][1].toString(), QStringLiteral("a.zip"));
        QCOMPARE(index.entryList(QDir::Files), QStringList{"proj.pw.toml"});
        QCOMPARE(Packwiz::V1::getIndexForMod(index, QStringLiteral("proj")).filename, QStringLiteral("b.zip"));

        ModPlatform::IndexedPack noId = project("other");
        // Without a project id the task must fail before it writes, so the index still holds the
        // single record.
        noId.addonId = QVariant();
        LocalResourceUpdateTask invalid(index, noId, version(QUrl("https://example.invalid/c.zip"), "c.zip"));
        QTest::ignoreMessage(QtCriticalMsg, "Tried to update an invalid resource!");
        QVERIFY(runTask(invalid));
        QCOMPARE(invalid.failReason(), QStringLiteral("Invalid metadata"));
        QCOMPARE(index.entryList(QDir::Files), QStringList{"proj.pw.toml"});
    }

    void updateReplacesTheOldFileOnlyAfterTheNewOneArrived_data()
    {
        QTest::addColumn<QByteArray>("content");
        QTest::addColumn<QString>("hashType");
        QTest::addColumn<QString>("hash");
        QTest::addColumn<bool>("succeeds");
        const QByteArray content = "new pack content";
        QTest::newRow("no hash") << content << "" << "" << true;
        QTest::newRow("sha1") << content << "sha1"
                              << QString(QCryptographicHash::hash(content, QCryptographicHash::Sha1).toHex()) << true;
        // Forty digits is the right length for SHA-1, so the row fails on the value and not on the
        // form.
        QTest::newRow("sha1 mismatch") << content << "sha1" << QString(40, QLatin1Char('0')) << false;
        // Every digest name the platforms give, each against a hash that differs in its last digit.
        for (const auto &[name, algorithm] : {std::pair{"md5", QCryptographicHash::Md5}, std::pair{"sha256", QCryptographicHash::Sha256},
                                              std::pair{"sha512", QCryptographicHash::Sha512}}) {
            QString digest = QString(QCryptographicHash::hash(content, algorithm).toHex());
            QTest::newRow(name) << content << name << digest << true;
            // A last digit of 0 becomes 1 and any other becomes 0, so the digest differs in every
            // case and keeps its length.
            digest.back() = digest.back() == QLatin1Char('0') ? QLatin1Char('1') : QLatin1Char('0');
            QTest::addRow("%s, last digit differs", name) << content << name << digest << false;
        }
        QTest::newRow("murmur2") << content << "murmur2" << fingerprint(content) << true;
        QTest::newRow("murmur2 mismatch") << content << "murmur2" << "12345" << false;
        QTest::newRow("murmur2 off by one") << content << "murmur2" << QString::number(fingerprint(content).toUInt() + 1) << false;
        // Every byte the fingerprint leaves out, each on its own: a filter that keeps one of them
        // hashes a different file.
        for (const char *skipped : { "\t", "\n", "\r", " " }) {
            // Puts the byte between words, doubled and at the very end. Once filtered, the content
            // is the same 14 letters in all four rows, so they share one fingerprint.
            const QByteArray spaced = QByteArray("new") + skipped + "pack" + skipped + skipped + "content" + skipped;
            QTest::addRow("murmur2 skips 0x%02x", int(*skipped)) << spaced << "murmur2" << fingerprint(spaced) << true;
        }
    }
    void updateReplacesTheOldFileOnlyAfterTheNewOneArrived()
    {
        QFETCH(QByteArray, content);
        QFETCH(bool, succeeds);
        QFETCH(QString, hashType);
        QFETCH(QString, hash);
        m_web.route("GET", "/files/b.zip", FakeReply::text(content));
        ShaderPackFolderModel model(m_dir, nullptr, true, true);
        // A real shader pack: the model drops rows whose parse fails.
        QVERIFY(ZipFixture::write(m_dir.filePath("a.zip"), {{"shaders/final.fsh", "old"}}));
        const QByteArray oldPack = TestFiles::read(m_dir.filePath("a.zip"));
        // A settings file beside the pack, which has to move along to b.zip.txt when the pack is
        // replaced.
        QVERIFY(TestFiles::write(m_dir.filePath("a.zip.txt"), "settings"));
        writeMetadata(m_dir, "proj", "a.zip");
        // The record the fixture writes names its own project id; point it at this project.
        auto record = Packwiz::V1::getIndexForMod(m_dir, QStringLiteral("proj"));
        record.project_id = "P1";
        QVERIFY(Packwiz::V1::updateModIndex(m_dir, record));
        // The scan runs in the background. It has to be finished before the download starts, so
        // that the model knows a.zip and the record that belongs to it.
        QSignalSpy scanned(&model, &ResourceFolderModel::updateFinished);
        QVERIFY(model.update());
        QVERIFY(scanned.wait(30000));

        ResourceDownloadTask task(std::make_shared<ModPlatform::IndexedPack>(project()),
                                  version(m_web.url("/files/b.zip"), "b.zip", hashType, hash),
                                  &model, true, "update", &m_network);
        QVERIFY(runTask(task));
        QCOMPARE(task.wasSuccessful(), succeeds);
        if (succeeds) {
            QCOMPARE(TestFiles::read(m_dir.filePath("b.zip")), content);
            QVERIFY(!QFileInfo::exists(m_dir.filePath("a.zip")));
            QCOMPARE(TestFiles::read(m_dir.filePath("b.zip.txt")), QByteArray("settings"));
        } else {
            // After a failed check no part of the new file may remain, and the old pack must be
            // unchanged byte for byte.
            QVERIFY(!QFileInfo::exists(m_dir.filePath("b.zip")));
            QCOMPARE(TestFiles::read(m_dir.filePath("a.zip")), oldPack);
        }
        // The record has to name the file that is really there, whichever way the download ended.
        QCOMPARE(Packwiz::V1::getIndexForMod(m_dir, QStringLiteral("proj")).filename,
                 succeeds ? QStringLiteral("b.zip") : QStringLiteral("a.zip"));
    }

    void fileNamesFromTheServerStayInTheFolder()
    {
        ShaderPackFolderModel model(m_dir, nullptr, false, true);
        ResourceDownloadTask task(std::make_shared<ModPlatform::IndexedPack>(project()),
                                  version(m_web.url("/files/b.zip"), "../b.zip"), &model, false, {}, &m_network);
        QVERIFY(runTask(task));
        QVERIFY(!task.wasSuccessful());
        QVERIFY(!QFileInfo::exists(m_dir.absoluteFilePath("../b.zip")));
    }
};

// The network code needs an event loop but no GUI, and the core application provides that.
QTEST_GUILESS_MAIN(ResourceDownloadTaskTest)
#include "tst_ResourceDownloadTask.moc"
