/*
 * Checks the NBT reader and writer against exact bytes, in both byte orders, and against input
 * that is cut short, mistyped or nested too deeply. Input is spelled as hex strings, parsed from
 * string streams, and judged by the resulting tree or by the exact error message. The global
 * allocation operators are replaced for the whole program, so that one test can switch on
 * tracking, read a tiny file that announces huge counts, and look at the largest single request.
 */
#include "worlds/nbt/io/stream_reader.h"
#include "worlds/nbt/io/stream_writer.h"
#include "worlds/nbt/nbt_tags.h"

#include <QTest>

#include <atomic>
#include <cstdlib>
#include <new>
#include <sstream>
#include <stdexcept>

using namespace nbt;

// The largest single allocation made while tracking is on: hostile counts must not turn into
// huge allocations before the data is there.
namespace {
// Set only around the read in hostileCountsStayCheap(); allocations at other times pass through
// unrecorded. Both variables are atomic because operator new may be called from any thread.
std::atomic<bool> tracking{false};
std::atomic<std::size_t> largestAllocation{0};

void *allocate(std::size_t size)
{
    if (tracking.load(std::memory_order_relaxed)) {
        std::size_t seen = largestAllocation.load();
        // A failed exchange reloads `seen`, so the loop ends once this size is stored or another
        // thread has stored one at least as large. With 100 stored, a request for 200 replaces it
        // and one for 50 skips the loop.
        while (size > seen && !largestAllocation.compare_exchange_weak(seen, size)) {
        }
    }
    // malloc(0) may return null, which would look like a lack of memory, while operator new must
    // give a valid pointer even for size 0.
    if (void *p = std::malloc(size ? size : 1))
        return p;
    // Callers of the throwing operator new do not check for null, so failure has to be an
    // exception.
    throw std::bad_alloc();
}
}  // namespace

// Replaces the operator for the whole program, so containers using the standard allocator are
// counted too. Memory taken straight from malloc is not seen.
void *operator new(std::size_t size) { return allocate(size); }
void *operator new[](std::size_t size) { return allocate(size); }
// Memory from the operators above comes from malloc, so each form of delete, sized ones included,
// has to hand it to free.
void operator delete(void *p) noexcept { std::free(p); }
void operator delete[](void *p) noexcept { std::free(p); }
void operator delete(void *p, std::size_t) noexcept { std::free(p); }
void operator delete[](void *p, std::size_t) noexcept { std::free(p); }

namespace {

// fromHex() skips characters that are not hex digits, so the spaces in the literals merely
// separate the fields.
std::string bytes(const QByteArray &hex)
{
    return QByteArray::fromHex(hex).toStdString();
}

// Expected values must be spelled the same way, in capitals with one space between bytes, since
// they are compared as text.
QByteArray hexOf(const std::string &data)
{
    return QByteArray::fromStdString(data).toHex(' ').toUpper();
}

// Writes a complete tag: type byte, name, then payload. An empty name still takes two zero bytes
// for its length.
std::string written(const tag &t, endian::endian e = endian::big, const std::string &name = "")
{
    std::ostringstream os;
    io::write_tag(name, t, os, e);
    return os.str();
}

// The message of the input_error that reading gives, or "" when it reads.
std::string readError(const std::string &data, bool anyRoot = false)
{
    // Only input_error becomes a message; an exception of another type escapes and fails the test.
    std::istringstream is(data);
    try {
        if (anyRoot)
            io::read_tag(is);
        else
            io::read_compound(is);
    } catch (const io::input_error &e) {
        return e.what();
    }
    return {};
}

// Covers tag types 1 to 12 with negative, extreme and non-ASCII values. The two empty lists differ
// only in their content type, which has to survive a round trip.
tag_compound everyType()
{
    tag_compound root{
        {"byte", static_cast<signed char>(-7)},
        {"short", static_cast<short>(-300)},
        {"int", 123456789},
        {"long", -1234567890123LL},
        {"float", 1.5f},
        {"double", -0.1},
        {"string", "Мир \xF0\x9F\x8C\x8D"},
        {"bytes", tag_byte_array{-1, 0, 1, 127}},
        {"ints", tag_int_array{-1, 0, 2147483647}},
        {"longs", tag_long_array{-1, 9223372036854775807LL}},
        {"list", tag_list{1.0f, 2.0f}},
        {"untyped", tag_list()},
        {"emptyCompounds", tag_list(tag_type::Compound)},
        {"nested", tag_list{tag_list{1, 2}, tag_list{3}}},
        {"compounds", tag_list{tag_compound{{"x", 1}}, tag_compound{}}},
    };
    root.put("inner", tag_compound{{"deeper", tag_compound{{"s", ""}}}});
    return root;
}

// A chain of compounds `levels` deep below the root.
std::string nested(int levels)
{
    // One level adds a compound under the key "c", and the zeros close each compound, the root
    // included. nested(1) gives 0A 0000, 0A 0001 63, 00 00.
    std::string data = bytes("0A 0000");
    for (int i = 0; i < levels; ++i)
        data += bytes("0A 0001 63");
    data += std::string(levels + 1, '\0');
    return data;
}

}  // namespace

