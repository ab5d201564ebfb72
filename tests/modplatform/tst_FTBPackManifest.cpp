/*
 * Checks the readers that turn the JSON of an FTB pack, and of one version of a pack, into
 * records. The fixture functions build a complete, valid object; a test changes one key of it with
 * edited(), hands it to FTB::loadModpack or FTB::loadVersion, and compares the record's fields or,
 * through errorOf(), the text of the exception. The rows sort the keys into two groups: those
 * whose loss or wrong type throws, and those that quietly become 0 or an empty text. The fixtures
 * are shared, so a changed value there shifts what several tests expect.
 */
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTest>

#include "core/Json.h"
#include "modplatform/ftb/FTBPackManifest.h"

namespace {

// There is no "size" key here, so the size of 0 that the tests expect is the reader's fallback and
// not a value it was given.
QJsonObject art(const char *type, int id)
{
    return { { "id", id },       { "url", "https://example.invalid/a.png" }, { "type", type }, { "width", 64 },
             { "height", 64 },   { "compressed", false }, { "sha1", "00" }, { "updated", 5 } };
}

// Both images are "square" and differ only in id, which shows whether one displaced the other.
// Rows with paths such as "versions/0/specs" need the array to have that element.
QJsonObject pack()
{
    return { { "id", 23 },
             { "name", "My Pack: Reloaded 2!" },
             { "synopsis", "short" },
             { "description", "long" },
             { "type", "modpack" },
             { "featured", true },
             { "installs", 10 },
             { "plays", 20 },
             { "updated", 1700000000 },
             { "refreshed", 1700000100 },
             { "art", QJsonArray { art("square", 1), art("square", 2) } },
             { "authors", QJsonArray { QJsonObject { { "id", 3 }, { "name", "A" }, { "type", "team" },
                                                     { "website", "https://example.invalid" }, { "updated", 4 } } } },
             { "versions", QJsonArray { QJsonObject { { "id", 99 }, { "name", "3.1.0" }, { "type", "release" }, { "updated", 7 },
                                                      { "specs", QJsonObject { { "id", 1 }, { "minimum", 2048 }, { "recommended", 4096 } } } } } },
             { "tags", QJsonArray { QJsonObject { { "id", 8 }, { "name", "tech" } } } } };
}

// The two side flags differ, and so do the two curseforge ids, so a reader that swapped either
// pair would be noticed.
QJsonObject file()
{
    return { { "id", 1 },          { "type", "mod" },         { "path", "./mods/" },     { "name", "a.jar" },
             { "version", "1" },   { "url", "https://example.invalid/a.jar" },         { "sha1", "abc" },
             { "size", 12 },       { "clientonly", false },   { "serveronly", true },    { "optional", false },
             { "updated", 9 },     { "curseforge", QJsonObject { { "project", 11 }, { "file", 12 } } } };
}

// Unlike pack(), this has no "refreshed" key, so readsAVersion() sees the fallback for it.
QJsonObject version()
{
    return { { "id", 99 },
             { "parent", 23 },
             { "name", "3.1.0" },
             { "type", "release" },
             { "installs", 1 },
             { "plays", 2 },
             { "updated", 3 },
             { "specs", QJsonObject { { "id", 1 }, { "minimum", 2 }, { "recommended", 3 } } },
             { "targets", QJsonArray { QJsonObject { { "id", 5 }, { "name", "minecraft" }, { "type", "game" },
                                                     { "version", "1.20.1" }, { "updated", 6 } } } },
             { "files", QJsonArray { file() } } };
}

// Applies "key=value" edits given as JSON text; a value of "-" removes the key. A key of the
// form "files/0/url" edits inside arrays and objects.
QJsonObject edited(QJsonObject object, const QString &key, const QString &json)
{
    const QStringList parts = key.split('/');
    if (parts.size() == 1) {
        // The value is parsed inside brackets and taken out again, because a JSON document is read
        // here as an array: 3.5 is parsed as [3.5], and element 0 is the number. This lets a row
        // give a bare number, text or null.
        if (json == "-")
            object.remove(key);
        else
            object[key] = QJsonDocument::fromJson("[" + json.toUtf8() + "]").array().at(0);
        return object;
    }
    // One round takes a key and an index off the path: "files/0/url" gives head "files", index 0
    // and rest "url". A path must therefore alternate keys and indexes and end in a key.
    const QString head = parts.first();
    const QString rest = parts.mid(2).join('/');
    // toArray() yields a copy, so the changed element has to go back into the array and the array
    // back into the object; without both steps the edit would be lost. The index must already
    // exist in the array.
    QJsonArray array = object[head].toArray();
    const int index = parts.at(1).toInt();
    array[index] = edited(array.at(index).toObject(), rest, json);
    object[head] = array;
    return object;
}

// The text of the exception the reader throws on `obj`.
template <typename Record, typename Reader>
QString errorOf(Reader read, QJsonObject obj)
{
    // Record appears in no argument, so callers name it, as in errorOf<FTB::Version>(...), while
    // Reader is deduced. Only a JsonException is turned into text; another exception would leave
    // this function.
    Record record;
    try {
        read(record, obj);
    } catch (const Json::JsonException &e) {
        return e.cause();
    }
    // A reader that accepts the object yields this text, which matches no expected error, so the
    // row fails with a readable difference.
    return QStringLiteral("no exception");
}

}  // namespace

