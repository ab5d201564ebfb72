#pragma once

#include "crtp_tag.h"
#include "value_initializer.h"

#include <cstddef>
#include <initializer_list>
#include <map>
#include <string>
#include <utility>

namespace nbt {

// A Compound tag: a map from unique names to values. Names are ordered byte by byte as
// unsigned values (so "Data" comes before "data"); iteration, writing and printing follow that
// order, not the order in which entries were added.
class tag_compound final : public detail::crtp_tag<tag_compound> {
    typedef std::map<std::string, value> map_t;

public:
    typedef map_t::iterator iterator;
    typedef map_t::const_iterator const_iterator;
    static constexpr tag_type type = tag_type::Compound;

    tag_compound() = default;
    // Pairs are added in order as by insert: the first pair of a name wins.
    tag_compound(std::initializer_list<std::pair<std::string, value_initializer>> init);

    tag_compound(const tag_compound &) = default;
    tag_compound(tag_compound &&) noexcept = default;
    tag_compound &operator=(const tag_compound &) = default;
    tag_compound &operator=(tag_compound &&) noexcept = default;

    // std::out_of_range for a missing name.
    value &at(const std::string &key);
    const value &at(const std::string &key) const;
    // Adds an empty value under a missing name.
    value &operator[](const std::string &key) { return m_tags[key]; }

    // Replaces the entry's tag when the name exists (result: false), adds it otherwise (true).
    std::pair<iterator, bool> put(const std::string &key, value_initializer &&val);
    // Adds the entry only when the name is new; an existing entry stays as it is (false).
    std::pair<iterator, bool> insert(const std::string &key, value_initializer &&val);
    bool erase(const std::string &key);

    bool has_key(const std::string &key) const;
    bool has_key(const std::string &key, tag_type type) const;

    std::size_t size() const { return m_tags.size(); }
    void clear() { m_tags.clear(); }

    iterator begin() { return m_tags.begin(); }
    iterator end() { return m_tags.end(); }
    const_iterator begin() const { return m_tags.begin(); }
    const_iterator end() const { return m_tags.end(); }
    const_iterator cbegin() const { return m_tags.cbegin(); }
    const_iterator cend() const { return m_tags.cend(); }

    void read_payload(io::stream_reader &reader) override;
    void write_payload(io::stream_writer &writer) const override;

    friend bool operator==(const tag_compound &lhs, const tag_compound &rhs) { return lhs.m_tags == rhs.m_tags; }
    friend bool operator!=(const tag_compound &lhs, const tag_compound &rhs) { return !(lhs == rhs); }

private:
    map_t m_tags;
};

}  // namespace nbt
