#include <QApplication>
#include <QCryptographicHash>
#include <QDialog>
#include <QDesktopServices>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>
#include <QLoggingCategory>
#include <QProgressBar>
#include <QPushButton>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

#include "net/NetTestSupport.h"
#include "launch/LaunchTestInstance.h"
#include "RunInApplication.h"
#include "app/Application.h"
#include "branded/VarnoGameBranding.h"
#include "branded/VarnoPackUpdate.h"
#include "ui/branded/VarnoWindow.h"
#include "core/Config.h"
#include "core/SettingsObject.h"
#include "launch/EnsureAvailableMemory.h"
#include "support/FakeWebService.h"
#include "support/StandInGame.h"
#include "support/TestFiles.h"
#include "support/VarnoRoadData.h"
#include "support/ZipFixture.h"
#include "support/ui/WhenModal.h"

// The whole road from the branded window, in the program's own application object: signed out,
// the browser sign-in, the profile, the update check, the base pack from the FTB platform, the
// pack update, the resource packs, the branding, the server list, the game session and the
// managed launch, in which a real JVM runs the stand-in game, until the window is ready again.
// Every service is a local fake: the branded site, the FTB API with its file host, the texture
// pack's host and the meta-data server of the stand-in game.
namespace {

using namespace VarnoRoadData;

const QString ServerAddress = QStringLiteral("127.0.0.1:25570");

QByteArray compact(const QJsonObject &object)
{
    return QJsonDocument(object).toJson(QJsonDocument::Compact);
}

QString sha1(const QByteArray &data)
{
    return QString::fromLatin1(QCryptographicHash::hash(data, QCryptographicHash::Sha1).toHex());
}

QString sha256(const QByteArray &data)
{
    return QString::fromLatin1(QCryptographicHash::hash(data, QCryptographicHash::Sha256).toHex());
}

// Stands in for the desktop browser: records every address it is asked to open.
class Browser final : public QObject {
    Q_OBJECT
public:
    QList<QUrl> opened;
public slots:
    void open(const QUrl &url) { opened.append(url); }
};

// The states of a run, with repeats in a row folded into one (the resource packs show the
// install state for their download and again for their set-up).
QList<int> folded(const QList<int> &states)
{
    QList<int> out;
    for (int state : states) {
        if (out.isEmpty() || out.last() != state)
            out << state;
    }
    return out;
}

// The title the window manager is given for `window`: the platform adds the application's
// display name to every title that does not end with it already.
QString shownTitle(const QWidget *window)
{
    const QString title = window->windowTitle();
    const QString name = QGuiApplication::applicationDisplayName();
    return name.isEmpty() || title.endsWith(name) ? title : title + QStringLiteral(" \u2014 ") + name;
}

// A key pressed as the player presses it: where the keyboard focus is.
void press(Qt::Key key)
{
    QWidget *target = QApplication::focusWidget();
    QVERIFY2(target, "nothing has the keyboard focus");
    QTest::keyClick(target, key);
}

QString focused()
{
    return QApplication::focusWidget() ? QApplication::focusWidget()->objectName() : QStringLiteral("<nothing>");
}

}  // namespace

class VarnoPlayRoadTest : public QObject {
    Q_OBJECT

    FakeWebService m_site;
    FakeWebService m_ftb;
    FakeWebService m_textures;
    std::unique_ptr<StandInGame> m_game;
    Browser m_browser;

    // The pack's own files on the FTB file host, and the server's manifest on top of them.
    const QByteArray m_ftbMod = "the pack's mod";
    const QByteArray m_ftbConfig = "setting=ftb\n";
    const QByteArray m_oldMod = "a mod the server drops";
    const QByteArray m_serverMod = "the server's own mod";
    const QByteArray m_serverConfig = "motd=Torvella Varno\n";
    QByteArray m_texturePack;

    static VarnoWindow *window()
    {
        for (QWidget *widget : QApplication::topLevelWidgets()) {
            if (auto *varno = qobject_cast<VarnoWindow *>(widget))
                return varno;
        }
        return nullptr;
    }

