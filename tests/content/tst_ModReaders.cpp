/*
 * Feeds small in-memory samples of mod metadata to the ModUtils readers and checks what they
 * extract and which warnings they log. Each reader has a _data() function that fills rows of
 * input, expected details and warnings, and a test function of the same name that runs once per
 * row. A result is flattened by summary() into one string, and expect() builds the matching string
 * from only the fields a row names, so a field the row leaves out must still have its default
 * value. Warnings are announced before the reader runs, because they are logged during the call.
 */
#include <QStandardPaths>
#include <QTest>

#include "ReaderFixture.h"
#include "content/ModUtils.h"

using namespace reader_fixture;

namespace {

// The members a case cares about, as one comparable text.
QString summary(const ModDetails &d)
{
    // Each licence becomes four parts joined by bars in the order name, id, url, description, so
    // MIT\|MIT\|\|MIT has an empty url. The four-argument arg() substitutes in one pass, so a
    // percent sign inside a value is not expanded again.
    QStringList licenses;
    for (const ModLicense &license : d.licenses)
        licenses << QStringLiteral("%1|%2|%3|%4").arg(license.name, license.id, license.url, license.description);
    // The keys before the equals signs are what expect() looks up, and the semicolon is what it
    // splits on. Adding a member here extends the check to all the readers, since defaults are
    // then compared as well.
    return QStringList{"id=" + d.mod_id,
                       "name=" + d.name,
                       "version=" + d.version,
                       "game=" + d.game_version,
                       "home=" + d.homepage,
                       "desc=" + d.description,
                       "authors=" + d.authors.join(','),
                       "issues=" + d.issue_tracker,
                       "licenses=" + licenses.join(','),
                       "icon=" + d.icon_file,
                       "deps=" + d.dependencies.join(',')}
        .join(u';');
}

// Starts from the summary of a default ModDetails and replaces whole slots by key, so
// expect({"id=x"}) demands an id of x and defaults everywhere else. A key that summary() does not
// emit matches no slot and changes nothing, so a misspelt key leaves the default expected.
QString expect(QStringList fields)
{
    // Using a real default object rather than a fixed text keeps the base in step with the
    // defaults and the field list of summary().
    ModDetails empty;
    QStringList base = summary(empty).split(u';');
    for (const QString &field : fields) {
        // Only the text before the first equals sign is the key, so a value may contain further
        // equals signs.
        const QString key = field.section(u'=', 0, 0);
        for (QString &slot : base) {
            if (slot.section(u'=', 0, 0) == key)
                slot = field;
        }
    }
    // The separator has to be the one summary() uses, because the two strings are compared as a
    // whole.
    return base.join(u';');
}

}  // namespace

// The rows pin down how lenient the readers are: wrong types, missing keys and malformed input
// have to give defaults or partial details.
class ModReadersTest : public QObject {
    Q_OBJECT

    void addColumns()
    {
        // Rows stream their values in this order, and QFETCH and QTEST look the columns up by
        // these names.
        QTest::addColumn<QByteArray>("input");
        QTest::addColumn<QString>("details");
        QTest::addColumn<QStringList>("warnings");
    }

private slots:
    // Test mode redirects the standard writable locations to separate test directories, so the run
    // stays away from the user's own data.
    void initTestCase() { QStandardPaths::setTestModeEnabled(true); }

