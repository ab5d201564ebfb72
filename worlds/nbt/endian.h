/*
 * Declares one overload per number type, so the argument's type alone fixes how many bytes travel:
 * 1 for the char types, 2 for short, 4 for int and float, 8 for long long and double. The
 * function's name fixes the byte order; the NBT reader and writer choose between the two sets by
 * the endian value they were built with.
 */
#pragma once

// Reading and writing numbers in a chosen byte order. The routines do not test the stream:
// callers test its state afterwards, and a number read from a failed stream is meaningless.

#include <iosfwd>

namespace endian {

// The type has the same name as its namespace, so code outside spells it endian::endian.
enum endian { little = 0, big = 1 };

void read_little(std::istream &is, unsigned char &x);
void read_little(std::istream &is, unsigned short &x);
void read_little(std::istream &is, unsigned int &x);
void read_little(std::istream &is, unsigned long long &x);
void read_little(std::istream &is, signed char &x);
void read_little(std::istream &is, short &x);
void read_little(std::istream &is, int &x);
void read_little(std::istream &is, long long &x);
void read_little(std::istream &is, float &x);
void read_little(std::istream &is, double &x);

// The first byte is the most significant: 00 00 01 00 gives the int 256, while read_little gives
// 65536.
void read_big(std::istream &is, unsigned char &x);
void read_big(std::istream &is, unsigned short &x);
void read_big(std::istream &is, unsigned int &x);
void read_big(std::istream &is, unsigned long long &x);
void read_big(std::istream &is, signed char &x);
void read_big(std::istream &is, short &x);
void read_big(std::istream &is, int &x);
void read_big(std::istream &is, long long &x);
void read_big(std::istream &is, float &x);
void read_big(std::istream &is, double &x);

// Cast the argument to the intended width first. The sum of two shorts is an int and writes 4
// bytes, and a long is ambiguous because no overload takes it exactly.
void write_little(std::ostream &os, unsigned char x);
void write_little(std::ostream &os, unsigned short x);
void write_little(std::ostream &os, unsigned int x);
void write_little(std::ostream &os, unsigned long long x);
void write_little(std::ostream &os, signed char x);
void write_little(std::ostream &os, short x);
void write_little(std::ostream &os, int x);
void write_little(std::ostream &os, long long x);
void write_little(std::ostream &os, float x);
void write_little(std::ostream &os, double x);

void write_big(std::ostream &os, unsigned char x);
void write_big(std::ostream &os, unsigned short x);
void write_big(std::ostream &os, unsigned int x);
void write_big(std::ostream &os, unsigned long long x);
void write_big(std::ostream &os, signed char x);
void write_big(std::ostream &os, short x);
void write_big(std::ostream &os, int x);
void write_big(std::ostream &os, long long x);
void write_big(std::ostream &os, float x);
void write_big(std::ostream &os, double x);

}  // namespace endian