    void serveSite()
    {
        m_site.route("POST", "/api/launcher/start/",
                     FakeReply::json(compact({{"request", RequestId}, {"code", "123 456"}, {"expires_in", 600}})));
        m_site.route("POST", "/api/launcher/poll/",
                     FakeReply::json(compact({{"status", "confirmed"}, {"token", SiteToken}, {"expires_in", 3600}, {"name", "Анастасия"}})));
        m_site.route("GET", "/api/player/", FakeReply::json(compact({{"nickname", Nickname}})));
        m_site.route("GET", "/api/status/", FakeReply::json(compact({{"online", true}, {"players", 3}, {"maxPlayers", 40}})));
        m_site.route("POST", "/api/launcher/minecraft-session/", FakeReply::json(compact({{"accessToken", GameToken}, {"nickname", Nickname}})));

        const QJsonObject manifest{
            {"schema", 1},
            {"macArm64LauncherRevision", BuildConfig.buildNumber},
            {"game", QJsonObject{{"revision", 2},
                                 {"files", QJsonObject{{"mods/torvella-server.jar", sha256(m_serverMod)},
                                                       {"config/torvella/server.cfg", sha256(m_serverConfig)}}},
                                 {"remove", QJsonArray{"mods/old-mod.jar"}}}}};
        m_site.route("GET", "/updates/releases.json", FakeReply::json(compact(manifest)));
        for (const QByteArray &object : {m_serverMod, m_serverConfig})
            m_site.route("GET", "/updates/objects/" + sha256(object), FakeReply::text(object, 200, "application/octet-stream"));
    }

    void serveFtb()
    {
        QJsonArray files;
        int served = 0;
        for (const auto &[path, name, content] : QList<std::tuple<QString, QString, QByteArray>>{
                 {"mods", "pack-mod.jar", m_ftbMod}, {"mods", "old-mod.jar", m_oldMod}, {"config/pack", "pack.cfg", m_ftbConfig}}) {
            const QString at = QStringLiteral("/files/%1").arg(++served);
            m_ftb.route("GET", at, FakeReply::text(content, 200, "application/octet-stream"));
            files.append(QJsonObject{{"id", served},        {"type", "mod"},       {"path", path},         {"name", name},
                                     {"version", "1"},      {"url", m_ftb.baseUrl() + at}, {"sha1", sha1(content)},
                                     {"size", content.size()}, {"clientonly", false}, {"serveronly", false},
                                     {"optional", false},   {"updated", 1}});
        }
        const QJsonObject version{
            {"id", 99},        {"parent", 23}, {"name", "3.1.0"}, {"type", "release"}, {"installs", 1}, {"plays", 1}, {"updated", 1},
            {"specs", QJsonObject{{"id", 1}, {"minimum", 1024}, {"recommended", 4096}}},
            {"targets", QJsonArray{QJsonObject{{"id", 1}, {"type", "game"}, {"name", "minecraft"}, {"version", m_game->version()}, {"updated", 1}}}},
            {"files", files}};
        m_ftb.route("GET", FtbManifestPath, FakeReply::json(compact(version)));
    }

    void serveTexturePack()
    {
        QTemporaryDir scratch;
        const QString zip = scratch.filePath("pack.zip");
        QVERIFY(ZipFixture::write(zip, {{"pack.mcmeta", "{\"pack\":{\"pack_format\":1,\"description\":\"Classic Faithful 32x\"}}"},
                                        {"assets/minecraft/textures/blocks/stone.png", "not really a picture"}}));
        m_texturePack = TestFiles::read(zip);
        m_textures.route("GET", "/classic-faithful-32x.zip", FakeReply::text(m_texturePack, 200, "application/zip"));
        qputenv("TORVELLAHOLD_VARNO_TEXTURE_PACK_URL", m_textures.url("/classic-faithful-32x.zip").toString().toUtf8());
        qputenv("TORVELLAHOLD_VARNO_TEXTURE_PACK_SHA256", sha256(m_texturePack).toLatin1());
        qputenv("TORVELLAHOLD_VARNO_TEXTURE_PACK_SIZE", QByteArray::number(m_texturePack.size()));
    }

