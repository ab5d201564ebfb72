/*
 * Writes small modrinth.index.json texts to a temporary directory, has
 * ModrinthCreationTask::parseManifest read them, and checks the verdict, the error message, the
 * file records and the pack data. The helpers build a valid index as JSON objects, and a row then
 * changes one part of it, so the outcome can be traced to that change. A new task is made before
 * each row, and the prompt handlers are cleared after it, because handlers are installed globally
 * and would otherwise answer for later rows. Functions ending in _data fill the table that the
 * function of the same name reads with QFETCH.
 */
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

#include "modplatform/modpack/PackFilePrompts.h"
#include "modplatform/modrinth/ModrinthCreationTask.h"
#include "support/TestFiles.h"

using File = ModrinthCreationTask::File;

namespace {

// 64 bytes written as 128 hex digits, the length of a SHA-512 digest. The reader refuses a digest
// of the wrong length or alphabet, so even a made-up one has to be whole.
const QString hashA = QString(QByteArray(64, '\xa1').toHex());
// Differs from hashA in each byte, so a test can tell which digest was recorded. It also serves as
// a well-formed digest of the wrong length where a SHA-1 is expected.
const QString hashB = QString(QByteArray(64, '\xb2').toHex());
// 20 bytes give the 40 hex digits of a SHA-1 digest.
const QString sha1A = QString(QByteArray(20, '\xc3').toHex());

// An undefined env or sha1 leaves the key out of the entry. Passing {} for env is not the same: it
// makes a null QJsonValue, so the entry then carries "env": null, which the reader is expected to
// accept like a missing env.
QJsonObject entry(const QString &path, const QJsonValue &env = QJsonValue::Undefined,
                  const QStringList &urls = {QStringLiteral("https://cdn.modrinth.com/data/x/f.jar")}, const QString &sha512 = hashA,
                  const QJsonValue &sha1 = sha1A)
{
    QJsonObject hashes{{"sha512", sha512}};
    if (!sha1.isUndefined())
        hashes.insert("sha1", sha1);
    QJsonObject file{{"path", path}, {"hashes", hashes}, {"fileSize", 3}};
    if (!env.isUndefined())
        file.insert("env", env);
    file.insert("downloads", QJsonArray::fromStringList(urls));
    return file;
}

// The default dependencies name a Minecraft version because an index without one is refused when
// pack data is stored, and that refusal would mask what a row about files wants to see. The
// version id and name come back in storesThePackData.
QJsonObject index(const QJsonArray &files, const QJsonObject &dependencies = {{"minecraft", "1.20.1"}})
{
    return QJsonObject{{"formatVersion", 1}, {"game", "minecraft"},   {"versionId", "v-2"},
                       {"name", "Pack"},      {"files", files},        {"dependencies", dependencies}};
}

QByteArray text(const QJsonObject &object)
{
    return QJsonDocument(object).toJson(QJsonDocument::Compact);
}

// Takes the object by value, so one good index can serve many rows unchanged. An undefined value
// drops the key, which is how the rows about missing keys are made.
QByteArray with(QJsonObject object, const QString &key, const QJsonValue &value)
{
    if (value.isUndefined())
        object.remove(key);
    else
        object.insert(key, value);
    return text(object);
}

// Keeps the order of the records, since the tests on optional files compare order as well as
// content.
QStringList pathsOf(const QList<File> &files)
{
    QStringList paths;
    for (const File &file : files)
        paths << file.path;
    return paths;
}

// The start of each refusal message expected here. A cancelled choice is told apart from a refusal
// by having no message at all.
const QString prefix = QStringLiteral("Could not understand pack index:\n");

}  // namespace

// The fixture object and its directory live for the whole run, while QtTest calls init and cleanup
// around each data row. Whatever a row changes in a member therefore has to be reset in one of
// those two.
class ModrinthIndexReaderTest : public QObject {
    Q_OBJECT

    QTemporaryDir m_dir;
    // Owned by the fixture and remade by init. storesThePackData replaces it once more, because
    // the version id it needs is a constructor argument.
    std::unique_ptr<ModrinthCreationTask> m_task;
    // The names last offered to the optional-files handler. It stays empty when the reader does
    // not ask, which lets a test prove that no question came up.
    QStringList m_offered;