class NbtIoTest : public QObject {
    Q_OBJECT

private slots:
    void writesKnownBytes_data()
    {
        QTest::addColumn<std::shared_ptr<tag>>("tree");
        // The byte order travels as an int and is cast back to the enum in the test.
        QTest::addColumn<int>("order");
        QTest::addColumn<QByteArray>("expected");
        QTest::newRow("empty compound") << std::shared_ptr<tag>(new tag_compound) << int(endian::big) << QByteArray("0A 00 00 00");
        // Entries come out sorted by key, not in the order given: "a" is written as 01 0001 61 02
        // before "b", though "b" was put in first.
        QTest::newRow("entries in name order")
            << std::shared_ptr<tag>(new tag_compound{{"b", 1}, {"a", static_cast<signed char>(2)}}) << int(endian::big)
            << QByteArray("0A 00 00 01 00 01 61 02 03 00 01 62 00 00 00 01 00");
        QTest::newRow("little-endian int") << std::shared_ptr<tag>(new tag_int(1)) << int(endian::little) << QByteArray("03 00 00 01 00 00 00");
        // 1.5 has the biased exponent 127 and only the top fraction bit set, which gives 3F C0 00
        // 00.
        QTest::newRow("float") << std::shared_ptr<tag>(new tag_float(1.5f)) << int(endian::big) << QByteArray("05 00 00 3F C0 00 00");
        QTest::newRow("double") << std::shared_ptr<tag>(new tag_double(1.5)) << int(endian::big)
                                << QByteArray("06 00 00 3F F8 00 00 00 00 00 00");
        // A list without a type is written with content type 0 and count 0; the next row keeps 0A
        // as its type although it is just as empty.
        QTest::newRow("untyped list") << std::shared_ptr<tag>(new tag_list) << int(endian::big) << QByteArray("09 00 00 00 00 00 00 00");
        QTest::newRow("list reset to compound") << std::shared_ptr<tag>(new tag_list(tag_type::Compound)) << int(endian::big)
                                                << QByteArray("09 00 00 0A 00 00 00 00");
        // Both the count and the element follow the chosen byte order: 01 00 00 00, then eight
        // bytes that begin with 01.
        QTest::newRow("long array little-endian") << std::shared_ptr<tag>(new tag_long_array{1}) << int(endian::little)
                                                  << QByteArray("0C 00 00 01 00 00 00 01 00 00 00 00 00 00 00");
    }
    void writesKnownBytes()
    {
        QFETCH(std::shared_ptr<tag>, tree);
        QFETCH(int, order);
        QFETCH(QByteArray, expected);
        const auto e = static_cast<endian::endian>(order);
        const std::string data = written(*tree, e);
        QCOMPARE(hexOf(data), expected);

        std::istringstream is(data);
        // read_tag() is used because several of the roots are not compounds.
        auto [name, back] = io::read_tag(is, e);
        QCOMPARE(name, std::string());
        QVERIFY(*back == *tree);
    }

