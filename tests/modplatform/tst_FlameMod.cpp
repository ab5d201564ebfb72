/*
 * Feeds JSON objects to the FlameMod readers and compares the packs and versions they fill, or
 * expects a JsonException when a required key is missing or has the wrong type. Most rows hold
 * only the changes to a minimal valid object, which patched() applies just before the read, so a
 * row shows exactly what differs. The last test also runs the two blocking fetches, for the
 * description and the changelog, against a local fake service.
 */
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QNetworkAccessManager>
#include <QStandardPaths>
#include <QTest>

#include "core/Config.h"
#include "core/Json.h"
#include "modplatform/flame/FlameMod.h"
#include "net/NetTestSupport.h"
#include "support/FakeWebService.h"

namespace {

// `base` with the members of `changes` put in; a null member removes the key, except
// "downloadUrl", whose null CurseForge sends as a value.
QJsonObject patched(QJsonObject base, const QJsonObject &changes)
{
    // For example, {"slug": null} takes the slug out, while {"downloadUrl": null} leaves the key
    // in place with a JSON null.
    for (auto it = changes.begin(); it != changes.end(); ++it) {
        if (it->isNull() && it.key() != "downloadUrl")
            base.remove(it.key());
        else
            base.insert(it.key(), *it);
    }
    // `base` was passed by value, so the shared minimal objects stay as they are for the next row.
    return base;
}

// The smallest project the reader accepts: malformedProject_data() shows that it throws when any
// one of these keys is gone.
const QJsonObject minimalProject{{"id", 238222}, {"name", "Just Enough Items"}, {"slug", "jei"}};

// The smallest file the reader accepts. Each of these keys is removed once in
// malformedFile_data(), and each time the read must fail.
const QJsonObject minimalFile{{"gameVersions", QJsonArray{"1.20.1"}}, {"modId", 238222},
                              {"id", 4711},
                              {"fileDate", "2024-01-02T03:04:05Z"},
                              {"displayName", "jei-1.20.1-15.2"},
                              {"fileName", "jei-1.20.1-15.2.jar"},
                              {"releaseType", 1}};

// Flattens the authors to "name|url" so that one list comparison checks names, URLs and order. An
// empty URL leaves the bar at the end, as in "b|".
QStringList authorTexts(const ModPlatform::IndexedPack &pack)
{
    QStringList texts;
    for (const ModPlatform::PackAuthor &author : pack.authors)
        texts.append(author.name + "|" + author.url);
    return texts;
}

}  // namespace

// The CurseForge readers: which key fills which field, the defaults of lenient keys, and a
// table of malformed objects per reader.
class FlameModTest : public QObject {
    Q_OBJECT

private slots:
    // Points the standard paths at test locations, so the user's own settings are neither read nor
    // changed.
    void initTestCase() { QStandardPaths::setTestModeEnabled(true); }

