#pragma once

#include "Resource.h"

// A file of a mods folder.
class Mod : public Resource {
    Q_OBJECT
public:
    using Resource::Resource;
};
