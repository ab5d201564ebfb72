/*
 * Checks how an instance folder of the FTB app is read and then imported as an instance of the
 * launcher. Each test gets a fresh environment, writes files into folder() and hands that folder
 * to parseDirectory, or a logo file to loadFTBIcon. The import tests go on from the parsed pack to
 * a PackInstallTask, wrapped by the staging fixture, and judge the result by what lies on disk
 * afterwards. The JSON helpers start from one good instance file and change single keys, so a
 * row's outcome can be traced to its edit.
 */
#include <QBuffer>
#include <QImage>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QStandardPaths>
#include <QTest>

#include "game/ProfileTestSupport.h"
#include "modplatform/PackInstallChecks.h"
#include "net/NetTestSupport.h"
#include "support/FileSizeLimit.h"
#include "support/InstanceStagingFixture.h"
#include "support/TestFiles.h"

#include "core/FileSystem.h"
#include "core/GlobalSettingKeys.h"
#include "instances/InstanceList.h"
#include "modplatform/import_ftb/PackHelpers.h"
#include "modplatform/import_ftb/PackInstallTask.h"

namespace {

// The good starting point for the edits. The values are picked for later checks: 5999 is not a
// whole multiple of 1000, which shows how the play time is rounded, and "art" is a key that must
// not disturb the parser.
QJsonObject instanceJson()
{
    return { { "uuid", "0b7e5c3a" },     { "id", 96 },         { "versionId", 6101 }, { "name", "FTB Skies" },
             { "version", "1.4.2" },     { "mcVersion", "1.20.1" }, { "totalPlayTime", 5999 }, { "modLoader", "forge-47.2.0" },
             { "jvmArgs", "-Xmx4G" },    { "art", "ignored" } };
}

// Applies edits given as JSON text to top-level keys; "-" removes the key.
QByteArray edited(const QMap<QString, QString> &edits)
{
    QJsonObject object = instanceJson();
    // The value is wrapped in brackets because a document is read here as an array: "4" becomes
    // [4], and at(0) gives back the number 4. String values therefore need their own quotes in the
    // edit text, as in "\"96\"", or they would not parse.
    for (auto it = edits.cbegin(); it != edits.cend(); ++it) {
        if (it.value() == QLatin1String("-"))
            object.remove(it.key());
        else
            object[it.key()] = QJsonDocument::fromJson("[" + it.value().toUtf8() + "]").array().at(0);
    }
    return QJsonDocument(object).toJson();
}

// Encodes a plain 8 by 8 square in the named format. A single colour survives the lossy JPG
// encoding nearly unchanged, so one pixel is enough to recognise the picture later.
QByteArray image(const char *format, QColor colour)
{
    QImage picture(8, 8, QImage::Format_RGB32);
    picture.fill(colour);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    picture.save(&buffer, format);
    return bytes;
}

// Reads a pixel in the middle of the icon. With no picture behind the icon the colour is invalid
// and its channels read as 0, so the brightness checks of the callers fail instead of passing by
// chance.
QColor centre(const QIcon &icon)
{
    return icon.pixmap(8, 8).toImage().pixelColor(4, 4);
}

using Edits = QMap<QString, QString>;

}  // namespace

class FTBAppImportTest : public QObject {
    Q_OBJECT

    std::unique_ptr<GameTestEnvironment> env;
    // Built on paths inside env and on the global settings, so it must be created after both and
    // released before env.
    std::unique_ptr<InstanceStagingFixture> staging;
    std::shared_ptr<SettingsObject> global;

    QString folder() const { return env->path("ftbapp/instances/skies"); }
    QString instancesDir() const { return env->path("instances"); }

private slots:
    void initTestCase() { QStandardPaths::setTestModeEnabled(true); }
    // Runs before each data row, so no row sees the files of another. The order matters: folder()
    // and instancesDir() need env, and the staging fixture needs the finished global settings.
    void init()
    {
        env = std::make_unique<GameTestEnvironment>();
        QVERIFY(QDir().mkpath(folder()));
        global = TestInstances::makeGlobalSettings(env->path("global.cfg"));
        // The instance's Java arguments override the global ones, as in the program.
        global->registerSetting(GlobalSettingKeys::JvmArgs);
        staging = std::make_unique<InstanceStagingFixture>(instancesDir(), global);
    }
    void cleanup()
    {
        staging.reset();
        env.reset();
    }