    void project_data()
    {
        QTest::addColumn<QJsonObject>("changes");
        // project() builds its list in this same order, so a field added or moved must change
        // there and in every row.
        QTest::addColumn<QStringList>("fields");  // websiteUrl, description, logoName, logoUrl, issues, source, wiki
        QTest::addColumn<QStringList>("authors");

        QTest::newRow("only required keys") << QJsonObject() << QStringList{"", "", "", "", "", "", ""} << QStringList{};
        // One trailing slash is dropped from the issues and source links: "issues//" becomes
        // "issues/" and "src/" becomes "src". The website URL keeps its slash. When both logo URLs
        // are given, the thumbnail wins.
        QTest::newRow("every key")
            << QJsonObject{{"summary", "Item lists"},
                           {"links", QJsonObject{{"websiteUrl", "https://www.curseforge.com/minecraft/mc-mods/jei/"},
                                                 {"issuesUrl", "https://example.invalid/issues//"},
                                                 {"sourceUrl", "https://example.invalid/src/"},
                                                 {"wikiUrl", "https://example.invalid/wiki"}}},
                           {"logo", QJsonObject{{"title", "logo.png"}, {"thumbnailUrl", "https://example.invalid/t.png"}, {"url", "https://example.invalid/u.png"}}},
                           {"authors", QJsonArray{QJsonObject{{"name", "mezz"}, {"url", "https://example.invalid/mezz"}},
                                                  QJsonObject{{"name", "b"}, {"url", ""}}}}}
            << QStringList{"https://www.curseforge.com/minecraft/mc-mods/jei/", "Item lists", "logo.png", "https://example.invalid/t.png",
                           "https://example.invalid/issues/", "https://example.invalid/src", "https://example.invalid/wiki"}
            << QStringList{"mezz|https://example.invalid/mezz", "b|"};
        // The thumbnail key is present but empty, so a test for presence alone would leave the
        // logo URL blank.
        QTest::newRow("empty thumbnail falls back to url")
            << QJsonObject{{"logo", QJsonObject{{"thumbnailUrl", ""}, {"url", "https://example.invalid/u.png"}}}}
            << QStringList{"", "", "", "https://example.invalid/u.png", "", "", ""} << QStringList{};
        // Optional keys of the wrong type read as if they were missing, whereas a required key of
        // the wrong type throws.
        QTest::newRow("lenient keys of the wrong type")
            << QJsonObject{{"summary", 5}, {"links", "https://example.invalid"}, {"logo", QJsonArray{}}, {"authors", "mezz"}}
            << QStringList{"", "", "", "", "", "", ""} << QStringList{};
    }
    void project()
    {
        QFETCH(QJsonObject, changes);
        QFETCH(QStringList, fields);
        QFETCH(QStringList, authors);
        ModPlatform::IndexedPack pack;
        // Starts as true so that the last check can pass only if the reader clears the flag
        // itself.
        pack.extraDataLoaded = true;
        FlameMod::loadIndexedPack(pack, patched(minimalProject, changes));
        QCOMPARE(pack.addonId, QVariant(238222));
        // QVariant compares numbers by value across types, so the comparison above would also
        // accept another number type.
        QCOMPARE(pack.addonId.typeId(), QMetaType::Int);
        QCOMPARE(pack.provider, ModPlatform::ResourceProvider::FLAME);
        QCOMPARE(pack.name, QStringLiteral("Just Enough Items"));
        QCOMPARE(pack.slug, QStringLiteral("jei"));
        QCOMPARE((QStringList{pack.websiteUrl, pack.description, pack.logoName, pack.logoUrl, pack.extraData.issuesUrl,
                              pack.extraData.sourceUrl, pack.extraData.wikiUrl}),
                 fields);
        QCOMPARE(authorTexts(pack), authors);
        QVERIFY(!pack.extraDataLoaded);  // no description fetched yet
    }

    void projectKeepsWhatItDoesNotRead()
    {
        ModPlatform::IndexedPack pack;
        pack.authors = {{"earlier", "https://example.invalid/e"}};
        pack.extraData.body = QStringLiteral("<p>fetched before</p>");
        // An empty author array does not clear the authors already in the pack. This project has
        // no links, so it is the earlier body that makes the flag true; without a body, project()
        // expects false.
        FlameMod::loadIndexedPack(pack, patched(minimalProject, {{"authors", QJsonArray{}}}));
        QCOMPARE(authorTexts(pack), QStringList{"earlier|https://example.invalid/e"});
        // A description from before and the links make the extra data complete.
        QVERIFY(pack.extraDataLoaded);
    }

