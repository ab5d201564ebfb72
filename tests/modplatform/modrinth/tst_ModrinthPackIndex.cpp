/*
 * Checks how JSON objects in the form Modrinth sends them become IndexedPack and IndexedVersion
 * records, and how its game version names are mapped. A row pairs an object with a map of expected
 * values; versionField and packField look each name up in the record, and compareFields checks
 * just the names a row lists. Tables for malformed input expect a Json::JsonException instead.
 * Projects are loaded into an existing record, so those tests start from one that already holds
 * values and can see what is kept, while a version is returned as a new value.
 */
#include <QJsonArray>
#include <QJsonObject>
#include <QStandardPaths>
#include <QTest>

#include "core/Json.h"
#include "modplatform/modrinth/ModrinthPackIndex.h"
#include "net/NetTestSupport.h"

using ModPlatform::IndexedPack;
using ModPlatform::IndexedVersion;

namespace {

// Works on a copy and returns it, so calls can be nested to change several keys. An undefined
// value removes the key, while a null QJsonValue is stored as JSON null; the malformed rows use
// both.
QJsonObject with(QJsonObject object, const QString &key, const QJsonValue &value)
{
    if (value.isUndefined())
        object.remove(key);
    else
        object.insert(key, value);
    return object;
}

// The digests are short texts because this loader passes them on as they are and does not check
// their length.
QJsonObject file(const QString &name, bool primary, const QJsonObject &hashes = {{"sha512", "5125"}, {"sha1", "1111"}})
{
    return {{"url", "https://cdn.example.invalid/" + name}, {"filename", name}, {"primary", primary}, {"hashes", hashes}};
}

// A complete version with one primary file, from which rows change a key or two. It has neither
// changelog nor dependencies, so each row built on it also shows that these may be absent.
QJsonObject versionJson()
{
    return {{"project_id", "P1"},
            {"id", "V1"},
            {"date_published", "2023-06-01T10:00:00Z"},
            {"game_versions", QJsonArray{"1.20.1", "1.20"}},
            {"loaders", QJsonArray{"fabric"}},
            {"name", "Foo 1.0"},
            {"version_number", "1.0.0"},
            {"version_type", "release"},
            {"files", QJsonArray{file("foo-1.0.jar", true)}}};
}

// Joins project, type number and version into one text: a required dependency on A without a
// version gives "A/0/". An absent id leaves its place empty.
QString dependencyText(const ModPlatform::Dependency &dependency)
{
    return QStringLiteral("%1/%2/%3").arg(dependency.addonId.toString(), QString::number(int(dependency.type)), dependency.version);
}

// The fields a version table names, as comparable values.
QVariant versionField(const IndexedVersion &v, const QString &field)
{
    // Enums and flags are cast to int below, and lists of structs are turned into texts, so that
    // QVariant can compare them with the plain values written in a row.
    if (field == u"addonId") return v.addonId;
    if (field == u"fileId") return v.fileId;
    if (field == u"date") return v.date;
    if (field == u"mcVersion") return v.mcVersion;
    if (field == u"loaders") return int(v.loaders);
    if (field == u"version") return v.version;
    if (field == u"version_number") return v.version_number;
    if (field == u"version_type") return int(v.version_type.type);
    if (field == u"changelog") return v.changelog;
    if (field == u"downloadUrl") return v.downloadUrl;
    if (field == u"fileName") return v.fileName;
    if (field == u"is_preferred") return v.is_preferred;
    if (field == u"hash") return v.hash;
    if (field == u"hash_type") return v.hash_type;
    if (field == u"side") return int(v.side);
    if (field == u"is_currently_selected") return v.is_currently_selected;
    if (field == u"dependencies") {
        QStringList texts;
        for (const auto &dependency : v.dependencies)
            texts.append(dependencyText(dependency));
        return texts;
    }
    // Aborts the run, so a misspelt field name in a row cannot pass unnoticed. As qFatal does not
    // return, no value is needed after it.
    qFatal("unknown version field %s", qPrintable(field));
}

QVariant packField(const IndexedPack &p, const QString &field)
{
    if (field == u"addonId") return p.addonId;
    if (field == u"provider") return int(p.provider);
    if (field == u"name") return p.name;
    if (field == u"slug") return p.slug;
    if (field == u"websiteUrl") return p.websiteUrl;
    if (field == u"description") return p.description;
    if (field == u"logoUrl") return p.logoUrl;
    if (field == u"logoName") return p.logoName;
    if (field == u"side") return int(p.side);
    if (field == u"extraDataLoaded") return p.extraDataLoaded;
    // Each author becomes "name|url", which keeps the order of the list part of the comparison.
    if (field == u"authors") {
        QStringList texts;
        for (const auto &author : p.authors)
            texts.append(author.name + u'|' + author.url);
        return texts;
    }
    // These fields sit in the nested extraData, which loadExtraPackData fills; the tables name
    // them without that level.
    if (field == u"issuesUrl") return p.extraData.issuesUrl;
    if (field == u"sourceUrl") return p.extraData.sourceUrl;
    if (field == u"wikiUrl") return p.extraData.wikiUrl;
    if (field == u"discordUrl") return p.extraData.discordUrl;
    if (field == u"status") return p.extraData.status;
    if (field == u"body") return p.extraData.body;
    if (field == u"donationLinks") {
        QStringList texts;
        for (const auto &link : p.extraData.donationLinks)
            texts.append(link.id + u'|' + link.platform + u'|' + link.url);
        return texts;
    }
    qFatal("unknown pack field %s", qPrintable(field));
}

// QFAIL leaves only this function and not the test that called it. The callers make this their
// last step, so nothing runs on after a failure.
void compareFields(const QVariantMap &expected, const std::function<QVariant(const QString &)> &actual)
{
    // Walks the expected map and not the record. A field that a row does not name is not checked,
    // even if it has a surprising value.
    for (auto it = expected.cbegin(); it != expected.cend(); ++it) {
        const QVariant value = actual(it.key());
        if (value != it.value())
            QFAIL(qPrintable(QStringLiteral("%1: got %2, expected %3")
                                 .arg(it.key(), QDebug::toString(value), QDebug::toString(it.value()))));
    }
}

// What an empty version value holds in every field.
QVariantMap emptyVersionFields()
{
    // The ids are expected as unset variants and not as empty texts. is_preferred starts as true,
    // so it does not tell whether a version was read.
    return {{"addonId", QVariant()}, {"fileId", QVariant()}, {"date", QString()}, {"mcVersion", QStringList()},
            {"loaders", 0}, {"version", QString()}, {"version_number", QString()}, {"version_type", 0},
            {"changelog", QString()}, {"downloadUrl", QString()}, {"fileName", QString()}, {"is_preferred", true},
            {"hash", QString()}, {"hash_type", QString()}, {"dependencies", QStringList()}, {"side", 0},
            {"is_currently_selected", false}};
}

// A project record as a page holds it before a reader refreshes it.
IndexedPack filledPack()
{
    // The values are chosen to show both kinds of treatment. The author and the side must survive
    // when the object does not give them, extraDataLoaded must be reset by a project load, and the
    // donation link must stay in front when more are appended.
    IndexedPack pack;
    pack.provider = ModPlatform::ResourceProvider::FLAME;
    pack.authors = {{"Earlier", "https://example.invalid/earlier"}};
    pack.side = ModPlatform::ServerSide;
    pack.extraDataLoaded = true;
    pack.extraData.donationLinks = {{"kofi", "Ko-fi", "https://example.invalid/kofi"}};
    return pack;
}

}  // namespace