    // The rows follow the order in which a loader is looked for: first modLoader, split at
    // hyphens, then the version file when that gives no known loader. A broken version file costs
    // just the loader, while a broken instance file makes the whole folder unreadable. An empty
    // log column means that the log is not checked, not that it must be empty.
    void parse_data()
    {
        QTest::addColumn<Edits>("edits");
        QTest::addColumn<QByteArray>("versionFile");  // null: none; in .ftbapp/ unless it starts with "root:"
        QTest::addColumn<bool>("readable");
        QTest::addColumn<int>("loader");              // -1: none
        QTest::addColumn<QString>("loaderVersion");
        QTest::addColumn<QString>("log");

        const QByteArray none;
        // The minecraft target comes first on purpose. It must neither be taken for the loader nor
        // replace the game version: parse() still expects 1.20.1 from the instance file, not
        // 1.12.2.
        const QByteArray forgeTargets = R"({"targets":[{"name":"minecraft","version":"1.12.2"},{"name":"forge","version":"14.23.5.2860"}]})";
        QTest::newRow("name lower-cased") << Edits{ { "modLoader", "\"Forge-47.2.0\"" } } << none << true << int(ModPlatform::Forge)
                                          << "47.2.0" << "";
        QTest::newRow("version trimmed") << Edits{ { "modLoader", "\"neoforge- 20.4.80\"" } } << none << true
                                         << int(ModPlatform::NeoForge) << "20.4.80" << "";
        // "forge-1.20.1-47.2.0" splits into three parts and the second is taken, so the loader
        // version becomes 1.20.1 and the last part is dropped.
        QTest::newRow("only the second part") << Edits{ { "modLoader", "\"forge-1.20.1-47.2.0\"" } } << none << true << int(ModPlatform::Forge) << "1.20.1" << "";
        QTest::newRow("fabric") << Edits{ { "modLoader", "\"fabric-0.15.3\"" } } << none << true << int(ModPlatform::Fabric) << "0.15.3" << "";
        QTest::newRow("quilt") << Edits{ { "modLoader", "\"quilt-0.21\"" } } << none << true << int(ModPlatform::Quilt) << "0.21" << "";
        QTest::newRow("no hyphen: the version file") << Edits{ { "modLoader", "\"forge\"" } } << forgeTargets << true
                                                     << int(ModPlatform::Forge) << "14.23.5.2860" << "";
        // The two adjacent literals join into one byte array. parse() cuts the five characters
        // "root:" off again before it writes the file.
        QTest::newRow("unknown loader: version file in the folder")
            << Edits{ { "modLoader", "\"liteloader-1\"" } } << QByteArray("root:" R"({"targets":[{"name":"fabric","version":"0.14"}]})")
            << true << int(ModPlatform::Fabric) << "0.14" << "";
        QTest::newRow("version file names are case-sensitive")
            << Edits{ { "modLoader", "\"\"" } } << QByteArray(R"({"targets":[{"name":"Forge","version":"1"}]})") << true << -1 << ""
            << "";
        QTest::newRow("empty loader, no version file") << Edits{ { "modLoader", "\"\"" } } << none << true << -1 << ""
                                                       << "Couldn't find ftb version json";
        // The forge target lacks its version, which spoils the version file. The pack itself stays
        // readable and merely ends up without a loader.
        QTest::newRow("bad version file") << Edits{ { "modLoader", "\"\"" } } << QByteArray(R"({"targets":[{"name":"forge"}]})") << true
                                          << -1 << "" << "Couldn't load ftb version json:";
        QTest::newRow("no modLoader") << Edits{ { "modLoader", "-" } } << none << false << -1 << "" << "Couldn't load ftb instance json:";
        QTest::newRow("id not a number") << Edits{ { "id", "\"96\"" } } << none << false << -1 << "" << "Couldn't load ftb instance json:";
        QTest::newRow("play time not whole") << Edits{ { "totalPlayTime", "1.5" } } << none << false << -1 << ""
                                             << "Couldn't load ftb instance json:";
        QTest::newRow("uuid missing") << Edits{ { "uuid", "-" } } << none << false << -1 << "" << "Couldn't load ftb instance json:";
    }
    void parse()
    {
        QFETCH(Edits, edits);
        QFETCH(QByteArray, versionFile);
        QFETCH(bool, readable);
        QFETCH(int, loader);
        QFETCH(QString, loaderVersion);
        QFETCH(QString, log);
        QVERIFY(TestFiles::write(FS::PathCombine(folder(), "instance.json"), edited(edits)));
        // Tests for null rather than empty, so that a row could also ask for an existing but empty
        // version file.
        if (!versionFile.isNull()) {
            const bool atRoot = versionFile.startsWith("root:");
            QVERIFY(TestFiles::write(FS::PathCombine(folder(), atRoot ? "version.json" : ".ftbapp/version.json"),
                                     atRoot ? versionFile.mid(5) : versionFile));
        }
        // Starts before the call so that the lines logged during parsing are caught.
        LogCapture capture;
        const auto pack = FTBImportAPP::parseDirectory(folder());
        if (!log.isEmpty())
            QVERIFY2(capture.contains(log), qPrintable(capture.lines().join('\n')));
        // An empty path is how parseDirectory reports a folder it could not read. The other fields
        // are not compared in that case, since the expected values below hold for readable packs.
        if (!readable) {
            QCOMPARE(pack.path, QString());
            QVERIFY(pack.icon.isNull());
            return;
        }
        QCOMPARE(pack.path, folder());
        QCOMPARE(pack.uuid, QString("0b7e5c3a"));
        QCOMPARE(pack.id, 96);
        QCOMPARE(pack.versionId, 6101);
        QCOMPARE(pack.name, QString("FTB Skies"));
        QCOMPARE(pack.version, QString("1.4.2"));
        QCOMPARE(pack.mcVersion, QString("1.20.1"));
        // The loader type is optional; an absent one is mapped to -1 to match the table, and
        // dereferencing happens only after has_value().
        QCOMPARE(pack.loaderType.has_value() ? int(*pack.loaderType) : -1, loader);
        QCOMPARE(pack.loaderVersion, loaderVersion);
    }