    QStringList paths(const FakeWebService &service) const
    {
        QStringList out;
        for (const auto &request : service.requests())
            out << QString::fromLatin1(request.method) + QLatin1Char(' ') + request.path;
        return out;
    }

private slots:
    void initTestCase()
    {
        if (systemJava().isEmpty())
            QSKIP("no Java on this machine");
        // Every category on, as in a log made to report a problem: the road's log must hold no
        // secret even then. The fakes' own request dump is the test's, not the program's.
        QLoggingCategory::setFilterRules(QStringLiteral("*.debug=true\nqt.httpserver*=false"));
        QVERIFY(window());
        EnsureAvailableMemory::setPressureSource([] { return quint8(1); });
        QDesktopServices::setUrlHandler(QStringLiteral("http"), &m_browser, "open");

        QVERIFY(m_site.start());
        QVERIFY(m_ftb.start());
        QVERIFY(m_textures.start());
        StandInGame::Options options;
        options.version = QStringLiteral("1.7.10");
        m_game = std::make_unique<StandInGame>(options);
        QVERIFY(m_game->start());

        // Every address of the road leads to a fake from here on.
        qputenv("TORVELLAHOLD_SITE_URL", m_site.baseUrl().toUtf8());
        qputenv("TORVELLAHOLD_FTB_API_BASE_URL", (m_ftb.baseUrl() + "/v1/modpacks/public").toUtf8());
        qputenv("TORVELLAHOLD_GAME_SERVER_ADDRESS", ServerAddress.toUtf8());
        serveTexturePack();
        m_game->exportEnvironment();
        Config::reloadOverrides();
        serveSite();
        serveFtb();

        auto settings = APPLICATION->settings();
        settings->set("JavaPath", systemJava());
        // The game's Java is started through a wrapper that notes its arguments in the game folder.
        settings->set("WrapperCommand", QStringLiteral("sh -c \"printf '%s\\\\n' \\\"$@\\\" > jvm-args.txt; exec \\\"$0\\\" \\\"$@\\\"\""));
    }

    void cleanupTestCase()
    {
        QDesktopServices::unsetUrlHandler(QStringLiteral("http"));
        QLoggingCategory::setFilterRules(QString());
    }

    void signInInstallUpdateAndPlay()
    {
        LogCapture log;
        VarnoWindow *varno = window();
        QCOMPARE(varno->state(), VarnoWindow::SignedOut);
        auto *primary = varno->findChild<QPushButton *>("primaryButton");
        auto *message = varno->findChild<QLabel *>("message");
        QList<int> states;
        connect(varno, &VarnoWindow::stateChanged, this, [&states](VarnoWindow::State state) { states << int(state); });
        // In every working state the bar shows progress made, or moves as busy.
        auto *bar = varno->findChild<QProgressBar *>();
        QStringList stalled;
        const auto checkBar = [&] {
            if (bar->isVisible() && bar->maximum() > 0 && bar->value() <= bar->minimum())
                stalled << QStringLiteral("%1 of %2 in state %3").arg(bar->value()).arg(bar->maximum()).arg(int(varno->state()));
        };
        connect(varno, &VarnoWindow::stateChanged, this, checkBar);
        connect(varno->flow(), &VarnoFlow::progressChanged, this, checkBar);
        QCOMPARE(shownTitle(varno), QStringLiteral("Torvella Varno"));
        // The player goes by keyboard alone from here.
        varno->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(varno));
        // Asked again until the request of the start, which went nowhere, has given way to one to the site.
        auto *status = varno->findChild<QLabel *>("serverStatus");
        QTRY_VERIFY_WITH_TIMEOUT((varno->refreshServerStatus(), status->text() == QStringLiteral("●  Онлайн  ·  3 / 40 игроков")), 20000);

