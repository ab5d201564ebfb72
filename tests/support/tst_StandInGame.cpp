/*
 * Checks the fake game server from the launcher's side, over real HTTP requests. One test compares
 * the global build configuration before, during and after a server's life, and the settings object
 * it redirects. The other starts from the version file and follows the addresses in it to the jar,
 * a library and the assets, fetching each through the shared network manager. Both need start() to
 * succeed before they ask for an address.
 */
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QSignalSpy>
#include <QTest>

#include "StandInGame.h"
#include "core/Config.h"
#include "core/INISettingsObject.h"

// The stand-in game's fake points the launcher at itself both ways it offers, and puts the
// build configuration back when it goes; its version file names what it serves.
class StandInGameTest : public QObject {
    Q_OBJECT

    QNetworkAccessManager m_network;

    // Blocks until the reply finishes or ten seconds pass. A failed request gives an empty array,
    // the same as an empty body, so callers compare the content or require it to be non-empty.
    QByteArray get(const QString &url)
    {
        QNetworkReply *reply = m_network.get(QNetworkRequest(QUrl(url)));
        QSignalSpy finished(reply, &QNetworkReply::finished);
        // A reply that has already finished does not signal again, and waiting for it would use up
        // the whole timeout.
        if (!reply->isFinished())
            finished.wait(10000);
        // Deletion waits for the event loop, so the reply can still be read below.
        reply->deleteLater();
        return reply->error() == QNetworkReply::NoError ? reply->readAll() : QByteArray();
    }

private slots:
    void pointsTheLauncherAtItself()
    {
        const QString builtIn = BuildConfig.metaUrl;
        const QString builtInAssets = BuildConfig.assetsBaseUrl;
        {
            // The inner block ends the game's life before the last two comparisons, which check
            // what its destructor restored.
            StandInGame game;
            QVERIFY(game.start());
            QVERIFY(game.metaUrl().startsWith(QStringLiteral("http://127.0.0.1:")));
            game.exportEnvironment();
            QCOMPARE(BuildConfig.metaUrl, game.metaUrl());
            QCOMPARE(BuildConfig.assetsBaseUrl, game.resourceUrl());

            QTemporaryDir dir;
            INISettingsObject settings(dir.filePath(QStringLiteral("global.cfg")));
            game.useIn(settings);
            QCOMPARE(settings.get(QStringLiteral("MetaURLOverride")).toString(), game.metaUrl());
            QCOMPARE(settings.get(QStringLiteral("ResourceURLOverride")).toString(), game.resourceUrl());
        }
        QCOMPARE(BuildConfig.metaUrl, builtIn);
        QCOMPARE(BuildConfig.assetsBaseUrl, builtInAssets);
    }

    // The version file's game is the stand-in, and every file it names is there to fetch.
    void servesWhatItsVersionNames()
    {
        StandInGame::Options options;
        options.version = QStringLiteral("9.9-test");
        options.javaMajors = {17, 21};
        StandInGame game(options);
        QVERIFY(game.start());
        const QJsonObject version = QJsonDocument::fromJson(get(game.metaUrl() + QStringLiteral("net.minecraft/9.9-test.json"))).object();
        QCOMPARE(version.value("mainClass").toString(), StandInGame::mainClass());
        QCOMPARE(version.value("compatibleJavaMajors").toArray(), QJsonArray({17, 21}));
        QFile jar(StandInGame::jarPath());
        QVERIFY(jar.open(QIODevice::ReadOnly));
        const QString jarUrl = version.value("mainJar").toObject().value("downloads").toObject().value("artifact").toObject().value("url").toString();
        QCOMPARE(get(jarUrl), jar.readAll());
        const QString libraryUrl = version.value("libraries").toArray().at(0).toObject().value("downloads").toObject()
                                       .value("artifact").toObject().value("url").toString();
        QVERIFY(!get(libraryUrl).isEmpty());
        const QJsonObject index = QJsonDocument::fromJson(get(version.value("assetIndex").toObject().value("url").toString())).object();
        // An empty index would let the loop below pass without fetching anything.
        QCOMPARE(index.value("objects").toObject().size(), 2);
        for (const auto &object : index.value("objects").toObject()) {
            const QString hash = object.toObject().value("hash").toString();
            // Assets lie in folders named after the first two characters of their hash: "ab12" is
            // fetched as "ab/ab12". The base address must already end in a slash.
            QVERIFY(!get(game.resourceUrl() + hash.left(2) + QLatin1Char('/') + hash).isEmpty());
        }
    }
};

QTEST_GUILESS_MAIN(StandInGameTest)
#include "tst_StandInGame.moc"