    void malformedProject_data()
    {
        QTest::addColumn<QJsonObject>("changes");
        QTest::newRow("no id") << QJsonObject{{"id", QJsonValue::Null}};
        // Numbers written as text are not converted, so an id of the right digits still fails.
        QTest::newRow("id as text") << QJsonObject{{"id", "238222"}};
        QTest::newRow("no name") << QJsonObject{{"name", QJsonValue::Null}};
        QTest::newRow("name as number") << QJsonObject{{"name", 3}};
        QTest::newRow("no slug") << QJsonObject{{"slug", QJsonValue::Null}};
        QTest::newRow("slug as array") << QJsonObject{{"slug", QJsonArray{"jei"}}};
        QTest::newRow("author is no object") << QJsonObject{{"authors", QJsonArray{"mezz"}}};
        // The URL of an author must be present but may be empty: the "every key" row of
        // project_data() accepts "" for it.
        QTest::newRow("author without url") << QJsonObject{{"authors", QJsonArray{QJsonObject{{"name", "mezz"}}}}};
        QTest::newRow("author without name") << QJsonObject{{"authors", QJsonArray{QJsonObject{{"url", "https://example.invalid"}}}}};
        // The first author is valid, so this fails only if the reader goes on and checks the later
        // ones too.
        QTest::newRow("second author broken")
            << QJsonObject{{"authors", QJsonArray{QJsonObject{{"name", "a"}, {"url", ""}}, QJsonObject{{"name", 1}, {"url", ""}}}}};
    }
    void malformedProject()
    {
        QFETCH(QJsonObject, changes);
        ModPlatform::IndexedPack pack;
        // Passes only for a JsonException or a type derived from it. What the pack holds after the
        // throw is not checked.
        QVERIFY_THROWS_EXCEPTION(Json::JsonException, FlameMod::loadIndexedPack(pack, patched(minimalProject, changes)));
    }