    QString indexPath() const { return m_dir.filePath("modrinth.index.json"); }

    // Returns false when the file cannot be written as well as when the parser refuses it. A
    // failed write does not reach the task, so a row that waits for a certain refusal still fails
    // when it compares the message.
    bool read(const QByteArray &json, QList<File> &files, bool storePackData = true, bool showOptionalDialog = true)
    {
        if (!TestFiles::write(indexPath(), json))
            return false;
        return m_task->parseManifest(indexPath(), files, storePackData, showOptionalDialog);
    }

private slots:
    // Makes QStandardPaths hand out test directories, so code that asks for standard locations
    // does not touch those of the real user.
    void initTestCase() { QStandardPaths::setTestModeEnabled(true); }

    void init()
    {
        m_task = std::make_unique<ModrinthCreationTask>(m_dir.path(), false, nullptr, nullptr, QString());
        // The list would otherwise carry over from an earlier row and look like an offer made in
        // this one.
        m_offered.clear();
    }

    // QtTest runs this even when a failed check has left the test function early, so the handlers
    // are removed in that case too. That matters because one of them captures this fixture.
    void cleanup()
    {
        m_task.reset();
        PackFilePrompts::setHandlers({});
    }

    // Each row gives an index, whether pack data is to be stored, and the text expected after the
    // prefix. An empty cause means that the index must be accepted; such rows stand next to the
    // refusals whose limit they mark.
    void refusesWhatItCannotUnderstand_data()
    {
        QTest::addColumn<QByteArray>("json");
        QTest::addColumn<bool>("storePackData");
        QTest::addColumn<QString>("cause");

        const QJsonObject good = index({entry("mods/a.jar")});
        // The version is checked in steps. A text fails as not being a number, 1.5 passes that
        // step and fails as not being whole, and 2 passes both and is refused for its value.
        QTest::newRow("format version 2") << with(good, "formatVersion", 2) << true << "Unknown format version: 2";
        QTest::newRow("format version as text") << with(good, "formatVersion", "1") << true
                                                << "modrinth.index.json is not a double";
        QTest::newRow("format version 1.5") << with(good, "formatVersion", 1.5) << true
                                            << "modrinth.index.json is not an integer";
        // The message names the document and not the missing key, so the rows without
        // formatVersion, files and dependencies all expect the same text.
        QTest::newRow("no format version") << with(good, "formatVersion", QJsonValue::Undefined) << true
                                           << "modrinth.index.jsons parent does not contain modrinth.index.json";
        // The game is compared with its case: the helper's "minecraft" is accepted, and a capital
        // letter is enough for a refusal.
        QTest::newRow("unknown game") << with(good, "game", "Minecraft") << true << "Unknown game: Minecraft";
        QTest::newRow("game not text") << with(good, "game", 1) << true << "modrinth.index.json is not a string";
        QTest::newRow("top level array") << QByteArray("[]") << true << "modrinth.index.json is not an object";
        QTest::newRow("no files") << with(good, "files", QJsonValue::Undefined) << true
                                  << "modrinth.index.jsons parent does not contain modrinth.index.json";
        QTest::newRow("files not an array") << with(good, "files", QJsonObject{}) << true
                                            << "modrinth.index.json is not an array";
        QTest::newRow("file not an object") << text(index({"mods/a.jar"})) << true << "modrinth.index.json is not an object";
        // From here the keys belong to a single file entry, and a missing one is reported by its
        // own name.
        QJsonObject noPath = entry("x");
        noPath.remove("path");
        QTest::newRow("file without path") << text(index({noPath})) << true << "'path's parent does not contain 'path'";
        QJsonObject noHashes = entry("mods/a.jar");
        noHashes.remove("hashes");
        QTest::newRow("file without hashes") << text(index({noHashes})) << true
                                             << "'hashes's parent does not contain 'hashes'";
        // The sha1 given here is too short as well, yet the row expects the missing sha512 to be
        // reported. The sha512 has to be looked up before the sha1 is judged.
        QJsonObject sha1Only = entry("mods/a.jar");
        sha1Only.insert("hashes", QJsonObject{{"sha1", "00"}});
        QTest::newRow("file without sha512") << text(index({sha1Only})) << true
                                             << "'sha512's parent does not contain 'sha512'";
        // A digest that is present but empty counts as invalid and not as missing, hence a
        // different message from the row above.
        QTest::newRow("empty sha512") << text(index({entry("mods/a.jar", {}, {"https://cdn.modrinth.com/a"}, "")})) << true
                                      << "The SHA-512 hash of mods/a.jar is not valid";
        QTest::newRow("sha512 one digit short") << text(index({entry("mods/a.jar", {}, {"https://cdn.modrinth.com/a"}, hashA.chopped(1))}))
                                                << true << "The SHA-512 hash of mods/a.jar is not valid";
        // The length is right at 128, but g lies just past the last hex digit.
        QTest::newRow("sha512 not hex") << text(index({entry("mods/a.jar", {}, {"https://cdn.modrinth.com/a"}, QString(128, 'g'))}))
                                        << true << "The SHA-512 hash of mods/a.jar is not valid";
        // Keeps the sha512 valid, so only the sha1 can be the cause of a refusal.
        const auto withSha1 = [](const QJsonValue &sha1) {
            return text(index({entry("mods/a.jar", {}, {"https://cdn.modrinth.com/a"}, hashA, sha1)}));
        };
        QTest::newRow("file without sha1") << withSha1(QJsonValue::Undefined) << true << "'sha1's parent does not contain 'sha1'";
        QTest::newRow("sha1 one digit short") << withSha1(sha1A.chopped(1)) << true << "The SHA-1 hash of mods/a.jar is not valid";
        QTest::newRow("sha1 a dash") << withSha1("-") << true << "The SHA-1 hash of mods/a.jar is not valid";
        // Valid hex, but 128 digits where SHA-1 needs 40: the length is checked for the kind of
        // digest and not merely for being plausible.
        QTest::newRow("sha1 of sha512 length") << withSha1(hashB) << true << "The SHA-1 hash of mods/a.jar is not valid";
        QJsonObject withSha256 = entry("mods/a.jar");
        // SHA-256 is not required, but when it is given it must be whole. Two digits in place of
        // 64 refuse the file although both required digests are good.
        withSha256.insert("hashes", QJsonObject{{"sha1", sha1A}, {"sha512", hashA}, {"sha256", "00"}});
        QTest::newRow("other known digest not whole") << text(index({withSha256})) << true
                                                      << "The SHA-256 hash of mods/a.jar is not valid";
        QJsonObject withUnknown = entry("mods/a.jar");
        // A digest kind the reader does not know is passed over, so its odd value does no harm and
        // the index is accepted.
        withUnknown.insert("hashes", QJsonObject{{"sha1", sha1A}, {"sha512", hashA}, {"crc32", "x"}});
        QTest::newRow("unknown digest kind is no check") << text(index({withUnknown})) << true << QString();

        // Paths are judged while the index is read, before anything is fetched or asked.
        const QString arbitrary = QStringLiteral("One of the files has a path that leads to an arbitrary location (%1). This is "
                                                 "a security risk and isn't allowed.");
        QTest::newRow("drive letter and slash") << text(index({entry("C:/x.jar")})) << true << arbitrary.arg("C:/x.jar");
        QTest::newRow("drive letter and backslash") << text(index({entry("C:\\x.jar")})) << true << arbitrary.arg("C:\\x.jar");
        // On Windows this means x.jar in the current directory of drive C, so the letter and colon
        // are refused without a slash after them.
        QTest::newRow("drive-relative") << text(index({entry("c:x.jar")})) << true << arbitrary.arg("c:x.jar");
        QTest::newRow("drive letter part") << text(index({entry("mods/C:/x.jar")})) << true << arbitrary.arg("mods/C:/x.jar");
        QTest::newRow("drive letter part after backslash") << text(index({entry("mods\\D:\\x.jar")})) << true
                                                           << arbitrary.arg("mods\\D:\\x.jar");
        // The part before the colon has two letters, so it is no drive letter and the name is
        // accepted.
        QTest::newRow("colon inside a name") << text(index({entry("mods/ab:c.jar")})) << true << QString();
        // The first .. cancels mods and the second climbs above the starting directory.
        QTest::newRow("climbs out") << text(index({entry("mods/../../x.jar")})) << true << arbitrary.arg("mods/../../x.jar");
        QTest::newRow("absolute") << text(index({entry("/tmp/x.jar")})) << true << arbitrary.arg("/tmp/x.jar");
        QTest::newRow("empty path") << text(index({entry("")})) << true << arbitrary.arg("");
        // Paths are checked even when pack data is not stored, unlike the dependencies further
        // down.
        QTest::newRow("drive letter in an old index") << text(index({entry("C:/x.jar")})) << false << arbitrary.arg("C:/x.jar");

        // Only https; plain http only to a loopback host the test override trusts, and none is here.
        const QString notHttps = QStringLiteral("The download address %1 of mods/a.jar is not an https address.");
        // Varies the addresses alone; path and digests stay valid.
        const auto withUrls = [](const QStringList &urls) { return text(index({entry("mods/a.jar", {}, urls)})); };
        QTest::newRow("file address") << withUrls({"file:///home/player/.ssh/id_rsa"}) << true
                                      << notHttps.arg("file:///home/player/.ssh/id_rsa");
        // One address of a wrong scheme refuses the index even beside a good one. A malformed
        // address is treated more mildly, as downloadUrls shows.
        QTest::newRow("file address after a good one") << withUrls({"https://cdn.modrinth.com/a.jar", "file:///etc/passwd"}) << true
                                                       << notHttps.arg("file:///etc/passwd");
        QTest::newRow("http of a trusted host") << withUrls({"http://cdn.modrinth.com/data/x/f.jar"}) << true
                                                << notHttps.arg("http://cdn.modrinth.com/data/x/f.jar");
        QTest::newRow("http of a loopback host nobody trusts") << withUrls({"http://127.0.0.1:1/a.jar"}) << true
                                                               << notHttps.arg("http://127.0.0.1:1/a.jar");
        QTest::newRow("ftp") << withUrls({"ftp://cdn.modrinth.com/a.jar"}) << true << notHttps.arg("ftp://cdn.modrinth.com/a.jar");
        // The scheme is right, but an empty host leads to the same refusal.
        QTest::newRow("https without a host") << withUrls({"https:///a.jar"}) << true << notHttps.arg("https:///a.jar");
        // QUrl turns schemes into lower case, so the capitals make no difference.
        QTest::newRow("https in capitals") << withUrls({"HTTPS://cdn.modrinth.com/a.jar"}) << true << QString();
        // The reader does not limit https addresses to Modrinth's own hosts.
        QTest::newRow("https of any host") << withUrls({"https://example.org/a.jar"}) << true << QString();

        // A Minecraft version is present, so the unknown name is the only thing left to refuse.
        QTest::newRow("unknown dependency") << text(index({}, {{"minecraft", "1.20.1"}, {"liteloader", "1.0"}})) << true
                                            << "Unknown dependency type: liteloader";
        // There is no Minecraft version here either, so the type of each value has to be checked
        // before the missing version is noticed.
        QTest::newRow("dependency not text") << text(index({}, {{"fabric-loader", 15}})) << true
                                             << "Fabric Loader version is not a string";
        QTest::newRow("no dependencies") << with(good, "dependencies", QJsonValue::Undefined) << true
                                         << "modrinth.index.jsons parent does not contain modrinth.index.json";
        QTest::newRow("dependencies not an object") << with(good, "dependencies", QJsonArray{}) << true
                                                    << "modrinth.index.json is not an object";
        QTest::newRow("no Minecraft version") << text(index({}, {{"fabric-loader", "0.15.0"}})) << true
                                              << "The index names no Minecraft version among its dependencies.";
        QTest::newRow("empty Minecraft version") << text(index({}, {{"minecraft", ""}})) << true
                                                 << "The index names no Minecraft version among its dependencies.";
        // An empty object is a valid type and gets as far as the check for Minecraft, whereas a
        // missing key is refused earlier with another message.
        QTest::newRow("empty dependencies") << text(index(QJsonArray{}, QJsonObject{})) << true
                                            << "The index names no Minecraft version among its dependencies.";
        // Without storing pack data the dependencies are not judged, so this row and the next two
        // are accepted although each is refused when storing is on.
        QTest::newRow("no Minecraft version, pack data not stored") << text(index({}, {{"fabric-loader", "0.15.0"}})) << false
                                                                    << QString();
        QTest::newRow("no dependencies, pack data not stored") << with(good, "dependencies", QJsonValue::Undefined) << false
                                                               << QString();
        QTest::newRow("unknown dependency, pack data not stored")
            << text(index({}, {{"liteloader", "1.0"}})) << false << QString();
    }
    void refusesWhatItCannotUnderstand()
    {
        QFETCH(QByteArray, json);
        QFETCH(bool, storePackData);
        QFETCH(QString, cause);
        QList<File> files;
        const bool ok = read(json, files, storePackData);
        // The verdict and the message are tied together: an accepted index must also leave the
        // error message empty.
        QCOMPARE(ok, cause.isEmpty());
        QCOMPARE(m_task->errorMessage(), cause.isEmpty() ? QString() : prefix + cause);
    }

