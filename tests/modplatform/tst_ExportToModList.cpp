/*
 * Checks the text that exportToModList produces from mods: its overload for fixed formats, its
 * overload for a line template, and the Markdown escaping on its own. initTestCase builds three
 * mods once, and the format and template tests share that list, so a change to one of those mods
 * changes many expected texts. Tests that need other mods create them through addMod and pass them
 * in a list of their own. Nearly all tests are table driven: the _data slot fills typed columns,
 * and the slot of the same name runs once per row.
 */
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

#include <memory>
#include <vector>

#include "content/Mod.h"
#include "modplatform/ExportToModList.h"
#include "modindex/Packwiz.h"
#include "support/TestFiles.h"

using namespace ExportToModList;

// QTest stores row values as QVariant, so the flag type has to be known to the meta-type system
// before it can be a column. The macro has to stand at global scope, outside the unnamed namespace
// below.
Q_DECLARE_METATYPE(ExportToModList::OptionalData)

namespace {

// The order of the flags has no bearing on the output: the expected lines put the address first,
// then version, authors and file name.
const OptionalData everything = IncludeAuthors | IncludeUrl | IncludeVersion | IncludeFileName;

}  // namespace

// Three mods that between them hit every rule: one with its own details and characters every
// format must escape, one known only by its platform metadata (no version of its own), and one
// whose home page is no web link and whose name holds a backslash.
class ExportToModListTest : public QObject {
    Q_OBJECT

    QTemporaryDir m_tmp;
    // m_owned keeps the mods alive, while m_mods only borrows pointers to them. Because the vector
    // holds unique_ptrs, its growth moves the pointers and not the mods, so addresses handed out
    // earlier stay valid. m_tmp is declared first and is therefore destroyed last, after the mods
    // that refer to files in it.
    std::vector<std::unique_ptr<Mod>> m_owned;
    QList<Mod *> m_mods;

    // Creates a mod over a small real file and returns a borrowed pointer that stays valid as long
    // as the test object. The mod is not added to m_mods; only initTestCase does that, so mods
    // made by single tests never show up in the shared list. A null metadata pointer leaves the
    // mod without platform metadata.
    Mod *addMod(const QString &fileName, const ModDetails &details, const Packwiz::V1::Mod *metadata = nullptr)
    {
        const QString path = m_tmp.filePath(fileName);
        // The content is no real archive; what the tests expect comes from the details and
        // metadata set below. Using a file name again just overwrites the file, and the earlier
        // Mod stays in m_owned.
        TestFiles::write(path, "jar");
        m_owned.push_back(std::make_unique<Mod>(QFileInfo(path)));
        Mod *mod = m_owned.back().get();
        mod->setDetails(details);
        if (metadata)
            mod->setMetadata(*metadata);
        return mod;
    }

private slots:
    void initTestCase()
    {
        // Redirects the standard locations to test folders, so that nothing run here touches the
        // user's own settings or data.
        QStandardPaths::setTestModeEnabled(true);
        QVERIFY(m_tmp.isValid());

        // The name and the address both hold an ampersand. HTML has to escape it in both places,
        // whereas the Markdown, plain text, JSON and CSV rows expect it unchanged.
        ModDetails alpha;
        alpha.mod_id = "alpha";
        alpha.name = "Alpha & <Co>";
        alpha.version = "1.0";
        alpha.homepage = "https://alpha.example/?a=1&b=2";
        alpha.authors = {"Ann", "Bob"};
        m_mods.append(addMod("alpha.jar", alpha));

        // The details stay empty, so the exporter has to fall back on this metadata: the project
        // id ends up in the Modrinth address and file_id stands in for the version, giving [XyZ9].
        // The slug appears in none of the expected texts. There are no authors to fall back on.
        Packwiz::V1::Mod beta;
        beta.slug = "beta";
        beta.name = "Beta_Mod (1.0)";
        beta.provider = ModPlatform::ResourceProvider::MODRINTH;
        beta.project_id = "AbCd";
        beta.file_id = "XyZ9";
        m_mods.append(addMod("beta.jar", ModDetails{}, &beta));

        // The C++ literal is the three characters C\D. The version is left empty and the home page
        // is rejected, so this mod shows how the formats treat missing values.
        ModDetails c;
        c.mod_id = "c";
        c.name = "C\\D";
        c.homepage = "javascript:alert(1)";
        c.authors = {"Cy"};
        m_mods.append(addMod("c.jar", c));
    }