// Qt Test pairs a slot with the one of the same name plus "_data" and runs it once for each row
// added there.
class FTBPackManifestTest : public QObject {
    Q_OBJECT

private slots:
    void readsAWholePack()
    {
        QJsonObject obj = pack();
        FTB::Modpack m;
        FTB::loadModpack(m, obj);
        QCOMPARE(m.id, 23);
        QCOMPARE(m.name, QString("My Pack: Reloaded 2!"));
        // The logo name is the pack name in lower case with spaces and punctuation dropped, plus
        // ".png".
        QCOMPARE(m.logoFileName, QString("mypackreloaded2.png"));
        QVERIFY(m.featured);
        // QCOMPARE wants both sides to be of one type, hence the qint64 around the literals.
        QCOMPARE(m.updated, qint64(1700000000));
        QCOMPARE(m.refreshed, qint64(1700000100));
        // Two images of the same type both stay, in their order.
        QCOMPARE(m.art.size(), 2);
        QCOMPARE(m.art.at(0).id, 1);
        QCOMPARE(m.art.at(1).id, 2);
        QCOMPARE(m.art.at(0).size, 0);
        QCOMPARE(m.authors.at(0).website, QString("https://example.invalid"));
        QCOMPARE(m.versions.size(), 1);
        QCOMPARE(m.versions.at(0).id, 99);
        QCOMPARE(m.versions.at(0).specs.recommended, 4096);
        QCOMPARE(m.tags.at(0).name, QString("tech"));
        // Item models carry packs in variants.
        QCOMPARE(QVariant::fromValue(m).value<FTB::Modpack>().name, m.name);
        // Looking the type up by its text name must lead to the same metatype as the C++ type
        // does.
        QCOMPARE(QMetaType::fromName("FTB::Modpack"), QMetaType::fromType<FTB::Modpack>());
    }

