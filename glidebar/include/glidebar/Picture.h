#pragma once

#include <cstdint>
#include <memory>
#include <vector>

namespace glidebar {

// A colour 0x00BBGGRR, red in the low byte. Pixels compare on their low 24 bits.
// FIXME: a mask colour naming a system colour (top bit set) is taken by its
// low 24 bits instead of being resolved to the system's colour.
using Colour = std::uint32_t;
inline constexpr Colour kRgbMask = 0x00FFFFFF;

// A raster picture: width x height pixels, row by row from the top.
// A well-formed picture has pixels.size() == width * height and no negative
// size; the control refuses any other with error 380.
struct Picture {
    std::int32_t width = 0;
    std::int32_t height = 0;
    std::vector<Colour> pixels;

    bool wellFormed() const {
        return width >= 0 && height >= 0 &&
               pixels.size() == static_cast<std::size_t>(width) * static_cast<std::size_t>(height);
    }
    Colour at(std::int32_t x, std::int32_t y) const {
        return pixels[static_cast<std::size_t>(y) * width + x];
    }
};

// Ownership rule: the host creates the pictures and owns them; the control
// keeps a reference to the very object it was given (returned by the getter
// and written by SaveState). A shared reference keeps the object valid for
// as long as the control still names it. An empty pointer means "none".
using PictureRef = std::shared_ptr<const Picture>;

} // namespace glidebar
