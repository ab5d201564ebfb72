/*
 * Moves, assigns and streams the text of a string tag.
 */
#include "tag_string.h"

#include "io/stream_reader.h"
#include "io/stream_writer.h"

namespace nbt {

tag_string::tag_string(tag_string &&other) noexcept : m_value(std::move(other.m_value))
{
    // The standard leaves a moved-from string unspecified, so clearing is what guarantees an empty
    // source.
    other.m_value.clear();
}

tag_string &tag_string::operator=(tag_string &&other) noexcept
{
    // Without this test a self-move would clear the tag's own text.
    if (this != &other) {
        m_value = std::move(other.m_value);
        other.m_value.clear();
    }
    return *this;
}

tag_string &tag_string::operator=(const std::string &str)
{
    m_value = str;
    return *this;
}

tag_string &tag_string::operator=(std::string &&str)
{
    m_value = std::move(str);
    return *this;
}

tag_string &tag_string::operator=(const char *str)
{
    m_value = str;
    return *this;
}

void tag_string::read_payload(io::stream_reader &reader)
{
    try {
        // Assigned only once read_string returns, so an input_error leaves the old text in place.
        m_value = reader.read_string();
    } catch (const io::input_error &) {
        throw io::input_error("Error reading tag_string");
    }
}

void tag_string::write_payload(io::stream_writer &writer) const
{
    writer.write_string(m_value);
}

}  // namespace nbt