// Holds no state of its own: each row builds its record afresh, so rows can be added or reordered
// freely.
class ModrinthPackIndexTest : public QObject {
    Q_OBJECT

private slots:
    // Keeps standard locations apart from those of a launcher installed on the same machine.
    void initTestCase() { QStandardPaths::setTestModeEnabled(true); }

    void project_data()
    {
        QTest::addColumn<QJsonObject>("object");
        QTest::addColumn<QVariantMap>("expected");

        // Carries its id as project_id, as a search result does; the rows with a bare id stand for
        // a project object.
        const QJsonObject hit{{"project_id", "AABBCC"}, {"title", "Foo"}, {"slug", "foo"}};
        // The absent slug leaves the website address empty instead of a link without an end. The
        // logo name is slug, dot and suffix, so with both parts empty just the dot is left. The
        // author and the side come from filledPack.
        QTest::newRow("only the required keys")
            << QJsonObject{{"id", "AABBCC"}, {"title", "Foo"}}
            << QVariantMap{{"addonId", "AABBCC"}, {"provider", 0}, {"name", "Foo"}, {"slug", QString()}, {"websiteUrl", QString()},
                           {"description", QString()}, {"logoUrl", QString()}, {"logoName", "."},
                           {"authors", QStringList{"Earlier|https://example.invalid/earlier"}},
                           {"side", int(ModPlatform::ServerSide)}, {"extraDataLoaded", false}};
        // The website address is built from the slug.
        QTest::newRow("search hit") << hit << QVariantMap{{"addonId", "AABBCC"}, {"websiteUrl", "https://modrinth.com/mod/foo"}};
        QTest::newRow("project object with only id")
            << QJsonObject{{"id", "AABBCC"}, {"title", "Foo"}} << QVariantMap{{"addonId", "AABBCC"}};
        // An empty project_id is treated like a missing one.
        QTest::newRow("empty project_id falls back to id")
            << QJsonObject{{"project_id", ""}, {"id", "DDEEFF"}, {"title", "Foo"}} << QVariantMap{{"addonId", "DDEEFF"}};
        // When both are present, id is ignored, whatever it holds.
        QTest::newRow("project_id wins over id")
            << with(hit, "id", "VERSIONID") << QVariantMap{{"addonId", "AABBCC"}};
        QTest::newRow("texts") << with(with(hit, "description", "Adds foo"), "icon_url", "https://cdn.example.invalid/a/icon.png")
                               << QVariantMap{{"description", "Adds foo"}, {"logoUrl", "https://cdn.example.invalid/a/icon.png"},
                                              {"logoName", "foo.png"}};
        // Only the last suffix of the file name counts: the dot in the directory a.b, the .tar and
        // the query are all left out, which gives foo.webp.
        QTest::newRow("logo suffix after the last dot, query ignored")
            << with(hit, "icon_url", "https://cdn.example.invalid/a.b/icon.tar.webp?size=64")
            << QVariantMap{{"logoName", "foo.webp"}};
        // The dot stays even when there is no suffix to follow it.
        QTest::newRow("no icon") << hit << QVariantMap{{"logoName", "foo."}};
        // Replaces the earlier author instead of adding to the list, unlike donation links. The
        // address is made from the user name.
        QTest::newRow("author replaces the list")
            << with(hit, "author", "alice") << QVariantMap{{"authors", QStringList{"alice|https://modrinth.com/user/alice"}}};
        // Both "required" and "optional" count as support for a side, so this pair gives the
        // universal side.
        QTest::newRow("both sides needed")
            << with(with(hit, "client_side", "required"), "server_side", "optional") << QVariantMap{{"side", int(ModPlatform::UniversalSide)}};
        QTest::newRow("client only")
            << with(with(hit, "client_side", "optional"), "server_side", "unsupported") << QVariantMap{{"side", int(ModPlatform::ClientSide)}};
        QTest::newRow("server only")
            << with(with(hit, "client_side", "unsupported"), "server_side", "required") << QVariantMap{{"side", int(ModPlatform::ServerSide)}};
        // "unknown" adds no support, so the client alone decides.
        QTest::newRow("client only, server unknown")
            << with(with(hit, "client_side", "required"), "server_side", "unknown") << QVariantMap{{"side", int(ModPlatform::ClientSide)}};
        // The capital letter makes "Required" unrecognised and the server is unknown, so neither
        // side is known and the ServerSide from filledPack stays.
        QTest::newRow("sides are case-sensitive: previous side stays")
            << with(with(hit, "client_side", "Required"), "server_side", "unknown") << QVariantMap{{"side", int(ModPlatform::ServerSide)}};
    }
    void project()
    {
        QFETCH(QJsonObject, object);
        QFETCH(QVariantMap, expected);
        IndexedPack pack = filledPack();
        Modrinth::loadIndexedPack(pack, object);
        // The loader has already changed pack in place, and the lambda only reads from it.
        compareFields(expected, [&](const QString &field) { return packField(pack, field); });
    }

