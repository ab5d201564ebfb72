/*
 * The C++ type of the argument, not its magnitude, picks the tag class, and the new tag passes
 * straight to the value base as its sole owner.
 */
#include "value_initializer.h"

#include "tag_primitive.h"
#include "tag_string.h"

namespace nbt {

value_initializer::value_initializer(signed char val) : value(std::make_unique<tag_byte>(val)) {}
value_initializer::value_initializer(short val) : value(std::make_unique<tag_short>(val)) {}
value_initializer::value_initializer(int val) : value(std::make_unique<tag_int>(val)) {}
// 5 makes a tag_int but 5LL a tag_long; a slot created from 5 later refuses a long long with
// std::bad_cast.
value_initializer::value_initializer(long long val) : value(std::make_unique<tag_long>(val)) {}
value_initializer::value_initializer(float val) : value(std::make_unique<tag_float>(val)) {}
value_initializer::value_initializer(double val) : value(std::make_unique<tag_double>(val)) {}
value_initializer::value_initializer(const std::string &str) : value(std::make_unique<tag_string>(str)) {}
value_initializer::value_initializer(std::string &&str) : value(std::make_unique<tag_string>(std::move(str))) {}
// Needed for literals: going through std::string would take two user-defined conversions, which
// C++ does not chain implicitly.
value_initializer::value_initializer(const char *str) : value(std::make_unique<tag_string>(str)) {}

}  // namespace nbt