    void writesEachFormat_data()
    {
        // The format travels as an int, so that a row can also carry a number that is no
        // enumerator, such as the 9 in the last row.
        QTest::addColumn<int>("format");
        QTest::addColumn<OptionalData>("extra");
        QTest::addColumn<QString>("expected");

        // A missing value takes its brackets and separators with it: the third mod has neither a
        // link nor an empty pair of square brackets, and the second has no "by".
        QTest::newRow("html, everything") << int(HtmlList) << everything
                                          << "<html><body><ul>\n"
                                             "\t<li><a href=\"https://alpha.example/?a=1&amp;b=2\">Alpha &amp; &lt;Co&gt;</a> [1.0] by Ann, Bob (alpha.jar)</li>\n"
                                             "\t<li><a href=\"https://modrinth.com/mod/AbCd\">Beta_Mod (1.0)</a> [XyZ9] (beta.jar)</li>\n"
                                             "\t<li>C\\D by Cy (c.jar)</li>\n"
                                             "</ul></body></html>";
        QTest::newRow("html, names only") << int(HtmlList) << OptionalData()
                                          << "<html><body><ul>\n"
                                             "\t<li>Alpha &amp; &lt;Co&gt;</li>\n"
                                             "\t<li>Beta_Mod (1.0)</li>\n"
                                             "\t<li>C\\D</li>\n"
                                             "</ul></body></html>";
        // Only the texts are escaped, so 1.0 becomes 1\.0 and alpha.jar becomes alpha\.jar, while
        // the address inside the link stays as it is. Lines are joined by newlines, with none
        // after the last.
        QTest::newRow("markdown, everything") << int(MarkdownList) << everything
                                              << "- [Alpha & \\<Co\\>](https://alpha.example/?a=1&b=2) [1\\.0] by Ann, Bob (alpha\\.jar)\n"
                                                 "- [Beta\\_Mod \\(1\\.0\\)](https://modrinth.com/mod/AbCd) [XyZ9] (beta\\.jar)\n"
                                                 "- C\\\\D by Cy (c\\.jar)";
        // A single flag has the enum's own type and must be wrapped, because QTest requires the
        // value to have exactly the type of its column.
        QTest::newRow("markdown, file names") << int(MarkdownList) << OptionalData(IncludeFileName)
                                              << "- Alpha & \\<Co\\> (alpha\\.jar)\n"
                                                 "- Beta\\_Mod \\(1\\.0\\) (beta\\.jar)\n"
                                                 "- C\\\\D (c\\.jar)";
        QTest::newRow("plain text, everything") << int(PlainTextList) << everything
                                                << "Alpha & <Co> (https://alpha.example/?a=1&b=2) [1.0] by Ann, Bob (alpha.jar)\n"
                                                   "Beta_Mod (1.0) (https://modrinth.com/mod/AbCd) [XyZ9] (beta.jar)\n"
                                                   "C\\D by Cy (c.jar)";
        // Beta has no version of its own, so the file id fills the brackets here as well; C has no
        // version at all and goes straight to its author.
        QTest::newRow("plain text, version and authors") << int(PlainTextList) << (IncludeVersion | IncludeAuthors)
                                                         << "Alpha & <Co> [1.0] by Ann, Bob\n"
                                                            "Beta_Mod (1.0) [XyZ9]\n"
                                                            "C\\D by Cy";
        // The layout is that of an indented QJsonDocument: keys in alphabetical order, four spaces
        // per level and a final newline, which the other formats lack. Missing values drop their
        // key altogether, so the third object has neither "url" nor "version". Authors stay an
        // array even when there is just one.
        QTest::newRow("json, everything") << int(JsonArray) << everything
                                          << "[\n"
                                             "    {\n"
                                             "        \"authors\": [\n"
                                             "            \"Ann\",\n"
                                             "            \"Bob\"\n"
                                             "        ],\n"
                                             "        \"filename\": \"alpha.jar\",\n"
                                             "        \"name\": \"Alpha & <Co>\",\n"
                                             "        \"url\": \"https://alpha.example/?a=1&b=2\",\n"
                                             "        \"version\": \"1.0\"\n"
                                             "    },\n"
                                             "    {\n"
                                             "        \"filename\": \"beta.jar\",\n"
                                             "        \"name\": \"Beta_Mod (1.0)\",\n"
                                             "        \"url\": \"https://modrinth.com/mod/AbCd\",\n"
                                             "        \"version\": \"XyZ9\"\n"
                                             "    },\n"
                                             "    {\n"
                                             "        \"authors\": [\n"
                                             "            \"Cy\"\n"
                                             "        ],\n"
                                             "        \"filename\": \"c.jar\",\n"
                                             "        \"name\": \"C\\\\D\"\n"
                                             "    }\n"
                                             "]\n";
        QTest::newRow("json, names only") << int(JsonArray) << OptionalData()
                                          << "[\n"
                                             "    {\n"
                                             "        \"name\": \"Alpha & <Co>\"\n"
                                             "    },\n"
                                             "    {\n"
                                             "        \"name\": \"Beta_Mod (1.0)\"\n"
                                             "    },\n"
                                             "    {\n"
                                             "        \"name\": \"C\\\\D\"\n"
                                             "    }\n"
                                             "]\n";
        // Empty columns stay, so that the columns line up; only several authors are quoted.
        QTest::newRow("csv, everything") << int(CsvRows) << everything
                                         << "Alpha & <Co>,https://alpha.example/?a=1&b=2,1.0,\"Ann,Bob\",alpha.jar\n"
                                            "Beta_Mod (1.0),https://modrinth.com/mod/AbCd,XyZ9,,beta.jar\n"
                                            "C\\D,,,Cy,c.jar";
        // Covers the three author cases in one column: several are joined by a bare comma and
        // quoted, none leaves the field empty after its comma, and one stands unquoted.
        QTest::newRow("csv, authors") << int(CsvRows) << OptionalData(IncludeAuthors)
                                      << "Alpha & <Co>,\"Ann,Bob\"\n"
                                         "Beta_Mod (1.0),\n"
                                         "C\\D,Cy";
        // This overload has no template to fill, so it answers CustomTemplate just as it answers a
        // number outside the enum: with a text that ends in the number passed.
        QTest::newRow("template value") << int(CustomTemplate) << everything << "unknown format:5";
        QTest::newRow("beyond the formats") << 9 << everything << "unknown format:9";
    }