    // An id and a title are required, and both must be texts. A number is not converted, and an
    // empty project_id helps only if there is an id to fall back on.
    void malformedProject_data()
    {
        QTest::addColumn<QJsonObject>("object");
        QTest::newRow("no id at all") << QJsonObject{{"title", "Foo"}};
        QTest::newRow("empty project_id, no id") << QJsonObject{{"project_id", ""}, {"title", "Foo"}};
        QTest::newRow("numeric id") << QJsonObject{{"id", 5}, {"title", "Foo"}};
        QTest::newRow("no title") << QJsonObject{{"id", "AABBCC"}};
        QTest::newRow("title not a text") << QJsonObject{{"id", "AABBCC"}, {"title", QJsonArray{"Foo"}}};
    }
    void malformedProject()
    {
        QFETCH(QJsonObject, object);
        IndexedPack pack;
        // Only the exception type is checked; what the record holds after a throw is left open.
        QVERIFY_THROWS_EXCEPTION(Json::JsonException, Modrinth::loadIndexedPack(pack, object));
    }

    void extraData_data()
    {
        QTest::addColumn<QJsonObject>("object");
        QTest::addColumn<QVariantMap>("expected");
        // No key is required here. The record still counts as loaded, the texts are empty, and the
        // earlier donation link remains.
        QTest::newRow("nothing given")
            << QJsonObject{}
            << QVariantMap{{"issuesUrl", QString()}, {"sourceUrl", QString()}, {"wikiUrl", QString()}, {"discordUrl", QString()},
                           {"status", QString()}, {"body", QString()}, {"extraDataLoaded", true},
                           {"donationLinks", QStringList{"kofi|Ko-fi|https://example.invalid/kofi"}}};
        // Exactly one slash is cut off, so "issues//" keeps one and "wiki", which has none, is
        // unchanged.
        QTest::newRow("links lose one trailing slash")
            << QJsonObject{{"issues_url", "https://example.invalid/issues//"}, {"source_url", "https://example.invalid/src/"},
                           {"wiki_url", "https://example.invalid/wiki"}, {"discord_url", "https://example.invalid/d/"}}
            << QVariantMap{{"issuesUrl", "https://example.invalid/issues/"}, {"sourceUrl", "https://example.invalid/src"},
                           {"wikiUrl", "https://example.invalid/wiki"}, {"discordUrl", "https://example.invalid/d"}};
        // New links go behind the existing one, so loading the same object twice into one record
        // would list them twice. A missing platform or url becomes an empty text, as in "other||".
        QTest::newRow("donations are appended")
            << QJsonObject{{"donation_urls", QJsonArray{QJsonObject{{"id", "patreon"}, {"platform", "Patreon"}, {"url", "https://p.invalid"}},
                                                        QJsonObject{{"id", "other"}}}}}
            << QVariantMap{{"donationLinks", QStringList{"kofi|Ko-fi|https://example.invalid/kofi", "patreon|Patreon|https://p.invalid",
                                                          "other||"}}};
        // A wrong type for the whole value is ignored, while a wrong element inside an array
        // throws, as malformedExtraData shows.
        QTest::newRow("donations not an array count as none")
            << QJsonObject{{"donation_urls", "https://p.invalid"}}
            << QVariantMap{{"donationLinks", QStringList{"kofi|Ko-fi|https://example.invalid/kofi"}}};
        // Each lower-case <br> is removed without leaving a space, so "Line<br>next" becomes
        // "Linenext". The upper-case <BR> is not matched and stays.
        QTest::newRow("status and body")
            << QJsonObject{{"status", "approved"}, {"body", "Line<br>next<BR>last<br><br>"}}
            << QVariantMap{{"status", "approved"}, {"body", "Linenext<BR>last"}};
    }
    void extraData()
    {
        QFETCH(QJsonObject, object);
        QFETCH(QVariantMap, expected);
        IndexedPack pack = filledPack();
        // filledPack sets this to true, so it is cleared first; otherwise the row that expects
        // true would pass without the loader doing anything.
        pack.extraDataLoaded = false;
        Modrinth::loadExtraPackData(pack, object);
        compareFields(expected, [&](const QString &field) { return packField(pack, field); });
    }

