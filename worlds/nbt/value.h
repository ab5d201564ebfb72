#pragma once

#include "tag.h"

#include <cstddef>
#include <memory>
#include <string>
#include <typeinfo>

namespace nbt {

// The owning holder of one tag, or of nothing (an empty value, type Null). Every map entry and
// list slot is a value, so every node of a tree has exactly one owner. Copying is deep.
class value {
public:
    value() noexcept = default;
    explicit value(std::unique_ptr<tag> &&t) noexcept : m_tag(std::move(t)) {}
    // A new tag of the same class takes over the contents.
    explicit value(tag &&t);

    value(const value &rhs);
    value(value &&) noexcept = default;
    value &operator=(const value &rhs);
    value &operator=(value &&) noexcept = default;

    // A held tag takes over the contents of a tag of its own class (std::bad_cast otherwise);
    // an empty value gets a new tag.
    value &operator=(tag &&t);
    void set(tag &&t);

    // Numbers only widen: the held tag keeps its type and stores the number when that type is at
    // least as wide (std::bad_cast otherwise); an empty value gets a tag of the number's type.
    value &operator=(signed char val);
    value &operator=(short val);
    value &operator=(int val);
    value &operator=(long long val);
    value &operator=(float val);
    value &operator=(double val);

    // A held String takes the text; an empty value becomes a String; std::bad_cast otherwise.
    value &operator=(const std::string &str);
    value &operator=(std::string &&str);

    // Reads that never narrow: std::bad_cast when the held tag is wider, not a number, or absent.
    explicit operator signed char() const;
    explicit operator short() const;
    explicit operator int() const;
    explicit operator long long() const;
    explicit operator float() const;
    explicit operator double() const;

    // Only a held String; std::bad_cast otherwise.
    explicit operator const std::string &() const;

    // Entries of a held compound (std::bad_cast otherwise). at() throws std::out_of_range for a
    // missing name; indexing adds an empty entry.
    value &at(const std::string &key);
    const value &at(const std::string &key) const;
    value &operator[](const std::string &key);
    value &operator[](const char *key);

    // Elements of a held list (std::bad_cast otherwise). at() throws std::out_of_range; indexing
    // has no bound test.
    value &at(std::size_t i);
    const value &at(std::size_t i) const;
    value &operator[](std::size_t i);
    const value &operator[](std::size_t i) const;

    explicit operator bool() const { return m_tag != nullptr; }

    // Precondition: the value holds a tag.
    tag &get() { return *m_tag; }
    const tag &get() const { return *m_tag; }
    std::unique_ptr<tag> &get_ptr() { return m_tag; }
    const std::unique_ptr<tag> &get_ptr() const { return m_tag; }

    tag_type get_type() const;

    // std::bad_cast when the value is empty or holds another class.
    template <class T>
    T &get_as();
    template <class T>
    const T &get_as() const;

    friend bool operator==(const value &lhs, const value &rhs);
    friend bool operator!=(const value &lhs, const value &rhs);

private:
    template <class T>
    value &assign_number(T val);
    template <class T>
    T read_number() const;

    std::unique_ptr<tag> m_tag;
};

template <class T>
T &value::get_as()
{
    if (!m_tag)
        throw std::bad_cast();
    return m_tag->get_as<T>();
}

template <class T>
const T &value::get_as() const
{
    if (!m_tag)
        throw std::bad_cast();
    return m_tag->get_as<T>();
}

}  // namespace nbt