    void mcmodInfo_data()
    {
        // Columns have to exist before the first newRow(), or the row has nowhere to put its
        // values.
        addColumns();
        const QByteArray entry = "{\"modid\": \"mod_Foo\", \"name\": \"Foo\", \"version\": \"1.2\", \"url\": \"  foo.example.invalid \", "
                                 "\"description\": \"d\", \"authorList\": [\"a\", 5], \"logoFile\": \"logo.png\", "
                                 "\"requiredMods\": [\"mod_MinecraftForge\", \"Forge\", \"required-after:Forge@[10.13,)\", \"mod_Bar\", \"after:Baz\"], "
                                 "\"dependencies\": [\"ignored\"]}";
        // The five requiredMods entries reduce to Forge,Bar,Baz: the mod_ prefix, the text up to
        // the colon and the version range after the at sign are gone, and Forge is listed once.
        // The dependencies key contributes nothing because requiredMods is present.
        const QString full = expect({"id=Foo", "name=Foo", "version=1.2", "home=http://foo.example.invalid", "desc=d",
                                     "authors=a,", "icon=logo.png", "deps=Forge,Bar,Baz"});
        QTest::newRow("bare array, first entry only")
            << "[" + entry + ", {\"modid\": \"second\"}]" << full << QStringList{};
        // The list version may be a string: "2" counts as 2 and no warning is expected.
        QTest::newRow("list version as text") << "{\"modListVersion\": \"2\", \"modList\": [" + entry + "]}" << full
                                              << QStringList{};
        // A list version other than 2 costs three warnings but no data; the details are the same
        // as for the rows above.
        QTest::newRow("wrong list version still read")
            << "{\"modListVersion\": 1, \"modList\": [" + entry + "]}" << full
            << QStringList{"The value of 'modListVersion' is \\\"1\\\"", "The contents of 'mcmod.info' are as follows:",
                           "modListVersion"};
        // Both wrapper keys differ from the previous rows: modinfoversion and modlist are accepted
        // as alternatives.
        QTest::newRow("lower-case keys") << QByteArray("{\"modinfoversion\": 2, \"modlist\": [{\"modid\": \"x\"}]}")
                                         << expect({"id=x"}) << QStringList{};
        // The placeholder name is treated as no name at all, while the id beside it is kept.
        QTest::newRow("example name dropped") << QByteArray("[{\"modid\": \"x\", \"name\": \"Example Mod\"}]")
                                              << expect({"id=x"}) << QStringList{};
        // The comparison with the placeholder is case-sensitive, so this spelling counts as a real
        // name.
        QTest::newRow("example name in other case kept") << QByteArray("[{\"modid\": \"x\", \"name\": \"example mod\"}]")
                                                         << expect({"id=x", "name=example mod"}) << QStringList{};
        QTest::newRow("ftp kept, blank url empty")
            << QByteArray("[{\"url\": \"ftp://a.example.invalid\", \"authors\": [\"b\"]}]")
            << expect({"home=ftp://a.example.invalid", "authors=b"}) << QStringList{};
        QTest::newRow("spaces only url") << QByteArray("[{\"url\": \"   \"}]") << expect({}) << QStringList{};
        // With no requiredMods key the reader falls back to dependencies and cleans the names the
        // same way: mod_A gives A and x:B@1 gives B.
        QTest::newRow("dependencies without requiredMods")
            << QByteArray("[{\"dependencies\": [\"mod_A\", \"x:B@1\"]}]") << expect({"deps=A,B"}) << QStringList{};
        // The presence of requiredMods decides, not its type: a string there yields no
        // dependencies and still blocks the fallback to B.
        QTest::newRow("requiredMods not an array") << QByteArray("[{\"requiredMods\": \"A\", \"dependencies\": [\"B\"]}]")
                                                   << expect({}) << QStringList{};
        // The number 5 is not converted to text, so the id stays empty.
        QTest::newRow("wrong types") << QByteArray("[{\"modid\": 5, \"name\": [], \"authorList\": {}}]") << expect({})
                                     << QStringList{};
        // Only index 0 is looked at; the reader does not search on for the first usable object.
        QTest::newRow("first entry not an object") << QByteArray("[5, {\"modid\": \"x\"}]") << expect({}) << QStringList{};
        QTest::newRow("empty array") << QByteArray("[]") << expect({}) << QStringList{};
        QTest::newRow("scalar") << QByteArray("42") << expect({}) << QStringList{};
        QTest::newRow("not json") << QByteArray("modid=x") << expect({}) << QStringList{};
        // A correct list version does not help when modList is an object instead of an array.
        QTest::newRow("object without list")
            << QByteArray("{\"modListVersion\": 2, \"modList\": {}}") << expect({}) << QStringList{};
    }
    void mcmodInfo()
    {
        QFETCH(QByteArray, input);
        QFETCH(QStringList, warnings);
        // Has to precede the reader call, since expected messages must be registered before they
        // are logged.
        expectWarnings(warnings);
        // QTEST fetches the expected value from the named column itself, which is why details has
        // no QFETCH above.
        QTEST(summary(ModUtils::ReadMCModInfo(input)), "details");
    }

