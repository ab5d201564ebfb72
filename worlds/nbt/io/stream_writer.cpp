/*
 * Writes a named tag in the order the reader takes it apart: type byte, length-prefixed name,
 * payload.
 */
#include "stream_writer.h"

#include <sstream>
#include <stdexcept>

namespace nbt {
namespace io {

stream_writer::stream_writer(std::ostream &os, endian::endian e) noexcept : m_os(os), m_endian(e) {}

void stream_writer::write_tag(const std::string &key, const tag &t)
{
    write_type(t.get_type());
    write_string(key);
    write_payload(t);
}

void stream_writer::write_string(const std::string &str)
{
    // The length goes out as an unsigned short, so without this test a string of 65536 bytes would
    // be written with length 0. When it throws from write_tag, the type byte is already in the
    // stream.
    if (str.size() > max_string_len) {
        m_os.setstate(std::ios::failbit);
        std::ostringstream message;
        message << "String is too long for NBT (" << str.size() << " > " << max_string_len << ")";
        throw std::length_error(message.str());
    }
    write_num(static_cast<unsigned short>(str.size()));
    m_os.write(str.data(), static_cast<std::streamsize>(str.size()));
}

void write_tag(const std::string &key, const tag &t, std::ostream &os, endian::endian e)
{
    stream_writer(os, e).write_tag(key, t);
}

}  // namespace io
}  // namespace nbt