    void file_data()
    {
        QTest::addColumn<QJsonObject>("changes");
        QTest::addColumn<QStringList>("mcVersions");
        // Loaders, side and release type are kept as plain ints, so their enums need no metatype
        // declaration. Loaders are a set of flags, and 0 means that none was found.
        QTest::addColumn<int>("loaders");
        QTest::addColumn<int>("side");
        QTest::addColumn<int>("releaseType");
        // A file without hashes gives ":", since both the type and the value are empty.
        QTest::addColumn<QString>("hash");  // type:value
        QTest::addColumn<QStringList>("dependencies");  // id:type
        QTest::addColumn<QString>("downloadUrl");
        QTest::addColumn<QString>("fileName");

        using namespace ModPlatform;
        const QString name = "jei-1.20.1-15.2.jar";
        QTest::newRow("only required keys") << QJsonObject() << QStringList{"1.20.1"} << 0 << 0 << 1 << ":" << QStringList{} << "" << name;
        // CurseForge mixes all of these in one array, and the reader sorts them: "1.20.1" goes to
        // the versions, the two loader words are combined as flags, and "Client" sets the side.
        QTest::newRow("game version, loaders and side")
            << QJsonObject{{"gameVersions", QJsonArray{"1.20.1", "Forge", "NeoForge", "Client"}}} << QStringList{"1.20.1"}
            << int(Forge | NeoForge) << int(ClientSide) << 1 << ":" << QStringList{} << "" << name;
        // The two sides add up in either order and with other entries between them.
        QTest::newRow("server and client make both") << QJsonObject{{"gameVersions", QJsonArray{"Server", "1.19.2", "Client"}}}
                                                     << QStringList{"1.19.2"} << 0 << int(UniversalSide) << 1 << ":" << QStringList{}
                                                     << "" << name;
        // A repeated side must not count as the second one and turn into both. The lower-case
        // spelling shows that case is ignored.
        QTest::newRow("the same side twice") << QJsonObject{{"gameVersions", QJsonArray{"Client", "client"}}} << QStringList{} << 0
                                             << int(ClientSide) << 1 << ":" << QStringList{} << "" << name;
        // Upper and lower case are both accepted. "Rift" is no loader the reader knows and has no
        // dot, so it adds neither a flag nor a version.
        QTest::newRow("every loader word")
            << QJsonObject{{"gameVersions", QJsonArray{"neoforge", "FORGE", "Cauldron", "LiteLoader", "Fabric", "Quilt", "Rift"}}}
            << QStringList{} << int(NeoForge | Forge | Cauldron | LiteLoader | Fabric | Quilt) << 0 << 1 << ":" << QStringList{} << ""
            << name;
        // A dot is all that makes a text a game version, so "weird.Entry" is kept while "Java 17"
        // and the empty text are dropped. The number 5 is skipped and does not throw.
        QTest::newRow("any text with a dot") << QJsonObject{{"gameVersions", QJsonArray{"Java 17", "weird.Entry", "", 5, "1.20"}}}
                                             << QStringList{"weird.Entry", "1.20"} << 0 << 0 << 1 << ":" << QStringList{} << "" << name;
        QTest::newRow("beta") << QJsonObject{{"releaseType", 2}} << QStringList{"1.20.1"} << 0 << 0 << 2 << ":" << QStringList{} << ""
                              << name;
        QTest::newRow("alpha") << QJsonObject{{"releaseType", 3}} << QStringList{"1.20.1"} << 0 << 0 << 3 << ":" << QStringList{} << ""
                               << name;
        // Numbers outside 1 to 3 are read as 0, not rejected. The next row checks the same below
        // the range.
        QTest::newRow("release type 4") << QJsonObject{{"releaseType", 4}} << QStringList{"1.20.1"} << 0 << 0 << 0 << ":" << QStringList{}
                                        << "" << name;
        QTest::newRow("negative release type") << QJsonObject{{"releaseType", -1}} << QStringList{"1.20.1"} << 0 << 0 << 0 << ":"
                                               << QStringList{} << "" << name;
        // The reader takes the first entry and does not look for a preferred algorithm: algo 2
        // comes first, so the result is "md5:a" although a sha1 hash follows.
        QTest::newRow("first hash decides, md5")
            << QJsonObject{{"hashes", QJsonArray{QJsonObject{{"algo", 2}, {"value", "a"}}, QJsonObject{{"algo", 1}, {"value", "b"}}}}}
            << QStringList{"1.20.1"} << 0 << 0 << 1 << "md5:a" << QStringList{} << "" << name;
        QTest::newRow("unknown algorithm counts as sha1") << QJsonObject{{"hashes", QJsonArray{QJsonObject{{"algo", 3}, {"value", "c"}}}}}
                                                          << QStringList{"1.20.1"} << 0 << 0 << 1 << "sha1:c" << QStringList{} << ""
                                                          << name;
        QTest::newRow("no algorithm counts as sha1") << QJsonObject{{"hashes", QJsonArray{QJsonObject{{"value", "d"}}}}}
                                                     << QStringList{"1.20.1"} << 0 << 0 << 1 << "sha1:d" << QStringList{} << "" << name;
        // The second hash has no value, which would throw if it were read. The same fault in the
        // first entry does throw, as malformedFile_data() checks.
        QTest::newRow("later broken hash is not read")
            << QJsonObject{{"hashes", QJsonArray{QJsonObject{{"algo", 1}, {"value", "e"}}, QJsonObject{{"algo", 2}}}}}
            << QStringList{"1.20.1"} << 0 << 0 << 1 << "sha1:e" << QStringList{} << "" << name;
        // Relation types 1 to 6 each have a name, while 0, 7 and -3 become UNKNOWN and their
        // dependencies stay in the list. The ids run from 1 to 9, so the order is checked as well.
        QTest::newRow("dependency types")
            << QJsonObject{{"dependencies", QJsonArray{QJsonObject{{"modId", 1}, {"relationType", 1}}, QJsonObject{{"modId", 2}, {"relationType", 2}},
                                                       QJsonObject{{"modId", 3}, {"relationType", 3}}, QJsonObject{{"modId", 4}, {"relationType", 4}},
                                                       QJsonObject{{"modId", 5}, {"relationType", 5}}, QJsonObject{{"modId", 6}, {"relationType", 6}},
                                                       QJsonObject{{"modId", 7}, {"relationType", 0}}, QJsonObject{{"modId", 8}, {"relationType", 7}},
                                                       QJsonObject{{"modId", 9}, {"relationType", -3}}}}}
            << QStringList{"1.20.1"} << 0 << 0 << 1 << ":"
            << QStringList{"1:EMBEDDED", "2:OPTIONAL", "3:REQUIRED", "4:TOOL", "5:INCOMPATIBLE", "6:INCLUDE", "7:UNKNOWN", "8:UNKNOWN", "9:UNKNOWN"}
            << "" << name;
        QTest::newRow("download URL") << QJsonObject{{"downloadUrl", "https://edge.forgecdn.net/files/4711/jei.jar"}} << QStringList{"1.20.1"}
                                      << 0 << 0 << 1 << ":" << QStringList{} << "https://edge.forgecdn.net/files/4711/jei.jar" << name;
        // A null URL gives an empty text and no exception, so a caller has to be ready for a file
        // without a download URL.
        QTest::newRow("download URL null") << QJsonObject{{"downloadUrl", QJsonValue::Null}} << QStringList{"1.20.1"} << 0 << 0 << 1 << ":"
                                           << QStringList{} << "" << name;
        // Each bad character turns into one dash: the colon and the question mark of "a:b?.jar"
        // give "a-b-.jar".
        QTest::newRow("path characters replaced") << QJsonObject{{"fileName", "a:b?.jar"}} << QStringList{"1.20.1"} << 0 << 0 << 1 << ":"
                                                  << QStringList{} << "" << "a-b-.jar";
        // Separators and ".." stay: whoever turns the name into a path checks it is a plain name.
        QTest::newRow("parent folder kept for the caller's check") << QJsonObject{{"fileName", "../mods/x.jar"}} << QStringList{"1.20.1"} << 0
                                                                   << 0 << 1 << ":" << QStringList{} << "" << "../mods/x.jar";
    }
    void file()
    {
        QFETCH(QJsonObject, changes);
        QFETCH(QStringList, mcVersions);
        QFETCH(int, loaders);
        QFETCH(int, side);
        QFETCH(int, releaseType);
        QFETCH(QString, hash);
        QFETCH(QStringList, dependencies);
        QFETCH(QString, downloadUrl);
        QFETCH(QString, fileName);

        // Called without the second argument, so no changelog is fetched and this test needs no
        // service.
        const ModPlatform::IndexedVersion version = FlameMod::loadIndexedPackVersion(patched(minimalFile, changes));
        QCOMPARE(version.addonId, QVariant(238222));
        QCOMPARE(version.fileId, QVariant(4711));
        QCOMPARE(version.date, QStringLiteral("2024-01-02T03:04:05Z"));
        QCOMPARE(version.version, QStringLiteral("jei-1.20.1-15.2"));
        QCOMPARE(version.mcVersion, mcVersions);
        QCOMPARE(version.loaders.toInt(), loaders);
        QCOMPARE(int(version.side), side);
        QCOMPARE(int(version.version_type.type), releaseType);
        QCOMPARE(version.hash_type + ":" + version.hash, hash);
        QStringList readDependencies;
        for (const ModPlatform::Dependency &dependency : version.dependencies) {
            // The dependency objects name only a project, so no particular version of it may be
            // filled in.
            QVERIFY(dependency.version.isEmpty());
            readDependencies.append(dependency.addonId.toString() + ":" + ModPlatform::DependencyTypeUtils::toString(dependency.type));
        }
        // Compared as a whole list, so a lost, added or reordered dependency fails the row.
        QCOMPARE(readDependencies, dependencies);
        QCOMPARE(version.downloadUrl, downloadUrl);
        QCOMPARE(version.fileName, fileName);
        // Never set by this reader.
        QVERIFY(version.version_number.isEmpty());
        QVERIFY(version.is_preferred);
        QVERIFY(!version.is_currently_selected);
        QVERIFY(version.changelog.isEmpty());
    }

