#pragma once
// What the fuzz targets share: the input as a byte stream cut at pseudo-random points,
// and the stop on a broken invariant.

#include <QByteArray>

#include <cstdint>
#include <cstdio>
#include <cstdlib>

namespace FuzzInput {

inline void check(bool ok, const char* what)
{
    if (!ok) {
        fprintf(stderr, "invariant broken: %s\n", what);
        abort();
    }
}

// The first byte seeds the cut points, the rest is the stream (size must be at least 1).
// `chunk(bytes, draw)` gets the pieces in order, 1 to 23 bytes each, with the generator
// value that cut the piece, for any further choice. Returns the whole stream.
template <class Chunk>
QByteArray cutStream(const uint8_t* data, size_t size, Chunk chunk)
{
    uint32_t seed = data[0];
    const QByteArray stream(reinterpret_cast<const char*>(data + 1), static_cast<int>(size - 1));
    int pos = 0;
    while (pos < stream.size()) {
        seed = seed * 1103515245u + 12345u;
        const int cut = 1 + static_cast<int>((seed >> 16) % 23);
        chunk(stream.mid(pos, cut), seed);
        pos += cut;
    }
    return stream;
}

} // namespace FuzzInput