    // The text breaks off after a comma. Only the start of the message is compared, so the detail
    // after the colon may change without breaking the test.
    void notJsonNamesTheParser()
    {
        QList<File> files;
        QVERIFY(!read("{\"formatVersion\": 1,", files));
        QVERIFY2(m_task->errorMessage().startsWith(prefix + "The document is not valid JSON: "), qPrintable(m_task->errorMessage()));
    }

    // A malformed address is skipped as long as a valid one is kept, and refused if none is. The
    // rows fit a check that fails when the malformed text equals the last address and nothing has
    // been kept yet: for bad, one, bad the very first entry meets both conditions, so the valid
    // address in the middle does not help.
    void downloadUrls_data()
    {
        QTest::addColumn<QStringList>("urls");
        QTest::addColumn<bool>("ok");
        QTest::addColumn<QStringList>("kept");

        // The bracket opens an IPv6 host that is not closed, which makes QUrl report the address
        // as invalid.
        const QString bad = QStringLiteral("https://[broken/a.jar");
        const QString bad2 = QStringLiteral("https://[other/a.jar");
        const QString one = QStringLiteral("https://cdn.modrinth.com/data/a/1.jar");
        const QString two = QStringLiteral("https://github.com/o/r/2.jar");
        // An entry without addresses is accepted and recorded with an empty download list.
        QTest::newRow("none") << QStringList{} << true << QStringList{};
        QTest::newRow("one valid") << QStringList{one} << true << QStringList{one};
        QTest::newRow("one invalid") << QStringList{bad} << false << QStringList{};
        QTest::newRow("invalid then valid") << QStringList{bad, one} << true << QStringList{one};
        QTest::newRow("valid then invalid") << QStringList{one, bad} << true << QStringList{one};
        QTest::newRow("two invalid") << QStringList{bad, bad2} << false << QStringList{};
        QTest::newRow("invalid, valid, same invalid") << QStringList{bad, one, bad} << false << QStringList{};
        // Repeated valid addresses are kept as they come, without removing duplicates.
        QTest::newRow("three valid are all read") << QStringList{one, two, one} << true << QStringList{one, two, one};
    }
    void downloadUrls()
    {
        QFETCH(QStringList, urls);
        QFETCH(bool, ok);
        QFETCH(QStringList, kept);
        QList<File> files;
        QCOMPARE(read(text(index({entry("mods/a.jar", {}, urls)})), files), ok);
        if (!ok) {
            QCOMPARE(m_task->errorMessage(), prefix + "Download URL for mods/a.jar is not a correctly formatted URL");
            return;
        }
        QCOMPARE(files.size(), 1);
        // Hides the read method for the rest of the function; the index has already been parsed
        // above.
        QStringList read;
        for (const QUrl &url : files.first().downloads)
            read << url.toString();
        QCOMPARE(read, kept);
    }

