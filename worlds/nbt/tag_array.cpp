/*
 * Reads and writes the payloads of the three number-array tags. Both directions use an int count
 * followed by the elements: signed char data moves in raw blocks, while int and long long values
 * go one at a time through read_num and write_num. A bad count, a short read or an oversized array
 * sets the stream's failbit and throws, with the message picked from array_texts by element type.
 */
#include "tag_array.h"

#include "io/stream_reader.h"
#include "io/stream_writer.h"

#include <algorithm>
#include <stdexcept>

namespace nbt {
namespace {

template <class T>
struct array_texts;

template <>
struct array_texts<signed char> {
    static constexpr const char *length = "Error reading length of tag_byte_array";
    static constexpr const char *contents = "Error reading contents of tag_byte_array";
    static constexpr const char *too_large = "Byte array is too large for NBT";
};

template <>
struct array_texts<int> {
    static constexpr const char *length = "Error reading length of generic array tag";
    static constexpr const char *contents = "Error reading contents of generic array tag";
    static constexpr const char *too_large = "Generic array is too large for NBT";
};

template <>
struct array_texts<long long> {
    static constexpr const char *length = "Error reading length of tag_long_array";
    static constexpr const char *contents = "Error reading contents of tag_long_array";
    static constexpr const char *too_large = "Long array is too large for NBT";
};

// The count comes from the input and may announce two billion bytes in a file of a few. Read in
// blocks that double as data keeps arriving, so that storage never runs far ahead of the bytes
// that are really there.
void readBytes(std::istream &is, std::vector<signed char> &data, std::size_t count)
{
    // For a count of 200000 the blocks are 65536, 65536 and 68928 bytes: the second matches what
    // is already held, the last is cut to what remains.
    constexpr std::size_t firstBlock = 64 * 1024;
    data.clear();
    while (data.size() < count) {
        const std::size_t block = std::min(count - data.size(), std::max(firstBlock, data.size()));
        const std::size_t start = data.size();
        data.resize(start + block);
        is.read(reinterpret_cast<char *>(data.data() + start), static_cast<std::streamsize>(block));
        // After a short read the unread tail of the block stays zero; the caller tests the stream
        // and throws.
        if (!is)
            return;
    }
}

}  // namespace

template <class T>
void tag_array<T>::read_payload(io::stream_reader &reader)
{
    std::istream &is = reader.get_istr();
    int count = 0;
    reader.read_num(count);
    // Turns a negative count into a stream failure, so the test below reports it and it never
    // reaches the cast to size_t, where -1 would become a huge size.
    if (count < 0)
        is.setstate(std::ios::failbit);
    if (!is)
        throw io::input_error(array_texts<T>::length);

    if constexpr (std::is_same_v<T, signed char>) {
        readBytes(is, m_data, static_cast<std::size_t>(count));
    } else {
        // No reserve from the count: each value must arrive before it takes room.
        m_data.clear();
        for (int i = 0; i < count && is; ++i) {
            T val;
            reader.read_num(val);
            if (is)
                m_data.push_back(val);
        }
    }
    if (!is)
        throw io::input_error(array_texts<T>::contents);
}

template <class T>
void tag_array<T>::write_payload(io::stream_writer &writer) const
{
    // Tested before the count goes out, so an oversized array writes nothing.
    if (size() > io::stream_writer::max_array_len) {
        writer.get_ostr().setstate(std::ios::failbit);
        throw std::length_error(array_texts<T>::too_large);
    }
    writer.write_num(static_cast<int>(size()));
    if constexpr (std::is_same_v<T, signed char>) {
        writer.get_ostr().write(reinterpret_cast<const char *>(m_data.data()), static_cast<std::streamsize>(m_data.size()));
    } else {
        for (T val : m_data)
            writer.write_num(val);
    }
}

// The payload methods are defined only in this source file, so each element type has to be
// instantiated here.
template class tag_array<signed char>;
template class tag_array<int>;
template class tag_array<long long>;

}  // namespace nbt
