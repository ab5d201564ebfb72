/*
 * Checks the text that tags produce when streamed. A table pairs hand-built tag trees with the
 * exact expected output, covering number suffixes, special floating-point values, arrays and the
 * indentation of nested containers. A second test looks at what printing leaves behind on the
 * stream.
 */
#include "worlds/nbt/nbt_tags.h"
#include "worlds/nbt/text/json_formatter.h"

#include <QTest>

#include <limits>
#include <sstream>

using namespace nbt;

namespace {
std::string printed(const tag &t)
{
    std::ostringstream os;
    os << t;
    return os.str();
}
}  // namespace

class NbtTextTest : public QObject {
    Q_OBJECT

private slots:
    void printsTags_data()
    {
        QTest::addColumn<std::shared_ptr<tag>>("tree");
        QTest::addColumn<std::string>("text");
        // Takes over the raw pointer: the shared pointer in the row deletes the tree when the
        // table goes.
        const auto row = [](const char *name, tag *t, const std::string &text) {
            QTest::newRow(name) << std::shared_ptr<tag>(t) << text;
        };
        const float inf = std::numeric_limits<float>::infinity();
        row("byte", new tag_byte(-1), "-1b");
        row("short", new tag_short(5), "5s");
        row("int", new tag_int(42), "42");
        row("long", new tag_long(7), "7l");
        row("float", new tag_float(1.5f), "1.5f");
        // Floats print with 9 significant digits and doubles with 17, enough to read back the same
        // number. That is why 0.1 shows its rounding error.
        row("float 0.1", new tag_float(0.1f), "0.100000001f");
        row("double 0.1", new tag_double(0.1), "0.10000000000000001d");
        row("large float", new tag_float(10000000000.0f), "1e+10f");
        row("infinity", new tag_float(inf), "Infinityf");
        row("negative infinity", new tag_double(-std::numeric_limits<double>::infinity()), "-Infinityd");
        row("NaN", new tag_float(std::numeric_limits<float>::quiet_NaN()), "NaNf");
        // Byte arrays print just their size, while int and long arrays list their numbers.
        row("byte array", new tag_byte_array(std::vector<signed char>(16)), "[16 bytes]");
        row("empty byte array", new tag_byte_array, "[0 bytes]");
        row("empty int array", new tag_int_array, "[]");
        row("long array", new tag_long_array{-1, 2}, "[-1, 2]");
        row("string", new tag_string("hi"), "\"hi\"");
        // Quotes inside a string are not escaped, so the output is meant for reading, not for
        // parsing back.
        row("quote unescaped", new tag_string("a\"b"), "\"a\"b\"");
        row("empty list", new tag_list, "[]");
        row("empty list of compounds", new tag_list(tag_type::Compound), "[]");
        row("list of ints", new tag_list{1, 2, 3}, "[1, 2, 3]");
        row("empty compound", new tag_compound, "{}");
        row("compound", new tag_compound{{"a", 1}, {"b", "x"}}, "{\n  a: 1,\n  b: \"x\"\n}");
        row("nested compound", new tag_compound{{"p", tag_compound{{"q", static_cast<signed char>(0)}}}}, "{\n  p: {\n    q: 0b\n  }\n}");
        row("list of compounds", new tag_list{tag_compound{}, tag_compound{}}, "[\n  {},\n  {}\n]");
        row("compound in list in compound", new tag_compound{{"l", tag_list{tag_compound{{"x", 1}}}}},
            "{\n  l: [\n    {\n      x: 1\n    }\n  ]\n}");
        // Indexing a name without assigning creates the entry without a tag, which prints as null.
        auto *withHole = new tag_compound;
        (*withHole)["hole"];
        row("entry without tag", withHole, "{\n  hole: null\n}");
    }
    void printsTags()
    {
        QFETCH(std::shared_ptr<tag>, tree);
        QFETCH(std::string, text);
        QCOMPARE(printed(*tree), text);
    }

    void precisionStaysSet()
    {
        std::ostringstream os;
        // Printing a double tag raises the precision of the stream and doesn't restore it: the
        // plain 1.0 / 3.0 after it shows 17 digits instead of the default 6.
        os << tag_double(0.5) << " " << (1.0 / 3.0);
        QCOMPARE(os.str(), std::string("0.5d 0.33333333333333331"));
    }
};

QTEST_GUILESS_MAIN(NbtTextTest)
#include "tst_NbtText.moc"
