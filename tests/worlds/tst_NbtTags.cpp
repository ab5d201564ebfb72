/*
 * Checks how the nbt tag classes behave in memory, without reading or writing any file. The
 * helpers at the top turn a small number enum into tag types, assignments and conversions, so the
 * widening and narrowing tests can walk through all pairs of number types from generated data
 * rows. The remaining tests build tags, lists and compounds directly and pin down which operations
 * throw, which exception they throw and what the container holds afterwards. The test slots share
 * no state, so they can run in any order.
 */
#include "worlds/nbt/nbt_tags.h"

#include <QTest>

#include <cmath>
#include <limits>
#include <sstream>
#include <stdexcept>
#include <typeinfo>

using namespace nbt;

Q_DECLARE_METATYPE(nbt::tag_type)

namespace {

// Goes through the stream operator on purpose: it is tested here, and the data tables also use it
// to name their rows.
std::string printed(tag_type tt)
{
    std::ostringstream str;
    str << tt;
    return str.str();
}

// A value holding a number tag of the given type, with the number 1.
value numberValue(tag_type type)
{
    return value(tag::create(type)) = static_cast<signed char>(1);
}

// The order matters. It runs from narrowest to widest and follows tag types 1 to 6, so typeOf gets
// the type by adding one, and the data tables decide with a plain comparison of indices whether a
// number fits.
enum class Number { Int8, Int16, Int32, Int64, Float, Double };

tag_type typeOf(Number n)
{
    return static_cast<tag_type>(static_cast<int>(n) + 1);
}

void assignNumber(value &v, Number n, double number)
{
    // The casts choose which assignment operator of value runs; that choice is what the tests are
    // about. The number must fit the target type, because converting an out-of-range double to an
    // integer is undefined. The callers pass -2 and 3.
    switch (n) {
    case Number::Int8: v = static_cast<signed char>(number); break;
    case Number::Int16: v = static_cast<short>(number); break;
    case Number::Int32: v = static_cast<int>(number); break;
    case Number::Int64: v = static_cast<long long>(number); break;
    case Number::Float: v = static_cast<float>(number); break;
    case Number::Double: v = number; break;
    }
}

double readNumber(const value &v, Number n)
{
    // Each cast selects one conversion operator of value, which throws if the held tag can't be
    // read that way. The result travels back as a double so that one return type serves all six
    // cases.
    switch (n) {
    case Number::Int8: return static_cast<signed char>(v);
    case Number::Int16: return static_cast<short>(v);
    case Number::Int32: return static_cast<int>(v);
    case Number::Int64: return static_cast<double>(static_cast<long long>(v));
    case Number::Float: return static_cast<float>(v);
    case Number::Double: return static_cast<double>(v);
    }
    // Reached only if n is none of the six enumerators.
    return 0;
}

}  // namespace

class NbtTagsTest : public QObject {
    Q_OBJECT

private slots:
    void createsEveryType_data()
    {
        QTest::addColumn<int>("type");
        QTest::addColumn<bool>("valid");
        // Types 1 to 12 can be created. End (0) and Null (-1) are enumerators too, but no tag can
        // be made for them, and 13 lies just past the last type.
        for (int type = 1; type <= 12; ++type)
            QTest::addRow("type %d", type) << type << true;
        QTest::newRow("End") << 0 << false;
        QTest::newRow("Null") << -1 << false;
        QTest::newRow("13") << 13 << false;
    }
    void createsEveryType()
    {
        QFETCH(int, type);
        QFETCH(bool, valid);
        const auto tt = static_cast<tag_type>(type);
        if (!valid) {
            // The exception is caught by hand because the message is compared as well as the type.
            try {
                tag::create(tt);
                QFAIL("no exception");
            } catch (const std::invalid_argument &e) {
                QCOMPARE(std::string(e.what()), std::string("Invalid tag type"));
            }
            return;
        }
        const auto t = tag::create(tt);
        // Compares through references to the base class, so the new tag has to report the same
        // type it was requested with.
        QCOMPARE(t->get_type(), tt);
        // Default contents equal a freshly built tag of the class, and a clone equals its origin.
        QVERIFY(*t == *tag::create(tt));
        QVERIFY(*t->clone() == *t);
    }

