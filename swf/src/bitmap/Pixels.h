#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <vector>

namespace swf::bitmap {

// A rectangle of whole pixels; may be empty or reach outside a bitmap.
struct PixelRect {
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;

    friend bool operator==(const PixelRect&, const PixelRect&) = default;
};

// The pixels of a script bitmap: ARGB words, premultiplied by alpha as the
// display keeps them, so colours read back from translucent pixels lose the
// precision movies expect them to lose. An opaque bitmap keeps alpha 255.
class Pixels {
  public:
    // Largest side and largest area movies may ask for.
    static constexpr int kMaxSide = 8191;
    static constexpr int kMaxArea = 16777215;
    // Movies before version 10 were held to 2880 pixels a side.
    static constexpr int kOldMaxSide = 2880;

    // Null when the size is outside the limits.
    static std::optional<Pixels> create(int width, int height, bool transparent, uint32_t fillArgb,
                                        int maxSide = kMaxSide);

    int width() const { return m_width; }
    int height() const { return m_height; }
    bool transparent() const { return m_transparent; }
    bool contains(int x, int y) const { return x >= 0 && y >= 0 && x < m_width && y < m_height; }

    // Straight (not premultiplied) ARGB; 0 outside the bitmap.
    uint32_t getPixel32(int x, int y) const;
    // Writes a straight ARGB colour; outside the bitmap nothing happens.
    void setPixel32(int x, int y, uint32_t argb);
    // The colour without alpha; setPixel keeps the pixel's alpha.
    uint32_t getPixel(int x, int y) const { return getPixel32(x, y) & 0xffffff; }
    void setPixel(int x, int y, uint32_t rgb);

    void fillRect(PixelRect rect, uint32_t argb);
    // Copies `from`'s pixels in `source` to (dx, dy); with mergeAlpha the
    // source is laid over what is there, else it replaces it.
    void copyPixels(const Pixels& from, PixelRect source, int dx, int dy, bool mergeAlpha);
    // Straight channels times multiplier plus offset (red, green, blue, alpha), clamped.
    void colorTransform(PixelRect rect, const std::array<double, 4>& multiplier,
                        const std::array<double, 4>& offset);
    // Replaces the connected area of the colour at (x, y) with a colour.
    void floodFill(int x, int y, uint32_t argb);
    // Moves the whole picture; what moves in from outside keeps its old pixels.
    void scroll(int dx, int dy);
    // The smallest rectangle holding every pixel whose stored (premultiplied)
    // value masked equals (or, with findColor false, differs from) color masked.
    PixelRect colorBounds(uint32_t mask, uint32_t color, bool findColor) const;

    // Premultiplied ARGB words, row by row: what the renderer draws.
    const std::vector<uint32_t>& premultiplied() const { return m_pixels; }

  private:
    Pixels(int width, int height, bool transparent);
    // The part of `rect` inside the bitmap.
    PixelRect clip(PixelRect rect) const;
    uint32_t store(uint32_t argb) const;

    int m_width = 0;
    int m_height = 0;
    bool m_transparent = true;
    std::vector<uint32_t> m_pixels;
};

uint32_t premultiply(uint32_t argb);
uint32_t unpremultiply(uint32_t premultipliedArgb);

} // namespace swf::bitmap
