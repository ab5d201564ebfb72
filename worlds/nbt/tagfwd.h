#pragma once

// Forward declarations of every tag class, for headers that only name them.

namespace nbt {

class tag;

template <class T>
class tag_primitive;
typedef tag_primitive<signed char> tag_byte;
typedef tag_primitive<short> tag_short;
typedef tag_primitive<int> tag_int;
typedef tag_primitive<long long> tag_long;
typedef tag_primitive<float> tag_float;
typedef tag_primitive<double> tag_double;

template <class T>
class tag_array;
typedef tag_array<signed char> tag_byte_array;
typedef tag_array<int> tag_int_array;
typedef tag_array<long long> tag_long_array;

class tag_string;
class tag_list;
class tag_compound;

class value;
class value_initializer;

}  // namespace nbt