    void writesEachFormat()
    {
        QFETCH(int, format);
        QFETCH(OptionalData, extra);
        QFETCH(QString, expected);
        QCOMPARE(exportToModList(m_mods, Formats(format), extra), expected);
    }

    void emptyListGivesTheBareFrame_data()
    {
        QTest::addColumn<int>("format");
        QTest::addColumn<QString>("expected");
        // The frame puts a tab before the first item and a newline after the last, so with no
        // items a line holding only the tab remains.
        QTest::newRow("html") << int(HtmlList) << "<html><body><ul>\n\t\n</ul></body></html>";
        QTest::newRow("markdown") << int(MarkdownList) << "";
        QTest::newRow("plain text") << int(PlainTextList) << "";
        QTest::newRow("json") << int(JsonArray) << "[\n]\n";
        QTest::newRow("csv") << int(CsvRows) << "";
    }

    void emptyListGivesTheBareFrame()
    {
        QFETCH(int, format);
        QFETCH(QString, expected);
        QCOMPARE(exportToModList({}, Formats(format), everything), expected);
        // The template overload gives an empty text for no mods. QCOMPARE treats null and empty
        // QStrings as equal, so either one passes.
        QCOMPARE(exportToModList({}, QStringLiteral("{name}")), QString());
    }

    void fillsTheTemplate_data()
    {
        QTest::addColumn<QString>("lineTemplate");
        QTest::addColumn<QString>("expected");
        // Beta has no mod id, so its name is used in that place too. For C both address and
        // version are empty, hence the three bars in a row before Cy. Values go in without any
        // escaping, and several authors are joined by a comma and a space.
        QTest::newRow("every placeholder") << "{name}|{mod_id}|{url}|{version}|{authors}|{filename}"
                                           << "Alpha & <Co>|alpha|https://alpha.example/?a=1&b=2|1.0|Ann, Bob|alpha.jar\n"
                                              "Beta_Mod (1.0)|Beta_Mod (1.0)|https://modrinth.com/mod/AbCd|XyZ9||beta.jar\n"
                                              "C\\D|c|||Cy|c.jar";
        // A newline inside the template is kept, and a single newline separates one mod's block
        // from the next.
        QTest::newRow("several lines a mod") << "* {name}\n  {filename}"
                                             << "* Alpha & <Co>\n  alpha.jar\n"
                                                "* Beta_Mod (1.0)\n  beta.jar\n"
                                                "* C\\D\n  c.jar";
        // Placeholders match by exact case, and those that are not known stay in the line as
        // written instead of becoming empty.
        QTest::newRow("repeated, unknown and wrong-case placeholders") << "{filename}{filename} {Name} {size}"
                                                                     << "alpha.jaralpha.jar {Name} {size}\n"
                                                                        "beta.jarbeta.jar {Name} {size}\n"
                                                                        "c.jarc.jar {Name} {size}";
    }

