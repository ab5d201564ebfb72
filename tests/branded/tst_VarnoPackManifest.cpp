/*
 * Checks which update manifests the parser accepts, what it reads from them, and which download
 * addresses follow from the configured site. Two helpers build the JSON text, so that most table
 * rows differ from a valid manifest in one respect only. The tables compare only whether parsing
 * succeeded, so a row does not show which rule refused it. Nothing is downloaded or written to
 * disk. The address test changes an environment variable, which the cleanup slot takes back.
 */
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTest>

#include "branded/VarnoPackUpdate.h"
#include "core/Config.h"

using VarnoPackUpdate::Manifest;

namespace {

// 64 hex digits stand for 32 bytes. The digit is a letter, so that upper-casing it really changes
// the text in the upper-case row below.
const QString digestA = QStringLiteral("a").repeated(64);
// Its bytes differ from one another, so a wrong order or a cut would show up in a comparison.
const QString digestB = QStringLiteral("0123456789abcdef").repeated(4);

// The arguments are plain JSON values, so a row can pass the wrong type on purpose. Passing
// Undefined leaves the key out altogether, which is not the same as an empty list.
QByteArray manifestText(const QJsonValue &revision, const QJsonValue &files, const QJsonValue &remove,
                        const QJsonValue &schema = 1)
{
    QJsonObject game{{QStringLiteral("revision"), revision}};
    if (!files.isUndefined())
        game.insert(QStringLiteral("files"), files);
    if (!remove.isUndefined())
        game.insert(QStringLiteral("remove"), remove);
    return QJsonDocument(QJsonObject{{QStringLiteral("schema"), schema}, {QStringLiteral("game"), game}})
        .toJson(QJsonDocument::Compact);
}

// Builds a manifest in which only the paths can be at fault. The revision is 5 because revision 0
// may not list anything. Files become object keys, while removals stay an array and can therefore
// repeat a path.
QByteArray withPaths(const QStringList &files, const QStringList &remove = {})
{
    QJsonObject map;
    for (const QString &path : files)
        map.insert(path, digestA);
    return manifestText(5, map, QJsonArray::fromStringList(remove));
}

}  // namespace

class VarnoPackManifestTest : public QObject {
    Q_OBJECT

private slots:
    void fullManifestIsRead()
    {
        const QByteArray text = QJsonDocument(QJsonObject{
            {QStringLiteral("schema"), 1},
            {QStringLiteral("macArm64LauncherRevision"), 12},
            {QStringLiteral("macArm64LauncherMinimumSystemVersion"), QStringLiteral("15.0")},
            {QStringLiteral("unknown"), true},
            {QStringLiteral("game"), QJsonObject{
                {QStringLiteral("revision"), 7},
                {QStringLiteral("files"), QJsonObject{{QStringLiteral("mods/b.jar"), digestB}, {QStringLiteral("config/a.cfg"), digestA}}},
                {QStringLiteral("remove"), QJsonArray{QStringLiteral("mods/old.jar"), QStringLiteral("config/gone.cfg")}},
            }},
        }).toJson();
        const auto manifest = VarnoPackUpdate::parseManifest(text);
        QVERIFY(manifest);
        QCOMPARE(manifest->revision, 7);
        QCOMPARE(manifest->launcherRevision, 12);
        QCOMPARE(manifest->minimumSystemVersion, QStringLiteral("15.0"));
        // The file paths come back sorted, although they were given in the other order; the
        // removals below keep the order of the array.
        QCOMPARE(manifest->files.keys(), (QStringList{QStringLiteral("config/a.cfg"), QStringLiteral("mods/b.jar")}));
        QCOMPARE(manifest->files.value(QStringLiteral("mods/b.jar")), QByteArray::fromHex(digestB.toLatin1()));
        // The digest is kept as raw bytes, half as long as its 64 hex digits.
        QCOMPARE(manifest->files.value(QStringLiteral("mods/b.jar")).size(), 32);
        QCOMPARE(manifest->remove, (QStringList{QStringLiteral("mods/old.jar"), QStringLiteral("config/gone.cfg")}));
    }

