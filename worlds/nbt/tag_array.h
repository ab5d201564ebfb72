/*
 * Wraps a std::vector of signed char, int or long long as an NBT array tag. The element type alone
 * selects the tag type, at compile time, through detail::get_array_type. Element access and
 * editing go straight to the vector, while the payload methods that stream it are compiled once,
 * in tag_array.cpp.
 */
#pragma once

#include "crtp_tag.h"

#include <cstddef>
#include <initializer_list>
#include <type_traits>
#include <vector>

namespace nbt {
namespace detail {

// Has no general definition, so a tag_array of another element type does not compile.
template <class T>
struct get_array_type;
template <>
struct get_array_type<signed char> : std::integral_constant<tag_type, tag_type::Byte_Array> {};
template <>
struct get_array_type<int> : std::integral_constant<tag_type, tag_type::Int_Array> {};
template <>
struct get_array_type<long long> : std::integral_constant<tag_type, tag_type::Long_Array> {};

}  // namespace detail

// A Byte_Array, Int_Array or Long_Array tag: a vector of numbers in order.
template <class T>
class tag_array final : public detail::crtp_tag<tag_array<T>> {
public:
    typedef typename std::vector<T>::iterator iterator;
    typedef typename std::vector<T>::const_iterator const_iterator;
    typedef T value_type;
    static constexpr tag_type type = detail::get_array_type<T>::value;

    tag_array() = default;
    tag_array(std::initializer_list<T> init) : m_data(init) {}
    // Takes over the caller's buffer instead of copying the elements.
    explicit tag_array(std::vector<T> &&vec) noexcept : m_data(std::move(vec)) {}

    std::vector<T> &get() { return m_data; }
    const std::vector<T> &get() const { return m_data; }

    // Throws std::out_of_range when the index is not below the size.
    T &at(std::size_t i) { return m_data.at(i); }
    // Returns a copy, whereas the non-const form returns a reference through which the element can
    // be changed.
    T at(std::size_t i) const { return m_data.at(i); }
    // No bound test.
    T &operator[](std::size_t i) { return m_data[i]; }
    T operator[](std::size_t i) const { return m_data[i]; }

    void push_back(T val) { m_data.push_back(val); }
    // The array must not be empty, as std::vector leaves that case undefined.
    void pop_back() { m_data.pop_back(); }
    std::size_t size() const { return m_data.size(); }
    void clear() { m_data.clear(); }

    iterator begin() { return m_data.begin(); }
    iterator end() { return m_data.end(); }
    const_iterator begin() const { return m_data.begin(); }
    const_iterator end() const { return m_data.end(); }
    const_iterator cbegin() const { return m_data.cbegin(); }
    const_iterator cend() const { return m_data.cend(); }

    void read_payload(io::stream_reader &reader) override;
    void write_payload(io::stream_writer &writer) const override;

private:
    std::vector<T> m_data;
};

template <class T>
bool operator==(const tag_array<T> &lhs, const tag_array<T> &rhs)
{
    // Length, order and values must all agree: {1, 2} differs from {2, 1}.
    return lhs.get() == rhs.get();
}
template <class T>
bool operator!=(const tag_array<T> &lhs, const tag_array<T> &rhs)
{
    return !(lhs == rhs);
}

// Stops including files from generating the payload methods themselves; they link to the
// instantiations in tag_array.cpp.
extern template class tag_array<signed char>;
extern template class tag_array<int>;
extern template class tag_array<long long>;

}  // namespace nbt
