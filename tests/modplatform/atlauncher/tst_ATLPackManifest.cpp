/*
 * Runs ATLauncher::loadVersion and the two type parsers on small JSON manifests built in memory,
 * and checks either the exact error text or the values that were read. Helpers build a valid
 * manifest, mod or library, and a table row then changes one part of it, so a failure points at
 * that part. For the tables of manifest rules, the outcome is flattened into one summary string
 * and compared with the text in the row. An error row ends once the message matches, because the
 * half-read version has nothing more to compare. The numbers in the summaries are enum values cast
 * to int, so renumbering ModType or DownloadType changes the expected strings.
 */
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTest>

#include "support/ReaderChecks.h"
#include "modplatform/atlauncher/ATLPackManifest.h"

using ATLauncher::DownloadType;
using ATLauncher::ModType;

namespace {

// Parses any single JSON value, scalars included. The text is wrapped in brackets because a
// document has to hold an array or object at its top level in Qt 5, so a bare 5 or "x" would not
// parse there. Text that is not valid JSON gives an empty array, and at(0) then yields an
// undefined value instead of failing, so a typo in a row is not reported here.
QJsonValue value(const QByteArray &json)
{
    return QJsonDocument::fromJson("[" + json + "]").array().at(0);
}

// The two members are enough for a manifest to load without error, as minimalVersion() shows. Each
// call returns a fresh object that the caller may change.
QJsonObject minimal()
{
    return { { "version", "1.0.0" }, { "minecraft", "1.12.2" } };
}

// Returns a complete mod entry with the members of extra laid over it. A member that is already
// there is replaced, not removed: {"file": null} leaves "file" present with a null value, which is
// why that row expects "is not a string" and not a complaint about a missing member.
QJsonObject mod(const QByteArray &extra = "{}")
{
    QJsonObject obj { { "name", "JEI" },   { "version", "4.16" }, { "url", "mods/jei.jar" },
                      { "file", "jei.jar" }, { "download", "server" }, { "type", "mods" } };
    // If extra is not an object, toObject() gives an empty one and the entry keeps its defaults.
    const QJsonObject more = value(extra).toObject();
    for (auto it = more.begin(); it != more.end(); ++it)
        obj[it.key()] = it.value();
    return obj;
}

// Library counterpart of mod(), with the same overlay. The defaults include an md5 because a
// library without one is refused, while a mod may lack it.
QJsonObject library(const QByteArray &extra = "{}")
{
    QJsonObject obj { { "url", "libs/a.jar" }, { "file", "a.jar" }, { "md5", "abc" }, { "download", "server" } };
    const QJsonObject more = value(extra).toObject();
    for (auto it = more.begin(); it != more.end(); ++it)
        obj[it.key()] = it.value();
    return obj;
}

}  // namespace