    void malformedFile_data()
    {
        QTest::addColumn<QJsonObject>("changes");
        QTest::newRow("no gameVersions") << QJsonObject{{"gameVersions", QJsonValue::Null}};
        QTest::newRow("gameVersions as object") << QJsonObject{{"gameVersions", QJsonObject{{"a", "1.20.1"}}}};
        QTest::newRow("no modId") << QJsonObject{{"modId", QJsonValue::Null}};
        // The ids must be JSON numbers here as well, even though the result stores them in a
        // QVariant, which could hold a text.
        QTest::newRow("modId as text") << QJsonObject{{"modId", "238222"}};
        QTest::newRow("no id") << QJsonObject{{"id", QJsonValue::Null}};
        QTest::newRow("no fileDate") << QJsonObject{{"fileDate", QJsonValue::Null}};
        QTest::newRow("fileDate as number") << QJsonObject{{"fileDate", 20240102}};
        QTest::newRow("no displayName") << QJsonObject{{"displayName", QJsonValue::Null}};
        QTest::newRow("no fileName") << QJsonObject{{"fileName", QJsonValue::Null}};
        QTest::newRow("no releaseType") << QJsonObject{{"releaseType", QJsonValue::Null}};
        QTest::newRow("releaseType as text") << QJsonObject{{"releaseType", "release"}};
        // The hash list itself is optional, but once it has a first entry that entry must carry a
        // text value. The algorithm may be missing.
        QTest::newRow("first hash without value") << QJsonObject{{"hashes", QJsonArray{QJsonObject{{"algo", 1}}}}};
        QTest::newRow("hash value as number") << QJsonObject{{"hashes", QJsonArray{QJsonObject{{"algo", 1}, {"value", 7}}}}};
        // A dependency needs both of its keys. An unknown relation number is accepted, but a
        // missing one is not.
        QTest::newRow("dependency without modId") << QJsonObject{{"dependencies", QJsonArray{QJsonObject{{"relationType", 3}}}}};
        QTest::newRow("dependency without relationType") << QJsonObject{{"dependencies", QJsonArray{QJsonObject{{"modId", 3}}}}};
        QTest::newRow("dependency is no object") << QJsonObject{{"dependencies", QJsonArray{3}}};
    }
    void malformedFile()
    {
        QFETCH(QJsonObject, changes);
        QVERIFY_THROWS_EXCEPTION(Json::JsonException, FlameMod::loadIndexedPackVersion(patched(minimalFile, changes)));
    }