    void modsToml_data()
    {
        addColumns();
        // The authors at the root win over those in the mods table. The newline right after the
        // opening quotes is dropped by TOML and the later one stays, giving "long\n". Of the six
        // dependencies, forge is left out by name, upper because the type is matched
        // case-sensitively, and the one without an id is skipped. The entry opt stays, since
        // mandatory=true is enough even beside type="optional".
        QTest::newRow("full")
            << QByteArray("license=\"MIT\"\nauthors=\"Root\"\ndisplayURL=\"mods.example.invalid/m\"\nissueTrackerURL=\"https://i.example.invalid\"\n"
                          "[[mods]]\nmodId=\"mymod\"\nversion=\"${file.jarVersion}\"\ndisplayName=\"My Mod\"\ndescription=\"\"\"\nlong\n\"\"\"\n"
                          "authors=\"Inner\"\nlogoFile=\"logo.png\"\n"
                          "[[dependencies.mymod]]\nmodId=\"forge\"\ntype=\"required\"\n"
                          "[[dependencies.mymod]]\nmodId=\"needed\"\nmandatory=true\n"
                          "[[dependencies.mymod]]\nmodId=\"opt\"\ntype=\"optional\"\nmandatory=true\n"
                          "[[dependencies.mymod]]\nmodId=\"upper\"\ntype=\"REQUIRED\"\n"
                          "[[dependencies.mymod]]\nmodId=\"\"\ntype=\"required\"\n"
                          "[[dependencies.mymod]]\nmodId=\"typed\"\ntype=\"required\"\n")
            << expect({"id=mymod", "name=My Mod", "version=${file.jarVersion}", "home=http://mods.example.invalid/m",
                       "desc=long\n", "authors=Root", "issues=https://i.example.invalid", "licenses=MIT|MIT||MIT",
                       "icon=logo.png", "deps=needed,opt,typed"})
            << QStringList{};
        // A root value of the wrong type counts as missing, so the authors of the mods table are
        // used instead.
        QTest::newRow("root authors not a string")
            << QByteArray("authors=[\"a\"]\n[[mods]]\nmodId=\"m\"\nauthors=\"Inner\"\n") << expect({"id=m", "authors=Inner"})
            << QStringList{};
        // The table name after "dependencies." need not equal the mod's own id for its entries to
        // be collected.
        QTest::newRow("dependencies under another mod")
            << QByteArray("[[mods]]\nmodId=\"mymod\"\n[[dependencies.othermod]]\nmodId=\"x\"\ntype=\"required\"\n")
            << expect({"id=mymod", "deps=x"}) << QStringList{};
        // Also accepts dependencies as a plain array at the root. The element 5 is no table and
        // modId=3 is no string, so both are skipped and only a remains.
        QTest::newRow("dependency array at the root")
            << QByteArray("dependencies=[{modId=\"a\", mandatory=true}, 5, {modId=3, type=\"required\"}]\n[[mods]]\nmodId=\"m\"\n")
            << expect({"id=m", "deps=a"}) << QStringList{};
        // Integers, floats and booleans are not turned into text; all three fields stay empty.
        QTest::newRow("wrong field types") << QByteArray("[[mods]]\nmodId=5\nversion=1.0\ndisplayName=true\n")
                                           << expect({}) << QStringList{};
        QTest::newRow("no mods") << QByteArray("modLoader=\"javafml\"\n") << expect({})
                                 << QStringList{"Couldn't find [[mods]] array!"};
        // A string under the key gives the same warning as a missing key.
        QTest::newRow("mods not an array") << QByteArray("mods=\"x\"\n") << expect({})
                                           << QStringList{"Couldn't find [[mods]] array!"};
        QTest::newRow("empty mods") << QByteArray("mods=[]\n") << expect({})
                                    << QStringList{"[[mods]] didn't have an element at index 0!"};
        // An element exists at index 0 here, so the check that fails is the one on its type.
        QTest::newRow("mods of strings") << QByteArray("mods=[\"x\"]\n") << expect({})
                                         << QStringList{"[[mods]] was not a table!"};
        // A parse error gives default details, with no warning listed for it.
        QTest::newRow("syntax error") << QByteArray("[[mods]\nmodId=") << expect({}) << QStringList{};
        // The explicit length of 11 (three bytes plus the eight of [[mods]]) is needed because the
        // leading zero byte would otherwise end the string at once.
        QTest::newRow("binary") << QByteArray("\x00\xff\xfe[[mods]]", 11) << expect({}) << QStringList{};
        // Five thousand nested arrays must come back as default details rather than exhaust the
        // stack.
        QTest::newRow("deep nesting") << "x=" + QByteArray(5000, '[') + QByteArray(5000, ']') + "\n" << expect({})
                                      << QStringList{};
        // Text that would lead toml++ 3.3.0 to an unreachable point or a failed assertion never
        // reaches it; the same characters inside strings still read.
        QTest::newRow("U+00E9 after a value") << QByteArray("[[mods]]\nmodId=\"m\"\nversion=1\xc3\xa9\n") << expect({})
                                              << QStringList{};
        // The backslash at the line end makes TOML skip the newline and the indentation, so the
        // character is the first one read after the continuation. The whole document is refused,
        // including the valid modId.
        QTest::newRow("U+3057 starting a continued line")
            << QByteArray("[[mods]]\nmodId=\"m\"\ndescription=\"\"\"a \\\n  \xe3\x81\x97\"\"\"\n") << expect({})
            << QStringList{};
        // The valid mods table after the odd header is not read either: the input is accepted or
        // refused as a whole.
        QTest::newRow("table header starting with a colon") << QByteArray("[[:a]]\n[[mods]]\nmodId=\"m\"\n") << expect({})
                                                           << QStringList{};
        // Counterpart to the refused rows: the characters are kept unchanged in a basic string and
        // in a multi-line literal string, and one in a TOML comment does no harm.
        QTest::newRow("those characters inside strings")
            << QByteArray("[[mods]]\nmodId=\"m\"\ndisplayName=\"Caf\xc3\xa9 \xe3\x81\x97\"\n"
                          "description='''\xd2\x99\n\xef\xac\xa6'''\n# \xe3\x80\x81\n")
            << expect({"id=m", QString::fromUtf8("name=Caf\xc3\xa9 \xe3\x81\x97"), QString::fromUtf8("desc=\xd2\x99\n\xef\xac\xa6")})
            << QStringList{};
    }
    void modsToml()
    {
        QFETCH(QByteArray, input);
        QFETCH(QStringList, warnings);
        expectWarnings(warnings);
        QTEST(summary(ModUtils::ReadMCModTOML(input)), "details");
    }

