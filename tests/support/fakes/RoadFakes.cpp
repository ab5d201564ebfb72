// The services of the branded road, on 127.0.0.1, for walking it by hand with the real program
// (scripts/run --fakes): the branded site (sign-in, profile, status, update manifest, game
// session), the FTB platform with the server's base pack, the texture pack's host and the
// meta-data server of the stand-in game. The same fakes the tests use.
//
//   road-fakes ENV_FILE
//
// writes the launcher's environment overrides to ENV_FILE as shell `export` lines once every
// service listens, and serves until it is stopped.
#include <QCommandLineParser>
#include <QCoreApplication>
#include <QCryptographicHash>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSaveFile>
#include <QTextStream>

#include <cstdio>
#include <tuple>

#include "core/Config.h"
#include "support/FakeWebService.h"
#include "support/StandInGame.h"
#include "support/ZipFixture.h"
#include "support/VarnoRoadData.h"

namespace {

using namespace VarnoRoadData;

// The sign-in waits for a few polls, so that the code the window shows can be seen.
constexpr int PollsBeforeConfirmed = 3;
// Each file of the pack, its update and the textures takes a moment to come, so that a person
// walking the road sees every state of the window: on this machine they would pass unseen.
constexpr int FileDelayMs = 1500;

FakeReply slowFile(const QByteArray &content, const QByteArray &type)
{
    FakeReply reply = FakeReply::text(content, 200, type);
    reply.delayMs = FileDelayMs;
    return reply;
}

QByteArray compact(const QJsonObject &object)
{
    return QJsonDocument(object).toJson(QJsonDocument::Compact);
}

// A mod as the launcher's mod list reads it: a jar with a manifest, not loose text that the
// folder scan logs as a broken archive.
QByteArray modJar(const QByteArray &name)
{
    return ZipFixture::bytes({{"META-INF/MANIFEST.MF", "Manifest-Version: 1.0\nImplementation-Title: " + name + "\n"}});
}

QString hexHash(const QByteArray &data, QCryptographicHash::Algorithm algorithm)
{
    return QString::fromLatin1(QCryptographicHash::hash(data, algorithm).toHex());
}

void serveSite(FakeWebService &site)
{
    site.route("POST", "/api/launcher/start/",
               FakeReply::json(compact({{"request", RequestId}, {"code", "123 456"}, {"expires_in", 600}})));
    auto polls = std::make_shared<int>(0);
    site.route("POST", "/api/launcher/poll/", [polls](const RecordedRequest &) {
        if (++*polls < PollsBeforeConfirmed)
            return FakeReply::json(compact({{"status", "pending"}}));
        return FakeReply::json(compact({{"status", "confirmed"}, {"token", SiteToken}, {"expires_in", 3600}, {"name", "Анастасия"}}));
    });
    site.route("GET", "/api/player/", FakeReply::json(compact({{"nickname", Nickname}})));
    site.route("GET", "/api/status/", FakeReply::json(compact({{"online", true}, {"players", 3}, {"maxPlayers", 40}})));
    site.route("POST", "/api/launcher/minecraft-session/", FakeReply::json(compact({{"accessToken", GameToken}, {"nickname", Nickname}})));
    // The program asks for the list of downloadable translations at start; the road needs none
    // beyond the Russian it ships.
    site.route("GET", "/translations/index_v2.json",
               FakeReply::json(compact({{"file_type", "KVL-TRANSLATION-INDEX"}, {"version", 2}, {"languages", QJsonObject()}})));
    site.route("GET", "/launcher/sign-in/", FakeReply::text("<html><body>Вход подтверждён.</body></html>", 200, "text/html; charset=utf-8"));

    const QByteArray serverMod = modJar("the server's own mod");
    const QByteArray serverConfig = "motd=Torvella Varno\n";
    const QJsonObject manifest{
        {"schema", 1},
        {"macArm64LauncherRevision", BuildConfig.buildNumber},
        {"game", QJsonObject{{"revision", 2},
                             {"files", QJsonObject{{"mods/torvella-server.jar", hexHash(serverMod, QCryptographicHash::Sha256)},
                                                   {"config/torvella/server.cfg", hexHash(serverConfig, QCryptographicHash::Sha256)}}},
                             {"remove", QJsonArray{"mods/old-mod.jar"}}}}};
    site.route("GET", "/updates/releases.json", FakeReply::json(compact(manifest)));
    for (const QByteArray &object : {serverMod, serverConfig})
        site.route("GET", "/updates/objects/" + hexHash(object, QCryptographicHash::Sha256), slowFile(object, "application/octet-stream"));
}

void serveFtb(FakeWebService &ftb, const QString &gameVersion)
{
    QJsonArray files;
    int served = 0;
    for (const auto &[path, name, content] : QList<std::tuple<QString, QString, QByteArray>>{
             {"mods", "pack-mod.jar", modJar("the pack's mod")},
             {"mods", "old-mod.jar", modJar("a mod the server drops")},
             {"config/pack", "pack.cfg", "setting=ftb\n"}}) {
        const QString at = QStringLiteral("/files/%1").arg(++served);
        ftb.route("GET", at, slowFile(content, "application/octet-stream"));
        files.append(QJsonObject{{"id", served},          {"type", "mod"},   {"path", path},
                                 {"name", name},          {"version", "1"},  {"url", ftb.baseUrl() + at},
                                 {"sha1", hexHash(content, QCryptographicHash::Sha1)},
                                 {"size", content.size()}, {"clientonly", false}, {"serveronly", false},
                                 {"optional", false},     {"updated", 1}});
    }
    const QJsonObject version{
        {"id", 99},        {"parent", 23}, {"name", "3.1.0"}, {"type", "release"}, {"installs", 1}, {"plays", 1}, {"updated", 1},
        {"specs", QJsonObject{{"id", 1}, {"minimum", 1024}, {"recommended", 4096}}},
        {"targets", QJsonArray{QJsonObject{{"id", 1}, {"type", "game"}, {"name", "minecraft"}, {"version", gameVersion}, {"updated", 1}}}},
        {"files", files}};
    ftb.route("GET", FtbManifestPath, FakeReply::json(compact(version)));
}

QByteArray texturePack()
{
    return ZipFixture::bytes({{"pack.mcmeta", "{\"pack\":{\"pack_format\":1,\"description\":\"Classic Faithful 32x\"}}"},
                  {"assets/minecraft/textures/blocks/stone.png", "not really a picture"}});
}

QString quoted(const QString &value)
{
    QString out = value;
    out.replace(QLatin1Char('\''), QStringLiteral("'\\''"));
    return QLatin1Char('\'') + out + QLatin1Char('\'');
}

}  // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral("Serves the branded road's services on 127.0.0.1."));
    parser.addHelpOption();
    parser.addPositionalArgument(QStringLiteral("env-file"), QStringLiteral("Where the launcher's environment overrides are written."));
    parser.process(app);
    if (parser.positionalArguments().size() != 1)
        parser.showHelp(2);

    FakeWebService site;
    FakeWebService ftb;
    FakeWebService textures;
    StandInGame::Options options;
    options.version = QStringLiteral("1.7.10");
    StandInGame game(options);
    if (!site.start() || !ftb.start() || !textures.start() || !game.start()) {
        std::fprintf(stderr, "road-fakes: a service could not be started (is the stand-in jar built?)\n");
        return 1;
    }
    serveSite(site);
    serveFtb(ftb, game.version());
    const QByteArray pack = texturePack();
    textures.route("GET", "/classic-faithful-32x.zip", slowFile(pack, "application/zip"));

    const QList<std::pair<QString, QString>> environment{
        {"TORVELLAHOLD_SITE_URL", site.baseUrl()},
        {"TORVELLAHOLD_TRANSLATIONS_BASE_URL", site.baseUrl() + "/translations/"},
        {"TORVELLAHOLD_FTB_API_BASE_URL", ftb.baseUrl() + "/v1/modpacks/public"},
        {"TORVELLAHOLD_GAME_SERVER_ADDRESS", "127.0.0.1:25570"},
        {"TORVELLAHOLD_META_URL", game.metaUrl()},
        {"TORVELLAHOLD_ASSETS_BASE_URL", game.resourceUrl()},
        {"TORVELLAHOLD_VARNO_TEXTURE_PACK_URL", textures.url("/classic-faithful-32x.zip").toString()},
        {"TORVELLAHOLD_VARNO_TEXTURE_PACK_SHA256", hexHash(pack, QCryptographicHash::Sha256)},
        {"TORVELLAHOLD_VARNO_TEXTURE_PACK_SIZE", QString::number(pack.size())},
        // Not the launcher's: the stand-in game inherits it and keeps running for a minute,
        // long enough to look at the running state.
        {"TH_STANDIN_GAME_SECONDS", "60"},
    };
    QSaveFile out(parser.positionalArguments().constFirst());
    if (!out.open(QIODevice::WriteOnly)) {
        std::fprintf(stderr, "road-fakes: cannot write %s\n", qPrintable(out.fileName()));
        return 1;
    }
    QTextStream stream(&out);
    for (const auto &[name, value] : environment)
        stream << "export " << name << '=' << quoted(value) << '\n';
    stream.flush();
    if (!out.commit()) {
        std::fprintf(stderr, "road-fakes: cannot write %s\n", qPrintable(out.fileName()));
        return 1;
    }
    std::fprintf(stderr, "road-fakes: site %s, FTB %s, textures %s, meta %s\n", qPrintable(site.baseUrl()), qPrintable(ftb.baseUrl()),
                 qPrintable(textures.baseUrl()), qPrintable(game.metaUrl()));
    return app.exec();
}