    void fillsTheTemplate()
    {
        QFETCH(QString, lineTemplate);
        QFETCH(QString, expected);
        QCOMPARE(exportToModList(m_mods, lineTemplate), expected);
    }

    // The template is filled in one pass: placeholders that a mod's texts hold are text, so no
    // mod can make its line grow beyond its own texts.
    void valuesAreInsertedAsTheyAre_data()
    {
        QTest::addColumn<QString>("lineTemplate");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("modId");
        QTest::addColumn<QString>("version");
        QTest::addColumn<QString>("expected");
        QTest::newRow("a name holding a later and an earlier placeholder")
            << "{name}" << "{url} fan {name}" << "fan" << "1" << "{url} fan {name}";
        // Filling one placeholder after another over the whole line would multiply the text: 200
        // mod ids would become 40,000 versions and then 8,000,000 author lists. With a single pass
        // the result is just the name, 200 times "{mod_id}".
        QTest::newRow("each value holding the next one's placeholder, 200 times")
            << "{name}" << QStringLiteral("{mod_id}").repeated(200) << QStringLiteral("{version}").repeated(200)
            << QStringLiteral("{authors}").repeated(200) << QStringLiteral("{mod_id}").repeated(200);
        // Traced through: {name} gives "{version}", {mod_id} gives "{name}", {version} gives
        // "{mod_id}" and {authors} gives Ann. None of the inserted texts is looked at again.
        QTest::newRow("every placeholder, values holding placeholders")
            << "{name}|{mod_id}|{version}|{authors}" << "{version}" << "{name}" << "{mod_id}" << "{version}|{name}|{mod_id}|Ann";
        // The opening "{mod_" is plain text and {name} inside it is still found. Inserting "id}"
        // then completes "{mod_id}", which must stay; a second pass would turn it into "m".
        QTest::newRow("a placeholder that the template and a value form") << "{mod_{name}" << "id}" << "m" << "1" << "{mod_id}";
    }
    void valuesAreInsertedAsTheyAre()
    {
        QFETCH(QString, lineTemplate);
        QFETCH(QString, name);
        QFETCH(QString, modId);
        QFETCH(QString, version);
        QFETCH(QString, expected);
        ModDetails details;
        details.mod_id = modId;
        details.name = name;
        details.version = version;
        details.homepage = "https://fan.example";
        details.authors = {"Ann"};
        // Runs once per row and writes the same file again each time. Only this mod is exported,
        // so the shared list plays no part.
        Mod *fan = addMod("fan.jar", details);
        QCOMPARE(exportToModList({fan}, lineTemplate), expected);
    }