    void validTypes()
    {
        QVERIFY(!is_valid_type(0));
        // The second argument lets 0 (End) pass and nothing more: 13 and -1 stay invalid with it.
        QVERIFY(is_valid_type(0, true));
        QVERIFY(is_valid_type(1));
        QVERIFY(is_valid_type(12));
        QVERIFY(!is_valid_type(13));
        QVERIFY(!is_valid_type(13, true));
        QVERIFY(!is_valid_type(-1));
        QVERIFY(!is_valid_type(-1, true));
    }

    void printsTypeNames()
    {
        QCOMPARE(printed(tag_type::List), std::string("list"));
        QCOMPARE(printed(tag_type::Byte_Array), std::string("byte_array"));
        QCOMPARE(printed(tag_type::Null), std::string("null"));
        // A number outside the enum prints as a word instead of throwing, so printing a bad type
        // while reporting an error can't raise a second one.
        QCOMPARE(printed(static_cast<tag_type>(13)), std::string("invalid"));
    }

    void listKeepsOneElementType()
    {
        tag_list list;
        // A new list has no element type; the first element pushed sets it, and from then on other
        // types are refused. The failed push must leave the size at 1.
        QCOMPARE(list.el_type(), tag_type::Null);
        list.push_back(tag_compound{});
        QCOMPARE(list.el_type(), tag_type::Compound);
        try {
            list.push_back(1);
            QFAIL("no exception");
        } catch (const std::invalid_argument &e) {
            QCOMPARE(std::string(e.what()), std::string("The tag type does not match the list's content type"));
        }
        QCOMPARE(list.size(), std::size_t(1));

        tag_list untyped;
        try {
            // An empty value is refused even by a list without a type. The checks below make sure
            // that the failed push neither gave the list a type nor added an element.
            untyped.push_back(value());
            QFAIL("no exception");
        } catch (const std::invalid_argument &e) {
            QCOMPARE(std::string(e.what()), std::string("The value must not be null"));
        }
        QCOMPARE(untyped.el_type(), tag_type::Null);
        QCOMPARE(untyped.size(), std::size_t(0));

        untyped.push_back(5);
        // Resetting drops the element and sets the type in advance, so the list is empty but
        // already bound to compounds. The earlier Int type doesn't survive.
        untyped.reset(tag_type::Compound);
        QCOMPARE(untyped.size(), std::size_t(0));
        QCOMPARE(untyped.el_type(), tag_type::Compound);
    }

    void listBraceLists()
    {
        try {
            tag_list mixed{value(tag_int(1)), value(tag_long(2))};
            QFAIL("no exception");
        } catch (const std::invalid_argument &e) {
            QCOMPARE(std::string(e.what()), std::string("The values are not all the same type"));
        }
        QVERIFY_THROWS_EXCEPTION(std::invalid_argument, (tag_list{value(tag_int(1)), value()}));
        // An empty list of values has no element to take a type from, so the type stays Null. An
        // empty list of short takes it from the C++ element type and becomes Short although it
        // holds nothing.
        QCOMPARE(tag_list(std::initializer_list<value>{}).el_type(), tag_type::Null);
        QCOMPARE(tag_list(std::initializer_list<short>{}).el_type(), tag_type::Short);
        QCOMPARE(tag_list({std::string("a")}).el_type(), tag_type::String);

        const tag_list ints{1, 2, 3};
        QCOMPARE(ints.el_type(), tag_type::Int);
        QCOMPARE(static_cast<int>(ints.at(2)), 3);
        // Indices are checked: three elements give valid indices 0 to 2, so 3 throws.
        QVERIFY_THROWS_EXCEPTION(std::out_of_range, ints.at(3));

        tag_compound inner{{"x", 1}};
        // Each element is its own copy of inner. Setting x to 7 in the first must leave the second
        // element and inner itself at 1.
        tag_list compounds{inner, inner};
        compounds[0].at("x") = 7;
        QCOMPARE(static_cast<int>(compounds[1].at("x")), 1);
        QCOMPARE(static_cast<int>(inner.at("x")), 1);
    }