// Qt Test runs each private slot as a test, and a slot named after another with _data added fills
// that test's table first. The pairs must keep matching names, and a column name must match the
// QFETCH or QTEST that reads it.
class ATLPackManifestTest : public QObject {
    Q_OBJECT

private slots:
    // Every text goes through both parsers, so each row also shows that a word from one table is
    // Unknown in the other. Matching is case-sensitive: "mods" is a known type elsewhere in these
    // tests, but "Mods" is Unknown.
    void typeTables_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("modType");
        QTest::addColumn<int>("downloadType");
        QTest::newRow("root") << "root" << int(ModType::Root) << int(DownloadType::Unknown);
        QTest::newRow("dependency") << "dependency" << int(ModType::Dependency) << int(DownloadType::Unknown);
        // This spelling is accepted as well and gives the same type as "dependency", so it has to
        // stay in the parser's table.
        QTest::newRow("depandency") << "depandency" << int(ModType::Dependency) << int(DownloadType::Unknown);
        QTest::newRow("Mods in capitals") << "Mods" << int(ModType::Unknown) << int(DownloadType::Unknown);
        QTest::newRow("resourcepackextract") << "resourcepackextract" << int(ModType::ResourcePackExtract) << int(DownloadType::Unknown);
        QTest::newRow("millenaire") << "millenaire" << int(ModType::Millenaire) << int(DownloadType::Unknown);
        QTest::newRow("server") << "server" << int(ModType::Unknown) << int(DownloadType::Server);
        QTest::newRow("browser") << "browser" << int(ModType::Unknown) << int(DownloadType::Browser);
        QTest::newRow("direct") << "direct" << int(ModType::Unknown) << int(DownloadType::Direct);
        QTest::newRow("Direct in capitals") << "Direct" << int(ModType::Unknown) << int(DownloadType::Unknown);
        QTest::newRow("empty") << "" << int(ModType::Unknown) << int(DownloadType::Unknown);
    }

    void typeTables()
    {
        QFETCH(QString, text);
        QTEST(int(ATLauncher::parseModType(text)), "modType");
        QTEST(int(ATLauncher::parseDownloadType(text)), "downloadType");
    }

    // Sections that are absent leave their defaults: empty strings, empty containers and false,
    // with no error.
    void minimalVersion()
    {
        QJsonObject obj = minimal();
        ATLauncher::PackVersion version;
        ATLauncher::loadVersion(version, obj);
        QCOMPARE(version.version, QString("1.0.0"));
        QCOMPARE(version.minecraft, QString("1.12.2"));
        QVERIFY(!version.noConfigs);
        QVERIFY(version.loader.type.isEmpty());
        QVERIFY(version.libraries.isEmpty() && version.mods.isEmpty() && version.colours.isEmpty());
        QVERIFY(version.configs.sha1.isEmpty() && version.keeps.files.isEmpty() && version.deletes.folders.isEmpty());
    }

    // Each row sets one top-level member (JSON text; "-" removes it) and names the exception
    // text, or checks a summary of what was read.
    void rules_data()
    {
        QTest::addColumn<QString>("key");
        // Cells in this column need the explicit QByteArray, since a bare literal is streamed as a
        // QString and would not match the column type.
        QTest::addColumn<QByteArray>("json");
        QTest::addColumn<QString>("error");
        QTest::addColumn<QString>("summary");

        QTest::newRow("no version") << "version" << QByteArray("-") << "'version's parent does not contain 'version'" << "";
        QTest::newRow("minecraft a number") << "minecraft" << QByteArray("1") << "'minecraft' is not a string" << "";
        // Some members are read leniently: a string where a bool belongs counts as false and
        // raises no error. Compare the next row, where a wrong type is refused.
        QTest::newRow("noConfigs not a bool") << "noConfigs" << QByteArray(R"("yes")") << "" << "noConfigs=0";
        QTest::newRow("mainClass not an object") << "mainClass" << QByteArray(R"("x")") << "'mainClass' is not an object" << "";
        QTest::newRow("mainClass") << "mainClass" << QByteArray(R"({"mainClass": "a.B", "depends": "X"})") << "" << "main=a.B/X";
        // The summary is type:version:flags, the flags being latest, recommended and choose. For
        // fabric the version comes from metadata.loader, so "0.14" is expected and the "9" under
        // metadata.version is ignored.
        QTest::newRow("fabric takes loader") << "loader" << QByteArray(R"({"type": "fabric", "metadata": {"loader": "0.14", "version": "9"}})")
                                             << "" << "loader=fabric:0.14:000";
        // Forge reads metadata.version instead, giving 14.23. The flags 101 mean latest set,
        // recommended absent and choose set; choose sits beside metadata, not inside it.
        QTest::newRow("forge takes version") << "loader" << QByteArray(R"({"type": "forge", "choose": true, "metadata": {"loader": "0.14", "version": "14.23", "latest": true}})")
                                             << "" << "loader=forge:14.23:101";
        QTest::newRow("neoforge takes version") << "loader" << QByteArray(R"({"type": "neoforge", "metadata": {"version": "20.4", "recommended": true}})")
                                                << "" << "loader=neoforge:20.4:010";
        // Both candidate members are present, yet the version stays empty, which gives the two
        // adjacent colons.
        QTest::newRow("other loader has no version") << "loader" << QByteArray(R"({"type": "quilt", "metadata": {"version": "1", "loader": "2"}})")
                                                     << "" << "loader=quilt::000";
        QTest::newRow("loader without metadata") << "loader" << QByteArray(R"({"type": "quilt"})")
                                                 << "'metadata's parent does not contain 'metadata'" << "";
        QTest::newRow("loader without type") << "loader" << QByteArray(R"({"metadata": {}})") << "'type's parent does not contain 'type'" << "";
        QTest::newRow("library without md5") << "libraries" << QByteArray(R"([{"url": "u", "file": "f", "download": "server"}])")
                                             << "'md5's parent does not contain 'md5'" << "";
        // A missing server is allowed and leaves the empty field between f and m. The final 1 is
        // the int value of DownloadType::Browser.
        QTest::newRow("library without server") << "libraries" << QByteArray(R"([{"url": "u", "file": "f", "md5": "m", "download": "browser"}])")
                                                << "" << "library=f::m:1";
        // An array element has no member name, so the message says "Value" where others quote a
        // name.
        QTest::newRow("library not an object") << "libraries" << QByteArray(R"(["a.jar"])") << "Value is not an object" << "";
        QTest::newRow("mods not an array") << "mods" << QByteArray("{}") << "'mods' is not an array" << "";
        // The sha1 here is not a whole digest either, but the missing filesize is what gets
        // reported, so this row also fixes which of the two problems is met first.
        QTest::newRow("configs without filesize") << "configs" << QByteArray(R"({"sha1": "ab"})")
                                                  << "'filesize's parent does not contain 'filesize'" << "";
        const QByteArray sha1 = "86f7e437faa5a7fce15d1ddcb9eaeaea377667b8";
        QTest::newRow("configs") << "configs" << QByteArray("{\"filesize\": 12, \"sha1\": \"" + sha1 + "\"}") << ""
                                 << "configs=12:" + QString::fromLatin1(sha1);
        // A checksum that names no digest is no "unchecked": the manifest is refused.
        const QString notConfigsDigest = "The checksum \"%1\" of Configs.zip is not a whole SHA-1 digest.";
        QTest::newRow("configs sha1 empty") << "configs" << QByteArray(R"({"filesize": 12, "sha1": ""})") << notConfigsDigest.arg("") << "";
        QTest::newRow("configs sha1 dash") << "configs" << QByteArray(R"({"filesize": 12, "sha1": "-"})") << notConfigsDigest.arg("-") << "";
        // 39 of the 40 hex digits, the nearest miss in length.
        QTest::newRow("configs sha1 one digit short") << "configs" << QByteArray("{\"filesize\": 12, \"sha1\": \"" + sha1.left(39) + "\"}")
                                                      << notConfigsDigest.arg(QString::fromLatin1(sha1.left(39))) << "";
        QTest::newRow("configs sha1 a number") << "configs" << QByteArray(R"({"filesize": 12, "sha1": 5})") << "'sha1' is not a string" << "";
        // Red is written first but blue is expected first, because the pairs come out in key
        // order.
        QTest::newRow("colours") << "colours" << QByteArray(R"({"red": "ff0000", "blue": "0000ff"})") << "" << "colours=blue:0000ff,red:ff0000";
        // For members with free names the message carries the name without quotes, unlike 'sha1'
        // or 'files'.
        QTest::newRow("colour a number") << "colours" << QByteArray(R"({"red": 5})") << "red is not a string" << "";
        // A colours member that is not an object counts as no colours, although a wrong value
        // inside a proper object is an error.
        QTest::newRow("colours a number") << "colours" << QByteArray("5") << "" << "colours=";
        QTest::newRow("warning a bool") << "warnings" << QByteArray(R"({"w": true})") << "w is not a string" << "";
        // The number under update is dropped without an error, so nothing follows the bar.
        QTest::newRow("messages") << "messages" << QByteArray(R"({"install": "Hi", "update": 4})") << "" << "messages=Hi|";
        QTest::newRow("keeps with empty files") << "keeps" << QByteArray(R"({"files": []})") << "" << "keeps=0/0";
        QTest::newRow("keeps files an object") << "keeps" << QByteArray(R"({"files": {}})") << "'files' is not an array" << "";
        QTest::newRow("keeps folder without target") << "keeps" << QByteArray(R"({"folders": [{"base": "root"}]})")
                                                     << "'target's parent does not contain 'target'" << "";
        // A keeps member that is no object is ignored, whereas the wrong type for files inside it,
        // two rows up, is refused.
        QTest::newRow("keeps a string") << "keeps" << QByteArray(R"("all")") << "" << "keeps=0/0";
        // The %s% in a target is kept as written. Only a mod's extractFolder has it replaced, as
        // the rows of mods_data() show.
        QTest::newRow("deletes") << "deletes" << QByteArray(R"({"files": [{"base": "root", "target": "a"}], "folders": [{"base": "config", "target": "b%s%"}]})")
                                 << "" << "deletes=root:a/config:b%s%";
    }

    void rules()
    {
        QFETCH(QString, key);
        QFETCH(QByteArray, json);
        QFETCH(QString, error);
        QJsonObject obj = minimal();
        // "-" is not JSON, so it can stand for removal without clashing with a real value.
        if (json == "-")
            obj.remove(key);
        else
            obj[key] = value(json);
        ATLauncher::PackVersion version;
        // An empty error column means that loading must succeed, so this one comparison serves
        // both kinds of row.
        QCOMPARE(jsonErrorOf([&] { ATLauncher::loadVersion(version, obj); }), error);
        if (!error.isEmpty())
            return;
        QString summary;
        // Only keys that have a successful row get a branch. A new successful row for another key,
        // such as warnings, needs its own branch, or the summary stays empty. The at(0) calls
        // below rely on the row supplying at least one entry.
        if (key == "noConfigs")
            summary = "noConfigs=" + QString::number(version.noConfigs);
        else if (key == "mainClass")
            summary = "main=" + version.mainClass.mainClass + "/" + version.mainClass.depends;
        else if (key == "loader")
            summary = QStringLiteral("loader=%1:%2:%3%4%5")
                          .arg(version.loader.type, version.loader.version)
                          .arg(int(version.loader.latest))
                          .arg(int(version.loader.recommended))
                          .arg(int(version.loader.choose));
        else if (key == "libraries")
            summary = "library=" + version.libraries.at(0).file + ":" + version.libraries.at(0).server + ":" +
                      version.libraries.at(0).md5 + ":" + QString::number(int(version.libraries.at(0).download));
        else if (key == "configs")
            summary = "configs=" + QString::number(version.configs.filesize) + ":" + version.configs.sha1;
        else if (key == "colours") {
            QStringList pairs;
            for (auto it = version.colours.cbegin(); it != version.colours.cend(); ++it)
                pairs << it.key() + ":" + it.value();
            summary = "colours=" + pairs.join(",");
        } else if (key == "messages")
            summary = "messages=" + version.messages.install + "|" + version.messages.update;
        else if (key == "keeps")
            summary = QStringLiteral("keeps=%1/%2").arg(version.keeps.files.size()).arg(version.keeps.folders.size());
        else if (key == "deletes")
            summary = "deletes=" + version.deletes.files.at(0).base + ":" + version.deletes.files.at(0).target + "/" +
                      version.deletes.folders.at(0).base + ":" + version.deletes.folders.at(0).target;
        QTEST(summary, "summary");
    }

    // Each row is one mod entry with a few members added; the summary lists what the rules
    // made of it.
    void mods_data()
    {
        QTest::addColumn<QByteArray>("extra");
        QTest::addColumn<QString>("error");
        // typeText:type extractToText:extractTo:extractFolder decompTypeText:decompType:decompFile md5 flags
        QTest::addColumn<QString>("summary");

        // Reads as type "mods" with value 3, then no extractTo, no decompType, no md5 and no
        // flags. 19 is what both unset types show. The seven flags are optional, recommended,
        // selected, hidden, library, effectivelyHidden and client, in that order.
        QTest::newRow("plain") << QByteArray("{}") << "" << "mods:3 :19: :19: - 0000000";
        // The exact name "Minecraft Forge" together with type "jar" turns both the text and the
        // value into forge. The next two rows change one condition each, the type and then the
        // letter case of the name, and the entry keeps its own type.
        QTest::newRow("forge jar") << QByteArray(R"({"name": "Minecraft Forge", "type": "jar"})") << "" << "forge:1 :19: :19: - 0000000";
        QTest::newRow("forge named as mods") << QByteArray(R"({"name": "Minecraft Forge", "type": "mods"})") << "" << "mods:3 :19: :19: - 0000000";
        QTest::newRow("forge in other case") << QByteArray(R"({"name": "minecraft forge", "type": "jar"})") << "" << "jar:2 :19: :19: - 0000000";
        // Each %s% becomes a slash, so "%s%a%s%b" is read as "/a/b".
        QTest::newRow("extract folder") << QByteArray(R"({"type": "extract", "extractTo": "mods", "extractFolder": "%s%a%s%b"})")
                                        << "" << "extract:11 mods:3:/a/b :19: - 0000000";
        // Without extractTo the folder is not taken over, so the field after 19 stays empty even
        // though the entry has one.
        QTest::newRow("extract folder without extractTo") << QByteArray(R"({"type": "extract", "extractFolder": "a"})")
                                                          << "" << "extract:11 :19: :19: - 0000000";
        QTest::newRow("extractTo a number") << QByteArray(R"({"type": "extract", "extractTo": 3})") << "'extractTo' is not a string" << "";
        QTest::newRow("decomp") << QByteArray(R"({"type": "decomp", "decompType": "coremods", "decompFile": "x.jar"})")
                                << "" << "decomp:12 :19: coremods:8:x.jar - 0000000";
        // Once a decomp entry has its decompType, decompFile is required too.
        QTest::newRow("decomp without file") << QByteArray(R"({"type": "decomp", "decompType": "mods"})")
                                             << "'decompFile's parent does not contain 'decompFile'" << "";
        QTest::newRow("md5") << QByteArray(R"({"md5": "0cc175b9c0f1b6a831c399e269772661"})") << "" << "mods:3 :19: :19: 0cc175b9c0f1b6a831c399e269772661 0000000";
        // Capital hex digits are valid and the case is kept, so code that compares digests has to
        // allow for it.
        QTest::newRow("md5 in capitals") << QByteArray(R"({"md5": "0CC175B9C0F1B6A831C399E269772661"})") << ""
                                         << "mods:3 :19: :19: 0CC175B9C0F1B6A831C399E269772661 0000000";
        const QString notModDigest = "The checksum \"%1\" of jei.jar is not a whole MD5 digest.";
        // An empty md5 differs from an absent one: absent means there is no checksum, as in the
        // first row, while empty is refused. The message names the file, here jei.jar from mod().
        QTest::newRow("md5 empty") << QByteArray(R"({"md5": ""})") << notModDigest.arg("") << "";
        // In the summary "-" marks a mod without md5, but as input it is an invalid digest.
        QTest::newRow("md5 dash") << QByteArray(R"({"md5": "-"})") << notModDigest.arg("-") << "";
        QTest::newRow("md5 one digit short") << QByteArray(R"({"md5": "0cc175b9c0f1b6a831c399e26977266"})")
                                             << notModDigest.arg("0cc175b9c0f1b6a831c399e26977266") << "";
        // All 40 characters are hex digits, so only the length, 32 for MD5, rules this out.
        QTest::newRow("md5 a SHA-1") << QByteArray(R"({"md5": "86f7e437faa5a7fce15d1ddcb9eaeaea377667b8"})")
                                     << notModDigest.arg("86f7e437faa5a7fce15d1ddcb9eaeaea377667b8") << "";
        QTest::newRow("md5 a number") << QByteArray(R"({"md5": 5})") << "'md5' is not a string" << "";
        // 1111011 has library at 0 and effectivelyHidden at 1, so hidden alone is enough to set
        // the latter.
        QTest::newRow("flags") << QByteArray(R"({"optional": true, "recommended": true, "selected": true, "hidden": true, "client": true})")
                               << "" << "mods:3 :19: :19: - 1111011";
        // 0000110 shows the other way in: hidden stays 0, yet library sets effectivelyHidden.
        QTest::newRow("library is hidden") << QByteArray(R"({"library": true})") << "" << "mods:3 :19: :19: - 0000110";
        QTest::newRow("flags not bools") << QByteArray(R"({"optional": "true", "client": 1})") << "" << "mods:3 :19: :19: - 0000000";
        QTest::newRow("depends not strings") << QByteArray(R"({"depends": ["a", 1]})") << "Value is not a string" << "";
        QTest::newRow("depends not an array") << QByteArray(R"({"depends": "a"})") << "'depends' is not an array" << "";
        QTest::newRow("no file") << QByteArray(R"({"file": null})") << "'file' is not a string" << "";
        QTest::newRow("no download") << QByteArray(R"({"download": 2})") << "'download' is not a string" << "";
    }

    void mods()
    {
        QFETCH(QByteArray, extra);
        QFETCH(QString, error);
        QJsonObject obj = minimal();
        obj["mods"] = QJsonArray { mod(extra) };
        ATLauncher::PackVersion version;
        QCOMPARE(jsonErrorOf([&] { ATLauncher::loadVersion(version, obj); }), error);
        if (!error.isEmpty())
            return;
        // Checked before first(), which must not be called on an empty list.
        QCOMPARE(version.mods.size(), 1);
        const auto &m = version.mods.first();
        const QString flags = QStringLiteral("%1%2%3%4%5%6%7")
                                  .arg(int(m.optional))
                                  .arg(int(m.recommended))
                                  .arg(int(m.selected))
                                  .arg(int(m.hidden))
                                  .arg(int(m.library))
                                  .arg(int(m.effectivelyHidden))
                                  .arg(int(m.client));
        // arg() fills the lowest-numbered marker left, so the order of the calls has to follow the
        // format. The flags are appended after the last call and take no part in the replacement.
        const QString summary = QStringLiteral("%1:%2 %3:%4:%5 %6:%7:%8 %9 ")
                                    .arg(m.typeText)
                                    .arg(int(m.type))
                                    .arg(m.extractToText)
                                    .arg(int(m.extractTo))
                                    .arg(m.extractFolder, m.decompTypeText)
                                    .arg(int(m.decompType))
                                    .arg(m.decompFile, m.md5.isEmpty() ? "-" : m.md5) +
                                flags;
        QTEST(summary, "summary");
    }

    // B depends on A but is listed before it, and the result must still start with B: loading
    // keeps the manifest's order and does not sort by dependency. C is not in the manifest at all,
    // and loading does not object.
    void modsAndLibrariesKeepTheirOrder()
    {
        QJsonObject obj = minimal();
        obj["mods"] = QJsonArray { mod(R"({"name": "B", "depends": ["A", "C"]})"), mod(R"({"name": "A"})") };
        // "server" has two roles here: a value of download, and a member of its own that holds a
        // path. The first library sets that member while its download type is direct, and both
        // must survive.
        obj["libraries"] = QJsonArray { library(R"({"file": "z.jar", "download": "direct", "server": "a/b/1/z.jar"})"), library() };
        ATLauncher::PackVersion version;
        ATLauncher::loadVersion(version, obj);
        QCOMPARE(version.mods.at(0).name, QString("B"));
        QCOMPARE(version.mods.at(0).depends, QStringList({ "A", "C" }));
        QCOMPARE(version.mods.at(1).name, QString("A"));
        QCOMPARE(version.libraries.at(0).file, QString("z.jar"));
        QCOMPARE(version.libraries.at(0).server, QString("a/b/1/z.jar"));
        QCOMPARE(version.libraries.at(0).download, DownloadType::Direct);
        QCOMPARE(version.libraries.at(0).downloadText, QString("direct"));
        QCOMPARE(version.libraries.at(1).file, QString("a.jar"));
    }
};

// No test needs a GUI, so the runner creates only a QCoreApplication. The moc output is included
// below because the Q_OBJECT class is defined in a source file, not in a header.
QTEST_GUILESS_MAIN(ATLPackManifestTest)
#include "tst_ATLPackManifest.moc"