    // The client value decides; the server value does not save a file the client does not support.
    // The test turns the question off, so an optional file ends up with the .disabled suffix.
    void environmentDecidesWhatIsInstalled_data()
    {
        QTest::addColumn<QJsonValue>("env");
        QTest::addColumn<QString>("path");  // empty: skipped

        QTest::newRow("no env") << QJsonValue(QJsonValue::Undefined) << "mods/a.jar";
        QTest::newRow("empty env") << QJsonValue(QJsonObject{}) << "mods/a.jar";
        // A text in place of the object counts as no env at all, so the file is installed.
        QTest::newRow("env not an object") << QJsonValue("client") << "mods/a.jar";
        QTest::newRow("client required") << QJsonValue(QJsonObject{{"client", "required"}, {"server", "unsupported"}})
                                         << "mods/a.jar";
        // An env that has content but no client key skips the file, whereas an empty env installs
        // it. A client value that is not a text is skipped in the same way.
        QTest::newRow("server only") << QJsonValue(QJsonObject{{"server", "required"}}) << QString();
        QTest::newRow("client unsupported") << QJsonValue(QJsonObject{{"client", "unsupported"}, {"server", "required"}})
                                            << QString();
        QTest::newRow("client not text") << QJsonValue(QJsonObject{{"client", true}}) << QString();
        QTest::newRow("client optional") << QJsonValue(QJsonObject{{"client", "optional"}}) << "mods/a.jar.disabled";
        // An unrecognised word is handled like "required" and not like "unsupported".
        QTest::newRow("unknown support") << QJsonValue(QJsonObject{{"client", "sometimes"}}) << "mods/a.jar";
    }
    void environmentDecidesWhatIsInstalled()
    {
        QFETCH(QJsonValue, env);
        QFETCH(QString, path);
        QList<File> files;
        QVERIFY(read(text(index({entry("mods/a.jar", env)})), files, true, false));
        QCOMPARE(pathsOf(files), path.isEmpty() ? QStringList{} : QStringList{path});
        // The required flag and the suffix have to agree: a disabled file is one that is not
        // required.
        if (!path.isEmpty())
            QCOMPARE(files.first().required, !path.endsWith(".disabled"));
    }

