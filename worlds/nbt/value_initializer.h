#pragma once

#include "value.h"

#include <cstddef>
#include <string>

namespace nbt {

// A value with implicit constructors, so that plain numbers, texts and moved tags can be passed
// wherever a value is taken over (compound put and insert, list push_back, brace lists).
class value_initializer : public value {
public:
    value_initializer(std::unique_ptr<tag> &&t) noexcept : value(std::move(t)) {}
    value_initializer(std::nullptr_t) noexcept {}
    value_initializer(value &&val) noexcept : value(std::move(val)) {}
    value_initializer(tag &&t) : value(std::move(t)) {}

    value_initializer(signed char val);
    value_initializer(short val);
    value_initializer(int val);
    value_initializer(long long val);
    value_initializer(float val);
    value_initializer(double val);
    value_initializer(const std::string &str);
    value_initializer(std::string &&str);
    value_initializer(const char *str);
};

}  // namespace nbt
