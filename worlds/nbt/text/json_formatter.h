#pragma once

#include "worlds/nbt/tag.h"

#include <iosfwd>

namespace nbt {
namespace text {

// Prints a tag tree as indented, JSON-like text for people to read: numbers other than Int
// carry a type suffix, names are not quoted and nothing is escaped, so it is not JSON and is
// never parsed back.
class json_formatter {
public:
    // Prints the tag without a name and without a final line break.
    void print(std::ostream &os, const tag &t) const;
};

}  // namespace text

// Prints the tag with a shared json_formatter.
std::ostream &operator<<(std::ostream &os, const tag &t);

}  // namespace nbt
