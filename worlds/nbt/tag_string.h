/*
 * Wraps a std::string as an NBT string tag. Construction, assignment and conversion accept or
 * yield plain strings, so callers seldom need to name the tag class, and the payload methods pass
 * the text to the stream reader and writer.
 */
#pragma once

#include "crtp_tag.h"

#include <string>

namespace nbt {

// A String tag. The bytes are kept and written as they are: callers put UTF-8 in and take
// UTF-8 out.
class tag_string final : public detail::crtp_tag<tag_string> {
public:
    static constexpr tag_type type = tag_type::String;

    tag_string() = default;
    tag_string(const std::string &str) : m_value(str) {}
    tag_string(std::string &&str) noexcept : m_value(std::move(str)) {}
    // The pointer must not be null, and the text ends at the first zero byte; use std::string for
    // text that contains one.
    tag_string(const char *str) : m_value(str) {}
    tag_string(const tag_string &) = default;
    // The source is left empty.
    tag_string(tag_string &&other) noexcept;
    tag_string &operator=(const tag_string &) = default;
    tag_string &operator=(tag_string &&other) noexcept;

    // Refers to the stored text, so changes made through it change the tag.
    operator std::string &() { return m_value; }
    operator const std::string &() const { return m_value; }
    const std::string &get() const { return m_value; }

    tag_string &operator=(const std::string &str);
    tag_string &operator=(std::string &&str);
    tag_string &operator=(const char *str);
    void set(const std::string &str) { m_value = str; }
    void set(std::string &&str) { m_value = std::move(str); }

    void read_payload(io::stream_reader &reader) override;
    void write_payload(io::stream_writer &writer) const override;

private:
    std::string m_value;
};

inline bool operator==(const tag_string &lhs, const tag_string &rhs)
{
    // Compares bytes, so upper and lower case differ.
    return lhs.get() == rhs.get();
}
inline bool operator!=(const tag_string &lhs, const tag_string &rhs)
{
    return !(lhs == rhs);
}

}  // namespace nbt
