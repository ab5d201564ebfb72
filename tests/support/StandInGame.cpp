/*
 * Offers a small game, with one library and two assets, from a fake web service, and reads back
 * what a run of it left behind. start() must succeed first: it opens the port, registers the files
 * and publishes the version file that points to them. After that useIn() or exportEnvironment()
 * leads the program to the service, and writeComponents() makes an instance ask for the game. The
 * static helpers work on a game folder, log rows or argument lists and need no running service.
 */
#include "StandInGame.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>

#include "FakeMetaServer.h"
#include "FakeWebService.h"
#include "TestFiles.h"
#include "ZipFixture.h"
#include "core/Config.h"
#include "core/FileSystem.h"
#include "core/SettingsObject.h"

namespace {

const QString standInClass = QStringLiteral("org.example.standin.Game");
const QString argumentsFile = QStringLiteral("standin-args.txt");
const QString libraryName = QStringLiteral("org.example:standin-lib:1");
// The Maven path of libraryName: dots of the group become slashes, then come name, version and the
// file "name-version.jar". The two constants have to change together.
const QString libraryPath = QStringLiteral("org/example/standin-lib/1/standin-lib-1.jar");

// The build configuration's environment overrides that lead to the fake.
const QByteArray metaVariable = "TORVELLAHOLD_META_URL";
const QByteArray assetsVariable = "TORVELLAHOLD_ASSETS_BASE_URL";

QString sha1(const QByteArray &data)
{
    return QString::fromLatin1(QCryptographicHash::hash(data, QCryptographicHash::Sha1).toHex());
}

// Size and checksum are computed from the data itself, so pass the very bytes that are routed at
// the url.
QJsonObject downloadOf(const QByteArray &data, const QString &url)
{
    return QJsonObject{{"url", url}, {"sha1", sha1(data)}, {"size", data.size()}};
}

// A file that is missing, unreadable or empty gives the same empty result, which start() relies on
// to detect a jar that is not there.
QByteArray readAll(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

}  // namespace

// Ties the meta-data server to the web service, of which it holds only a reference.
struct StandInGame::Published {
    FakeMetaServer meta;
    explicit Published(FakeWebService &service) : meta(service) {}
};

StandInGame::StandInGame() : StandInGame(Options()) {}

// The web service exists from here on, so service() can be used before start(), but its addresses
// have no real port yet.
StandInGame::StandInGame(Options options) : m_options(std::move(options)), m_service(std::make_unique<FakeWebService>()) {}

StandInGame::~StandInGame()
{
    // Empty unless exportEnvironment() ran, in which case there is nothing to restore or reload.
    if (m_previousEnvironment.isEmpty())
        return;
    for (const auto &[name, value] : m_previousEnvironment) {
        if (value.isNull())
            qunsetenv(name.constData());
        else
            qputenv(name.constData(), value);
    }
    // Comes after the loop so that the overrides are read again from the restored variables;
    // otherwise the configuration would keep the fake's addresses.
    Config::reloadOverrides();
}

bool StandInGame::start()
{
    const QByteArray gameJar = readAll(jarPath());
    if (gameJar.isEmpty()) {
        qWarning("The stand-in game jar %s has not been built.", qPrintable(jarPath()));
        return false;
    }
    // Must come before any address is put together below, since each contains the port chosen
    // here.
    if (!m_service->start()) {
        qWarning("The stand-in game's fake meta-data server found no port.");
        return false;
    }

    // A library the game does not need, so the download and the class path have more than the game.
    QTemporaryDir scratch;
    // The folder vanishes when start() returns, so the jar is read into memory and served from
    // there.
    const QString libraryFile = scratch.filePath(QStringLiteral("lib.jar"));
    if (!ZipFixture::write(libraryFile, {{QStringLiteral("standin-lib.txt"), "a library of the stand-in game\n"}}))
        return false;
    const QByteArray library = readAll(libraryFile);

    // Two small assets; the objects are served where the resource base names them.
    QJsonObject objects;
    for (const auto &[name, content] : QList<std::pair<QString, QByteArray>>{
             {QStringLiteral("minecraft/lang/en_us.json"), QByteArrayLiteral("{\"standin\": \"Stand-in\"}\n")},
             {QStringLiteral("minecraft/sounds.json"), QByteArrayLiteral("{}\n")}}) {
        const QString hash = sha1(content);
        objects.insert(name, QJsonObject{{"hash", hash}, {"size", content.size()}});
        // Objects lie under the first two digits of their hash: one whose hash starts with "ab" is
        // served at /assets/ab/ab..., which is where resourceUrl() plus that layout leads.
        m_service->route("GET", QStringLiteral("/assets/%1/%2").arg(hash.left(2), hash), FakeReply::text(content, 200, "application/octet-stream"));
    }
    // Serialised once, so the checksum and size given in the version file belong to the same bytes
    // that the route serves.
    const QByteArray assetIndex = QJsonDocument(QJsonObject{{"objects", objects}}).toJson(QJsonDocument::Compact);

    const QString base = m_service->baseUrl();
    const QString jarUrl = base + QStringLiteral("/files/standin-game.jar");
    const QString libraryUrl = base + QStringLiteral("/files/standin-lib-1.jar");
    const QString indexUrl = base + QStringLiteral("/files/indexes/%1.json").arg(assetIndexId());
    m_service->route("GET", QStringLiteral("/files/standin-game.jar"), FakeReply::text(gameJar, 200, "application/java-archive"));
    m_service->route("GET", QStringLiteral("/files/standin-lib-1.jar"), FakeReply::text(library, 200, "application/java-archive"));
    m_service->route("GET", QStringLiteral("/files/indexes/%1.json").arg(assetIndexId()), FakeReply::json(assetIndex));

    // The library's artifact also needs its path, which downloadOf() leaves out because the main
    // jar has none.
    QJsonObject libraryArtifact = downloadOf(library, libraryUrl);
    libraryArtifact.insert("path", libraryPath);
    QJsonObject assetIndexInfo = downloadOf(assetIndex, indexUrl);
    assetIndexInfo.insert("id", assetIndexId());
    assetIndexInfo.insert("totalSize", assetIndex.size());
    QJsonObject game{
        {"version", m_options.version},
        {"name", "Minecraft"},
        {"mainClass", standInClass},
        {"minecraftArguments", m_options.minecraftArguments},
        {"mainJar",
         QJsonObject{{"name", QStringLiteral("com.mojang:minecraft:%1:client").arg(m_options.version)},
                     {"downloads", QJsonObject{{"artifact", downloadOf(gameJar, jarUrl)}}}}},
        {"libraries", QJsonArray{QJsonObject{{"name", libraryName}, {"downloads", QJsonObject{{"artifact", libraryArtifact}}}}}},
        {"assetIndex", assetIndexInfo},
    };
    // With no majors given the key is left out altogether, rather than written as an empty list.
    if (!m_options.javaMajors.isEmpty()) {
        QJsonArray majors;
        for (int major : m_options.javaMajors)
            majors.append(major);
        game.insert("compatibleJavaMajors", majors);
    }

    m_published = std::make_unique<Published>(*m_service);
    // Marked as recommended. The version file is complete at this point, and publish() has to
    // follow, as addVersion() alone registers no route.
    m_published->meta.addVersion(QStringLiteral("net.minecraft"), game, true);
    m_published->meta.publish();
    return true;
}

FakeWebService &StandInGame::service()
{
    return *m_service;
}

QString StandInGame::version() const
{
    return m_options.version;
}

QString StandInGame::assetIndexId() const
{
    return QStringLiteral("standin-1");
}

// Ends in a slash so that names such as "index.json" can be appended; "/v1/" is the folder under
// which FakeMetaServer registers its routes.
QString StandInGame::metaUrl() const
{
    return m_service->baseUrl() + QStringLiteral("/v1/");
}

QString StandInGame::resourceUrl() const
{
    return m_service->baseUrl() + QStringLiteral("/assets/");
}

// Call it after start(), as the addresses are stored as plain text with the port of that moment.
void StandInGame::useIn(SettingsObject &globalSettings) const
{
    for (const auto &[key, value] : {std::pair{QStringLiteral("MetaURLOverride"), metaUrl()},
                                     std::pair{QStringLiteral("ResourceURLOverride"), resourceUrl()}}) {
        // Registers a setting only if it is missing, so this works both with full global settings
        // and with a bare object made by a test.
        if (!globalSettings.contains(key))
            globalSettings.registerSetting(key, QString());
        globalSettings.set(key, value);
    }
}

// Changes the environment of the whole process until this object is destroyed, and needs the port
// from start().
void StandInGame::exportEnvironment()
{
    for (const auto &[name, value] : {std::pair{metaVariable, metaUrl()}, std::pair{assetsVariable, resourceUrl()}}) {
        bool known = false;
        // The earlier value is noted only the first time. A second call would otherwise note the
        // fake's own address, and the destructor would restore that.
        for (const auto &previous : std::as_const(m_previousEnvironment))
            known = known || previous.first == name;
        // A null array stands for a variable that was not set, which the destructor turns back
        // into unsetting it.
        if (!known)
            m_previousEnvironment.append({name, qEnvironmentVariableIsSet(name.constData()) ? qgetenv(name.constData()) : QByteArray()});
        qputenv(name.constData(), value.toUtf8());
    }
    Config::reloadOverrides();
}

// The version is the one start() publishes, so an instance with this list finds its component on
// the fake service.
bool StandInGame::writeComponents(const QString &instanceRoot) const
{
    const QJsonObject list{
        {"formatVersion", 1},
        {"components", QJsonArray{QJsonObject{{"uid", "net.minecraft"}, {"version", m_options.version}, {"important", true}}}}};
    return TestFiles::write(FS::PathCombine(instanceRoot, QStringLiteral("kvl-pack.json")), QJsonDocument(list).toJson());
}

// In order of arrival, with repeats and with requests that got a 404, so a test can also see what
// was asked for twice or in vain.
QStringList StandInGame::fetchedPaths() const
{
    QStringList out;
    for (const auto &request : m_service->requests())
        out << request.path;
    return out;
}

// The macro has to expand to a string literal, because QStringLiteral works on literals only.
QString StandInGame::jarPath()
{
    return QStringLiteral(TH_STANDIN_JAR);
}

QString StandInGame::mainClass()
{
    return standInClass;
}

bool StandInGame::setExitCode(const QString &gameFolder, int code)
{
    return TestFiles::write(FS::PathCombine(gameFolder, QStringLiteral("exitcode.txt")), QByteArray::number(code) + '\n');
}

// Expects one argument per line. A missing file gives an empty list, the same as an empty file
// does.
QStringList StandInGame::recordedArguments(const QString &gameFolder)
{
    const QString path = FS::PathCombine(gameFolder, argumentsFile);
    if (!QFileInfo::exists(path))
        return {};
    QStringList lines = QString::fromUtf8(readAll(path)).split(QLatin1Char('\n'));
    // Splitting "a\nb\n" gives "a", "b" and an empty piece after the last line break, which is
    // dropped. Only one piece goes, so "a\n\n" still yields an empty second argument.
    if (!lines.isEmpty() && lines.last().isEmpty())
        lines.removeLast();
    return lines;
}

QStringList StandInGame::printedArguments(const QStringList &logRows)
{
    QStringList out;
    for (const QString &row : logRows) {
        // The prefix with its space is 5 characters long, so "arg: --demo" becomes "--demo". Other
        // rows are skipped; the order is kept.
        if (row.startsWith(QLatin1String("arg: ")))
            out << row.mid(5);
    }
    return out;
}

// Looks at the first occurrence of the flag only. For "--width", "854" the flag "--width" gives
// "854"; a flag that is absent or stands last gives a null string.
QString StandInGame::argumentAfter(const QStringList &arguments, const QString &flag)
{
    const qsizetype at = arguments.indexOf(flag);
    return at >= 0 && at + 1 < arguments.size() ? arguments.at(at + 1) : QString();
}

// Each line is paired with the level it should get. The last two carry no bracketed level tag, so
// theirs cannot be read from such a tag.
QList<std::pair<QString, MessageLevel::Enum>> StandInGame::classifiedLines()
{
    return {
        {QStringLiteral("[Render thread/INFO] [net.minecraft.client.Minecraft]: Setting user: standin"), MessageLevel::Info},
        {QStringLiteral("[Render thread/WARN] [net.minecraft.client.Minecraft]: Something looks odd"), MessageLevel::Warning},
        {QStringLiteral("[12:00:00] [main/ERROR]: a plain error line"), MessageLevel::Error},
        {QStringLiteral("a prefixed warning"), MessageLevel::Warning},
        {QStringLiteral("java.lang.IllegalStateException: on standard error"), MessageLevel::Error},
    };
}

// A constant instead of the clock, so that repeated calls compare equal. The argument is in
// milliseconds, which makes it 1700000000 seconds after the epoch.
QDateTime StandInGame::eventTime()
{
    return QDateTime::fromMSecsSinceEpoch(1700000000000);
}

// Everything sent to the launched program is also written to the given file. The shell takes the
// first word after the script as $0 and the rest as $@, so the wrapped command follows the pipe.
// The "w" comes first so that "launch" or "abort" is itself recorded before "q" ends sed; sed
// still prints that line, and its exit closes the program's input. Each command has its own -e
// because a "w" file name runs to the end of its expression.
QString StandInGame::scriptRecordingWrapper(const QString &fileName)
{
    // sed hands the lines on as they come (-u), so the launch jar sees the release line at once.
    return QStringLiteral("sh -c \"sed -u -e 'w %1' -e '/^launch$/q' -e '/^abort$/q' | $0 $@\"").arg(fileName);
}