    void fileList()
    {
        ModPlatform::IndexedPack pack;
        // The dates are out of order on purpose: id 2 is from June 2024, id 3 from January 2024
        // and id 1 from 2023. Newest first therefore gives 2, 3, 1, which is neither the input
        // order nor the order of the ids.
        const QJsonArray files{patched(minimalFile, {{"id", 1}, {"fileDate", "2023-01-01T00:00:00Z"}}),
                               patched(minimalFile, {{"id", 2}, {"fileDate", "2024-06-01T00:00:00Z"}}),
                               patched(minimalFile, {{"id", 3}, {"fileDate", "2024-01-01T00:00:00Z"}})};
        FlameMod::loadIndexedPackVersions(pack, files);
        QVERIFY(pack.versionsLoaded);
        QStringList ids;
        for (const auto &version : pack.versions)
            ids.append(version.fileId.toString());
        QCOMPARE(ids, (QStringList{"2", "3", "1"}));

        // One bad element: the versions read before stay as they were.
        QVERIFY_THROWS_EXCEPTION(Json::JsonException, FlameMod::loadIndexedPackVersions(pack, QJsonArray{files.first(), QJsonValue(5)}));
        QCOMPARE(pack.versions.size(), 3);
        // The same bad list on an empty pack: the good first element must not be left behind, and
        // the pack must not count as loaded.
        ModPlatform::IndexedPack fresh;
        QVERIFY_THROWS_EXCEPTION(Json::JsonException, FlameMod::loadIndexedPackVersions(fresh, QJsonArray{files.first(), QJsonValue(5)}));
        QVERIFY(!fresh.versionsLoaded);
        QVERIFY(fresh.versions.isEmpty());
    }