    void optionalLauncherFieldsDefault()
    {
        // Revision 0 with an empty map and an empty list is a valid manifest, and neither launcher
        // field is needed for it.
        const auto manifest = VarnoPackUpdate::parseManifest(manifestText(0, QJsonObject{}, QJsonArray{}));
        QVERIFY(manifest);
        QCOMPARE(manifest->revision, 0);
        QCOMPARE(manifest->launcherRevision, 0);
        QVERIFY(manifest->minimumSystemVersion.isEmpty());
        QVERIFY(manifest->files.isEmpty());

        // A launcher revision of the wrong type counts as missing; the manifest still parses.
        QJsonObject root = QJsonDocument::fromJson(manifestText(3, QJsonObject{}, QJsonArray{})).object();
        root.insert(QStringLiteral("macArm64LauncherRevision"), QStringLiteral("11"));
        const auto typed = VarnoPackUpdate::parseManifest(QJsonDocument(root).toJson());
        QVERIFY(typed);
        QCOMPARE(typed->launcherRevision, 0);
    }

    void structureRules_data()
    {
        QTest::addColumn<QByteArray>("text");
        QTest::addColumn<bool>("valid");
        // A valid file map, so that the rows using it fail for the reason in their name.
        const QJsonObject one{{QStringLiteral("mods/a.jar"), digestA}};
        QTest::newRow("revision 0, nothing listed") << manifestText(0, QJsonObject{}, QJsonArray{}) << true;
        // Revision 0 is accepted only while nothing is listed, whether as a file or as a removal.
        QTest::newRow("revision 0 with a file") << manifestText(0, one, QJsonArray{}) << false;
        QTest::newRow("revision 0 with a removal") << manifestText(0, QJsonObject{}, QJsonArray{QStringLiteral("mods/a.jar")}) << false;
        // Both collections are required, even when there is nothing to put in them.
        QTest::newRow("no remove list") << manifestText(0, QJsonObject{}, QJsonValue::Undefined) << false;
        QTest::newRow("no file map") << manifestText(2, QJsonValue::Undefined, QJsonArray{}) << false;
        QTest::newRow("files as an array") << manifestText(2, QJsonArray{}, QJsonArray{}) << false;
        QTest::newRow("schema 2") << manifestText(2, one, QJsonArray{}, 2) << false;
        QTest::newRow("schema as text") << manifestText(2, one, QJsonArray{}, QStringLiteral("1")) << false;
        QTest::newRow("revision -1") << manifestText(-1, QJsonObject{}, QJsonArray{}) << false;
        QTest::newRow("revision as text") << manifestText(QStringLiteral("5"), one, QJsonArray{}) << false;
        // JSON numbers may have a fraction; such a revision is refused instead of being rounded to
        // 2 or 3.
        QTest::newRow("revision with a fraction") << manifestText(2.5, one, QJsonArray{}) << false;
        // This is 2 to the power of 32. Cut down to 32 bits it would become 0, so the range has to
        // be checked before the conversion.
        QTest::newRow("revision beyond 32 bits") << manifestText(4294967296.0, one, QJsonArray{}) << false;
        // Only lower-case digits are accepted, which leaves a single spelling for each digest.
        QTest::newRow("upper-case digest") << manifestText(2, QJsonObject{{QStringLiteral("mods/a.jar"), digestA.toUpper()}}, QJsonArray{}) << false;
        QTest::newRow("63 digits") << manifestText(2, QJsonObject{{QStringLiteral("mods/a.jar"), digestA.left(63)}}, QJsonArray{}) << false;
        QTest::newRow("digest as a number") << manifestText(2, QJsonObject{{QStringLiteral("mods/a.jar"), 5}}, QJsonArray{}) << false;
        QTest::newRow("removal that is not a string") << manifestText(2, one, QJsonArray{5}) << false;
        QTest::newRow("not JSON") << QByteArray("{schema: 1") << false;
        // Well-formed JSON, but the outermost value has to be an object.
        QTest::newRow("an array") << QByteArray("[1]") << false;
    }
    void structureRules()
    {
        QFETCH(QByteArray, text);
        QFETCH(bool, valid);
        QCOMPARE(VarnoPackUpdate::parseManifest(text).has_value(), valid);
    }

