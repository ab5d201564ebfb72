/*
 * Checks how version documents are read and written, both in the vendor's form and in the
 * launcher's own component form. Faults come in two kinds: some throw, and errorOf() captures
 * their text; others leave a usable file with entries in its problem list, whose severity is
 * compared. The round trip tests read a document, write it and compare JSON objects, which shows
 * which keys survive, which are converted and which are dropped. Table tests pair a slot with one
 * of the same name ending in _data, whose rows QFETCH picks up by column name.
 */
#include "versions/MojangVersionFormat.h"
#include "versions/OneSixVersionFormat.h"
#include "versions/RuntimeContext.h"

#include "core/Exception.h"
#include "core/Json.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QTest>
#include <QTimeZone>

namespace {

// Stops the run on malformed JSON, so a typo in a test document cannot pass for a document that
// the reader rejected.
QJsonDocument doc(const QByteArray &json)
{
    QJsonParseError error;
    auto out = QJsonDocument::fromJson(json, &error);
    if (error.error != QJsonParseError::NoError)
        qFatal("bad test JSON: %s", json.constData());
    return out;
}

QByteArray fixture(const char *name)
{
    QFile file(QStringLiteral(TH_TESTS_DIR "/versions/data/") + QLatin1String(name));
    if (!file.open(QFile::ReadOnly))
        qFatal("missing fixture %s", name);
    return file.readAll();
}

// The name test.json given here turns up again in the expected error texts. The order is not asked
// for unless a test says so.
VersionFilePtr readComponent(const QByteArray &json, bool requireOrder = false)
{
    return OneSixVersionFormat::versionFileFromJson(doc(json), QStringLiteral("test.json"), requireOrder);
}

// Runs the work and returns the cause of the exception it throws. An empty result means nothing
// was thrown; exceptions not derived from Exception pass through and fail the test.
QString errorOf(const std::function<void()> &work)
{
    try {
        work();
    } catch (const Exception &e) {
        return e.cause();
    }
    return QString();
}

// Descriptions in the order the file holds them, so a test can check the count, the wording and
// the sequence together.
QStringList problemTexts(const VersionFilePtr &file)
{
    QStringList out;
    for (const auto &problem : file->getProblems())
        out.append(problem.description);
    return out;
}

}  // namespace

class VersionFileTest : public QObject {
    Q_OBJECT

private slots:
    void vendorDocumentRoundTrip()
    {
        const auto file = MojangVersionFormat::versionFileFromJson(doc(fixture("vendor-1.12.2.json")), "1.12.2.json");
        QCOMPARE(file->uid, QStringLiteral("net.minecraft"));
        QCOMPARE(file->name, QStringLiteral("Minecraft"));
        QCOMPARE(file->version, QStringLiteral("1.12.2"));
        QCOMPARE(file->getProblemSeverity(), ProblemSeverity::None);
        QVERIFY(file->assetIndex && file->assetIndex->known);
        QCOMPARE(file->assetIndex->id, QStringLiteral("1.12"));
        QCOMPARE(file->assetIndex->totalSize, 129336389);
        QCOMPARE(file->downloads.keys(), (QStringList { "client", "server" }));
        QCOMPARE(file->libraries.size(), 2);

        // The second library carries natives. It applies on linux and yields the classifier
        // natives-linux there, but is not active on osx, so the same entry is tried against both
        // contexts.
        const auto natives = file->libraries.at(1);
        QCOMPARE(natives->extractExcludes(), QStringList { "META-INF/" });
        RuntimeContext linux { "64", "amd64", "linux" };
        RuntimeContext osx { "64", "x86_64", "osx" };
        QVERIFY(natives->isActive(linux));
        QCOMPARE(natives->getCompatibleNative(linux), QStringLiteral("natives-linux"));
        QVERIFY(!natives->isActive(osx));

        // Writing back gives the same keys and values the vendor wrote.
        const QJsonObject written = MojangVersionFormat::versionFileToJson(file).object();
        const QJsonObject original = doc(fixture("vendor-1.12.2.json")).object();
        // Comparing objects ignores the order of keys and the spacing of the text, but a key that
        // was added, lost or changed in value fails.
        QCOMPARE(written, original);
    }