    void recordsTheFileAsTheIndexGivesIt()
    {
        QList<File> files;
        // Three conversions show at once: backslashes become slashes, upper-case hex is
        // understood, and the digest is stored as 64 raw bytes instead of text. Although the entry
        // has a sha1 too, the SHA-512 is the one recorded.
        QVERIFY(read(text(index({entry("config\\sub\\a.toml", {}, {"https://cdn.modrinth.com/a"}, hashB.toUpper())})), files));
        QCOMPARE(files.size(), 1);
        QCOMPARE(files.first().path, QStringLiteral("config/sub/a.toml"));
        QCOMPARE(files.first().hashAlgorithm, QCryptographicHash::Sha512);
        QCOMPARE(files.first().hash, QByteArray(64, '\xb2'));
        QVERIFY(files.first().required);
    }

    // The index lists a, b, c, d, with b and d optional. The records come out as a, c, b, d,
    // because optional files are added after the installable ones; those not chosen get the
    // .disabled suffix.
    void optionalFilesFollowTheInstallableOnes_data()
    {
        QTest::addColumn<bool>("dialog");
        QTest::addColumn<QStringList>("chosen");
        QTest::addColumn<QStringList>("paths");

        const QStringList installable{"mods/a.jar", "mods/c.jar"};
        QTest::newRow("without the question all are disabled")
            << false << QStringList{} << (installable + QStringList{"mods/b.jar.disabled", "mods/d.jar.disabled"});
        QTest::newRow("one chosen") << true << QStringList{"mods/d.jar"}
                                    << (installable + QStringList{"mods/b.jar.disabled", "mods/d.jar"});
        QTest::newRow("all chosen") << true << QStringList{"mods/b.jar", "mods/d.jar"}
                                    << (installable + QStringList{"mods/b.jar", "mods/d.jar"});
        // A different case or a trailing space is no match, so neither file counts as chosen.
        QTest::newRow("choice compared exactly") << true << QStringList{"mods/B.jar", "mods/d.jar "}
                                                 << (installable + QStringList{"mods/b.jar.disabled", "mods/d.jar.disabled"});
    }
    void optionalFilesFollowTheInstallableOnes()
    {
        QFETCH(bool, dialog);
        QFETCH(QStringList, chosen);
        QFETCH(QStringList, paths);
        PackFilePrompts::Handlers handlers;
        // Notes what was offered before answering, so the test can check the question as well as
        // its effect.
        handlers.chooseOptionalFiles = [this, chosen](QObject *, const QStringList &entries) -> std::optional<QStringList> {
            m_offered = entries;
            return chosen;
        };
        PackFilePrompts::setHandlers(handlers);

        const QJsonObject optional{{"client", "optional"}, {"server", "optional"}};
        QList<File> files;
        QVERIFY(read(text(index({entry("mods/a.jar"), entry("mods/b.jar", optional), entry("mods/c.jar"),
                                 entry("mods/d.jar", optional)})),
                     files, true, dialog));
        QCOMPARE(pathsOf(files), paths);
        // The offer holds the plain paths in index order, without the suffix that unchosen files
        // get later.
        QCOMPARE(m_offered, dialog ? QStringList({"mods/b.jar", "mods/d.jar"}) : QStringList());
        for (const File &file : std::as_const(files))
            QCOMPARE(file.required, !file.path.endsWith(".disabled"));
    }