    void sizeLimit()
    {
        // Pad with blanks inside the JSON so that the size alone decides.
        const QByteArray base = manifestText(0, QJsonObject{}, QJsonArray{});
        // Drops the closing brace, pads and puts the brace back. With a base of 60 bytes and a
        // limit of 1000 that makes 59 + 940 + 1 = 1000, exactly the limit.
        const QByteArray exact = base.left(base.size() - 1) + QByteArray(VarnoPackUpdate::MaxManifestSize - base.size(), ' ') + '}';
        QCOMPARE(exact.size(), VarnoPackUpdate::MaxManifestSize);
        QVERIFY(VarnoPackUpdate::parseManifest(exact));
        QString reason;
        // Blanks after the closing brace are legal JSON, so the one extra byte is refused for its
        // size alone. The reason is optional and is filled in on failure.
        QVERIFY(!VarnoPackUpdate::parseManifest(exact + ' ', &reason));
        QVERIFY(reason.contains(QStringLiteral("larger")));
    }

    void packPaths_data()
    {
        QTest::addColumn<QStringList>("files");
        QTest::addColumn<QStringList>("remove");
        QTest::addColumn<bool>("valid");
        // Lists the path as a file, with no removals, so the row tests that one path by itself.
        const auto single = [](const char *name, const QString &path, bool valid) {
            QTest::newRow(name) << QStringList{path} << QStringList{} << valid;
        };
        // Device names are compared with the whole name before the extension, so a longer name
        // that merely starts with one is allowed.
        single("console is no device", QStringLiteral("mods/console.jar"), true);
        single("com10 is no device", QStringLiteral("mods/com10.jar"), true);
        single("deep config", QStringLiteral("config/sub/dir/file.cfg"), true);
        single("resource pack", QStringLiteral("resourcepacks/pack.zip"), true);
        single("scripts", QStringLiteral("scripts/start.zs"), true);
        single("resources", QStringLiteral("resources/x/y.png"), true);
        // A path needs at least a top folder and a name below it.
        single("one part", QStringLiteral("mods"), false);
        single("absolute", QStringLiteral("/mods/a.jar"), false);
        single("doubled slash", QStringLiteral("mods//a.jar"), false);
        single("trailing slash", QStringLiteral("mods/a.jar/"), false);
        // The top folder must match exactly, including its case.
        single("top folder case", QStringLiteral("Mods/a.jar"), false);
        single("outside the pack areas", QStringLiteral("saves/w/level.dat"), false);
        // Resolved, this would be options.txt beside the mods folder, outside the areas a pack may
        // write to.
        single("parent", QStringLiteral("mods/../options.txt"), false);
        single("current", QStringLiteral("mods/./a.jar"), false);
        single("hidden", QStringLiteral("mods/.hidden"), false);
        // Windows drops dots and blanks at the end of a name, so "a." and "a" would end up as the
        // same file there.
        single("trailing dot", QStringLiteral("mods/a."), false);
        single("leading blank", QStringLiteral("mods/ a.jar"), false);
        single("trailing blank", QStringLiteral("mods/a.jar "), false);
        // Windows reserves these names in any case and also with an extension, as the next two
        // rows show.
        single("device", QStringLiteral("mods/CON"), false);
        single("device with extension", QStringLiteral("mods/con.txt"), false);
        single("numbered device", QStringLiteral("mods/lpt1.cfg"), false);
        single("colon", QStringLiteral("mods/a:b.jar"), false);
        single("backslash", QStringLiteral("mods\\a.jar"), false);
        // Windows treats the backslash as a separator, so this would climb two levels from mods/a
        // and land on b.jar outside mods.
        single("backslash inside", QStringLiteral("mods/a\\..\\..\\b.jar"), false);
        single("control character", QStringLiteral("mods/a\nb.jar"), false);
        single("star", QStringLiteral("mods/*.jar"), false);
        // "mods/" has 5 characters, so 507 more reach the limit of 512 exactly, and the next row
        // goes one beyond it.
        single("512 characters", QStringLiteral("mods/") + QString(507, QLatin1Char('x')), true);
        single("513 characters", QStringLiteral("mods/") + QString(508, QLatin1Char('x')), false);

        // Two separate JSON keys, but a single file where the file system ignores case.
        QTest::newRow("case twins") << QStringList{QStringLiteral("mods/a.jar"), QStringLiteral("mods/A.jar")} << QStringList{} << false;
        // The same accented letter, once as one code point and once as e with a combining accent.
        // Some file systems treat both spellings as one name.
        QTest::newRow("composition twins") << QStringList{QStringLiteral("mods/\u00e9.jar"), QStringLiteral("mods/e\u0301.jar")}
                                           << QStringList{} << false;
        QTest::newRow("file and its removal") << QStringList{QStringLiteral("mods/x.jar")} << QStringList{QStringLiteral("mods/x.jar")} << false;
        QTest::newRow("removed twice") << QStringList{} << QStringList{QStringLiteral("mods/x.jar"), QStringLiteral("mods/x.jar")} << false;
        // mods/lib would have to be a file and a folder at the same time.
        QTest::newRow("file under another file") << QStringList{QStringLiteral("mods/lib"), QStringLiteral("mods/lib/a.jar")} << QStringList{} << false;
        // The clash is found through any parent folder, not just the nearest: mods/lib is two
        // levels above b.jar.
        QTest::newRow("removal under a file") << QStringList{QStringLiteral("mods/lib")} << QStringList{QStringLiteral("mods/lib/a/b.jar")} << false;
        // The names share only their first letters. Paths are compared part by part, so
        // mods/lib.jar does not stand in the way of a folder mods/lib.
        QTest::newRow("siblings") << QStringList{QStringLiteral("mods/lib.jar"), QStringLiteral("mods/lib/a.jar")} << QStringList{} << true;
    }
    void packPaths()
    {
        QFETCH(QStringList, files);
        QFETCH(QStringList, remove);
        QFETCH(bool, valid);
        QCOMPARE(VarnoPackUpdate::parseManifest(withPaths(files, remove)).has_value(), valid);
    }