    // The list ends after the last mod that fits a few million characters, and says so.
    void longListsAreBounded()
    {
        ModDetails details;
        details.mod_id = "long";
        // That is 3,145,728 characters. One such name fits and two, at 6,291,456, do not, so these
        // checks hold for any limit between the two.
        details.name = QString(3 * 1024 * 1024, QLatin1Char('n'));
        Mod *first = addMod("long1.jar", details);
        Mod *second = addMod("long2.jar", details);
        Mod *third = addMod("long3.jar", details);
        // The second mod would exceed the limit, so the list stops there and the notice counts it
        // and the third one. The notice stands on its own line after the last complete entry.
        QCOMPARE(exportToModList({first, second, third}, QStringLiteral("{name}")),
                 details.name + QStringLiteral("\n(2 more mod(s) left out: the list is too long.)"));
        // The very first line is already too long here. It is dropped whole, not cut, and the
        // notice comes without a leading newline.
        QCOMPARE(exportToModList({first}, QStringLiteral("{name}{name}")),
                 QStringLiteral("(1 more mod(s) left out: the list is too long.)"));
        QCOMPARE(exportToModList({first}, QStringLiteral("{name}")), details.name);
    }

    void markdownEscapesBackslashesFirst_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("expected");
        // The 18 characters each gain one backslash. Were the backslash handled after the others,
        // the ones just added would be doubled too, and a backtick would come out with two in
        // front of it.
        QTest::newRow("every special character") << "\\`*_{}[]<>()#+-.!|"
                                                 << "\\\\\\`\\*\\_\\{\\}\\[\\]\\<\\>\\(\\)\\#\\+\\-\\.\\!\\|";
        // Text that looks escaped gets no special treatment: the backslash and the underscore are
        // each escaped, so the four characters become six.
        QTest::newRow("an escape already there") << "a\\_b" << "a\\\\\\_b";
        QTest::newRow("nothing special") << "Plain Name 42" << "Plain Name 42";
    }

    void markdownEscapesBackslashesFirst()
    {
        QFETCH(QString, text);
        QFETCH(QString, expected);
        QCOMPARE(toMarkdownEscaped(text), expected);
    }

    // A home page from a mod's own metadata becomes a link only when it is a web address.
    void homePagesThatAreNoWebLinksAreLeftOut_data()
    {
        QTest::addColumn<QString>("homepage");
        QTest::addColumn<bool>("shown");
        QTest::newRow("https") << "https://ok.example/page" << true;
        QTest::newRow("http") << "http://ok.example/page" << true;
        QTest::newRow("javascript") << "javascript:alert(document.cookie)" << false;
        QTest::newRow("file") << "file:///etc/passwd" << false;
        QTest::newRow("data") << "data:text/html,<script>x</script>" << false;
        // The scheme alone is not enough; an address without a host is left out as well.
        QTest::newRow("no host") << "https://" << false;
        // The quotation mark would end the href attribute early. The whole address is dropped
        // instead of being escaped.
        QTest::newRow("quote breaking out of the attribute") << "https://ok.example/\" onclick=\"x" << false;
    }

    void homePagesThatAreNoWebLinksAreLeftOut()
    {
        QFETCH(QString, homepage);
        QFETCH(bool, shown);
        ModDetails details;
        details.mod_id = "m";
        details.name = "M";
        details.homepage = homepage;
        Mod *mod = addMod("m.jar", details);
        // The same address goes through three formats and the template, which must agree on
        // whether it is shown. When it is not, HTML has no link, plain text is the bare name, CSV
        // keeps the empty column as "M,", and {url} becomes empty.
        const QString html = exportToModList({mod}, HtmlList, IncludeUrl);
        QCOMPARE(html.contains("<a href="), shown);
        QCOMPARE(exportToModList({mod}, PlainTextList, IncludeUrl) == "M", !shown);
        QCOMPARE(exportToModList({mod}, CsvRows, IncludeUrl) == "M,", !shown);
        QCOMPARE(exportToModList({mod}, QStringLiteral("{url}")).isEmpty(), !shown);
    }
};

// Runs with a QCoreApplication, so no display is needed. The moc file has to be included below
// because the Q_OBJECT class is defined in this source file.
QTEST_GUILESS_MAIN(ExportToModListTest)
#include "tst_ExportToModList.moc"
