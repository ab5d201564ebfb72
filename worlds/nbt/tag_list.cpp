/*
 * Builds, edits and streams lists whose elements share one tag type, kept in m_el_type beside the
 * elements. The constructors, set and push_back compare types on the way in, and write_payload
 * compares them again on the way out. In the stream a list is its element type, an int count and
 * then bare payloads, so a single type has to be right for all of them. An untyped list, Null in
 * memory, is End in the stream.
 */
#include "tag_list.h"

#include "io/stream_reader.h"
#include "io/stream_writer.h"
#include "tag_primitive.h"
#include "tag_string.h"

#include <stdexcept>

namespace nbt {

// Wraps each argument in a new T. The type is set outside the loop, so an empty brace list still
// produces a typed list.
template <class T, class Arg>
void tag_list::init(std::initializer_list<Arg> init)
{
    m_el_type = T::type;
    m_tags.reserve(init.size());
    for (const Arg &arg : init)
        m_tags.emplace_back(std::make_unique<T>(arg));
}

tag_list::tag_list(std::initializer_list<signed char> il) { init<tag_byte>(il); }
tag_list::tag_list(std::initializer_list<short> il) { init<tag_short>(il); }
tag_list::tag_list(std::initializer_list<int> il) { init<tag_int>(il); }
tag_list::tag_list(std::initializer_list<long long> il) { init<tag_long>(il); }
tag_list::tag_list(std::initializer_list<float> il) { init<tag_float>(il); }
tag_list::tag_list(std::initializer_list<double> il) { init<tag_double>(il); }
tag_list::tag_list(std::initializer_list<std::string> il) { init<tag_string>(il); }
tag_list::tag_list(std::initializer_list<tag_byte_array> il) { init<tag_byte_array>(il); }
tag_list::tag_list(std::initializer_list<tag_list> il) { init<tag_list>(il); }
tag_list::tag_list(std::initializer_list<tag_compound> il) { init<tag_compound>(il); }
tag_list::tag_list(std::initializer_list<tag_int_array> il) { init<tag_int_array>(il); }
tag_list::tag_list(std::initializer_list<tag_long_array> il) { init<tag_long_array>(il); }

tag_list::tag_list(std::initializer_list<value> init)
{
    // Without a first value there is no type to take, so m_el_type keeps its Null default.
    if (init.size() == 0)
        return;
    const tag_type first = init.begin()->get_type();
    std::vector<value> tags;
    tags.reserve(init.size());
    for (const value &val : init) {
        // The test for an empty value is needed beside the type test: if the first value is empty,
        // first is Null and further empty values would match it.
        if (!val || val.get_type() != first)
            throw std::invalid_argument("The values are not all the same type");
        tags.push_back(val);
    }
    m_tags = std::move(tags);
    m_el_type = first;
}

value &tag_list::at(std::size_t i)
{
    return m_tags.at(i);
}

const value &tag_list::at(std::size_t i) const
{
    return m_tags.at(i);
}

void tag_list::set(std::size_t i, value &&val)
{
    // An empty value reports Null, so a list with a real element type refuses it here.
    if (val.get_type() != m_el_type)
        throw std::invalid_argument("The tag type does not match the list's content type");
    m_tags.at(i) = std::move(val);
}

void tag_list::push_back(value_initializer &&val)
{
    if (!val)
        throw std::invalid_argument("The value must not be null");
    // Taken before the move below, after which val may no longer hold its tag.
    const tag_type type = val.get_type();
    if (m_el_type != tag_type::Null && m_el_type != type)
        throw std::invalid_argument("The tag type does not match the list's content type");
    m_tags.push_back(std::move(val));
    // Set only after the element is stored, so a failed allocation leaves an untyped list untyped.
    m_el_type = type;
}

void tag_list::reset(tag_type type)
{
    m_tags.clear();
    m_el_type = type;
}

void tag_list::read_payload(io::stream_reader &reader)
{
    std::istream &is = reader.get_istr();
    const tag_type type = reader.read_type(true);
    int count = 0;
    reader.read_num(count);
    if (count < 0)
        is.setstate(std::ios::failbit);
    if (!is)
        throw io::input_error("Error reading length of tag_list");

    if (type == tag_type::End) {
        // No payloads follow, whatever the count says.
        reset(tag_type::Null);
        return;
    }
    // Drops the old elements before the first payload is read; if one of the reads throws, the
    // list keeps those already added.
    reset(type);
    // Every element takes at least one byte of input, so growing one by one keeps storage in
    // step with what has arrived, however large the announced count.
    for (int i = 0; i < count; ++i)
        m_tags.emplace_back(reader.read_payload(type));
}

void tag_list::write_payload(io::stream_writer &writer) const
{
    std::ostream &os = writer.get_ostr();
    if (size() > io::stream_writer::max_array_len) {
        os.setstate(std::ios::failbit);
        throw std::length_error("List is too large for NBT");
    }
    // An empty list that has a type keeps it: an Int list without elements is written as Int and
    // 0, not as End and 0.
    writer.write_type(m_el_type == tag_type::Null ? tag_type::End : m_el_type);
    writer.write_num(static_cast<int>(size()));
    for (const value &val : m_tags) {
        // Elements can be changed through at, operator[] and the iterators without a type check,
        // so a mismatch can still turn up here. The header and earlier elements are already
        // written by then, and the failbit marks that output as broken.
        if (val.get_type() != m_el_type) {
            os.setstate(std::ios::failbit);
            throw std::logic_error("The tags in the list do not all match the content type");
        }
        writer.write_payload(val.get());
    }
}

bool operator==(const tag_list &lhs, const tag_list &rhs)
{
    // Two empty lists with different element types are not equal.
    return lhs.m_el_type == rhs.m_el_type && lhs.m_tags == rhs.m_tags;
}

bool operator!=(const tag_list &lhs, const tag_list &rhs)
{
    return !(lhs == rhs);
}

}  // namespace nbt