    void malformedExtraData_data()
    {
        QTest::addColumn<QJsonObject>("object");
        QTest::newRow("donation is a text") << QJsonObject{{"donation_urls", QJsonArray{"https://p.invalid"}}};
        // The valid first link does not make up for the null behind it: a single bad element makes
        // the whole load throw.
        QTest::newRow("second donation is null")
            << QJsonObject{{"donation_urls", QJsonArray{QJsonObject{{"id", "a"}}, QJsonValue()}}};
    }
    void malformedExtraData()
    {
        QFETCH(QJsonObject, object);
        IndexedPack pack;
        QVERIFY_THROWS_EXCEPTION(Json::JsonException, Modrinth::loadExtraPackData(pack, object));
    }

    // An empty filter means that files are not chosen by name. hashType is the preferred digest
    // kind, with fallbacks when the file lacks it.
    void version_data()
    {
        QTest::addColumn<QJsonObject>("object");
        QTest::addColumn<QString>("filter");
        QTest::addColumn<QString>("hashType");
        QTest::addColumn<QVariantMap>("expected");

        const QString sha512 = QStringLiteral("sha512");
        // Each game version is stored twice, first in the launcher's form and then in Modrinth's.
        // For a plain release both are equal, so two versions give four entries.
        QTest::newRow("every field") << with(versionJson(), "changelog", "Fixed foo") << QString() << sha512
                                     << QVariantMap{{"addonId", "P1"},
                                                    {"fileId", "V1"},
                                                    {"date", "2023-06-01T10:00:00Z"},
                                                    {"mcVersion", QStringList{"1.20.1", "1.20.1", "1.20", "1.20"}},
                                                    {"loaders", int(ModPlatform::Fabric)},
                                                    {"version", "Foo 1.0"},
                                                    {"version_number", "1.0.0"},
                                                    {"version_type", 1},
                                                    {"changelog", "Fixed foo"},
                                                    {"downloadUrl", "https://cdn.example.invalid/foo-1.0.jar"},
                                                    {"fileName", "foo-1.0.jar"},
                                                    {"is_preferred", true},
                                                    {"hash", "5125"},
                                                    {"hash_type", "sha512"},
                                                    {"dependencies", QStringList()},
                                                    {"side", 0},
                                                    {"is_currently_selected", false}};
        // Here the two forms differ for the first two versions: "1.14-pre1" is stored as "1.14
        // Pre-Release 1" followed by its own text. A snapshot is the same in both.
        QTest::newRow("pre-release stored in both forms")
            << with(versionJson(), "game_versions", QJsonArray{"1.14-pre1", "1.14.4-rc1", "23w13a"}) << QString() << sha512
            << QVariantMap{{"mcVersion", QStringList{"1.14 Pre-Release 1", "1.14-pre1", "1.14.4 rc1", "1.14.4-rc1", "23w13a", "23w13a"}}};
        // "Forge" is not recognised, and the forge flag comes from the lower-case entry at the
        // end. datapack and babric add no flag and cause no error.
        QTest::newRow("loaders: known names only, case-sensitive")
            << with(versionJson(), "loaders", QJsonArray{"Forge", "neoforge", "quilt", "cauldron", "liteloader", "datapack", "babric", "forge"})
            << QString() << sha512
            << QVariantMap{{"loaders", int(ModPlatform::NeoForge | ModPlatform::Quilt | ModPlatform::Cauldron | ModPlatform::LiteLoader |
                                           ModPlatform::Forge)}};
        QTest::newRow("no loaders") << with(versionJson(), "loaders", QJsonArray{}) << QString() << sha512 << QVariantMap{{"loaders", 0}};
        QTest::newRow("beta") << with(versionJson(), "version_type", "beta") << QString() << sha512 << QVariantMap{{"version_type", 2}};
        QTest::newRow("alpha") << with(versionJson(), "version_type", "alpha") << QString() << sha512 << QVariantMap{{"version_type", 3}};
        // An unrecognised type gives 0, next to 1 for release, 2 for beta and 3 for alpha.
        QTest::newRow("type is case-sensitive") << with(versionJson(), "version_type", "Release") << QString() << sha512
                                                << QVariantMap{{"version_type", 0}};
        // The types map to 0, 1, 2 and 3 in the order of the first four entries, and "Required"
        // with a capital falls to 6, the value for an unrecognised type. The last entry has no
        // project id and is still kept.
        QTest::newRow("dependencies in order")
            << with(versionJson(), "dependencies",
                    QJsonArray{QJsonObject{{"project_id", "A"}, {"dependency_type", "required"}},
                               QJsonObject{{"project_id", "B"}, {"version_id", "BV"}, {"dependency_type", "optional"}},
                               QJsonObject{{"project_id", "C"}, {"dependency_type", "incompatible"}},
                               QJsonObject{{"project_id", "D"}, {"dependency_type", "embedded"}},
                               QJsonObject{{"version_id", "EV"}, {"dependency_type", "Required"}}})
            << QString() << sha512 << QVariantMap{{"dependencies", QStringList{"A/0/", "B/1/BV", "C/2/", "D/3/", "/6/EV"}}};
        // The files are walked in order and the walk ends at the first one that is primary.
        QTest::newRow("primary file of three")
            << with(versionJson(), "files", QJsonArray{file("a.jar", false), file("b.jar", true), file("d.jar", false)}) << QString() << sha512
            << QVariantMap{{"fileName", "b.jar"}, {"is_preferred", true}, {"downloadUrl", "https://cdn.example.invalid/b.jar"}};
        QTest::newRow("first primary of two") << with(versionJson(), "files", QJsonArray{file("a.jar", true), file("b.jar", true)})
                                              << QString() << sha512 << QVariantMap{{"fileName", "a.jar"}, {"is_preferred", true}};
        // Without a primary file the walk runs to its end, so the last file is taken, and it is
        // not marked as preferred.
        QTest::newRow("no primary: the last")
            << with(versionJson(), "files", QJsonArray{file("a.jar", false), file("b.jar", false)}) << QString() << sha512
            << QVariantMap{{"fileName", "b.jar"}, {"is_preferred", false}, {"downloadUrl", "https://cdn.example.invalid/b.jar"}};
        // A file that has no rivals is preferred even though it is not primary.
        QTest::newRow("single file, not primary") << with(versionJson(), "files", QJsonArray{file("a.jar", false)}) << QString() << sha512
                                                  << QVariantMap{{"fileName", "a.jar"}, {"is_preferred", true}};
        // A file whose name contains the filter ends the walk as well. It comes before the primary
        // one here, and is_preferred stays false because the file is not primary.
        QTest::newRow("filter picks a non-primary file")
            << with(versionJson(), "files", QJsonArray{file("x-fabric.jar", false), file("x-forge.jar", true)}) << QStringLiteral("fabric")
            << sha512 << QVariantMap{{"fileName", "x-fabric.jar"}, {"is_preferred", false}};
        // The walk passes x-forge.jar, which is neither primary nor a match, and stops at the
        // primary x-quilt.jar. The matching file behind it is not reached, so the order of the
        // list matters as much as the filter.
        QTest::newRow("a primary file before the filtered one wins")
            << with(versionJson(), "files", QJsonArray{file("x-forge.jar", false), file("x-quilt.jar", true), file("x-fabric.jar", false)})
            << QStringLiteral("fabric") << sha512 << QVariantMap{{"fileName", "x-quilt.jar"}};
        QTest::newRow("filter is case-sensitive")
            << with(versionJson(), "files", QJsonArray{file("x-Fabric.jar", false), file("x-forge.jar", true)}) << QStringLiteral("fabric")
            << sha512 << QVariantMap{{"fileName", "x-forge.jar"}};
        // Each character that is invalid in a path becomes a dash: the colon and the question mark
        // in "a:b?.jar" give "a-b-.jar".
        QTest::newRow("file name loses path-invalid characters")
            << with(versionJson(), "files", QJsonArray{file("a:b?.jar", true)}) << QString() << sha512 << QVariantMap{{"fileName", "a-b-.jar"}};
        // sha1 is taken as the fallback although md5 is there too; md5 is used only when it is the
        // preferred kind.
        QTest::newRow("preferred hash missing: sha1")
            << with(versionJson(), "files", QJsonArray{file("a.jar", true, {{"sha1", "1111"}, {"md5", "dddd"}})}) << QString() << sha512
            << QVariantMap{{"hash", "1111"}, {"hash_type", "sha1"}};
        QTest::newRow("preferred sha1 over sha512") << versionJson() << QString() << QStringLiteral("sha1")
                                                    << QVariantMap{{"hash", "1111"}, {"hash_type", "sha1"}};
        QTest::newRow("preferred md5 is taken when present")
            << with(versionJson(), "files", QJsonArray{file("a.jar", true, {{"sha512", "5125"}, {"md5", "dddd"}})}) << QString()
            << QStringLiteral("md5") << QVariantMap{{"hash", "dddd"}, {"hash_type", "md5"}};
        // Both fallbacks are present, which fixes their order: sha512 is tried before sha1.
        QTest::newRow("preferred type missing: sha512 before sha1")
            << versionJson() << QString() << QStringLiteral("md5") << QVariantMap{{"hash", "5125"}, {"hash_type", "sha512"}};
        // A file without an accepted digest is still usable. Only the two hash fields stay empty,
        // and the rest is read.
        QTest::newRow("no accepted hash") << with(versionJson(), "files", QJsonArray{file("a.jar", true, {{"md5", "dddd"}})}) << QString()
                                          << sha512 << QVariantMap{{"hash", QString()}, {"hash_type", QString()}, {"fileName", "a.jar"}};
        // An empty list gives a version with nothing filled in, not even the ids, and no
        // exception. A missing game_versions or files key throws instead, as malformedVersion
        // shows.
        QTest::newRow("no game versions: empty version")
            << with(versionJson(), "game_versions", QJsonArray{}) << QString() << sha512 << emptyVersionFields();
        QTest::newRow("no files: empty version") << with(versionJson(), "files", QJsonArray{}) << QString() << sha512 << emptyVersionFields();
        // With no primary file the last one is chosen, and it has no url. The loader does not go
        // back to a.jar, which has one, but returns an empty version.
        QTest::newRow("chosen file without url: empty version")
            << with(versionJson(), "files", QJsonArray{file("a.jar", false), with(file("b.jar", false), "url", QJsonValue::Undefined)})
            << QString() << sha512 << emptyVersionFields();
    }
    void version()
    {
        QFETCH(QJsonObject, object);
        QFETCH(QString, filter);
        QFETCH(QString, hashType);
        QFETCH(QVariantMap, expected);
        // The loader takes the hash type before the filter, the reverse of the column order. Both
        // are texts, so a mix-up would compile.
        const IndexedVersion read = Modrinth::loadIndexedPackVersion(object, hashType, filter);
        compareFields(expected, [&](const QString &field) { return versionField(read, field); });
    }