        // Signed out → the sign-in page in the browser → confirmed there → the profile.
        QCOMPARE(focused(), primary->objectName());
        press(Qt::Key_Return);
        QTRY_COMPARE_WITH_TIMEOUT(varno->state(), VarnoWindow::Ready, 30000);
        QCOMPARE(m_browser.opened.size(), 1);
        QCOMPARE(m_browser.opened.first().toString(), m_site.baseUrl() + "/launcher/sign-in/#" + RequestId);
        QCOMPARE(message->text().replace(QChar::Nbsp, QLatin1Char(' ')), QStringLiteral("При первом запуске лаунчер скачает сборку и Java 8."));

        // Ready → the update check → the base pack → its update → the resource packs → the game.
        QTRY_VERIFY(varno->isActiveWindow());
        QCOMPARE(focused(), primary->objectName());
        press(Qt::Key_Space);
        QTRY_VERIFY_WITH_TIMEOUT(states.contains(VarnoWindow::GameRunning), 240000);
        QTRY_COMPARE_WITH_TIMEOUT(varno->state(), VarnoWindow::Ready, 120000);
        QCOMPARE(folded(states), (QList<int>{2, 1, 3, 6, 7, 9, 8, 9, 10, 11, 6}));
        QVERIFY2(stalled.isEmpty(), qPrintable(stalled.join(QStringLiteral(", "))));
        // Back in the window, the settings and out of them again.
        QTRY_VERIFY(varno->isActiveWindow());
        QCOMPARE(focused(), primary->objectName());
        QString settingsTitle;
        whenModal<QDialog>(this, [&settingsTitle](QDialog *dialog) {
            settingsTitle = shownTitle(dialog);
            press(Qt::Key_Escape);
        });
        for (int presses = 0; presses < 10 && focused() != QStringLiteral("settingsButton"); ++presses)
            press(Qt::Key_Tab);
        press(Qt::Key_Space);
        QCOMPARE(settingsTitle, QStringLiteral("Настройки"));
        QCOMPARE(varno->state(), VarnoWindow::Ready);
        QVERIFY2(!message->property("error").toBool(), qPrintable(message->text()));
        QCOMPARE(primary->text(), QStringLiteral("Играть"));
        QCOMPARE(varno->findChild<QLabel *>("serverDetails")->text(), QStringLiteral("Minecraft 1.7.10  ·  Сборка 2"));

        // What each fake was asked, in order where the order is the road's.
        QStringList site = paths(m_site);
        site.removeAll(QStringLiteral("GET /api/status/"));
        site.removeAll(QStringLiteral("POST /api/launcher/poll/"));
        site.removeAll(QStringLiteral("GET /updates/objects/") + sha256(m_serverMod));
        site.removeAll(QStringLiteral("GET /updates/objects/") + sha256(m_serverConfig));
        QCOMPARE(site, (QStringList{"POST /api/launcher/start/", "GET /api/player/", "GET /updates/releases.json",
                                    "POST /api/launcher/minecraft-session/"}));
        QCOMPARE(m_site.requests("GET", "/updates/objects/" + sha256(m_serverMod)).size(), 1);
        QCOMPARE(m_site.requests("GET", "/updates/objects/" + sha256(m_serverConfig)).size(), 1);
        QVERIFY(!m_site.requests("POST", "/api/launcher/poll/").isEmpty());
        const RecordedRequest session = m_site.requests("POST", "/api/launcher/minecraft-session/").first();
        QCOMPARE(session.header("Authorization"), "Bearer " + SiteToken.toLatin1());
        // The manifest first; the unattended install then fetches its files side by side, in any order.
        QStringList ftb = paths(m_ftb);
        QCOMPARE(ftb.value(0), "GET " + FtbManifestPath);
        ftb.removeFirst();
        ftb.sort();
        QCOMPARE(ftb, (QStringList{"GET /files/1", "GET /files/2", "GET /files/3"}));
        QCOMPARE(paths(m_textures), QStringList{"GET /classic-faithful-32x.zip"});
        const QStringList meta = m_game->fetchedPaths();
        QVERIFY2(meta.contains("/v1/index.json") && meta.contains("/files/standin-game.jar") && meta.contains("/files/standin-lib-1.jar"),
                 qPrintable(meta.join(' ')));

