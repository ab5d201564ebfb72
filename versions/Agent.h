#pragma once

#include "Library.h"

// A Java agent of a version file: its jar and the argument given after "=".
struct Agent {
    LibraryPtr library;
    QString argument;
};
