/*
 * Computes the hash in two passes over a reader: the first counts the bytes that the filter keeps,
 * the second packs them into blocks of four for FourBytes_MurmurHash2. IncrementalHashInfo carries
 * the hash and the number of bytes still due from one block to the next. Once fewer than four are
 * due, the next call is the finishing one, so the count from the first pass has to match what the
 * second delivers.
 */
#include "Murmur2.h"

#include <array>
#include <memory>

namespace Murmur2 {

namespace {
constexpr std::uint32_t m = 0x5bd1e995;
constexpr int r = 24;
}  // namespace

void FourBytes_MurmurHash2(const unsigned char *bytes, IncrementalHashInfo &info)
{
    if (info.remaining >= 4) {
        // Put together low byte first, so the result does not depend on the machine's byte order:
        // 01 02 03 04 gives 0x04030201.
        std::uint32_t k = std::uint32_t(bytes[0]) | std::uint32_t(bytes[1]) << 8 | std::uint32_t(bytes[2]) << 16 |
                          std::uint32_t(bytes[3]) << 24;
        k *= m;
        k ^= k >> r;
        k *= m;
        info.hash = (info.hash * m) ^ k;
        info.remaining -= 4;
        return;
    }
    std::uint32_t h = info.hash;
    switch (info.remaining) {
        case 3:
            h ^= std::uint32_t(bytes[2]) << 16;
            [[fallthrough]];
        case 2:
            h ^= std::uint32_t(bytes[1]) << 8;
            [[fallthrough]];
        case 1:
            h ^= std::uint32_t(bytes[0]);
            h *= m;
            break;
        // Nothing is due when the length is a multiple of four. The block then still holds the
        // last full four bytes, which must not be mixed in twice.
        default:
            break;
    }
    h ^= h >> 13;
    h *= m;
    h ^= h >> 15;
    info.hash = h;
    info.remaining = 0;
}

bool isFingerprintWhitespace(char byte)
{
    return byte == 9 || byte == 10 || byte == 13 || byte == 32;
}

std::optional<std::uint32_t> hash(Reader *reader, std::size_t bufferSize, std::function<bool(char)> filterOut)
{
    const int chunk = int(bufferSize);
    auto buffer = std::make_unique<char[]>(bufferSize);
    // The filter judges a byte by its value alone: asked once per value, not once per byte of
    // both passes, it no longer costs more than the hash itself.
    std::array<bool, 256> skipped{};
    for (int value = 0; value < 256; ++value)
        skipped[std::size_t(value)] = filterOut(char(value));

    std::uint32_t length = 0;
    do {
        const int n = reader->read(buffer.get(), chunk);
        if (n < 0)
            return std::nullopt;
        // The cast matters where char is signed: the byte 0xE9 would otherwise be the index -23.
        for (int i = 0; i < n; ++i)
            length += skipped[static_cast<unsigned char>(buffer[i])] ? 0 : 1;
    } while (!reader->atEnd());

    reader->rewind();

    // With 10 kept bytes the hash starts at 1 ^ 10 = 11; two full blocks bring the remaining count
    // to 2, which the last call mixes as the tail.
    IncrementalHashInfo info{1 ^ length, length};
    unsigned char block[4] = {0, 0, 0, 0};
    int filled = 0;
    do {
        const int n = reader->read(buffer.get(), chunk);
        if (n < 0)
            return std::nullopt;
        for (int i = 0; i < n; ++i) {
            if (skipped[static_cast<unsigned char>(buffer[i])])
                continue;
            block[filled++] = static_cast<unsigned char>(buffer[i]);
            if (filled == 4) {
                FourBytes_MurmurHash2(block, info);
                filled = 0;
            }
        }
    } while (!reader->atEnd());

    // Needed even when no bytes are left over or the stream was empty, as this call does the final
    // mixing.
    FourBytes_MurmurHash2(block, info);
    return info.hash;
}

}  // namespace Murmur2
