/*
 * Looks up keys in small style texts through QDCSS and compares the optional result. A key is the
 * block's name, a dot and the property's name. The rows cover quoting, repeated blocks and values,
 * and the places where a value does not count and the lookup gives nothing.
 */
#include <QTest>

#include "core/QDCSS.h"

using OptionalText = std::optional<QString>;
// QTest handles column values through Qt's metatype system, which has to know the optional type.
// The macro must stand outside any namespace.
Q_DECLARE_METATYPE(OptionalText)

class QDCSSTest : public QObject {
    Q_OBJECT

private slots:
    void lookup_data()
    {
        QTest::addColumn<QString>("style");
        QTest::addColumn<QString>("key");
        QTest::addColumn<OptionalText>("expected");

        const QString simple = "@nilmod { name: 'My Mod'; version: 1.0; }";
        QTest::newRow("single quotes") << simple << "@nilmod.name" << OptionalText("My Mod");
        QTest::newRow("bare value") << simple << "@nilmod.version" << OptionalText("1.0");
        QTest::newRow("double quotes") << "@nilmod { name: \"My Mod\"; }" << "@nilmod.name" << OptionalText("My Mod");
        QTest::newRow("case-sensitive key") << simple << "@NILMOD.name" << OptionalText();
        QTest::newRow("missing key") << simple << "@nilmod.authors" << OptionalText();
        // An empty text is a value and must differ from no value at all.
        QTest::newRow("empty quoted value is present")
            << "@nilmod { description: \"\"; }" << "@nilmod.description" << OptionalText(QString(""));
        // The backslash keeps the quote from ending the value, and it stays in the result.
        QTest::newRow("escaped quote stays escaped")
            << R"(@nilmod { name: 'It\'s'; })" << "@nilmod.name" << OptionalText(R"(It\'s)");
        QTest::newRow("later value in the block wins")
            << "@nilmod { name: a; name: b; }" << "@nilmod.name" << OptionalText("b");
        QTest::newRow("later block wins")
            << "@nilmod { name: a; }\n@nilmod { name: b; }" << "@nilmod.name" << OptionalText("b");
        // A bare value must be followed by a semicolon or the end of the block. "Ann" is followed
        // by "Bob", so the lookup gives nothing rather than half the text.
        QTest::newRow("bare value ends at white space")
            << "x { authors: Ann Bob; }" << "x.authors" << OptionalText();
        QTest::newRow("last bare value without semicolon at the end of the block")
            << "x { a: 1; b: 2}" << "x.b" << OptionalText("2");
        // Here the 1 is followed by "b", not by a semicolon, so it is dropped in the same way.
        QTest::newRow("bare value without semicolon before another line")
            << "x { a: 1\n b: 2; }" << "x.a" << OptionalText();
        QTest::newRow("class selector drops the dot") << ".name { v: 1; }" << "name.v" << OptionalText("1");
        QTest::newRow("id selector drops the hash") << "#name { v: 1; }" << "name.v" << OptionalText("1");
        QTest::newRow("multi-line block")
            << "@nilmod {\n  name: \"A\";\n  version: \"2\";\n}" << "@nilmod.version" << OptionalText("2");
        QTest::newRow("unclosed block skipped") << "@nilmod { name: a;" << "@nilmod.name" << OptionalText();
    }
    void lookup()
    {
        QFETCH(QString, style);
        QFETCH(QString, key);
        QFETCH(OptionalText, expected);
        QCOMPARE(QDCSS(style).get(key), expected);
    }
};

QTEST_GUILESS_MAIN(QDCSSTest)
#include "tst_QDCSS.moc"