    // The fetches go to CurseForge and wait; a failure leaves the text empty.
    void fetches_data()
    {
        // Whether the extra data is complete depends on the links, so they are switched separately
        // from the reply's status.
        QTest::addColumn<bool>("withLinks");
        QTest::addColumn<int>("status");
        QTest::addColumn<QString>("body");
        QTest::addColumn<bool>("loaded");
        QTest::newRow("links and description") << true << 200 << "<p>about</p>" << true;
        // The description arrives, but a pack without any link is still not counted as complete.
        QTest::newRow("description without links") << false << 200 << "<p>about</p>" << false;
        // A failed fetch still marks the pack as loaded when it has links, so an empty body does
        // not mean that the fetch is still to come.
        QTest::newRow("failed fetch") << true << 500 << "" << true;
    }
    void fetches()
    {
        QFETCH(bool, withLinks);
        QFETCH(int, status);
        QFETCH(QString, body);
        QFETCH(bool, loaded);
        FakeWebService service;
        QVERIFY(service.start());
        // Must come before the first fetch, or the readers would not ask the local service.
        qputenv("TORVELLAHOLD_CURSE_FORGE_API_URL", (service.baseUrl() + "/v1").toUtf8());
        Config::reloadOverrides();
        QNetworkAccessManager network;
        TestApplication app;
        // The manager is declared before the application, so it is destroyed after it and the
        // pointer stays valid for the application's whole life.
        app.networkManager = &network;
        // The 500 row sends this same text, so its empty body shows that the status decides and
        // not the content.
        const QByteArray reply = QJsonDocument(QJsonObject{{"data", "<p>about</p>"}}).toJson();
        service.route("GET", "/v1/mods/238222/description", FakeReply::json(reply, status));
        service.route("GET", "/v1/mods/238222/files/4711/changelog", FakeReply::json(QByteArray(R"({"data": "fixed"})")));

        ModPlatform::IndexedPack pack;
        const QJsonObject links{{"wikiUrl", "https://example.invalid/wiki"}};
        // This has to run before loadBody(): it stores the project id that the description's path
        // needs and the links that decide the loaded flag.
        FlameMod::loadIndexedPack(pack, patched(minimalProject, withLinks ? QJsonObject{{"links", links}} : QJsonObject()));
        FlameMod::loadBody(pack);
        // `true` asks for the changelog too. Its path is made from modId 238222 and file id 4711
        // of the minimal file. The call returns with the text filled in, so nothing has to be
        // awaited.
        const ModPlatform::IndexedVersion version = FlameMod::loadIndexedPackVersion(minimalFile, true);

        // Undone before the comparisons because a failing one returns from the function at once
        // and would leave the old address set for the next row.
        qunsetenv("TORVELLAHOLD_CURSE_FORGE_API_URL");
        Config::reloadOverrides();
        QCOMPARE(pack.extraData.body, body);
        QCOMPARE(pack.extraDataLoaded, loaded);
        QCOMPARE(version.changelog, QStringLiteral("fixed"));
        // Shows that the description was really asked for, also in the row where the body stays
        // empty. More than one request is allowed.
        QVERIFY(service.requests("GET", "/v1/mods/238222/description").size() >= 1);
    }
};

// The readers need no windows, so a core application is enough. It supplies the event handling
// that the network replies depend on.
QTEST_GUILESS_MAIN(FlameModTest)
#include "tst_FlameMod.moc"