    void emptyFileListIsLogged()
    {
        // Has to exist before the loader runs, since it can catch only what is logged during its
        // lifetime.
        LogCapture log;
        Modrinth::loadIndexedPackVersion(with(versionJson(), "files", QJsonArray{}));
        QVERIFY(log.contains(QStringLiteral("Modrinth returned an unexpected empty list of files:")));
    }

    void malformedVersion_data()
    {
        QTest::addColumn<QJsonObject>("object");
        QTest::addColumn<QString>("filter");
        const QJsonObject base = versionJson();
        // Removes one required key per row, leaving the rest valid. changelog and dependencies are
        // missing from this list because they may be absent.
        for (const char *key : {"project_id", "id", "date_published", "game_versions", "loaders", "name", "version_number", "version_type",
                                "files"})
            QTest::addRow("no %s", key) << with(base, key, QJsonValue::Undefined) << QString();
        QTest::newRow("numeric id") << with(base, "id", 12) << QString();
        QTest::newRow("game_versions is a text") << with(base, "game_versions", "1.20.1") << QString();
        QTest::newRow("loaders is an object") << with(base, "loaders", QJsonObject{{"fabric", true}}) << QString();
        // changelog may be left out, but once the key is there it must hold a text, and null is
        // not taken as absence.
        QTest::newRow("changelog present but null") << with(base, "changelog", QJsonValue()) << QString();
        QTest::newRow("dependency without type")
            << with(base, "dependencies", QJsonArray{QJsonObject{{"project_id", "A"}}}) << QString();
        QTest::newRow("files is an object") << with(base, "files", QJsonObject{{"a", file("a.jar", true)}}) << QString();
        // The second file is complete and primary, but the walk meets the first one before it, and
        // each file it looks at must say whether it is primary.
        QTest::newRow("walked file without primary")
            << with(base, "files", QJsonArray{with(file("a.jar", true), "primary", QJsonValue::Undefined), file("b.jar", true)})
            << QString();
        // The first file is primary and the second complete, yet the missing filename is an error
        // and not a reason to move on.
        QTest::newRow("walked file without filename, with a filter")
            << with(base, "files", QJsonArray{with(file("a.jar", true), "filename", QJsonValue::Undefined), file("b.jar", true)})
            << QStringLiteral("fabric");
        QTest::newRow("walked file is not an object") << with(base, "files", QJsonArray{"a.jar", file("b.jar", true)}) << QString();
        // A url of the wrong type throws, whereas a missing url gives an empty version.
        QTest::newRow("chosen url not a text") << with(base, "files", QJsonArray{with(file("a.jar", true), "url", 7)}) << QString();
        QTest::newRow("chosen file without filename")
            << with(base, "files", QJsonArray{with(file("a.jar", true), "filename", QJsonValue::Undefined)}) << QString();
        // primary is required even where there is only one file to choose from.
        QTest::newRow("single file without primary")
            << with(base, "files", QJsonArray{with(file("a.jar", true), "primary", QJsonValue::Undefined)}) << QString();
        // The text "true" is not converted to a boolean.
        QTest::newRow("primary is a text") << with(base, "files", QJsonArray{with(file("a.jar", true), "primary", "true")}) << QString();
        QTest::newRow("no hashes") << with(base, "files", QJsonArray{with(file("a.jar", true), "hashes", QJsonValue::Undefined)})
                                   << QString();
        QTest::newRow("hashes is an array") << with(base, "files", QJsonArray{with(file("a.jar", true), "hashes", QJsonArray{"5125"})})
                                            << QString();
        // The sha1 is good, but a preferred digest of the wrong type throws instead of giving way
        // to the fallback.
        QTest::newRow("preferred hash not a text")
            << with(base, "files", QJsonArray{file("a.jar", true, {{"sha512", 5125}, {"sha1", "1111"}})}) << QString();
        // The preferred sha512 is absent here, so the null sha1 is reached as the fallback and
        // throws in its turn.
        QTest::newRow("fallback hash not a text")
            << with(base, "files", QJsonArray{file("a.jar", true, {{"sha1", QJsonValue()}})}) << QString();
    }
    void malformedVersion()
    {
        QFETCH(QJsonObject, object);
        QFETCH(QString, filter);
        // Asks for sha512 in each row; the two rows about bad digests depend on that choice.
        QVERIFY_THROWS_EXCEPTION(Json::JsonException, Modrinth::loadIndexedPackVersion(object, QStringLiteral("sha512"), filter));
    }

