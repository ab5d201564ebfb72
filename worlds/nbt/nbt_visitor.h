#pragma once

#include "tagfwd.h"

namespace nbt {

// Visits one tag by its class; a visitor that wants the children of a list or a compound calls
// accept on them itself.
class nbt_visitor {
public:
    virtual ~nbt_visitor() noexcept = default;

    virtual void visit(tag_byte &) {}
    virtual void visit(tag_short &) {}
    virtual void visit(tag_int &) {}
    virtual void visit(tag_long &) {}
    virtual void visit(tag_float &) {}
    virtual void visit(tag_double &) {}
    virtual void visit(tag_byte_array &) {}
    virtual void visit(tag_string &) {}
    virtual void visit(tag_list &) {}
    virtual void visit(tag_compound &) {}
    virtual void visit(tag_int_array &) {}
    virtual void visit(tag_long_array &) {}
};

}  // namespace nbt