    void playTimeBeyond32Bits()
    {
        // 9000000000123 is far above 2147483647, the largest signed 32-bit number, so reading it
        // through an int would lose it. It is also below 2^53, so even a JSON number held as a
        // double keeps it exact.
        QVERIFY(TestFiles::write(FS::PathCombine(folder(), "instance.json"), edited({ { "totalPlayTime", "9000000000123" } })));
        QCOMPARE(FTBImportAPP::parseDirectory(folder()).totalPlayTime, qint64(9000000000123));
    }

    void noInstanceFile()
    {
        QCOMPARE(FTBImportAPP::parseDirectory(folder()).path, QString());
        // A folder that bears the name of the instance file: the path exists, yet there is nothing
        // to read as a file, and the result must be the same as with no file.
        QVERIFY(QDir().mkpath(FS::PathCombine(folder(), "instance.json")));
        QCOMPARE(FTBImportAPP::parseDirectory(folder()).path, QString());
    }

    // The type byte picks the format of the rest of the file.
    void logo_data()
    {
        // The first byte is 0 for PNG and 1 for JPG, and the picture data follows it. Null bytes
        // and empty bytes are different cases here: for null no file is written, while
        // QByteArray("") produces an existing file without a type byte.
        QTest::addColumn<QByteArray>("bytes");  // null: no file
        QTest::addColumn<QColor>("colour");     // invalid: no icon
        QTest::addColumn<QString>("log");
        QTest::newRow("png") << QByteArray(1, '\0') + image("PNG", Qt::red) << QColor(Qt::red) << "";
        QTest::newRow("jpg") << QByteArray(1, '\1') + image("JPG", Qt::blue) << QColor(Qt::blue) << "";
        // The type byte decides, not the content: good PNG data announced as JPG is refused
        // instead of being recognised by its signature.
        QTest::newRow("png sent as jpg") << QByteArray(1, '\1') + image("PNG", Qt::red) << QColor() << "is not valid";
        QTest::newRow("no file") << QByteArray() << QColor() << "";
        QTest::newRow("empty file") << QByteArray("") << QColor() << "Missing FTB image type header at";
        QTest::newRow("type 9") << QByteArray(1, '\x09') + image("PNG", Qt::red) << QColor() << "Don't recognize FTB image type 0x9";
        // The byte 0x80 is taken as a signed char, so it is -128, and the expected message carries
        // the minus sign between "0x" and the digits.
        QTest::newRow("type 0x80") << QByteArray(1, '\x80') + image("PNG", Qt::red) << QColor() << "Don't recognize FTB image type 0x-80";
        // The length must be given: the text starts with a zero byte, which would otherwise end
        // the string at once. The 8 counts that byte and the seven letters of the word.
        QTest::newRow("garbage") << QByteArray("\0garbage", 8) << QColor() << "is not valid";
    }
    void logo()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(QColor, colour);
        QFETCH(QString, log);
        const QString path = FS::PathCombine(folder(), ".ftbapp/logo");
        if (!bytes.isNull())
            QVERIFY(TestFiles::write(path, bytes));
        LogCapture capture;
        const QIcon icon = FTBImportAPP::loadFTBIcon(path);
        if (!log.isEmpty())
            QVERIFY2(capture.contains(log), qPrintable(capture.lines().join('\n')));
        if (!colour.isValid()) {
            QVERIFY(icon.isNull());
            return;
        }
        QVERIFY(!icon.isNull());
        // JPG is lossy, so each compared channel may be off by up to 15. Red and blue suffice to
        // tell the two test pictures apart.
        const QColor seen = centre(icon);
        QVERIFY2(qAbs(seen.red() - colour.red()) < 16 && qAbs(seen.blue() - colour.blue()) < 16, qPrintable(seen.name()));
    }

    void folderPictureWinsOverTheLogo()
    {
        // Parses the same folder twice. The first pass proves that the red logo is found by
        // itself; without it, the blue result of the second pass would not show that folder.jpg
        // took precedence over a working logo.
        QVERIFY(TestFiles::write(FS::PathCombine(folder(), "instance.json"), edited({})));
        QVERIFY(TestFiles::write(FS::PathCombine(folder(), ".ftbapp/logo"), QByteArray(1, '\0') + image("PNG", Qt::red)));
        QCOMPARE(centre(FTBImportAPP::parseDirectory(folder()).icon).red() > 200, true);
        QVERIFY(TestFiles::write(FS::PathCombine(folder(), "folder.jpg"), image("JPG", Qt::blue)));
        const QColor seen = centre(FTBImportAPP::parseDirectory(folder()).icon);
        QVERIFY2(seen.blue() > 200 && seen.red() < 60, qPrintable(seen.name()));
    }

    // Covers which JSON types count as Java arguments. A number is turned into text, so 4 is
    // stored as "4", while an empty string, an array and a missing key store nothing. The "mine"
    // row also checks that a chosen icon key is kept, where "default" gives way to the pack's
    // logo.
    void importMakesTheInstance_data()
    {
        QTest::addColumn<QString>("jvmArgs");  // JSON text, "-" for none
        QTest::addColumn<QString>("stored");   // empty: neither key
        QTest::addColumn<QString>("icon");
        QTest::newRow("string arguments") << "\"-Xmx4G\"" << "-Xmx4G" << "default";
        QTest::newRow("number") << "4" << "4" << "mine";
        QTest::newRow("empty string") << "\"\"" << "" << "default";
        QTest::newRow("array") << "[\"-Xmx4G\"]" << "" << "default";
        QTest::newRow("absent") << "-" << "" << "default";
    }
    void importMakesTheInstance()
    {
        QFETCH(QString, jvmArgs);
        QFETCH(QString, stored);
        QFETCH(QString, icon);
        QVERIFY(TestFiles::write(FS::PathCombine(folder(), "instance.json"), edited({ { "jvmArgs", jvmArgs } })));
        QVERIFY(TestFiles::write(FS::PathCombine(folder(), "mods/a.jar"), "a"));
        QVERIFY(TestFiles::write(FS::PathCombine(folder(), "config/b.toml"), "b"));
        QVERIFY(TestFiles::write(FS::PathCombine(folder(), ".ftbapp/logo"), QByteArray(1, '\0') + image("PNG", Qt::red)));
        // A link inside the folder is followed; one that leads out of it is left behind.
        QVERIFY(QFile::link(FS::PathCombine(folder(), "mods/a.jar"), FS::PathCombine(folder(), "inside-link.jar")));
        // The target lies in env but outside folder(), so the copy must leave this link out. The
        // list of expected files below therefore has no config/outside-link.txt.
        QVERIFY(TestFiles::write(env->path("secret.txt"), "secret"));
        QVERIFY(QFile::link(env->path("secret.txt"), FS::PathCombine(folder(), "config/outside-link.txt")));

        const auto pack = FTBImportAPP::parseDirectory(folder());
        QVERIFY(!pack.path.isEmpty());
        auto *task = new FTBImportAPP::PackInstallTask(pack);
        // Name, icon key and connections are all in place before the task is wrapped and run, so
        // no early signal is missed.
        task->setName(InstanceName(pack.name, pack.version));
        task->setIconKey(icon);
        QStringList warnings;
        QList<QPair<qint64, qint64>> progress;
        connect(task, &Task::warningLogged, this, [&](const QString &w) { warnings << w; });
        connect(task, &Task::progress, this, [&](qint64 c, qint64 t) { progress.append({ c, t }); });
        const std::unique_ptr<Task> wrapper = staging->wrap(task);
        QVERIFY(InstanceStagingFixture::run(*wrapper, 60000));
        QCOMPARE(wrapper->failReason(), QString());
        QCOMPARE(wrapper->getState(), Task::State::Succeeded);
        // The exact list is compared, so a skipped, repeated or additional progress report fails
        // as well.
        QCOMPARE(progress, (QList<QPair<qint64, qint64>>{ { 1, 2 }, { 2, 2 } }));

        // The name of the new folder is not assumed; it is taken from the listing, which must hold
        // exactly one entry for first() to be meaningful.
        const auto folders = QDir(instancesDir()).entryList(QDir::Dirs | QDir::NoDotAndDotDot);
        QCOMPARE(folders.size(), 1);
        const QString root = FS::PathCombine(instancesDir(), folders.first());
        QCOMPARE(PackInstallChecks::filesBelow(FS::PathCombine(root, "minecraft")),
                 QStringList({ ".ftbapp/logo", "config/b.toml", "inside-link.jar", "instance.json", "mods/a.jar" }));
        QCOMPARE(TestFiles::read(FS::PathCombine(root, "minecraft/inside-link.jar")), QByteArray("a"));
        QCOMPARE(PackInstallChecks::components(root), QStringList({ "*net.minecraft=1.20.1", "*net.minecraftforge=47.2.0" }));
        QCOMPARE(PackInstallChecks::setting(root, "InstanceType"), QString("OneSix"));
        // The 5999 of the instance file ends up as 5: it is divided by 1000 and the rest is
        // dropped, where rounding would give 6.
        QCOMPARE(PackInstallChecks::setting(root, "totalTimePlayed"), QString("5"));
        QCOMPARE(PackInstallChecks::setting(root, "name"), QString("FTB Skies 1.4.2"));
        QCOMPARE(PackInstallChecks::setting(root, "iconKey"), icon == "default" ? QString("ftb_logo") : icon);
        QCOMPARE(PackInstallChecks::setting(root, "JvmArgs"), stored);
        // The override switch and the arguments belong together: either both are stored or neither
        // is. Storing them also raises one warning that ends with the arguments, so the user can
        // see what was taken over.
        QCOMPARE(PackInstallChecks::setting(root, "OverrideJavaArgs"), stored.isEmpty() ? QString() : QString("true"));
        QCOMPARE(warnings.size(), stored.isEmpty() ? 0 : 1);
        if (!stored.isEmpty())
            QVERIFY(warnings.first().endsWith(": " + stored));

        // Reloading the list proves that the files on disk make up an instance that can be loaded,
        // beyond the single settings checked above.
        staging->list().loadList();
        QCOMPARE(staging->list().rowCount(), 1);
    }

    // A copy that cannot write every file fails the import, and no instance is left.
    void failedCopyFails()
    {
        QVERIFY(TestFiles::write(FS::PathCombine(folder(), "instance.json"), edited({})));
        // This 64 KiB file must be written before the limit below applies. At 16 KiB the limit
        // stops the copy of this file but leaves room for the small instance.json.
        QVERIFY(TestFiles::write(FS::PathCombine(folder(), "mods/big.jar"), QByteArray(64 * 1024, 'x')));
        const auto pack = FTBImportAPP::parseDirectory(folder());
        auto *task = new FTBImportAPP::PackInstallTask(pack);
        task->setName(InstanceName(pack.name, pack.version));
        const std::unique_ptr<Task> wrapper = staging->wrap(task);
        {
            // The limit is kept to this block, so the checks after it run without it.
            FileSizeLimit limit(16 * 1024);
            QVERIFY(limit.active());
            // The run counts as successful once the task has ended, even though it ends in
            // failure; the outcome itself is read from the state below.
            QVERIFY(InstanceStagingFixture::run(*wrapper, 60000));
        }
        QCOMPARE(wrapper->getState(), Task::State::Failed);
        QCOMPARE(wrapper->failReason(), "Could not copy all files of " + folder() + ".");
        QCOMPARE(QDir(instancesDir()).entryList(QDir::Dirs | QDir::NoDotAndDotDot), QStringList());
        QCOMPARE(staging->staged(), QStringList());
    }
};

// Needs the full GUI application, because the icon checks go through QPixmap.
QTEST_MAIN(FTBAppImportTest)
#include "tst_FTBAppImport.moc"