        // The game folder of the new instance.
        BaseInstance *pack = varno->installedPack();
        QVERIFY(pack);
        QCOMPARE(pack->name(), QStringLiteral("Torvella Varno"));
        QCOMPARE(pack->iconKey(), QStringLiteral("default"));
        const QDir game(pack->gameRoot());
        QCOMPARE(TestFiles::read(game.filePath(VarnoPackUpdate::RevisionFileName)), QByteArray("2"));
        QCOMPARE(TestFiles::read(game.filePath("mods/pack-mod.jar")), m_ftbMod);
        QCOMPARE(TestFiles::read(game.filePath("config/pack/pack.cfg")), m_ftbConfig);
        QVERIFY(!game.exists("mods/old-mod.jar"));
        QCOMPARE(TestFiles::read(game.filePath("mods/torvella-server.jar")), m_serverMod);
        QCOMPARE(TestFiles::read(game.filePath("config/torvella/server.cfg")), m_serverConfig);
        QVERIFY(!game.exists(VarnoPackUpdate::CacheFolderName));
        QVERIFY(game.exists("resourcepacks/Classic Faithful 32x/pack.mcmeta"));
        QVERIFY(game.exists("config/torvella-resource-packs-v5"));
        const QByteArray options = TestFiles::read(game.filePath("options.txt"));
        QVERIFY2(options.contains("resourcePacks:") && options.contains("Classic Faithful 32x"), options.constData());
        QVERIFY(game.exists(VarnoGameBranding::AuthAgentPath));
        const QByteArray servers = TestFiles::read(game.filePath("servers.dat"));
        QVERIFY(servers.contains("Torvella Varno") && servers.contains(ServerAddress.toUtf8()));

        // The game ran with the site's session, onto the server, with the authentication agent.
        const QStringList arguments = StandInGame::recordedArguments(game.path());
        QCOMPARE(StandInGame::argumentAfter(arguments, "--username"), Nickname);
        QCOMPARE(StandInGame::argumentAfter(arguments, "--accessToken"), GameToken);
        QCOMPARE(StandInGame::argumentAfter(arguments, "--server"), QStringLiteral("127.0.0.1"));
        QCOMPARE(StandInGame::argumentAfter(arguments, "--port"), QStringLiteral("25570"));
        const QStringList jvm = QString::fromUtf8(TestFiles::read(game.filePath("jvm-args.txt"))).split('\n');
        QVERIFY2(jvm.contains("-javaagent:" + game.absoluteFilePath(VarnoGameBranding::AuthAgentPath) + "=" + m_site.baseUrl() + "/api/minecraft/"),
                 qPrintable(jvm.join(' ')));

        // What the road logged, as a player would upload it, holds none of its secrets.
        const QString verifier = QJsonDocument::fromJson(m_site.requests("POST", "/api/launcher/poll/").first().body)
                                     .object()
                                     .value("verifier")
                                     .toString();
        QVERIFY(!verifier.isEmpty());
        const QStringList lines = log.lines();
        QVERIFY(std::any_of(lines.begin(), lines.end(), [](const QString &line) { return line.startsWith("launcher.task.net"); }));
        for (const QString &line : lines) {
            for (const QString &secret : {SiteToken, GameToken, RequestId, verifier})
                QVERIFY2(!line.contains(secret), qPrintable(line));
        }

        QCoreApplication::sendPostedEvents();
        const QDir shots(QStringLiteral(TH_BIN_DIR "/../varno-window"));
        QVERIFY(shots.mkpath("."));
        QVERIFY(varno->grab().save(shots.filePath("road-back-to-ready.png")));
    }
};

// The test runs inside the program's application object, which opens the branded window.
int main(int argc, char **argv)
{
    return runInApplication<VarnoPlayRoadTest>(argc, argv);
}

#include "tst_VarnoPlayRoad.moc"