    // "-pre" followed by a number becomes " Pre-Release " and the number, while "-rc1" merely has
    // its dash turned into a space.
    void gameVersionMapping_data()
    {
        QTest::addColumn<QString>("modrinth");
        QTest::addColumn<QString>("launcher");
        QTest::newRow("release") << "1.20.1" << "1.20.1";
        QTest::newRow("pre-release") << "1.14-pre1" << "1.14 Pre-Release 1";
        QTest::newRow("point pre-release") << "1.14.4-pre7" << "1.14.4 Pre-Release 7";
        QTest::newRow("release candidate") << "1.14.4-rc1" << "1.14.4 rc1";
        // The match for "-pre" is case-sensitive, so the word is left as it is, but the dash still
        // becomes a space.
        QTest::newRow("upper-case pre is no pre-release") << "1.14-Pre1" << "1.14 Pre1";
        // A name without a dash comes back unchanged.
        QTest::newRow("snapshot") << "23w13a" << "23w13a";
    }
    void gameVersionMapping()
    {
        QFETCH(QString, modrinth);
        QFETCH(QString, launcher);
        // Tests the mapping by itself; the pre-release row of version_data shows the same results
        // inside a loaded version.
        QCOMPARE(Modrinth::mapModrinthVersionToMC(modrinth), launcher);
    }
};

// Starts the tests without a GUI application. The generated .moc file is included behind it
// because the test class is declared in this source file.
QTEST_GUILESS_MAIN(ModrinthPackIndexTest)
#include "tst_ModrinthPackIndex.moc"