    void timeTexts_data()
    {
        QTest::addColumn<QDateTime>("time");
        QTest::addColumn<QString>("text");
        QTest::newRow("utc") << QDateTime(QDate(2010, 9, 18), QTime(21, 35, 15), QTimeZone::utc())
                             << "2010-09-18T21:35:15+00:00";
        // Offsets are given in seconds: 7200 is two hours east and is written as +02:00.
        QTest::newRow("east") << QDateTime(QDate(2013, 6, 25), QTime(15, 8, 56), QTimeZone(7200))
                              << "2013-06-25T15:08:56+02:00";
        // The negative offset of 12600 seconds has to come out as -03:30, so the sign must apply
        // to hours and minutes together.
        QTest::newRow("west half hour")
            << QDateTime(QDate(2013, 6, 25), QTime(15, 8, 56), QTimeZone(-(3 * 3600 + 1800)))
            << "2013-06-25T15:08:56-03:30";
        // The text has room for whole minutes only, so the offset of 45 seconds becomes +00:00
        // while the clock time stays.
        QTest::newRow("seconds dropped") << QDateTime(QDate(2013, 6, 25), QTime(1, 2, 3), QTimeZone(45))
                                         << "2013-06-25T01:02:03+00:00";
    }
    void timeTexts()
    {
        QFETCH(QDateTime, time);
        QFETCH(QString, text);
        QCOMPARE(timeToS3Time(time), text);
        // Leaves out the 45 second row, since 45 % 60 is not 0: its text reads back as a moment 45
        // seconds later than the original.
        if (time.offsetFromUtc() % 60 == 0)
            QCOMPARE(timeFromS3Time(text), time);
        // Unreadable text gives a null time and no exception, so the caller has to check for it.
        QVERIFY(timeFromS3Time("not a time").isNull());
    }

    // Faults that make the reader give up. The texts are compared word for word, so a change of
    // wording in the reader has to be repeated here.
    void vendorFaults_data()
    {
        QTest::addColumn<QByteArray>("json");
        QTest::addColumn<QString>("error");
        QTest::newRow("index without totalSize")
            << QByteArray(R"({"assetIndex":{"id":"x","sha1":"a","size":1,"url":"u"}})")
            << "'totalSize's parent does not contain 'totalSize'";
        QTest::newRow("download without size") << QByteArray(R"({"downloads":{"client":{"sha1":"a","url":"u"}}})")
                                               << "'size's parent does not contain 'size'";
        QTest::newRow("library without name") << QByteArray(R"({"libraries":[{"url":"x"}]})")
                                              << "test.jsoncontains a library that doesn't have a 'name' field";
        QTest::newRow("extract without exclude") << QByteArray(R"({"libraries":[{"name":"a:b:1","extract":{}}]})")
                                                 << "Value is not an array";
        QTest::newRow("mainClass not a string") << QByteArray(R"({"mainClass":5})") << "Value is not a string";
        // An empty document and a document holding an array are told apart by their messages;
        // neither reaches the reading of single keys.
        QTest::newRow("empty document") << QByteArray() << "test.json is empty or null";
        QTest::newRow("array document") << QByteArray("[]") << "test.json is not an object";
    }
    void vendorFaults()
    {
        QFETCH(QByteArray, json);
        QFETCH(QString, error);
        // Empty text is not valid JSON and doc() would end the run, so that row uses a default
        // constructed document.
        const QJsonDocument document = json.isEmpty() ? QJsonDocument() : doc(json);
        QCOMPARE(errorOf([&] { MojangVersionFormat::versionFileFromJson(document, "test.json"); }), error);
    }

