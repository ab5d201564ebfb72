/*
 * Parses a named tag as a type byte, a length-prefixed name and a payload. For the payload it
 * makes an empty tag of that type and hands it this reader, so the tag pulls in its own contents
 * and can come back here for nested ones. The free functions build a reader for a single call.
 */
#include "stream_reader.h"

#include <string>

namespace nbt {
namespace io {

stream_reader::stream_reader(std::istream &is, endian::endian e) noexcept : m_is(is), m_endian(e) {}

std::pair<std::string, std::unique_ptr<tag_compound>> stream_reader::read_compound()
{
    if (read_type() != tag_type::Compound) {
        m_is.setstate(std::ios::failbit);
        throw input_error("Tag is not a compound");
    }
    std::string key = read_string();
    auto comp = std::make_unique<tag_compound>();
    comp->read_payload(*this);
    return {std::move(key), std::move(comp)};
}

std::pair<std::string, std::unique_ptr<tag>> stream_reader::read_tag()
{
    // End is refused here because allow_end is left false, so read_payload gets a type that
    // tag::create can build.
    const tag_type type = read_type();
    std::string key = read_string();
    auto t = read_payload(type);
    return {std::move(key), std::move(t)};
}

std::unique_ptr<tag> stream_reader::read_payload(tag_type type)
{
    // Lowers the depth on every way out, exceptions included, so it also undoes the increment when
    // the check below throws.
    struct DepthGuard {
        int &depth;
        ~DepthGuard() { --depth; }
    } guard{++m_depth};
    if (m_depth > max_depth)
        throw input_error("Too deeply nested");
    auto t = tag::create(type);
    t->read_payload(*this);
    return t;
}

tag_type stream_reader::read_type(bool allow_end)
{
    const int type = m_is.get();
    // Tested before the value, so that the end of input is reported as a read error and not as an
    // invalid type.
    if (!m_is)
        throw input_error("Error reading tag type");
    if (!is_valid_type(type, allow_end)) {
        m_is.setstate(std::ios::failbit);
        throw input_error("Invalid tag type: " + std::to_string(type));
    }
    return static_cast<tag_type>(type);
}

std::string stream_reader::read_string()
{
    // Counts bytes, not characters. Two bytes hold at most 65535, which bounds the allocation made
    // before the text has been read.
    unsigned short length = 0;
    read_num(length);
    if (!m_is)
        throw input_error("Error reading string");
    std::string ret(length, '\0');
    m_is.read(ret.data(), length);
    if (!m_is)
        throw input_error("Error reading string");
    return ret;
}

std::pair<std::string, std::unique_ptr<tag_compound>> read_compound(std::istream &is, endian::endian e)
{
    return stream_reader(is, e).read_compound();
}

std::pair<std::string, std::unique_ptr<tag>> read_tag(std::istream &is, endian::endian e)
{
    return stream_reader(is, e).read_tag();
}

}  // namespace io
}  // namespace nbt
