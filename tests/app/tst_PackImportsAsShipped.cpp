#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTest>

#include "modplatform/PackImportFixture.h"
#include "ui/ApplicationLists.h"
#include "ui/InterfaceSeams.h"

using ZipFixture::Entries;
using PackFile = PackImportFixture::PackFile;
using Outcome = PackImportFixture::Outcome;

// Packs imported with the importers and the questions the program installs, nothing scripted:
// what the player meets when a pack needs an answer that nobody can give yet.
class PackImportsAsShippedTest : public QObject, public PackImportFixture {
    Q_OBJECT

    // A Modrinth index entry for a file the file host serves, from `url` when given.
    QJsonObject modrinthFile(const QString &path, const QByteArray &content, const QString &url = {})
    {
        const QString route = "/mr/" + path;
        files->route("GET", route, FakeReply::text(content, 200, "application/java-archive"));
        return QJsonObject{{"path", path},
                           {"hashes", QJsonObject{{"sha1", sha1(content)}, {"sha512", sha512(content)}}},
                           {"downloads", QJsonArray{url.isEmpty() ? files->baseUrl() + route : url}},
                           {"fileSize", content.size()}};
    }

    QString writeModrinthPack(const QJsonArray &indexFiles, const Entries &extra = {})
    {
        const QJsonObject index{{"formatVersion", 1}, {"game", "minecraft"}, {"versionId", "v1"}, {"name", "Pack"},
                                {"files", indexFiles}, {"dependencies", QJsonObject{{"minecraft", "1.20.1"}}}};
        const QString zip = env->path("packs/pack.mrpack");
        return ZipFixture::write(zip, Entries{{"modrinth.index.json", QJsonDocument(index).toJson()}} + extra) ? zip : QString();
    }

    int fileHostRequests() const
    {
        int count = 0;
        for (const RecordedRequest &request : files->requests())
            count += request.path.startsWith("/mr/") || request.path.startsWith("/files/") ? 1 : 0;
        return count;
    }

private slots:
    void initTestCase()
    {
        QStandardPaths::setTestModeEnabled(true);
        MinecraftInstance::registerWithInstanceList();
    }

    void init()
    {
        QVERIFY(setUp());
        // The program's answers only: every seam as the program fills it, the importers among
        // them, which find the installed packs in the application's list.
        PackFilePrompts::setHandlers({});
        InterfaceSeams::install({.restoreMainWindow = [] {}});
        ApplicationLists::install(nullptr, &staging->list());
    }

    void cleanup()
    {
        ApplicationLists::install(nullptr, nullptr);
        InterfaceSeams::remove();
        tearDown();
    }

    void packsAsShipped_data()
    {
        QTest::addColumn<QString>("scenario");
        QTest::addColumn<int>("state");
        QTest::addColumn<QStringList>("mentions");  // texts the failure reason holds
        QTest::addColumn<bool>("fetches");          // whether the pack's files were requested

        const int succeeded = int(Task::State::Succeeded);
        const int failed = int(Task::State::Failed);
        QTest::newRow("Modrinth pack from the download host") << "mr trusted" << succeeded << QStringList{} << true;
        QTest::newRow("Modrinth file from a host nobody trusts")
            << "mr other host" << failed << QStringList{"mods/b.jar (from 127.0.0.2)"} << false;
        QTest::newRow("Modrinth pack bringing a mod of its own")
            << "mr own mod" << failed << QStringList{"mods/extra/own.jar (inside the pack's archive)"} << false;
        QTest::newRow("Modrinth pack naming a local file") << "mr local file" << failed << QStringList{"file:", "mods/b.jar"} << false;
        QTest::newRow("Modrinth pack naming a drive") << "mr drive" << failed << QStringList{"C:/b.jar"} << false;
        QTest::newRow("Modrinth override outside the game folder")
            << "mr override" << failed << QStringList{"overrides//tmp/escaped.txt"} << false;
        QTest::newRow("CurseForge pack of served files") << "cf served" << succeeded << QStringList{} << true;
        QTest::newRow("CurseForge pack bringing a mod of its own")
            << "cf own mod" << failed << QStringList{"mods/own.jar (inside the pack's archive)"} << false;
        QTest::newRow("CurseForge file nobody describes")
            << "cf undescribed" << failed << QStringList{"file 100 of project 10"} << false;
    }
    void packsAsShipped()
    {
        QFETCH(QString, scenario);
        QFETCH(int, state);
        QFETCH(QStringList, mentions);
        QFETCH(bool, fetches);

        QString zip;
        if (scenario.startsWith("mr ")) {
            QJsonArray indexFiles{modrinthFile("mods/a.jar", "a jar")};
            Entries extra{{"overrides/config/a.toml", "a = 1\n"}};
            if (scenario == "mr other host")
                indexFiles.append(modrinthFile("mods/b.jar", "b jar", "https://127.0.0.2:1/b.jar"));
            else if (scenario == "mr own mod")
                extra.append(std::pair<QString, QByteArray>("overrides/mods/extra/own.jar", "code from the archive"));
            else if (scenario == "mr local file")
                indexFiles.append(modrinthFile("mods/b.jar", "b jar", QUrl::fromLocalFile(env->path("secret.jar")).toString()));
            else if (scenario == "mr drive")
                indexFiles.append(modrinthFile("C:/b.jar", "b jar"));
            else if (scenario == "mr override")
                extra.append(std::pair<QString, QByteArray>("overrides//tmp/escaped.txt", "from the archive"));
            zip = writeModrinthPack(indexFiles, extra);
        } else {
            const PackFile mod{10, 100, "alpha.jar", "alpha mod"};
            publish(mod);
            Entries overrides{{"config/a.toml", "a = 1\n"}};
            if (scenario == "cf own mod")
                overrides.append(std::pair<QString, QByteArray>("mods/own.jar", "code from the archive"));
            if (scenario == "cf undescribed")
                cfFiles.remove(mod.fileId);
            zip = writePack(manifest({mod}), overrides);
        }
        QVERIFY(!zip.isEmpty());

        const Outcome outcome = import(zip);
        QCOMPARE(int(outcome.state), state);
        for (const QString &text : std::as_const(mentions))
            QVERIFY2(outcome.reason.contains(text), qPrintable(text + " not in: " + outcome.reason));
        QCOMPARE(fileHostRequests() > 0, fetches);
        if (state == int(Task::State::Succeeded)) {
            QCOMPARE(instanceFolders().size(), 1);
        } else {
            QCOMPARE(instanceFolders(), QStringList());
            QCOMPARE(staging->staged(), QStringList());
        }
    }
};

QTEST_MAIN(PackImportsAsShippedTest)
#include "tst_PackImportsAsShipped.moc"