    // Faults that are recorded while reading goes on, in contrast to vendorFaults(): the file
    // comes back with its three libraries and a list of problems.
    void vendorSoftFaults()
    {
        const auto file = MojangVersionFormat::versionFileFromJson(
            doc(R"({"minimumLauncherVersion":19,"assets":"legacy", "libraries":[{"name":"foo"}, {"name":"a:b:1","natives":{"osx":"natives-osx","linux":5},"extract":{"exclude":["x"]}}, {"name":"c:d:1","extract":{"exclude":["y"]},"downloads":{},"rules":[]}]})"),
            "test.json");
        QCOMPARE(file->getProblemSeverity(), ProblemSeverity::Error);
        const QStringList problems = problemTexts(file);
        // One problem is the launcher version, 19 where 18 is supported, and the other the library
        // name "foo". The number 5 among the natives is not reported.
        QCOMPARE(problems.size(), 2);
        QVERIFY(problems.at(0).contains("(19)") && problems.at(0).contains("(18)"));
        QCOMPARE(problems.at(1), QStringLiteral("Library foo name is broken and cannot be processed."));
        // The linux entry is a number and not a string, so it is left out and only osx remains.
        QCOMPARE(file->libraries.at(1)->nativeClassifiers().keys(), QStringList { "osx" });

        // A bare assets id is kept but never written back as an index record.
        QVERIFY(file->assetIndex && !file->assetIndex->known);
        // The address is made from the id alone, as the document has no index record to take one
        // from.
        QVERIFY(file->assetIndex->url.endsWith("/legacy.json"));
        const QJsonObject written = MojangVersionFormat::versionFileToJson(file).object();
        QCOMPARE(written.value("assets").toString(), QStringLiteral("legacy"));
        QVERIFY(!written.contains("assetIndex"));
        const QJsonArray libraries = written.value("libraries").toArray();
        // This library has natives, so its exclude list is written back with its single entry.
        QCOMPARE(libraries.at(1).toObject().value("extract").toObject().value("exclude").toArray().size(), 1);
        // No natives: excludes are not written; an empty downloads object and empty rules.
        QCOMPARE(libraries.at(2).toObject(), doc(R"({"name":"c:d:1","downloads":{}})").object());
    }

    // A missing version, 0 and 1 are accepted, and so is the fraction 1.5. The text "1" is refused
    // although it looks like an accepted number.
    void componentFormatVersion_data()
    {
        QTest::addColumn<QByteArray>("json");
        QTest::addColumn<bool>("accepted");
        QTest::newRow("missing") << QByteArray(R"({"uid":"a"})") << true;
        QTest::newRow("0") << QByteArray(R"({"uid":"a","formatVersion":0})") << true;
        QTest::newRow("1") << QByteArray(R"({"uid":"a","formatVersion":1})") << true;
        QTest::newRow("1.5") << QByteArray(R"({"uid":"a","formatVersion":1.5})") << true;
        QTest::newRow("2") << QByteArray(R"({"uid":"a","formatVersion":2})") << false;
        QTest::newRow("-1") << QByteArray(R"({"uid":"a","formatVersion":-1})") << false;
        QTest::newRow("string") << QByteArray(R"({"uid":"a","formatVersion":"1"})") << false;
    }
    void componentFormatVersion()
    {
        QFETCH(QByteArray, json);
        QFETCH(bool, accepted);
        // An empty error text stands for acceptance, which is why it can be compared with the
        // expected flag directly.
        const QString error = errorOf([&] { readComponent(json); });
        QCOMPARE(error.isEmpty(), accepted);
        if (!accepted)
            QCOMPARE(error, QStringLiteral("test.json does not contain a recognizable version of the metadata format."));
    }

