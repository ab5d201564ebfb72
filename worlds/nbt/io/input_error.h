#pragma once

#include <stdexcept>

namespace nbt {
namespace io {

// Malformed NBT input; the message names what could not be read.
class input_error : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

}  // namespace io
}  // namespace nbt
