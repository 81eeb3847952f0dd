#pragma once

#include <bit>
#include <cstdint>
#include <span>

#include <swf/Reader.h>

namespace swf::media {

// FLV and AMF store numbers high byte first, unlike the movie's own tags.
inline uint32_t readBigEndian(Reader& r, int bytes) {
    std::span<const uint8_t> b = r.take(static_cast<size_t>(bytes));
    uint32_t v = 0;
    for (uint8_t byte : b)
        v = v << 8 | byte;
    return v;
}

inline double readBigEndianDouble(Reader& r) {
    std::span<const uint8_t> b = r.take(8);
    uint64_t v = 0;
    for (uint8_t byte : b)
        v = v << 8 | byte;
    return std::bit_cast<double>(v);
}

} // namespace swf::media
