#pragma once

#include "worlds/nbt/endian.h"
#include "worlds/nbt/tag_compound.h"
#include "input_error.h"

#include <istream>
#include <memory>
#include <string>
#include <utility>

namespace nbt {
namespace io {

// Reads named tags and payloads from a byte stream. Malformed input throws input_error; the
// partly built tree is discarded. Storage grows only with data that has actually arrived, so a
// count of two billion in a tiny file costs nothing.
class stream_reader {
public:
    // Open payload reads allowed at once; one more fails with "Too deeply nested".
    static constexpr int max_depth = 1024;

    explicit stream_reader(std::istream &is, endian::endian e = endian::big) noexcept;

    std::istream &get_istr() const { return m_is; }
    endian::endian get_endian() const { return m_endian; }

    // A named tag that must be a compound; its own payload does not count towards the depth.
    std::pair<std::string, std::unique_ptr<tag_compound>> read_compound();
    // A named tag of any type.
    std::pair<std::string, std::unique_ptr<tag>> read_tag();
    // A default tag of the type that reads its payload.
    std::unique_ptr<tag> read_payload(tag_type type);
    tag_type read_type(bool allow_end = false);
    std::string read_string();

    template <class T>
    void read_num(T &x);

private:
    std::istream &m_is;
    int m_depth = 0;
    const endian::endian m_endian;
};

template <class T>
void stream_reader::read_num(T &x)
{
    if (m_endian == endian::big)
        endian::read_big(m_is, x);
    else
        endian::read_little(m_is, x);
}

// The root's name and the root compound.
std::pair<std::string, std::unique_ptr<tag_compound>> read_compound(std::istream &is, endian::endian e = endian::big);
// The root's name and the root tag of any type.
std::pair<std::string, std::unique_ptr<tag>> read_tag(std::istream &is, endian::endian e = endian::big);

}  // namespace io
}  // namespace nbt