    void listSetChecksTypeBeforeIndex()
    {
        tag_list list{1, 2, 3};
        // Both the type and the index are wrong here, and the type error wins. The next call has
        // the right type and so reaches the index check. An empty value is refused even at the
        // valid index 0.
        QVERIFY_THROWS_EXCEPTION(std::invalid_argument, list.set(5, value(tag_string("x"))));
        QVERIFY_THROWS_EXCEPTION(std::out_of_range, list.set(5, value(tag_int(4))));
        QVERIFY_THROWS_EXCEPTION(std::invalid_argument, list.set(0, value()));
        list.set(1, value(tag_int(9)));
        QCOMPARE(static_cast<int>(list[1]), 9);
    }

    void compoundPutAndInsert()
    {
        tag_compound comp{{"LevelName", 5}};
        // put replaces an existing entry, even with another tag type, and its flag tells whether
        // the key was new. Here the Int 5 becomes the String World and the flag is false.
        auto [putEntry, putAdded] = comp.put("LevelName", "World");
        QVERIFY(!putAdded);
        QCOMPARE(putEntry->second.get_type(), tag_type::String);
        QCOMPARE(static_cast<const std::string &>(comp.at("LevelName")), std::string("World"));

        tag_compound other{{"LevelName", 5}};
        // insert leaves an existing entry alone: the returned iterator points to the old Int, and
        // the flag is false.
        auto [insertEntry, inserted] = other.insert("LevelName", "World");
        QVERIFY(!inserted);
        QCOMPARE(insertEntry->second.get_type(), tag_type::Int);
        QVERIFY(other.insert("new", 1).second);

        // A name repeated in a brace list behaves like insert, not like put: the first value stays
        // and the second is dropped.
        const tag_compound firstWins{{"a", 1}, {"a", 2}};
        QCOMPARE(firstWins.size(), std::size_t(1));
        QCOMPARE(static_cast<int>(firstWins.at("a")), 1);

        QVERIFY(comp.erase("LevelName"));
        // Erasing reports whether there was an entry to remove, and looking up the removed name
        // with at throws instead of adding it again.
        QVERIFY(!comp.erase("LevelName"));
        QVERIFY_THROWS_EXCEPTION(std::out_of_range, comp.at("LevelName"));
    }

    void compoundOrdersNamesByBytes()
    {
        // The names go in unsorted. The expected order puts D (0x44) before a (0x61), and icon
        // before ip because c comes before p. The lead byte 0xC3 comes last only if bytes compare
        // as unsigned; as a signed char it would be -61 and come first.
        tag_compound comp;
        comp.put("name", "x");
        comp.put("ip", "y");
        comp.put("icon", "z");
        comp.put("acceptTextures", static_cast<signed char>(1));
        comp.put("data", 1);
        comp.put("Data", 1);
        comp.put("\xC3\xA9", 1);  // a non-ASCII lead byte sorts after every ASCII name
        std::vector<std::string> keys;
        for (const auto &entry : comp)
            keys.push_back(entry.first);
        const std::vector<std::string> expected{"Data", "acceptTextures", "data", "icon", "ip", "name", "\xC3\xA9"};
        QVERIFY(keys == expected);
    }

    void indexingAddsEmptyEntry()
    {
        value root(tag_compound{});
        // Reading with square brackets is enough to add the name, with a value that holds no tag.
        // Such an entry counts for has_key, and as a typed query it matches Null but not Int.
        QCOMPARE(root["missing"].get_type(), tag_type::Null);
        const auto &comp = root.get_as<tag_compound>();
        QVERIFY(comp.has_key("missing"));
        QVERIFY(comp.has_key("missing", tag_type::Null));
        QVERIFY(!comp.has_key("missing", tag_type::Int));
        // A name lookup needs a compound inside the value; a number or an empty value throws
        // instead of turning into a compound. In the same way, an index lookup on a compound
        // throws.
        QVERIFY_THROWS_EXCEPTION(std::bad_cast, value(tag_int(1))["x"]);
        QVERIFY_THROWS_EXCEPTION(std::bad_cast, value()["x"]);
        QVERIFY_THROWS_EXCEPTION(std::bad_cast, value(tag_compound{}).at(std::size_t(0)));
    }

