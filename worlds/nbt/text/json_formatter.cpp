/*
 * Prints a tag tree by letting each tag call back the visit overload for its own type. Lists and
 * compounds pass their children to write_value, which sends them through the same visitor, so
 * nesting is plain recursion. The shared m_level holds the current depth. A visit never indents
 * its own first line; the container that places a child does that before printing it.
 */
#include "json_formatter.h"

#include "worlds/nbt/const_nbt_visitor.h"
#include "worlds/nbt/tag_array.h"
#include "worlds/nbt/tag_compound.h"
#include "worlds/nbt/tag_list.h"
#include "worlds/nbt/tag_primitive.h"
#include "worlds/nbt/tag_string.h"

#include <cmath>
#include <ostream>

namespace nbt {
namespace text {
namespace {

class json_fmt_visitor final : public const_nbt_visitor {
public:
    explicit json_fmt_visitor(std::ostream &os) : m_os(os) {}

    // The cast is needed because a stream prints signed char as a character: 65 would appear as A
    // instead of 65.
    void visit(const tag_byte &b) override { m_os << static_cast<int>(b.get()) << "b"; }
    void visit(const tag_short &s) override { m_os << s.get() << "s"; }
    void visit(const tag_int &i) override { m_os << i.get(); }
    void visit(const tag_long &l) override { m_os << l.get() << "l"; }
    void visit(const tag_float &f) override
    {
        // Nine significant digits tell any two floats apart, and 17 do the same for doubles. With
        // default stream flags 0.1f prints as 0.100000001f.
        write_float(f.get(), 9);
        m_os << "f";
    }
    void visit(const tag_double &d) override
    {
        write_float(d.get(), 17);
        m_os << "d";
    }
    // Prints only the size, not the elements, unlike the Int and Long arrays below.
    void visit(const tag_byte_array &ba) override { m_os << "[" << ba.size() << " bytes]"; }
    void visit(const tag_string &s) override { m_os << '"' << s.get() << '"'; }
    void visit(const tag_int_array &ia) override { write_numbers(ia); }
    void visit(const tag_long_array &la) override { write_numbers(la); }

    void visit(const tag_list &l) override
    {
        m_os << "[";
        // Only lists of containers get a line per element; an empty one still prints as [] on a
        // single line.
        const bool multiline = l.size() > 0 && (l.el_type() == tag_type::List || l.el_type() == tag_type::Compound);
        if (!multiline) {
            for (std::size_t i = 0; i < l.size(); ++i) {
                if (i != 0)
                    m_os << ", ";
                write_value(l[i]);
            }
            m_os << "]";
            return;
        }
        m_os << "\n";
        // Raised for the children and lowered again before the closing bracket, which therefore
        // lines up with the line that opened the list.
        ++m_level;
        for (std::size_t i = 0; i < l.size(); ++i) {
            indent();
            write_value(l[i]);
            if (i + 1 != l.size())
                m_os << ",";
            m_os << "\n";
        }
        --m_level;
        indent();
        m_os << "]";
    }

    void visit(const tag_compound &c) override
    {
        if (c.size() == 0) {
            m_os << "{}";
            return;
        }
        m_os << "{\n";
        ++m_level;
        std::size_t i = 0;
        for (const auto &[key, val] : c) {
            indent();
            m_os << key << ": ";
            write_value(val);
            // Counts the entry just printed, so the comma is left out after the last one.
            if (++i != c.size())
                m_os << ",";
            m_os << "\n";
        }
        --m_level;
        indent();
        m_os << "}";
    }

private:
    void indent()
    {
        for (int i = 0; i < m_level; ++i)
            m_os << m_indent_str;
    }

    void write_value(const value &val)
    {
        // A compound may hold an entry without a tag, created by indexing a missing name; it has
        // nothing to visit.
        if (val)
            val.get().accept(*this);
        else
            m_os << "null";
    }

    template <class T>
    void write_numbers(const tag_array<T> &array)
    {
        m_os << "[";
        bool first = true;
        for (T v : array) {
            if (!first)
                m_os << ", ";
            m_os << v;
            first = false;
        }
        m_os << "]";
    }

    // Enough digits to read the exact number back; the precision stays set on the stream.
    template <class T>
    void write_float(T val, int precision)
    {
        if (std::isfinite(val)) {
            m_os.precision(precision);
            m_os << val;
        } else if (std::isinf(val)) {
            // Infinity has to be told apart by sign here. The callers still add their suffix,
            // giving -Infinityf or NaNd.
            if (val < 0)
                m_os << "-";
            m_os << "Infinity";
        } else {
            m_os << "NaN";
        }
    }

    const char *const m_indent_str = "  ";
    // Only a reference, so the stream must outlive the visitor.
    std::ostream &m_os;
    int m_level = 0;
};

}  // namespace

void json_formatter::print(std::ostream &os, const tag &t) const
{
    // A new visitor for each call starts at depth 0.
    json_fmt_visitor visitor(os);
    t.accept(visitor);
}

}  // namespace text

std::ostream &operator<<(std::ostream &os, const tag &t)
{
    // One instance can serve all calls because the formatter holds no state.
    static const text::json_formatter formatter;
    formatter.print(os, t);
    return os;
}

}  // namespace nbt
