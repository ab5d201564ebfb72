#pragma once

#include "core/Exception.h"

namespace Meta {

// A meta-data file that cannot be used: unknown format, or malformed (the text names the file).
class ParseException : public Exception {
public:
    using Exception::Exception;
};

}  // namespace Meta