    void numbersOnlyWiden_data()
    {
        QTest::addColumn<int>("assigned");
        QTest::addColumn<int>("held");
        QTest::addColumn<bool>("stores");
        // Rows: assigned number type; columns: the held tag's type. A number goes into a tag
        // of its own type or a wider one.
        for (int a = 0; a < 6; ++a)
            for (int h = 0; h < 6; ++h)
                QTest::addRow("assign %s to %s", printed(typeOf(Number(a))).c_str(), printed(typeOf(Number(h))).c_str())
                    << a << h << (h >= a);
        // The test adds one to the held column to get the tag type, so the column stores the
        // String type minus one. No number may go into a string tag.
        for (int a = 0; a < 6; ++a)
            QTest::addRow("assign %s to string", printed(typeOf(Number(a))).c_str()) << a << int(tag_type::String) - 1 << false;
    }
    void numbersOnlyWiden()
    {
        QFETCH(int, assigned);
        QFETCH(int, held);
        QFETCH(bool, stores);
        const tag_type heldType = static_cast<tag_type>(held + 1);
        value v(tag::create(heldType));
        // A copy taken before the assignment shows that a refused number leaves the held tag
        // unchanged. For example, an int (index 2) into a short (index 1) gives 1 >= 2, which is
        // false, so it must throw although -2 would fit.
        const value before = v;
        if (!stores) {
            QVERIFY_THROWS_EXCEPTION(std::bad_cast, assignNumber(v, Number(assigned), -2));
            QVERIFY(v == before);
            return;
        }
        assignNumber(v, Number(assigned), -2);
        QCOMPARE(v.get_type(), heldType);
        // The tag keeps its own type and converts the number. Reading as a double works for all
        // six types, since double is the widest.
        QCOMPARE(readNumber(v, Number::Double), -2.0);

        // An empty value has no type to keep, so it takes the type of the number assigned to it.
        value empty;
        assignNumber(empty, Number(assigned), 3);
        QCOMPARE(empty.get_type(), typeOf(Number(assigned)));
    }

    void readsNeverNarrow_data()
    {
        QTest::addColumn<int>("wanted");
        QTest::addColumn<int>("held");
        QTest::addColumn<bool>("reads");
        // The mirror image of the table for assigning: a held number can be read as its own type
        // or a wider one. A short (1) reads as an int (2), but an int doesn't read as a short.
        for (int w = 0; w < 6; ++w)
            for (int h = 0; h < 6; ++h)
                QTest::addRow("read %s as %s", printed(typeOf(Number(h))).c_str(), printed(typeOf(Number(w))).c_str())
                    << w << h << (h <= w);
    }
    void readsNeverNarrow()
    {
        QFETCH(int, wanted);
        QFETCH(int, held);
        QFETCH(bool, reads);
        value v(tag::create(typeOf(Number(held))));
        // A signed char is the narrowest number, so this assignment works whatever number type is
        // held.
        v = static_cast<signed char>(-1);
        if (reads)
            QCOMPARE(readNumber(v, Number(wanted)), -1.0);
        else
            QVERIFY_THROWS_EXCEPTION(std::bad_cast, readNumber(v, Number(wanted)));
        QVERIFY_THROWS_EXCEPTION(std::bad_cast, readNumber(value(), Number(wanted)));
        // Strings are never parsed as numbers, so even the text 1 throws.
        QVERIFY_THROWS_EXCEPTION(std::bad_cast, readNumber(value(tag_string("1")), Number(wanted)));
    }

    void numberExamples()
    {
        value byteValue(tag_byte(1));
        QVERIFY_THROWS_EXCEPTION(std::bad_cast, byteValue = static_cast<short>(300));
        value intValue(tag_int(0));
        intValue = static_cast<short>(300);
        QCOMPARE(intValue.get_type(), tag_type::Int);
        QCOMPARE(static_cast<int>(intValue), 300);
        value doubleValue(tag_double(0));
        doubleValue = 1.5f;
        QCOMPARE(static_cast<double>(doubleValue), 1.5);
        value shortValue(tag_short(-2));
        QCOMPARE(static_cast<long long>(shortValue), -2LL);
        // The C++ type decides, not the number: -2 would fit into a signed char, and the read
        // still throws.
        QVERIFY_THROWS_EXCEPTION(std::bad_cast, static_cast<signed char>(shortValue));
        // Wider means later in the order of types, not more exact. 16777217 is 2^24 + 1, and a
        // float has 24 significant bits, so the number is rounded to 16777216 without an
        // exception.
        value longValue(tag_long(16777217));
        QCOMPARE(static_cast<float>(longValue), 16777216.0f);
    }

