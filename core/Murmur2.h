#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>

// MurmurHash2 (32 bit, seed 1) over a stream from which a filter drops bytes. The hash mixes
// the number of kept bytes into its start value, so the stream is read twice instead of held.
namespace Murmur2 {

class Reader {
public:
    virtual ~Reader() = default;
    // Reads up to `n` bytes into `buffer`; returns how many were read, negative on an error.
    virtual int read(char *buffer, int n) = 0;
    virtual bool atEnd() = 0;
    virtual void rewind() = 0;
    virtual void close() = 0;
};

struct IncrementalHashInfo {
    std::uint32_t hash = 0;
    std::uint32_t remaining = 0;
};

// `filterOut` returns true for a byte value to skip; it is asked once per value, so it must not
// depend on anything else, and must not be empty. Nullopt when a read fails:
// the hash of part of a file would name another file.
std::optional<std::uint32_t> hash(Reader *reader, std::size_t bufferSize, std::function<bool(char)> filterOut);

// The filter of CurseForge fingerprints: tab, line feed, carriage return and blank are left out,
// so a file hashes alike whatever its line endings.
bool isFingerprintWhitespace(char byte);

// One step: mixes four bytes while at least four remain, otherwise mixes the tail and finalises.
void FourBytes_MurmurHash2(const unsigned char *bytes, IncrementalHashInfo &info);

}  // namespace Murmur2