    // Dots may only separate non-empty parts, so a leading, trailing or doubled dot is illegal, as
    // are blanks and slashes. Hyphens, underscores and digits are fine.
    void uidPattern_data()
    {
        QTest::addColumn<QString>("uid");
        QTest::addColumn<bool>("legal");
        QTest::newRow("net.minecraft") << "net.minecraft" << true;
        QTest::newRow("org.lwjgl3") << "org.lwjgl3" << true;
        QTest::newRow("a-b_c.d") << "a-b_c.d" << true;
        QTest::newRow("double dot") << "net..minecraft" << false;
        QTest::newRow("leading dot") << ".x" << false;
        QTest::newRow("trailing dot") << "x." << false;
        QTest::newRow("blank") << "a b" << false;
        QTest::newRow("slash") << "a/b" << false;
        QTest::newRow("parent") << ".." << false;
        QTest::newRow("empty") << "" << false;
    }
    void uidPattern()
    {
        QFETCH(QString, uid);
        QFETCH(bool, legal);
        QJsonObject root;
        // The empty row leaves the key out altogether, so it covers a component without a uid.
        if (!uid.isEmpty())
            root.insert("uid", uid);
        const auto file = OneSixVersionFormat::versionFileFromJson(QJsonDocument(root), "test.json", false);
        // An illegal uid does not throw. It is noted as an error on the file, so callers have to
        // look at the severity.
        QCOMPARE(file->getProblemSeverity(), legal ? ProblemSeverity::None : ProblemSeverity::Error);
    }

    void componentReading()
    {
        // The legacy "fileId" names the component when "uid" is absent.
        QCOMPARE(readComponent(R"({"fileId":"net.minecraftforge"})")->uid, QStringLiteral("net.minecraftforge"));

        // Without requireOrder the 5 is ignored and the order stays 0; with it the value is taken
        // over.
        QCOMPARE(readComponent(R"({"uid":"a","order":5})", false)->order, 0);
        QCOMPARE(readComponent(R"({"uid":"a","order":5})", true)->order, 5);
        // With requireOrder set, a text in place of the number is an exception and not a default
        // of 0.
        QCOMPARE(errorOf([] { readComponent(R"({"uid":"a","order":"5"})", true); }), QStringLiteral("Value is not a double"));
        QCOMPARE(errorOf([] { readComponent(R"({"uid":"a","volatile":"yes"})"); }), QStringLiteral("'volatile' is not a bool"));

        // Plain and "+" keys side by side are treated differently: the libraries are joined, plain
        // ones first, while for jar mods the plain list wins and x.jar is dropped. The mix earns a
        // warning and not an error.
        const auto both = readComponent(R"({"uid":"a","libraries":[{"name":"a:a:1"}],"+libraries":[{"name":"b:b:1"}], "jarMods":[{"name":"j:j:1"}],"+jarMods":[{"name":"x.jar"}]})");
        QCOMPARE(both->getProblemSeverity(), ProblemSeverity::Warning);
        QCOMPARE(both->libraries.size(), 2);
        QCOMPARE(both->libraries.at(1)->rawName().toString(), QStringLiteral("b:b:1"));
        QCOMPARE(both->jarMods.size(), 1);
        QCOMPARE(both->jarMods.at(0)->rawName().toString(), QStringLiteral("j:j:1"));

        // It is the presence of the key that counts: empty lists and an empty text are reported
        // all the same, one problem for each key.
        const auto rejected = readComponent(R"({"uid":"a","tweakers":[],"-libraries":[],"+minecraftArguments":""})");
        QCOMPARE(problemTexts(rejected),
                 (QStringList { "Version file contains unsupported element 'tweakers'",
                                "Version file contains unsupported element '-libraries'",
                                "Version file contains unsupported element '+minecraftArguments'" }));
    }

