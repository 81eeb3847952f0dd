#include <algorithm>
#include <bit>
#include <iterator>

#include "Pixels.h"

namespace swf::bitmap {

namespace {

// Feedback masks of maximal-length Galois shift registers by width in bits:
// each visits every value from 1 to 2^width - 1 once before it repeats.
// (A bitmap's area needs 24 bits at most.)
constexpr uint32_t kFeedback[] = {
    0,       0,       0x3,     0x6,      0xc,      0x14,     0x30,     0x60,   0xb8,
    0x110,   0x240,   0x500,   0xca0,    0x1b00,   0x3500,   0x6000,   0xb400, 0x12000,
    0x20400, 0x72000, 0x90000, 0x140000, 0x300000, 0x420000, 0xe10000,
};
static_assert(Pixels::kMaxArea < (1 << (std::size(kFeedback) - 1)));

uint32_t step(uint32_t state, uint32_t feedback) {
    return (state & 1) ? (state >> 1) ^ feedback : state >> 1;
}

} // namespace

int32_t Pixels::pixelDissolve(const Pixels& from, PixelRect source, int dx, int dy, int32_t seed,
                              uint32_t numPixels, uint32_t fill) {
    // The area that both bitmaps hold, in the source's coordinates.
    PixelRect s = from.clip(source);
    dx += s.x - source.x;
    dy += s.y - source.y;
    PixelRect d = clip({dx, dy, s.width, s.height});
    s = {s.x + d.x - dx, s.y + d.y - dy, d.width, d.height};
    const uint32_t area = static_cast<uint32_t>(d.width) * static_cast<uint32_t>(d.height);
    if (area == 0)
        return seed;
    // Places 1..area of a register wide enough for them; the ones past the
    // area are stepped over.
    const int width = std::max(2, static_cast<int>(std::bit_width(area)));
    const uint32_t feedback = kFeedback[width];
    const uint32_t period = (1u << width) - 1;
    uint32_t state = static_cast<uint32_t>(seed);
    if (state == 0 || state > period)
        state = state % period + 1;
    while (state > area)
        state = step(state, feedback);
    const bool self = &from == this;
    auto move = [&](uint32_t place) {
        int col = static_cast<int>((place - 1) % static_cast<uint32_t>(d.width));
        int row = static_cast<int>((place - 1) / static_cast<uint32_t>(d.width));
        uint32_t& out = m_pixels[static_cast<size_t>(d.y + row) * m_width + d.x + col];
        out = self ? store(fill) : store(from.getPixel32(s.x + col, s.y + row));
    };
    move(state);
    if (numPixels == 0)
        return seed;
    const uint32_t count = std::min(numPixels, area);
    for (uint32_t i = 0; i < count; ++i) {
        do
            state = step(state, feedback);
        while (state > area);
        move(state);
    }
    return static_cast<int32_t>(state);
}

} // namespace swf::bitmap