    void roundTripsByteForByte_data()
    {
        QTest::addColumn<int>("order");
        QTest::newRow("big-endian") << int(endian::big);
        QTest::newRow("little-endian") << int(endian::little);
    }
    void roundTripsByteForByte()
    {
        QFETCH(int, order);
        const auto e = static_cast<endian::endian>(order);
        const tag_compound root = everyType();
        // A root name with text also puts a string length through both byte orders: nine
        // characters are 00 09 or 09 00.
        const std::string first = written(root, e, "root name");
        std::istringstream is(first);
        auto [name, back] = io::read_compound(is, e);
        QCOMPARE(name, std::string("root name"));
        QVERIFY(*back == root);
        // The untyped list and the empty list of compounds must still be told apart after reading.
        QCOMPARE(back->at("untyped").get_as<tag_list>().el_type(), tag_type::Null);
        QCOMPARE(back->at("emptyCompounds").get_as<tag_list>().el_type(), tag_type::Compound);
        // Writing the tree again must give the same bytes, so nothing the format stores may be
        // lost or reordered by reading.
        QCOMPARE(written(*back, e, "root name"), first);
    }

    void rejectsMalformedInput_data()
    {
        QTest::addColumn<std::string>("data");
        QTest::addColumn<bool>("anyRoot");
        QTest::addColumn<std::string>("message");
        // The start of an unnamed compound; the rows built on it go wrong inside the root.
        const std::string root = bytes("0A 0000");
        QTest::newRow("empty input") << std::string() << false << std::string("Error reading tag type");
        QTest::newRow("root type 13") << bytes("0D 0000") << false << std::string("Invalid tag type: 13");
        // Type 0 marks the end of a compound and is valid there, but not as a root.
        QTest::newRow("root type 0") << bytes("00") << false << std::string("Invalid tag type: 0");
        // The type byte is taken as unsigned, so FF is reported as 255 and not as -1.
        QTest::newRow("root type 255") << bytes("FF") << true << std::string("Invalid tag type: 255");
        // The string tag is complete and valid; only read_compound() insists on a compound root.
        QTest::newRow("string root for read_compound") << bytes("08 0000 0001 61") << false << std::string("Tag is not a compound");
        QTest::newRow("root name cut short") << bytes("0A 0005 6162") << false << std::string("Error reading string");
        // The entry is whole, so the reader goes on to the next type byte and finds the input at
        // its end.
        QTest::newRow("no end byte") << root + bytes("01 0001 61 05") << false << std::string("Error reading tag type");
        QTest::newRow("entry type 13") << root + bytes("0D") << false << std::string("Invalid tag type: 13");
        // The key announces five bytes and has three. The message names the type of the entry,
        // which was read before its key.
        QTest::newRow("key cut short") << root + bytes("03 0005 616263") << false << std::string("Error reading key of tag_int");
        QTest::newRow("compound key cut short") << root + bytes("0A 0009 61") << false << std::string("Error reading key of tag_compound");
        QTest::newRow("string payload cut short") << root + bytes("08 0001 73 0004 6162") << false << std::string("Error reading tag_string");
        QTest::newRow("long cut short") << root + bytes("04 0001 6C 00000001") << false << std::string("Error reading tag_long");
        QTest::newRow("byte missing") << root + bytes("01 0001 62") << false << std::string("Error reading tag_byte");
        QTest::newRow("double cut short") << root + bytes("06 0001 64 3FF8") << false << std::string("Error reading tag_double");
        // Counts are signed 32-bit numbers, so FFFFFFFF is -1 and fails as a length before any
        // element is read.
        QTest::newRow("list count -1") << root + bytes("09 0001 6C 03 FFFFFFFF") << false << std::string("Error reading length of tag_list");
        QTest::newRow("list count missing") << root + bytes("09 0001 6C 03 0000") << false << std::string("Error reading length of tag_list");
        QTest::newRow("list element type 13") << root + bytes("09 0001 6C 0D 00000001") << false << std::string("Invalid tag type: 13");
        // The count is valid, so the first int is read and the error comes from the second.
        QTest::newRow("list of two billion ints, one present") << root + bytes("09 0001 6C 03 7FFFFFFF 00000001") << false
                                                              << std::string("Error reading tag_int");
        QTest::newRow("byte array count -1") << root + bytes("07 0001 62 FFFFFFFF") << false
                                             << std::string("Error reading length of tag_byte_array");
        QTest::newRow("byte array contents missing") << root + bytes("07 0001 62 00000004 0102") << false
                                                     << std::string("Error reading contents of tag_byte_array");
        // Ten ints need 40 bytes and 32 are there, so a partly filled array is refused instead of
        // returned short.
        QTest::newRow("int array 10 announced, 8 present")
            << root + bytes("0B 0001 69 0000000A") + std::string(32, '\1') << false << std::string("Error reading contents of generic array tag");
        // 80000000 is -2147483648, the lowest signed count.
        QTest::newRow("int array count -1") << root + bytes("0B 0001 69 80000000") << false
                                            << std::string("Error reading length of generic array tag");
        QTest::newRow("long array count missing") << root + bytes("0C 0001 6C 00") << false
                                                  << std::string("Error reading length of tag_long_array");
        QTest::newRow("long array contents missing") << root + bytes("0C 0001 6C 00000002 0000000000000001") << false
                                                     << std::string("Error reading contents of tag_long_array");
        QTest::newRow("1025 levels") << nested(1025) << false << std::string("Too deeply nested");
        // read_tag() reaches the limit one level sooner than read_compound(), which still accepts
        // 1024 levels in readsTheFormat().
        QTest::newRow("1024 levels through read_tag") << nested(1024) << true << std::string("Too deeply nested");
    }
    void rejectsMalformedInput()
    {
        QFETCH(std::string, data);
        QFETCH(bool, anyRoot);
        QFETCH(std::string, message);
        QCOMPARE(readError(data, anyRoot), message);
    }

