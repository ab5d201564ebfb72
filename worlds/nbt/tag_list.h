#pragma once

#include "crtp_tag.h"
#include "tag_array.h"
#include "tag_compound.h"
#include "value_initializer.h"

#include <cstddef>
#include <initializer_list>
#include <string>
#include <vector>

namespace nbt {

// A List tag: values in order, all of one element type. A list whose element type is Null
// holds nothing; the first push_back fixes the type.
class tag_list final : public detail::crtp_tag<tag_list> {
public:
    typedef std::vector<value>::iterator iterator;
    typedef std::vector<value>::const_iterator const_iterator;
    static constexpr tag_type type = tag_type::List;

    tag_list() noexcept : tag_list(tag_type::Null) {}
    explicit tag_list(tag_type content_type) noexcept : m_el_type(content_type) {}

    // The element type follows the brace list's kind, even when it is empty.
    tag_list(std::initializer_list<signed char> init);
    tag_list(std::initializer_list<short> init);
    tag_list(std::initializer_list<int> init);
    tag_list(std::initializer_list<long long> init);
    tag_list(std::initializer_list<float> init);
    tag_list(std::initializer_list<double> init);
    tag_list(std::initializer_list<std::string> init);
    tag_list(std::initializer_list<tag_byte_array> init);
    tag_list(std::initializer_list<tag_list> init);
    tag_list(std::initializer_list<tag_compound> init);
    tag_list(std::initializer_list<tag_int_array> init);
    tag_list(std::initializer_list<tag_long_array> init);
    // Every value must hold a tag of the first value's type: std::invalid_argument otherwise.
    tag_list(std::initializer_list<value> init);

    tag_list(const tag_list &) = default;
    tag_list(tag_list &&) noexcept = default;
    tag_list &operator=(const tag_list &) = default;
    tag_list &operator=(tag_list &&) noexcept = default;

    // std::out_of_range when the index is not below the size.
    value &at(std::size_t i);
    const value &at(std::size_t i) const;
    // No bound test.
    value &operator[](std::size_t i) { return m_tags[i]; }
    const value &operator[](std::size_t i) const { return m_tags[i]; }

    // The type is checked first (std::invalid_argument), then the index (std::out_of_range).
    void set(std::size_t i, value &&val);
    // std::invalid_argument for an empty value or one of another type; nothing changes then.
    void push_back(value_initializer &&val);
    void pop_back() { m_tags.pop_back(); }

    tag_type el_type() const { return m_el_type; }
    tag_type element_type() const { return m_el_type; }
    std::size_t size() const { return m_tags.size(); }

    // Removes every element and sets the element type without checking it.
    void reset(tag_type type = tag_type::Null);

    iterator begin() { return m_tags.begin(); }
    iterator end() { return m_tags.end(); }
    const_iterator begin() const { return m_tags.begin(); }
    const_iterator end() const { return m_tags.end(); }
    const_iterator cbegin() const { return m_tags.cbegin(); }
    const_iterator cend() const { return m_tags.cend(); }

    void read_payload(io::stream_reader &reader) override;
    void write_payload(io::stream_writer &writer) const override;

    friend bool operator==(const tag_list &lhs, const tag_list &rhs);
    friend bool operator!=(const tag_list &lhs, const tag_list &rhs);

private:
    template <class T, class Arg>
    void init(std::initializer_list<Arg> init);

    std::vector<value> m_tags;
    tag_type m_el_type = tag_type::Null;
};

}  // namespace nbt
