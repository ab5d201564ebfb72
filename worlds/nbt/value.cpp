/*
 * Implements a holder for one tag or none, through which tags are created, changed and read
 * without naming their class. Assigning a number, a string or a tag to an empty value creates a
 * tag; assigning to a filled one updates the tag it holds. Numbers may widen but not narrow on the
 * way in or out. Access by name or index goes through get_as to the compound or list inside.
 */
#include "value.h"

#include "tag_compound.h"
#include "tag_list.h"
#include "tag_primitive.h"
#include "tag_string.h"

namespace nbt {

value::value(tag &&t) : m_tag(std::move(t).move_clone()) {}

// Clones the tag, so the copy can be changed without touching the source.
value::value(const value &rhs) : m_tag(rhs.m_tag ? rhs.m_tag->clone() : nullptr) {}

value &value::operator=(const value &rhs)
{
    // The clone is complete before the old tag is released, so assigning a value from inside this
    // value's own tree works.
    if (this != &rhs)
        m_tag = rhs.m_tag ? rhs.m_tag->clone() : nullptr;
    return *this;
}

value &value::operator=(tag &&t)
{
    set(std::move(t));
    return *this;
}

void value::set(tag &&t)
{
    if (m_tag)
        m_tag->assign(std::move(t));
    else
        m_tag = std::move(t).move_clone();
}

// A number may go into a held number tag of its own type or a wider one, never a narrower one.
template <class T>
value &value::assign_number(T val)
{
    // The range tests here and in read_number rely on tag_type listing the number types from Byte
    // to Double in widening order.
    constexpr tag_type own = detail::get_primitive_type<T>::value;
    if (!m_tag) {
        m_tag = std::make_unique<tag_primitive<T>>(val);
        return *this;
    }
    const tag_type held = m_tag->get_type();
    // Types decide, not magnitudes: the int 5 is refused by a held Short, while the short 5 goes
    // into a held Int, which stays an Int.
    if (held < own || held > tag_type::Double)
        throw std::bad_cast();
    switch (held) {
    case tag_type::Byte: static_cast<tag_byte &>(*m_tag).set(static_cast<signed char>(val)); break;
    case tag_type::Short: static_cast<tag_short &>(*m_tag).set(static_cast<short>(val)); break;
    case tag_type::Int: static_cast<tag_int &>(*m_tag).set(static_cast<int>(val)); break;
    case tag_type::Long: static_cast<tag_long &>(*m_tag).set(static_cast<long long>(val)); break;
    // Widening to Float can still round: the int 16777217 is stored as 16777216.
    case tag_type::Float: static_cast<tag_float &>(*m_tag).set(static_cast<float>(val)); break;
    case tag_type::Double: static_cast<tag_double &>(*m_tag).set(static_cast<double>(val)); break;
    default: throw std::bad_cast();
    }
    return *this;
}

// A held number reads as its own type or a wider one, never as a narrower one.
template <class T>
T value::read_number() const
{
    constexpr tag_type own = detail::get_primitive_type<T>::value;
    if (!m_tag)
        throw std::bad_cast();
    const tag_type held = m_tag->get_type();
    // A held Short with 5 reads as an int, but a held Int with 5 does not read as a short.
    if (held < tag_type::Byte || held > own)
        throw std::bad_cast();
    switch (held) {
    case tag_type::Byte: return static_cast<T>(static_cast<const tag_byte &>(*m_tag).get());
    case tag_type::Short: return static_cast<T>(static_cast<const tag_short &>(*m_tag).get());
    case tag_type::Int: return static_cast<T>(static_cast<const tag_int &>(*m_tag).get());
    case tag_type::Long: return static_cast<T>(static_cast<const tag_long &>(*m_tag).get());
    case tag_type::Float: return static_cast<T>(static_cast<const tag_float &>(*m_tag).get());
    case tag_type::Double: return static_cast<T>(static_cast<const tag_double &>(*m_tag).get());
    default: throw std::bad_cast();
    }
}

// The argument's C++ type picks the tag for an empty value: assigning 5 creates an Int, 5LL a
// Long.
value &value::operator=(signed char val) { return assign_number(val); }
value &value::operator=(short val) { return assign_number(val); }
value &value::operator=(int val) { return assign_number(val); }
value &value::operator=(long long val) { return assign_number(val); }
value &value::operator=(float val) { return assign_number(val); }
value &value::operator=(double val) { return assign_number(val); }

value::operator signed char() const { return read_number<signed char>(); }
value::operator short() const { return read_number<short>(); }
value::operator int() const { return read_number<int>(); }
value::operator long long() const { return read_number<long long>(); }
value::operator float() const { return read_number<float>(); }
value::operator double() const { return read_number<double>(); }

value &value::operator=(const std::string &str)
{
    // An empty value gets a new string tag; otherwise the held string tag takes the new text.
    if (!m_tag)
        m_tag = std::make_unique<tag_string>(str);
    else
        m_tag->get_as<tag_string>().set(str);
    return *this;
}

value &value::operator=(std::string &&str)
{
    if (!m_tag)
        m_tag = std::make_unique<tag_string>(std::move(str));
    else
        m_tag->get_as<tag_string>().set(std::move(str));
    return *this;
}

value::operator const std::string &() const
{
    // The reference points into the held tag, so it must not be used after that tag is gone.
    return get_as<tag_string>().get();
}

value &value::at(const std::string &key)
{
    // Throws std::out_of_range for a missing name, while operator[] below adds an empty value
    // under it.
    return get_as<tag_compound>().at(key);
}

const value &value::at(const std::string &key) const
{
    return get_as<tag_compound>().at(key);
}

value &value::operator[](const std::string &key)
{
    return get_as<tag_compound>()[key];
}

value &value::operator[](const char *key)
{
    // Builds a std::string from key, which must not be null.
    return get_as<tag_compound>()[key];
}

value &value::at(std::size_t i)
{
    return get_as<tag_list>().at(i);
}

const value &value::at(std::size_t i) const
{
    return get_as<tag_list>().at(i);
}

value &value::operator[](std::size_t i)
{
    // The index is not checked here; at is the checked form.
    return get_as<tag_list>()[i];
}

const value &value::operator[](std::size_t i) const
{
    return get_as<tag_list>()[i];
}

tag_type value::get_type() const
{
    // Lets callers ask for the type without testing for an empty value first.
    return m_tag ? m_tag->get_type() : tag_type::Null;
}

bool operator==(const value &lhs, const value &rhs)
{
    // Two empty values are equal, an empty and a filled one are not; settling this first keeps the
    // line below from dereferencing a null pointer.
    if (!lhs.m_tag || !rhs.m_tag)
        return !lhs.m_tag && !rhs.m_tag;
    return *lhs.m_tag == *rhs.m_tag;
}

bool operator!=(const value &lhs, const value &rhs)
{
    return !(lhs == rhs);
}

}  // namespace nbt