    void logoFileName_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("logo");
        QTest::newRow("punctuation and spaces") << "My Pack: Reloaded 2!" << "mypackreloaded2.png";
        // The literal is split after \x9c because a hex escape takes in all hex digits that
        // follow: the "be" of "berPack" would otherwise become part of the escape.
        QTest::newRow("letters outside ASCII are dropped") << QString::fromUtf8("\xc3\x9c" "berPack") << "berpack.png";
        // A name without a usable character is no error; just the extension remains.
        QTest::newRow("nothing left") << "!!! ???" << ".png";
    }
    void logoFileName()
    {
        QFETCH(QString, name);
        QFETCH(QString, logo);
        QJsonObject obj = pack();
        obj["name"] = name;
        FTB::Modpack m;
        FTB::loadModpack(m, obj);
        QCOMPARE(m.logoFileName, logo);
    }

    // A missing key and a key of the wrong type are treated alike here: both give 0 and neither
    // throws.
    void packOptionalKeys_data()
    {
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("value");
        QTest::newRow("no refreshed") << "refreshed" << "-";
        QTest::newRow("refreshed as text") << "refreshed" << "\"12\"";
        QTest::newRow("art size as text") << "art/0/size" << "\"12\"";
    }
    void packOptionalKeys()
    {
        QFETCH(QString, key);
        QFETCH(QString, value);
        QJsonObject obj = edited(pack(), key, value);
        FTB::Modpack m;
        FTB::loadModpack(m, obj);
        // The row that edits the art leaves "refreshed" alone, so there the fixture's own time
        // must come through.
        QCOMPARE(m.refreshed, key == "refreshed" ? qint64(0) : qint64(1700000100));
        QCOMPARE(m.art.at(0).size, 0);
    }

    void packErrors_data()
    {
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("value");
        QTest::addColumn<QString>("error");
        QTest::newRow("missing id") << "id" << "-" << "'id's parent does not contain 'id'";
        QTest::newRow("fractional id") << "id" << "3.5" << "'id' is not an integer";
        // The type is checked before the integer test: the text "3" fails as "not a double", while
        // 3.5 passes that check and fails as "not an integer".
        QTest::newRow("id as text") << "id" << "\"3\"" << "'id' is not a double";
        QTest::newRow("name as number") << "name" << "1" << "'name' is not a string";
        QTest::newRow("featured as text") << "featured" << "\"yes\"" << "'featured' is not a bool";
        QTest::newRow("art not an array") << "art" << "{}" << "'art' is not an array";
        // An array element has no key, so its message names none, unlike the row above, where the
        // array itself is wrong.
        QTest::newRow("art element not an object") << "art" << "[1]" << "Value is not an object";
        QTest::newRow("version without specs") << "versions/0/specs" << "-" << "'specs's parent does not contain 'specs'";
        QTest::newRow("missing tags") << "tags" << "-" << "'tags's parent does not contain 'tags'";
        // The first broken key in reading order decides.
        QTest::newRow("first broken key wins") << "plays" << "-" << "'plays's parent does not contain 'plays'";
    }
    void packErrors()
    {
        QFETCH(QString, key);
        QFETCH(QString, value);
        QFETCH(QString, error);
        QJsonObject obj = edited(pack(), key, value);
        // This row breaks a second key as well. The error must still name "plays", which proves
        // that it is read before "tags".
        if (key == "plays")
            obj.remove("tags");
        QCOMPARE(errorOf<FTB::Modpack>(FTB::loadModpack, obj), error);
    }

    void readsAVersion()
    {
        QJsonObject obj = version();
        FTB::Version v;
        FTB::loadVersion(v, obj);
        QCOMPARE(v.id, 99);
        QCOMPARE(v.parent, 23);
        QCOMPARE(v.name, QString("3.1.0"));
        // The fixture has no such key, and a version is still accepted without it.
        QCOMPARE(v.refreshed, qint64(0));
        QCOMPARE(v.specs.minimum, 2);
        QCOMPARE(v.targets.size(), 1);
        QCOMPARE(v.targets.at(0).name, QString("minecraft"));
        QCOMPARE(v.targets.at(0).type, QString("game"));
        QCOMPARE(v.targets.at(0).version, QString("1.20.1"));
        const FTB::File &f = v.files.at(0);
        QCOMPARE(f.path, QString("./mods/"));
        QCOMPARE(f.url, QString("https://example.invalid/a.jar"));
        QCOMPARE(f.size, 12);
        QVERIFY(f.serverOnly);
        QVERIFY(!f.clientOnly);
        QCOMPARE(f.curseforge.project, 11);
        QCOMPARE(f.curseforge.file, 12);
    }

    void fileOptionalKeys_data()
    {
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("value");
        QTest::addColumn<QString>("url");
        QTest::addColumn<int>("size");
        QTest::addColumn<int>("cfProject");
        QTest::addColumn<int>("cfFile");
        QTest::addColumn<int>("id");
        const QString url = "https://example.invalid/a.jar";
        QTest::newRow("no url") << "files/0/url" << "-" << "" << 12 << 11 << 12 << 1;
        QTest::newRow("null url") << "files/0/url" << "null" << "" << 12 << 11 << 12 << 1;
        QTest::newRow("no curseforge") << "files/0/curseforge" << "-" << url << 12 << 0 << 0 << 1;
        // A "curseforge" value that is not an object counts as an absent one, and both ids become
        // 0.
        QTest::newRow("curseforge as number") << "files/0/curseforge" << "5" << url << 12 << 0 << 0 << 1;
        QTest::newRow("empty curseforge") << "files/0/curseforge" << "{}" << url << 12 << 0 << 0 << 1;
        // The two ids fall back separately: the text "1" gives project 0, while the number 2
        // beside it is kept.
        QTest::newRow("curseforge ids as text") << "files/0/curseforge" << "{\"project\":\"1\",\"file\":2}" << url << 12 << 0 << 2 << 1;
        QTest::newRow("size as text") << "files/0/size" << "\"12\"" << url << 0 << 11 << 12 << 1;
        // JSON has one number type, so 3.0 counts as the integer 3; compare the 3.5 in
        // versionErrors_data().
        QTest::newRow("integral id in float form") << "files/0/id" << "3.0" << url << 12 << 11 << 12 << 3;
    }
    void fileOptionalKeys()
    {
        QFETCH(QString, key);
        QFETCH(QString, value);
        QJsonObject obj = edited(version(), key, value);
        FTB::Version v;
        FTB::loadVersion(v, obj);
        // A failed QCOMPARE returns from the test, so at(0) below is reached only when the element
        // exists.
        QCOMPARE(v.files.size(), 1);
        QTEST(v.files.at(0).url, "url");
        QTEST(v.files.at(0).size, "size");
        QTEST(v.files.at(0).curseforge.project, "cfProject");
        QTEST(v.files.at(0).curseforge.file, "cfFile");
        QTEST(v.files.at(0).id, "id");
    }

    // An empty list is valid, while a missing "files" key throws, as the first row of
    // versionErrors_data() shows.
    void emptyFileListIsAllowed()
    {
        QJsonObject obj = edited(version(), "files", "[]");
        FTB::Version v;
        FTB::loadVersion(v, obj);
        QVERIFY(v.files.isEmpty());
    }

    void versionErrors_data()
    {
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("value");
        QTest::addColumn<QString>("error");
        QTest::newRow("missing files") << "files" << "-" << "'files's parent does not contain 'files'";
        QTest::newRow("target not an object") << "targets" << "[1]" << "Value is not an object";
        QTest::newRow("fractional file id") << "files/0/id" << "3.5" << "'id' is not an integer";
        QTest::newRow("missing sha1") << "files/0/sha1" << "-" << "'sha1's parent does not contain 'sha1'";
        // Numbers are not converted to flags: 0 is an error here and not false.
        QTest::newRow("clientonly as number") << "files/0/clientonly" << "0" << "'clientonly' is not a bool";
        QTest::newRow("target without version") << "targets/0/version" << "-" << "'version's parent does not contain 'version'";
        QTest::newRow("specs not an object") << "specs" << "[]" << "'specs' is not an object";
    }
    void versionErrors()
    {
        QFETCH(QString, key);
        QFETCH(QString, value);
        QFETCH(QString, error);
        QCOMPARE(errorOf<FTB::Version>(FTB::loadVersion, edited(version(), key, value)), error);
    }
};

// The guiless main creates a QCoreApplication, so no display is needed. The .moc include after it
// is required because the Q_OBJECT class is defined in a .cpp file.
QTEST_GUILESS_MAIN(FTBPackManifestTest)
#include "tst_FTBPackManifest.moc"