    void defaultMainJar()
    {
        // There is no main jar in the document, so the reader makes one from the id: 1.20.1
        // becomes com.mojang:minecraft:1.20.1:client, with the client download attached to it.
        const auto withClient = readComponent(R"({"uid":"net.minecraft","id":"1.20.1", "downloads":{"client":{"sha1":"abc","size":3,"url":"https:\/\/x.example.invalid/client.jar"}}})");
        QVERIFY(withClient->mainJar);
        QCOMPARE(withClient->mainJar->rawName().toString(), QStringLiteral("com.mojang:minecraft:1.20.1:client"));
        QCOMPARE(withClient->mainJar->vendorDownloads()->artifact->sha1, QStringLiteral("abc"));
        QCOMPARE(withClient->getProblemSeverity(), ProblemSeverity::None);

        // Without a client download the jar is still created, but it has nothing to fetch, and so
        // the file gets an error.
        const auto withoutClient = readComponent(R"({"uid":"net.minecraft","id":"1.20.1"})");
        QVERIFY(withoutClient->mainJar && !withoutClient->mainJar->vendorDownloads());
        QCOMPARE(withoutClient->getProblemSeverity(), ProblemSeverity::Error);

        // With no id there is no version to build a name from: no jar is made, and this is not
        // counted as a problem.
        const auto noId = readComponent(R"({"uid":"net.minecraft"})");
        QVERIFY(!noId->mainJar);
        QCOMPARE(noId->getProblemSeverity(), ProblemSeverity::None);
    }

    void requirements()
    {
        // The older mcVersion key is turned into a requirement with that exact version.
        auto file = readComponent(R"({"uid":"a","mcVersion":"1.12.2"})");
        QCOMPARE(file->requirements.size(), size_t(1));
        QCOMPARE(file->requirements.begin()->equals, QStringLiteral("1.12.2"));

        // An explicit requirement on net.minecraft takes precedence over mcVersion: one entry
        // remains, with 1.7.10 and not 1.12.2.
        file = readComponent(R"({"uid":"a","mcVersion":"1.12.2","requires":[{"uid":"net.minecraft","equals":"1.7.10"}], "conflicts":[{"uid":"org.lwjgl"}]})");
        QCOMPARE(file->requirements.size(), size_t(1));
        QCOMPARE(file->requirements.begin()->equals, QStringLiteral("1.7.10"));
        QCOMPARE(file->conflicts.begin()->uid, QStringLiteral("org.lwjgl"));

        // An empty mcVersion must not become a requirement on an empty version.
        QVERIFY(readComponent(R"({"uid":"a","mcVersion":""})")->requirements.empty());
    }

    void legacyJarMods()
    {
        // The raw string needs the delimiter j, because the text contains a closing bracket
        // followed by a quote, which would end a plain raw string too early.
        const QByteArray json = R"j({"uid":"a","name":"Foo (jar mod)","+jarMods":[{"name":"x.jar"}]})j";
        const auto first = readComponent(json)->jarMods.at(0);
        // The same text is read twice on purpose: the artifact id is made anew on each reading, so
        // two jar mods from equal documents do not share a name.
        const auto second = readComponent(json)->jarMods.at(0);
        // The component's name serves as the display name, without its " (jar mod)" ending.
        QCOMPARE(first->displayNameOverride(), QStringLiteral("Foo"));
        QCOMPARE(first->filenameOverride(), QStringLiteral("x.jar"));
        QVERIFY(first->isLocal());
        QCOMPARE(first->rawName().groupId(), QStringLiteral("org.ostrevo.jarmods"));
        QCOMPARE(first->rawName().version(), QStringLiteral("1"));
        QVERIFY(first->rawName().artifactId() != second->rawName().artifactId());

        // The name is the file name of the jar, so an entry with only originalName cannot be used
        // and throws.
        QCOMPARE(errorOf([] { readComponent(R"({"uid":"a","+jarMods":[{"originalName":"y"}]})"); }),
                 QStringLiteral("test.jsoncontains a jarmod that doesn't have a 'name' field"));
    }

