#pragma once

#include "worlds/nbt/endian.h"
#include "worlds/nbt/tag.h"

#include <cstddef>
#include <cstdint>
#include <ostream>
#include <string>

namespace nbt {
namespace io {

// Writes named tags and payloads to a byte stream. Over-long strings, arrays and lists throw
// std::length_error and a mistyped list element std::logic_error, with the stream put into its
// failed state; bytes already written stay in the stream, so callers write into memory and
// store the result only after the whole write succeeded.
class stream_writer {
public:
    static constexpr std::size_t max_string_len = UINT16_MAX;
    static constexpr std::size_t max_array_len = INT32_MAX;

    explicit stream_writer(std::ostream &os, endian::endian e = endian::big) noexcept;

    std::ostream &get_ostr() const { return m_os; }
    endian::endian get_endian() const { return m_endian; }

    void write_tag(const std::string &key, const tag &t);
    void write_payload(const tag &t) { t.write_payload(*this); }
    void write_type(tag_type tt) { write_num(static_cast<signed char>(tt)); }
    void write_string(const std::string &str);

    template <class T>
    void write_num(T x);

private:
    std::ostream &m_os;
    const endian::endian m_endian;
};

template <class T>
void stream_writer::write_num(T x)
{
    if (m_endian == endian::big)
        endian::write_big(m_os, x);
    else
        endian::write_little(m_os, x);
}

// Writes the tag as a named tag.
void write_tag(const std::string &key, const tag &t, std::ostream &os, endian::endian e = endian::big);

}  // namespace io
}  // namespace nbt