    void fabric_data()
    {
        addColumns();
        // Without schemaVersion the authors and depends keys are ignored, and the name falls back
        // to the id.
        QTest::newRow("old schema reads only the basics")
            << QByteArray("{\"id\": \"f\", \"version\": \"1\", \"description\": \"d\", \"authors\": [\"a\"], \"depends\": {\"x\": \"*\"}}")
            << expect({"id=f", "name=f", "version=1", "desc=d"}) << QStringList{};
        QTest::newRow("full")
            << QByteArray("{\"schemaVersion\": 1, \"id\": \"f\", \"name\": \"F\", \"authors\": [{\"name\": \"p\"}, \"q\", 3], "
                          "\"contact\": {\"homepage\": \"site.example.invalid\", \"issues\": \"https://i.example.invalid\"}, "
                          "\"license\": [\"MIT\", {\"name\": \"N\", \"id\": \"I\", \"url\": \"U\", \"description\": \"D\"}, 5], "
                          "\"icon\": {\"16\": \"s.png\", \"32\": \"l.png\"}, "
                          "\"depends\": {\"fabricloader\": \"*\", \"fabric-api\": \"*\", \"minecraft\": \"*\", \"sodium\": \"*\"}}")
            << expect({"id=f", "name=F", "authors=p,q,", "home=site.example.invalid", "issues=https://i.example.invalid",
                       "licenses=MIT|MIT||MIT,N|I|U|D", "icon=l.png", "deps=sodium"})
            << QStringList{};
        // The size is also recognised in the form 64x64, so the larger icon is chosen here too.
        QTest::newRow("icon sizes with x") << QByteArray("{\"schemaVersion\": 1, \"icon\": {\"16x16\": \"s\", \"64x64\": \"l\"}}")
                                           << expect({"icon=l"}) << QStringList{};
        // A key that holds no size still supplies the icon when there is nothing better.
        QTest::newRow("icon key without size") << QByteArray("{\"schemaVersion\": 1, \"icon\": {\"any\": \"a.png\"}}")
                                               << expect({"icon=a.png"}) << QStringList{};
        // The address is cut out of the text together with its brackets; what remains, Custom, is
        // one word and so also serves as the id.
        QTest::newRow("licence text with address")
            << QByteArray("{\"schemaVersion\": 1, \"license\": \"Custom (https://l.example.invalid/terms)\"}")
            << expect({"licenses=Custom|Custom|https://l.example.invalid/terms|Custom"}) << QStringList{};
        // A single licence object is taken without an enclosing array, and its absent keys stay
        // empty. The numeric icon is ignored.
        QTest::newRow("licence object, icon of wrong type")
            << QByteArray("{\"schemaVersion\": 1, \"license\": {\"name\": \"x\"}, \"icon\": 5}")
            << expect({"licenses=x|||"}) << QStringList{};
        // The name does not fall back to the id here, since an id of the wrong type is itself
        // empty.
        QTest::newRow("wrong types") << QByteArray("{\"schemaVersion\": \"1\", \"id\": 5, \"name\": 7}") << expect({})
                                     << QStringList{};
        // Truncated JSON gives defaults, and the row lists no warning, unlike the corresponding
        // quilt row.
        QTest::newRow("not json") << QByteArray("{\"id\": ") << expect({}) << QStringList{};
    }
    void fabric()
    {
        QFETCH(QByteArray, input);
        QFETCH(QStringList, warnings);
        expectWarnings(warnings);
        QTEST(summary(ModUtils::ReadFabricModInfo(input)), "details");
    }

