#pragma once

#include <cstdint>
#include <vector>

#include "bitmap/Pixels.h"

namespace swf::bitmap::test {

// Row-major straight ARGB of the whole bitmap.
inline std::vector<uint32_t> all(const Pixels& p) {
    std::vector<uint32_t> out;
    for (int y = 0; y < p.height(); ++y)
        for (int x = 0; x < p.width(); ++x)
            out.push_back(p.getPixel32(x, y));
    return out;
}

} // namespace swf::bitmap::test
