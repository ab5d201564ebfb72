/*
 * Holds the parts of the tag base class that depend on the type numbers or on the concrete
 * classes: checking and printing a type, making a default tag, and comparing or moving tags
 * through the base class. While reading, is_valid_type screens the number from the input before
 * create turns it into an object that then reads its own payload.
 */
#include "tag.h"

#include "tag_array.h"
#include "tag_compound.h"
#include "tag_list.h"
#include "tag_primitive.h"
#include "tag_string.h"

#include <ostream>
#include <stdexcept>

namespace nbt {

bool is_valid_type(int type, bool allow_end)
{
    return (type >= 1 && type <= 12) || (allow_end && type == 0);
}

std::ostream &operator<<(std::ostream &os, tag_type tt)
{
    switch (tt) {
    case tag_type::End: return os << "end";
    case tag_type::Byte: return os << "byte";
    case tag_type::Short: return os << "short";
    case tag_type::Int: return os << "int";
    case tag_type::Long: return os << "long";
    case tag_type::Float: return os << "float";
    case tag_type::Double: return os << "double";
    case tag_type::Byte_Array: return os << "byte_array";
    case tag_type::String: return os << "string";
    case tag_type::List: return os << "list";
    case tag_type::Compound: return os << "compound";
    case tag_type::Int_Array: return os << "int_array";
    case tag_type::Long_Array: return os << "long_array";
    case tag_type::Null: return os << "null";
    }
    // Reached by a number cast to tag_type that matches no enumerator, such as 13.
    return os << "invalid";
}

std::unique_ptr<tag> tag::clone() &&
{
    // Inside the function *this is an lvalue, so std::move is needed to call move_clone, which
    // accepts only rvalues. The contents move to the new tag.
    return std::move(*this).move_clone();
}

std::unique_ptr<tag> tag::create(tag_type type)
{
    switch (type) {
    case tag_type::Byte: return std::make_unique<tag_byte>();
    case tag_type::Short: return std::make_unique<tag_short>();
    case tag_type::Int: return std::make_unique<tag_int>();
    case tag_type::Long: return std::make_unique<tag_long>();
    case tag_type::Float: return std::make_unique<tag_float>();
    case tag_type::Double: return std::make_unique<tag_double>();
    case tag_type::Byte_Array: return std::make_unique<tag_byte_array>();
    case tag_type::String: return std::make_unique<tag_string>();
    case tag_type::List: return std::make_unique<tag_list>();
    case tag_type::Compound: return std::make_unique<tag_compound>();
    case tag_type::Int_Array: return std::make_unique<tag_int_array>();
    case tag_type::Long_Array: return std::make_unique<tag_long_array>();
    // Leads to the throw below, so create never returns a null pointer and callers can use the
    // result untested.
    default: break;
    }
    throw std::invalid_argument("Invalid tag type");
}

// The type test must come first, because equals casts its argument with an unchecked static_cast.
// Values are not compared across types: a tag_int and a tag_long that both hold 5 are unequal.
bool operator==(const tag &lhs, const tag &rhs)
{
    // Every type has exactly one class, so equal types mean equal classes.
    return lhs.get_type() == rhs.get_type() && lhs.equals(rhs);
}

bool operator!=(const tag &lhs, const tag &rhs)
{
    return !(lhs == rhs);
}

}  // namespace nbt
