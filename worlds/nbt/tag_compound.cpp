/*
 * Edits, looks up and streams the named entries of a compound. Reading takes a type, a name and a
 * payload per entry until an End type appears, so no count is involved. Payloads go back through
 * the reader and writer, which is how nested tags are handled.
 */
#include "tag_compound.h"

#include "io/stream_reader.h"
#include "io/stream_writer.h"

#include <sstream>
#include <stdexcept>

namespace nbt {

tag_compound::tag_compound(std::initializer_list<std::pair<std::string, value_initializer>> init)
{
    for (const auto &entry : init)
        m_tags.emplace(entry.first, value(entry.second));
}

value &tag_compound::at(const std::string &key)
{
    return m_tags.at(key);
}

const value &tag_compound::at(const std::string &key) const
{
    return m_tags.at(key);
}

std::pair<tag_compound::iterator, bool> tag_compound::put(const std::string &key, value_initializer &&val)
{
    auto found = m_tags.find(key);
    if (found != m_tags.end()) {
        found->second = std::move(val);
        return {found, false};
    }
    return m_tags.emplace(key, std::move(val));
}

std::pair<tag_compound::iterator, bool> tag_compound::insert(const std::string &key, value_initializer &&val)
{
    // Looking first keeps val intact when the name is taken: std::map::emplace may move it into a
    // new node before it notices the duplicate.
    auto found = m_tags.find(key);
    if (found != m_tags.end())
        return {found, false};
    return m_tags.emplace(key, std::move(val));
}

bool tag_compound::erase(const std::string &key)
{
    return m_tags.erase(key) != 0;
}

bool tag_compound::has_key(const std::string &key) const
{
    return m_tags.find(key) != m_tags.end();
}

bool tag_compound::has_key(const std::string &key, tag_type type) const
{
    auto found = m_tags.find(key);
    // An entry without a tag has type Null, so it matches only when Null is asked for.
    return found != m_tags.end() && found->second.get_type() == type;
}

void tag_compound::read_payload(io::stream_reader &reader)
{
    // Old entries go before anything is read; if a later read throws, the entries completed so far
    // remain.
    m_tags.clear();
    for (;;) {
        const tag_type type = reader.read_type(true);
        if (type == tag_type::End)
            return;
        std::string key;
        try {
            key = reader.read_string();
        } catch (const io::input_error &) {
            std::ostringstream message;
            message << "Error reading key of tag_" << type;
            throw io::input_error(message.str());
        }
        // Read even when the name is already present, because its bytes must be consumed before
        // the next type can be read.
        auto payload = reader.read_payload(type);
        // The first entry of a name wins.
        m_tags.emplace(std::move(key), value(std::move(payload)));
    }
}

void tag_compound::write_payload(io::stream_writer &writer) const
{
    for (const auto &[key, val] : m_tags) {
        // Indexing by a missing name leaves an entry without a tag, which the format cannot
        // express; refuse it before any byte of the entry is written.
        if (!val) {
            writer.get_ostr().setstate(std::ios::failbit);
            throw std::logic_error("The compound entry \"" + key + "\" holds no tag");
        }
        writer.write_tag(key, val.get());
    }
    // Written for an empty compound too, since End is the only normal way out of the loop in
    // read_payload.
    writer.write_type(tag_type::End);
}

}  // namespace nbt
