#pragma once

// Every tag class and the value holder, for code that builds or walks whole trees.

#include "tag.h"
#include "tag_array.h"
#include "tag_compound.h"
#include "tag_list.h"
#include "tag_primitive.h"
#include "tag_string.h"
#include "value.h"
#include "value_initializer.h"