    void stringsAndTags()
    {
        value intValue(tag_int(1));
        // A value that holds a tag accepts only what fits its type. The failed assignment leaves
        // the Int in place.
        QVERIFY_THROWS_EXCEPTION(std::bad_cast, intValue = tag_string("x"));
        QCOMPARE(intValue.get_type(), tag_type::Int);
        QVERIFY_THROWS_EXCEPTION(std::bad_cast, intValue = std::string("x"));
        QVERIFY_THROWS_EXCEPTION(std::bad_cast, static_cast<const std::string &>(intValue));
        QVERIFY_THROWS_EXCEPTION(std::bad_cast, static_cast<const std::string &>(value()));
        QVERIFY_THROWS_EXCEPTION(std::bad_cast, value().get_as<tag_int>());

        value empty;
        // An empty value takes the type of the tag given to it. The next assignment then writes
        // the new text into a value that is already a String.
        empty = tag_string("x");
        QCOMPARE(empty.get_type(), tag_type::String);
        empty = std::string("y");
        QCOMPARE(static_cast<const std::string &>(empty), std::string("y"));

        tag_string source("moved");
        // Building a value from an rvalue moves the text out, so the source tag must be left with
        // an empty string.
        value taken(std::move(source));
        QCOMPARE(source.get(), std::string());
        QCOMPARE(taken.get_as<tag_string>().get(), std::string("moved"));

        tag_int number(3);
        // The rule also holds one level down, on the tag itself: a tag of another type is refused
        // and the number stays 3.
        QVERIFY_THROWS_EXCEPTION(std::bad_cast, number.assign(tag_string("x")));
        QCOMPARE(number.get(), 3);
    }

    void equality()
    {
        const float nan = std::numeric_limits<float>::quiet_NaN();
        // Floats compare as numbers, not as bytes: NaN differs from itself, while 0 and -0 are
        // equal although their sign bits differ.
        QVERIFY(tag_float(nan) != tag_float(nan));
        QVERIFY(tag_float(0.0f) == tag_float(-0.0f));
        // The casts force the comparison through the base class, where the types have to match
        // before the contents count.
        QVERIFY(static_cast<const tag &>(tag_int(0)) != static_cast<const tag &>(tag_short(0)));
        QVERIFY(static_cast<const tag &>(tag_int(1)) != static_cast<const tag &>(tag_long(1)));
        // Two empty lists differ if their element types differ.
        QVERIFY(tag_list() != tag_list(tag_type::Compound));
        QVERIFY(value() == value());
        QVERIFY(value() != value(tag_int(0)));
        // The order in which entries are written doesn't matter. The extra parentheses keep the
        // macro from splitting its argument at the commas inside the braces.
        QVERIFY((tag_compound{{"a", 1}, {"b", "x"}}) == (tag_compound{{"b", "x"}, {"a", 1}}));
        QVERIFY((tag_compound{{"a", 1}}) != (tag_compound{{"a", 1LL}}));
    }

    void copiesAreDeep()
    {
        tag_compound original{{"p", tag_compound{{"q", static_cast<signed char>(0)}}}, {"l", tag_list{1, 2}}};
        tag_compound copy = original;
        // Changes a compound nested in a compound and an element of a nested list. A copy that
        // shared inner tags would show the 5 and the 9 in the original as well.
        copy.at("p").at("q") = static_cast<signed char>(5);
        copy.at("l")[std::size_t(0)] = 9;
        QCOMPARE(static_cast<int>(original.at("p").at("q")), 0);
        QCOMPARE(static_cast<int>(original.at("l")[std::size_t(0)]), 1);
        QVERIFY(copy != original);
    }
};

// Runs with a core application only, as nothing here needs a screen. The moc file is included
// below because the class with Q_OBJECT is declared in this source file.
QTEST_GUILESS_MAIN(NbtTagsTest)
#include "tst_NbtTags.moc"