    // Covers how ModLicense splits a plain text, the step that the licence strings in the other
    // formats depend on.
    void licenceFromText_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<ModLicense>("license");
        // A text of one word doubles as the licence id; the next row shows that a text with
        // several words leaves the id empty.
        QTest::newRow("one word") << "MIT" << ModLicense("MIT", "MIT", "", "MIT");
        QTest::newRow("three words") << "All rights reserved" << ModLicense("All rights reserved", "", "", "All rights reserved");
        // The address needs no brackets to be recognised, and the space before it is removed from
        // the name.
        QTest::newRow("bare address") << "GPL https://g.example.invalid" << ModLicense("GPL", "GPL", "https://g.example.invalid", "GPL");
        // A colon alone does not start an address, so the text is left whole.
        QTest::newRow("colon is no address") << "Custom: terms" << ModLicense("Custom: terms", "", "", "Custom: terms");
        // The inner spacing survives, so the text is not rebuilt with single spaces after being
        // split into words.
        QTest::newRow("double space kept") << "A  B" << ModLicense("A  B", "", "", "A  B");
    }
    void licenceFromText()
    {
        QFETCH(QString, text);
        // Compares whole ModLicense objects, so all that their equality covers has to match, not
        // just the printed fields.
        QTEST(ModLicense(text), "license");
    }

    void quilt_data()
    {
        addColumns();
        // Contributors are stored by name with the role as value; only the names are used, in
        // sorted order, so amy precedes zed. Dependencies may be strings or objects. quilt_loader
        // and minecraft are filtered, foo is dropped as optional and 5 is skipped, leaving qsl and
        // bar.
        QTest::newRow("full")
            << QByteArray("{\"schema_version\": 1, \"quilt_loader\": {\"id\": \"q\", \"version\": \"2\", "
                          "\"metadata\": {\"name\": \"Q\", \"description\": \"d\", \"contributors\": {\"zed\": \"Owner\", \"amy\": \"Dev\"}, "
                          "\"contact\": {\"homepage\": \"https://q.example.invalid\"}, \"license\": \"MIT\", \"icon\": \"i.png\"}, "
                          "\"depends\": [\"quilt_loader\", {\"id\": \"qsl\"}, {\"id\": \"foo\", \"optional\": true}, \"minecraft\", \"bar\", 5]}}")
            << expect({"id=q", "name=Q", "version=2", "desc=d", "authors=amy,zed", "home=https://q.example.invalid",
                       "licenses=MIT|MIT||MIT", "icon=i.png", "deps=qsl,bar"})
            << QStringList{};
        // An unsupported schema version is passed over quietly: no id and no warning, in contrast
        // to the malformed rows below.
        QTest::newRow("other schema") << QByteArray("{\"schema_version\": 2, \"quilt_loader\": {\"id\": \"q\"}}") << expect({})
                                      << QStringList{};
        // The version is required. Its absence stops the reader, but the id read before that point
        // is kept.
        QTest::newRow("no version keeps the id")
            << QByteArray("{\"schema_version\": 1, \"quilt_loader\": {\"id\": \"q\"}}") << expect({"id=q"})
            << QStringList{"Unable to parse mod info:"};
        // The failure comes later than in the previous row, so the version and the name, which
        // falls back to the id, are already filled in.
        QTest::newRow("homepage of the wrong type")
            << QByteArray("{\"schema_version\": 1, \"quilt_loader\": {\"id\": \"q\", \"version\": \"1\", \"metadata\": {\"contact\": {\"homepage\": 5}}}}")
            << expect({"id=q", "name=q", "version=1"}) << QStringList{"Unable to parse mod info:"};
        // The schema is supported, so a loader of the wrong type counts as a parse failure and is
        // warned about.
        QTest::newRow("loader not an object") << QByteArray("{\"schema_version\": 1, \"quilt_loader\": []}") << expect({})
                                              << QStringList{"Unable to parse mod info:"};
        QTest::newRow("not json") << QByteArray("<xml/>") << expect({}) << QStringList{"Unable to parse mod info:"};
    }
    void quilt()
    {
        QFETCH(QByteArray, input);
        QFETCH(QStringList, warnings);
        expectWarnings(warnings);
        QTEST(summary(ModUtils::ReadQuiltModInfo(input)), "details");
    }

    void otherFormats_data()
    {
        // The format column comes first, so each row starts with its format before the three
        // shared values.
        QTest::addColumn<QString>("format");
        addColumns();
        // The Forge reader reports these three fields whatever the input holds; only the version
        // depends on the file. Splitting at semicolons turns the text back into the field list
        // that expect() takes.
        const QString forge = "id=Forge;name=Minecraft Forge;home=http://www.minecraftforge.net/forum/";
        QTest::newRow("forge version") << "forge"
                                       << QByteArray("forge.major.number=10\nforge.minor.number=13\nforge.revision.number=4\nforge.build.number=1614\n")
                                       << expect(QString(forge + ";version=10.13.4.1614").split(';')) << QStringList{};
        // Missing revision and build numbers count as 0, giving 10.13.0.0.
        QTest::newRow("forge partial") << "forge" << QByteArray("forge.major.number=10\nforge.minor.number=13\n")
                                       << expect(QString(forge + ";version=10.13.0.0").split(';')) << QStringList{};
        // Unreadable properties still yield a version, with 0 in all four places. The length of 8
        // states the size of the binary sample exactly.
        QTest::newRow("forge garbage") << "forge" << QByteArray("\x01\x02=\n===\n", 8)
                                       << expect(QString(forge + ";version=0.0.0.0").split(';')) << QStringList{};
        QTest::newRow("litemod") << "lite"
                                 << QByteArray("{\"name\": \"L\", \"version\": \"3\", \"mcversion\": \"1.12.2\", \"author\": \"me\", \"description\": \"d\", \"url\": \"u\"}")
                                 << expect({"id=L", "name=L", "version=3", "game=1.12.2", "authors=me", "desc=d", "home=u"})
                                 << QStringList{};
        // A numeric revision is not used as the version, which stays empty.
        QTest::newRow("litemod numeric revision") << "lite" << QByteArray("{\"name\": \"L\", \"revision\": 42}")
                                                  << expect({"id=L", "name=L"}) << QStringList{};
        QTest::newRow("litemod not json") << "lite" << QByteArray("name=L") << expect({}) << QStringList{};
        // The id comes from the file name passed in otherFormats(): mymod.nilmod.css gives mymod.
        // The authors text is one entry and is not split at its comma.
        QTest::newRow("nilmod") << "nil"
                                << QByteArray("@nilmod {\n name: \"Nil\";\n description: 'd';\n authors: \"a, b\";\n version: 1.0;\n}\n")
                                << expect({"id=mymod", "name=Nil", "desc=d", "authors=a, b", "version=1.0"}) << QStringList{};
        // An absent version is reported as a question mark, not as an empty text.
        QTest::newRow("nilmod without version") << "nil" << QByteArray("@nilmod { name: N; }")
                                                << expect({"id=mymod", "name=N", "version=?"}) << QStringList{};
        // Stray brackets and separators must not stop the reader; it still returns the id from the
        // file name and the placeholder version.
        QTest::newRow("nilmod garbage") << "nil" << QByteArray("}}}{{{;;::") << expect({"id=mymod", "version=?"})
                                        << QStringList{};
    }
    // Dispatches on the format column, since these readers have too few cases to need a test
    // function each.
    void otherFormats()
    {
        QFETCH(QString, format);
        QFETCH(QByteArray, input);
        QFETCH(QStringList, warnings);
        expectWarnings(warnings);
        ModDetails details;
        // Anything other than forge or lite goes to the NilMod reader, so a mistyped format in a
        // row would not be reported as such.
        if (format == "forge")
            details = ModUtils::ReadForgeInfo(input);
        else if (format == "lite")
            details = ModUtils::ReadLiteModInfo(input);
        else
            details = ModUtils::ReadNilModInfo(input, "mymod.nilmod.css");
        QTEST(summary(details), "details");
    }
};

// A core application is enough, because the readers work on byte arrays and show nothing. The moc
// include below is needed as the Q_OBJECT class is defined in a source file.
QTEST_GUILESS_MAIN(ModReadersTest)
#include "tst_ModReaders.moc"
