#pragma once

// The in-memory model of NBT, the game's binary tag format. The library keeps to the standard
// library (byte strings, vectors, streams) so that it stays usable on any thread and outside Qt.

#include <cstdint>
#include <iosfwd>
#include <memory>

namespace nbt {

enum class tag_type : std::int8_t {
    End = 0,
    Byte = 1,
    Short = 2,
    Int = 3,
    Long = 4,
    Float = 5,
    Double = 6,
    Byte_Array = 7,
    String = 8,
    List = 9,
    Compound = 10,
    Int_Array = 11,
    Long_Array = 12,
    Null = -1,  // an empty value, or the element type of a list that has none yet
};

// Numbers 1 to 12 are tag types; 0 (End) only when allow_end is set.
bool is_valid_type(int type, bool allow_end = false);

// Prints "byte", "compound", "null" ...; a number outside the table prints "invalid".
std::ostream &operator<<(std::ostream &os, tag_type tt);

namespace io {
class stream_reader;
class stream_writer;
}  // namespace io

class nbt_visitor;
class const_nbt_visitor;

class tag {
public:
    virtual ~tag() noexcept = default;

    virtual tag_type get_type() const noexcept = 0;

    // A deep copy.
    virtual std::unique_ptr<tag> clone() const & = 0;
    // A new tag of the same class that takes over this tag's contents.
    virtual std::unique_ptr<tag> move_clone() && = 0;
    std::unique_ptr<tag> clone() &&;

    // Throws std::bad_cast when the tag is of another class.
    template <class T>
    T &get_as();
    template <class T>
    const T &get_as() const;

    // Takes over the contents of a tag of the same class; std::bad_cast (and no change) otherwise.
    virtual tag &assign(tag &&rhs) = 0;

    virtual void accept(nbt_visitor &visitor) = 0;
    virtual void accept(const_nbt_visitor &visitor) const = 0;

    virtual void read_payload(io::stream_reader &reader) = 0;
    virtual void write_payload(io::stream_writer &writer) const = 0;

    // A tag of the type with default contents; std::invalid_argument for End, Null and
    // anything outside 1 to 12.
    static std::unique_ptr<tag> create(tag_type type);

    friend bool operator==(const tag &lhs, const tag &rhs);
    friend bool operator!=(const tag &lhs, const tag &rhs);

protected:
    tag() = default;
    tag(const tag &) = default;
    tag(tag &&) noexcept = default;
    tag &operator=(const tag &) = default;
    tag &operator=(tag &&) noexcept = default;

private:
    // Content equality with a tag already known to be of the same class.
    virtual bool equals(const tag &rhs) const = 0;
};

template <class T>
T &tag::get_as()
{
    return dynamic_cast<T &>(*this);
}

template <class T>
const T &tag::get_as() const
{
    return dynamic_cast<const T &>(*this);
}

}  // namespace nbt
