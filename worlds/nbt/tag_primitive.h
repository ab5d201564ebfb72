/*
 * Wraps one C++ number as an NBT number tag. The number type alone fixes the tag type, through
 * detail::get_primitive_type, which value.cpp also uses to compare number widths. Implicit
 * conversions both ways let a tag stand in for its number.
 */
#pragma once

#include "crtp_tag.h"

#include <type_traits>

namespace nbt {
namespace detail {

// Has no general definition, so other number types, unsigned ones included, do not compile.
template <class T>
struct get_primitive_type;
template <>
struct get_primitive_type<signed char> : std::integral_constant<tag_type, tag_type::Byte> {};
template <>
struct get_primitive_type<short> : std::integral_constant<tag_type, tag_type::Short> {};
template <>
struct get_primitive_type<int> : std::integral_constant<tag_type, tag_type::Int> {};
template <>
struct get_primitive_type<long long> : std::integral_constant<tag_type, tag_type::Long> {};
template <>
struct get_primitive_type<float> : std::integral_constant<tag_type, tag_type::Float> {};
template <>
struct get_primitive_type<double> : std::integral_constant<tag_type, tag_type::Double> {};

}  // namespace detail

// A number tag: Byte, Short, Int, Long, Float or Double.
template <class T>
class tag_primitive final : public detail::crtp_tag<tag_primitive<T>> {
public:
    typedef T value_type;
    static constexpr tag_type type = detail::get_primitive_type<T>::value;

    // Not explicit, so a plain number converts to a tag; without an argument the tag holds 0.
    constexpr tag_primitive(T val = 0) noexcept : m_value(val) {}

    // Gives access to the stored number itself: after tag_int t(3), t += 2 leaves 5 in the tag.
    operator T &() { return m_value; }
    constexpr operator T() const { return m_value; }
    constexpr T get() const { return m_value; }

    tag_primitive &operator=(T val)
    {
        m_value = val;
        return *this;
    }
    tag_primitive &set(T val)
    {
        m_value = val;
        return *this;
    }

    void read_payload(io::stream_reader &reader) override;
    void write_payload(io::stream_writer &writer) const override;

private:
    T m_value;
};

template <class T>
bool operator==(const tag_primitive<T> &lhs, const tag_primitive<T> &rhs)
{
    // Follows the number's own comparison, so a Float or Double tag holding NaN is not equal even
    // to itself.
    return lhs.get() == rhs.get();
}
template <class T>
bool operator!=(const tag_primitive<T> &lhs, const tag_primitive<T> &rhs)
{
    return !(lhs == rhs);
}

extern template class tag_primitive<signed char>;
extern template class tag_primitive<short>;
extern template class tag_primitive<int>;
extern template class tag_primitive<long long>;
extern template class tag_primitive<float>;
extern template class tag_primitive<double>;

}  // namespace nbt