    void readsTheFormat()
    {
        // The deepest chains that still read, one level below the two refused in
        // rejectsMalformedInput().
        QCOMPARE(readError(nested(1024)), std::string());
        QCOMPARE(readError(nested(1023), true), std::string());

        // A list declared as End carries no payloads, whatever its count; the compound reads on.
        std::istringstream endList(bytes("0A 0000 09 0001 6C 00 00000005 01 0001 62 07 00"));
        auto [name, root] = io::read_compound(endList);
        QCOMPARE(root->at("l").get_as<tag_list>().el_type(), tag_type::Null);
        QCOMPARE(root->at("l").get_as<tag_list>().size(), std::size_t(0));
        // The byte entry starts straight after the count of 5, so a reader that took bytes for the
        // five elements would miss it.
        QCOMPARE(static_cast<int>(root->at("b")), 7);

        // The key "x" appears twice, with 1 and then 2; the first value stays and the second is
        // dropped.
        std::istringstream twice(bytes("0A 0000 03 0001 78 00000001 03 0001 78 00000002 00"));
        auto [twiceName, twiceRoot] = io::read_compound(twice);
        QCOMPARE(twiceRoot->size(), std::size_t(1));
        QCOMPARE(static_cast<int>(twiceRoot->at("x")), 1);

        // Reading stops at the end byte of the root, so the four bytes after it cause no error.
        std::istringstream trailing(bytes("0A 0000 00 DEADBEEF"));
        QVERIFY(io::read_compound(trailing).second->size() == 0);

        std::istringstream stringRoot(bytes("08 0001 6E 0002 6869"));
        auto [stringName, stringTag] = io::read_tag(stringRoot);
        QCOMPARE(stringName, std::string("n"));
        QCOMPARE(stringTag->get_as<tag_string>().get(), std::string("hi"));
    }

