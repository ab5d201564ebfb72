/*
 * Lets code act on a const tag according to its class: accept on the tag calls the visit overload
 * for that class. The bodies are empty, so a derived visitor overrides just the overloads it needs
 * and other tags pass without effect.
 */
#pragma once

#include "tagfwd.h"

namespace nbt {

// The read-only form of nbt_visitor.
class const_nbt_visitor {
public:
    virtual ~const_nbt_visitor() noexcept = default;

    virtual void visit(const tag_byte &) {}
    virtual void visit(const tag_short &) {}
    virtual void visit(const tag_int &) {}
    virtual void visit(const tag_long &) {}
    virtual void visit(const tag_float &) {}
    virtual void visit(const tag_double &) {}
    virtual void visit(const tag_byte_array &) {}
    virtual void visit(const tag_string &) {}
    virtual void visit(const tag_list &) {}
    virtual void visit(const tag_compound &) {}
    virtual void visit(const tag_int_array &) {}
    virtual void visit(const tag_long_array &) {}
};

}  // namespace nbt
