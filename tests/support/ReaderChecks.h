#pragma once

#include <QString>

#include "core/Json.h"

// The text of the Json::JsonException that `read` throws; empty when it throws none. Reader
// tables compare it with the text a row expects.
template <typename Read>
QString jsonErrorOf(Read &&read)
{
    try {
        read();
    } catch (const Json::JsonException &e) {
        return e.cause();
    }
    return {};
}