    // Counts of up to 2^31 in a file of a few bytes must not turn into allocations of that size.
    void hostileCountsStayCheap_data()
    {
        QTest::addColumn<std::string>("data");
        const std::string root = bytes("0A 0000");
        QTest::newRow("byte array") << root + bytes("07 0001 62 7FFFFFFF 010203");
        // The count applies to elements: 2147483647 ints would need almost 8 GiB, and the longs of
        // the next row almost 16.
        QTest::newRow("int array") << root + bytes("0B 0001 69 7FFFFFFF 00000001");
        QTest::newRow("long array") << root + bytes("0C 0001 6C 7FFFFFFF 0000000000000001");
        // Each 00 is a complete empty compound, so two elements are read before the data runs out.
        QTest::newRow("list of compounds") << root + bytes("09 0001 6C 0A 7FFFFFFF 00 00");
        QTest::newRow("list of lists") << root + bytes("09 0001 6C 09 7FFFFFFF 00 00000000");
        // The first string announces 65535 bytes and has one. Room for a whole string of that
        // length would still be under the bound checked below.
        QTest::newRow("list of strings") << root + bytes("09 0001 6C 08 7FFFFFFF FFFF 61");
    }
    void hostileCountsStayCheap()
    {
        QFETCH(std::string, data);
        // The counter is shared by the rows, so an earlier maximum has to be cleared before
        // tracking starts.
        largestAllocation = 0;
        tracking = true;
        const std::string error = readError(data);
        tracking = false;
        // The read must fail as well: the announced elements are not there, whatever the memory
        // use was.
        QVERIFY(!error.empty());
        // The bound is 262144 bytes, far below the smallest announced size of 2147483647; on
        // failure the measured size is printed.
        QVERIFY2(largestAllocation < 256 * 1024, QByteArray::number(qulonglong(largestAllocation.load())));
    }

    void largeByteArrayReadsWhole()
    {
        tag_byte_array big;
        // 300000 bytes exceed the bound used above, so an array whose data is really there must
        // still read in full. The values repeat only every 256 elements, so a lost or shifted
        // stretch of another length shows up.
        for (int i = 0; i < 300000; ++i)
            big.push_back(static_cast<signed char>(i * 7));
        tag_compound root{{"b", std::move(big)}};
        std::istringstream is(written(root));
        QVERIFY(*io::read_compound(is).second == root);
    }

    void writerLimits()
    {
        std::ostringstream ok;
        // 65535 is the largest length that fits the two length bytes, FF FF; with them the output
        // is 65537 bytes.
        io::stream_writer(ok).write_string(std::string(65535, 'a'));
        QCOMPARE(hexOf(ok.str().substr(0, 2)), QByteArray("FF FF"));
        QCOMPARE(ok.str().size(), std::size_t(65537));

        std::ostringstream tooLong;
        try {
            io::stream_writer(tooLong).write_string(std::string(65536, 'a'));
            QFAIL("no exception");
        } catch (const std::length_error &e) {
            QCOMPARE(std::string(e.what()), std::string("String is too long for NBT (65536 > 65535)"));
        }
        // The length is checked before anything goes out, so the stream is marked as failed but
        // holds no bytes.
        QVERIFY(tooLong.fail());
        QCOMPARE(tooLong.str(), std::string());
    }

    void writerRefusesMistypedElements()
    {
        tag_list list{1, 2};
        // Assigning through the index puts a string into a list whose content type is int, which
        // the writer has to notice.
        list[1] = value(tag_string("x"));
        std::ostringstream os;
        try {
            io::stream_writer(os).write_payload(list);
            QFAIL("no exception");
        } catch (const std::logic_error &e) {
            QCOMPARE(std::string(e.what()), std::string("The tags in the list do not all match the content type"));
        }
        QVERIFY(os.fail());
        // Elements are checked as they are written: type 03, count 2 and the first int 1 are
        // already out when the string is refused. The failed stream tells the caller that this
        // output is incomplete.
        QCOMPARE(hexOf(os.str()), QByteArray("03 00 00 00 02 00 00 00 01"));

        // An entry that indexing left without a tag cannot be written; nothing of it reaches
        // the stream.
        tag_compound withHole;
        withHole["hole"];
        std::ostringstream holeOut;
        QVERIFY_THROWS_EXCEPTION(std::logic_error, io::stream_writer(holeOut).write_payload(withHole));
        QVERIFY(holeOut.fail());
        // Unlike the list above, which leaves a partial payload, the compound writes neither type
        // nor key for the empty entry.
        QCOMPARE(holeOut.str(), std::string());
    }
};

QTEST_GUILESS_MAIN(NbtIoTest)
#include "tst_NbtIo.moc"