    void extraLibraryKeys()
    {
        // Both spellings of the address key are given with different values to see which one wins:
        // KVL-absoluteUrl does.
        const auto file = readComponent(R"({"uid":"a","libraries":[{"name":"a:b:1","KVL-absulute_url":"https:\/\/old.example.invalid/a", "KVL-absoluteUrl":"https:\/\/new.example.invalid/a","KVL-hint":"local","KVL-filename":"f.jar","KVL-displayname":"F"}]})");
        const auto library = file->libraries.at(0);
        QCOMPARE(library->absoluteUrl(), QStringLiteral("https://new.example.invalid/a"));
        const QJsonObject written = OneSixVersionFormat::libraryToJson(library.get());
        // Only one spelling is written, so a file that used the other one is converted when it is
        // saved.
        QVERIFY(!written.contains("KVL-absulute_url"));
        QCOMPARE(written.value("KVL-absoluteUrl").toString(), QStringLiteral("https://new.example.invalid/a"));
        QCOMPARE(written.value("KVL-filename").toString(), QStringLiteral("f.jar"));
        QCOMPARE(written.value("KVL-displayname").toString(), QStringLiteral("F"));
        QCOMPARE(written.value("KVL-hint").toString(), QStringLiteral("local"));
    }

    void componentRoundTrip()
    {
        const QByteArray json = R"({ "formatVersion": 1, "uid": "net.minecraftforge", "name": "Forge", "version": "14.23.5.2860", "order": 5, "mcVersion": "1.12.2", "mainClass": "net.minecraft.launchwrapper.Launch", "appletClass": "x.Applet", "+tweakers": ["net.minecraftforge.fml.common.launcher.FMLTweaker"], "+traits": ["legacyFML"], "+jvmArgs": ["-Dfml.ignoreInvalidMinecraftCertificates=true"], "libraries": [{"name": "net.minecraftforge:forge:1.12.2-14.23.5.2860", "url": "https:\/\/maven.example.invalid/"}], "mavenFiles": [{"name": "m:m:1"}], "+agents": [{"name": "ag:ag:1", "argument": "x=1"}], "mods": [{"name": "mo:a:1"}, {"name": "mo:b:1"}], "+jarMods": [{"name": "old.jar", "originalName": "Old"}], "conflicts": [{"uid": "org.lwjgl3"}], "volatile": true, "runtimes": [{"name": "java-runtime-gamma"}] })";
        // The order is requested here, so that its absence from the written document is due to the
        // writer and not to the reader.
        const auto file = readComponent(json, true);
        const QJsonObject written = OneSixVersionFormat::versionFileToJson(file).object();
        // These keys are read but not written under their own names: mcVersion returns as an entry
        // in requires and +jarMods as jarMods, as checked below. The key is passed as the message,
        // so a failure names it.
        for (const char *key : { "order", "runtimes", "mcVersion", "+jarMods" })
            QVERIFY2(!written.contains(key), key);
        QCOMPARE(written.value("formatVersion").toInt(), 1);
        QCOMPARE(written.value("requires").toArray().at(0).toObject().value("equals").toString(), QStringLiteral("1.12.2"));
        // The originalName of the old form lives on as the display name of the converted jar mod.
        QCOMPARE(written.value("jarMods").toArray().at(0).toObject().value("KVL-displayname").toString(), QStringLiteral("Old"));
        QCOMPARE(written.value("mods").toArray().size(), 2);
        QCOMPARE(written.value("+agents").toArray().at(0).toObject().value("argument").toString(), QStringLiteral("x=1"));
        QCOMPARE(written.value("volatile").toBool(), true);

        // A second round changes nothing further.
        const auto again = OneSixVersionFormat::versionFileFromJson(QJsonDocument(written), "again.json", false);
        // Conversions happen in the first round only. If this fails, a file would keep changing
        // each time it is loaded and saved.
        QCOMPARE(OneSixVersionFormat::versionFileToJson(again).object(), written);

        // Nothing without a value is written.
        const auto empty = readComponent(R"({"uid":"a","mods":[{"name":"a:b:1"}]})");
        const QJsonObject emptyWritten = OneSixVersionFormat::versionFileToJson(empty).object();
        // QJsonObject returns its keys sorted, hence the alphabetical list. The formatVersion is
        // written although the input had none.
        QCOMPARE(emptyWritten.keys(), (QStringList { "formatVersion", "mods", "uid" }));
    }
};

// A main function without a GUI is enough, since only documents are read and written here.
QTEST_GUILESS_MAIN(VersionFileTest)
#include "tst_VersionFile.moc"