    void cancelledChoiceAbortsWithoutAReason()
    {
        PackFilePrompts::Handlers handlers;
        // An empty optional means that the question was cancelled, as opposed to a list of chosen
        // files.
        handlers.chooseOptionalFiles = [](QObject *, const QStringList &) -> std::optional<QStringList> { return std::nullopt; };
        PackFilePrompts::setHandlers(handlers);
        QList<File> files;
        QVERIFY(!read(text(index({entry("mods/a.jar"), entry("mods/b.jar", QJsonObject{{"client", "optional"}})})), files));
        QCOMPARE(m_task->errorMessage(), QString());
        // Records read before the question stay.
        QCOMPARE(pathsOf(files), QStringList{"mods/a.jar"});
    }

    void storesThePackData_data()
    {
        QTest::addColumn<QString>("givenVersionId");
        QTest::addColumn<QString>("versionId");
        QTest::newRow("version id from the index") << QString() << "v-2";
        // An id handed to the task takes precedence over the one in the index.
        QTest::newRow("version id given keeps") << "given" << "given";
    }
    void storesThePackData()
    {
        QFETCH(QString, givenVersionId);
        QFETCH(QString, versionId);
        m_task = std::make_unique<ModrinthCreationTask>(m_dir.path(), false, nullptr, nullptr, "proj", givenVersionId);
        QList<File> files;
        // Names all the loaders together, each with a version of its own, so a value stored in the
        // wrong field shows up.
        QVERIFY(read(text(index({}, {{"minecraft", "1.20.1"},
                                     {"fabric-loader", "0.15.0"},
                                     {"quilt-loader", "0.20.0"},
                                     {"forge", "47.1.0"},
                                     {"neoforge", "47.1.100"}})),
                     files));
        const auto &data = m_task->packData();
        QCOMPARE(data.gameVersion, QStringLiteral("1.20.1"));
        QCOMPARE(data.fabricVersion, QStringLiteral("0.15.0"));
        QCOMPARE(data.quiltVersion, QStringLiteral("0.20.0"));
        QCOMPARE(data.forgeVersion, QStringLiteral("47.1.0"));
        QCOMPARE(data.neoForgeVersion, QStringLiteral("47.1.100"));
        QCOMPARE(data.managedName, QStringLiteral("Pack"));
        QCOMPARE(data.managedVersionId, versionId);
    }

    void packDataLeftAloneWhenNotStored()
    {
        QList<File> files;
        // The index holds a game version, a name and a version id, so the empty fields below show
        // that storing was really left out.
        QVERIFY(read(text(index({entry("mods/a.jar")}, {{"minecraft", "1.20.1"}})), files, false));
        QCOMPARE(m_task->packData().gameVersion, QString());
        QCOMPARE(m_task->packData().managedName, QString());
        QCOMPARE(m_task->packData().managedVersionId, QString());
    }
};

// Runs with a QCoreApplication and needs no display. The .moc file has to be included after the
// class, because the Q_OBJECT class is defined in a source file and not in a header.
QTEST_GUILESS_MAIN(ModrinthIndexReaderTest)
#include "tst_ModrinthIndexReader.moc"
