/*
 * Converts numbers to and from bytes by shifting unsigned integers, so the result does not depend
 * on the host's own byte order. The public functions, stamped out by a macro for each number type,
 * call readAs or writeAs, which swap the value for an unsigned integer with the same bits;
 * readOrdered and writeOrdered then move the bytes.
 */
#include "endian.h"

#include <bit>
#include <cstdint>
#include <istream>
#include <ostream>
#include <type_traits>

namespace endian {
namespace {

static_assert(sizeof(float) == 4 && sizeof(double) == 8, "IEEE 754 single and double are required");
static_assert(sizeof(short) == 2 && sizeof(int) == 4 && sizeof(long long) == 8);

template <class U>
void readOrdered(std::istream &is, U &x, bool bigEndian)
{
    static_assert(std::is_unsigned_v<U>);
    // Zeroed so that after a short read the missing bytes count as 0 instead of being
    // indeterminate.
    unsigned char bytes[sizeof(U)] = {};
    is.read(reinterpret_cast<char *>(bytes), sizeof(U));
    U result = 0;
    for (std::size_t i = 0; i < sizeof(U); ++i) {
        // In big order the first byte gets the highest shift, in little order the lowest. The
        // bytes 01 02 read as an unsigned short give 0x0102 = 258 in big order and 0x0201 = 513 in
        // little order.
        const std::size_t shift = 8 * (bigEndian ? sizeof(U) - 1 - i : i);
        result |= static_cast<U>(bytes[i]) << shift;
    }
    x = result;
}

template <class U>
void writeOrdered(std::ostream &os, U x, bool bigEndian)
{
    static_assert(std::is_unsigned_v<U>);
    unsigned char bytes[sizeof(U)];
    for (std::size_t i = 0; i < sizeof(U); ++i) {
        const std::size_t shift = 8 * (bigEndian ? sizeof(U) - 1 - i : i);
        bytes[i] = static_cast<unsigned char>(x >> shift);
    }
    os.write(reinterpret_cast<const char *>(bytes), sizeof(U));
}

// Signed numbers and floats travel as the unsigned integer of the same width.
template <class T>
using carrier = std::make_unsigned_t<std::conditional_t<
    std::is_same_v<T, float>, std::int32_t, std::conditional_t<std::is_same_v<T, double>, std::int64_t, T>>>;

template <class T>
void readAs(std::istream &is, T &x, bool bigEndian)
{
    carrier<T> raw = 0;
    readOrdered(is, raw, bigEndian);
    // Copies the bits without converting the value: 0x3F800000 becomes the float 1.0, and 0xFF
    // becomes the signed char -1.
    x = std::bit_cast<T>(raw);
}

template <class T>
void writeAs(std::ostream &os, T x, bool bigEndian)
{
    writeOrdered(os, std::bit_cast<carrier<T>>(x), bigEndian);
}

}  // namespace

#define TH_ENDIAN_FUNCTIONS(T)                                              \
    void read_little(std::istream &is, T &x) { readAs(is, x, false); }      \
    void read_big(std::istream &is, T &x) { readAs(is, x, true); }          \
    void write_little(std::ostream &os, T x) { writeAs(os, x, false); }     \
    void write_big(std::ostream &os, T x) { writeAs(os, x, true); }

TH_ENDIAN_FUNCTIONS(unsigned char)
TH_ENDIAN_FUNCTIONS(unsigned short)
TH_ENDIAN_FUNCTIONS(unsigned int)
TH_ENDIAN_FUNCTIONS(unsigned long long)
TH_ENDIAN_FUNCTIONS(signed char)
TH_ENDIAN_FUNCTIONS(short)
TH_ENDIAN_FUNCTIONS(int)
TH_ENDIAN_FUNCTIONS(long long)
TH_ENDIAN_FUNCTIONS(float)
TH_ENDIAN_FUNCTIONS(double)

#undef TH_ENDIAN_FUNCTIONS

}  // namespace endian