    void addressesFollowTheSite()
    {
        qputenv("TORVELLAHOLD_SITE_URL", "https://site.example.invalid");
        // The variable takes effect only once the overrides are reloaded, so each change below is
        // followed by a reload.
        Config::reloadOverrides();
        QCOMPARE(VarnoPackUpdate::manifestUrl(), QUrl(QStringLiteral("https://site.example.invalid/updates/releases.json")));
        // The object's address ends in the digest, turned back from raw bytes into lower-case hex.
        QCOMPARE(VarnoPackUpdate::objectUrl(QByteArray::fromHex(digestB.toLatin1())),
                 QUrl(QStringLiteral("https://site.example.invalid/updates/objects/") + digestB));

        // Plain http is for this machine only.
        qputenv("TORVELLAHOLD_SITE_URL", "http://127.0.0.1:8080");
        Config::reloadOverrides();
        QCOMPARE(VarnoPackUpdate::manifestUrl(), QUrl(QStringLiteral("http://127.0.0.1:8080/updates/releases.json")));
        qputenv("TORVELLAHOLD_SITE_URL", "http://site.example.invalid");
        Config::reloadOverrides();
        // A plain http address for another host gives an invalid URL, which callers have to check
        // for before using it.
        QVERIFY(!VarnoPackUpdate::manifestUrl().isValid());
        QVERIFY(!VarnoPackUpdate::objectUrl(QByteArray::fromHex(digestB.toLatin1())).isValid());
    }

    // Qt Test calls this after every test, including a failed one. A failed check returns from the
    // test at once, so restoring the variable at the end of the test itself would be skipped and
    // the address would carry over.
    void cleanup()
    {
        qunsetenv("TORVELLAHOLD_SITE_URL");
        Config::reloadOverrides();
    }
};

// Parsing and building addresses need no GUI, so this runs with a core application only and works
// without a display.
QTEST_GUILESS_MAIN(VarnoPackManifestTest)
#include "tst_VarnoPackManifest.moc"
