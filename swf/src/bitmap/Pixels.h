#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <vector>

#include <swf/Types.h>

namespace swf::bitmap {

// A rectangle of whole pixels; may be empty or reach outside a bitmap.
struct PixelRect {
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;

    friend bool operator==(const PixelRect&, const PixelRect&) = default;
};

class Pixels;
struct PerlinOptions;

// A bitmap whose alpha scales a copy, and where in it the copy's corner falls.
struct AlphaSource {
    const Pixels* pixels = nullptr;
    int x = 0;
    int y = 0;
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

    // Pixels as stored, premultiplied ARGB row by row (width * height of
    // them); an opaque bitmap takes each with alpha 255. Null as create() is.
    static std::optional<Pixels> fromPremultiplied(int width, int height, bool transparent,
                                                   std::vector<uint32_t> words);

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
    // source is laid over what is there, else it replaces it (an opaque
    // bitmap always takes it laid over). With an alpha bitmap, the source is
    // first scaled by the alpha of its pixel at (alphaX, alphaY) onwards.
    void copyPixels(const Pixels& from, PixelRect source, int dx, int dy, bool mergeAlpha,
                    AlphaSource alpha = {});
    // Straight channels times multiplier plus offset (red, green, blue, alpha),
    // clamped; but raising alpha by its multiplier alone keeps the stored
    // (premultiplied) colour.
    void colorTransform(PixelRect rect, const std::array<double, 4>& multiplier,
                        const std::array<double, 4>& offset);
    // Replaces the connected area of the colour at (x, y) with a colour;
    // false when (x, y) is outside or already has that colour.
    bool floodFill(int x, int y, uint32_t argb);
    // Moves the whole picture; what moves in from outside keeps its old pixels.
    void scroll(int dx, int dy);
    // The smallest rectangle holding every pixel whose stored (premultiplied)
    // value masked equals (or, with findColor false, differs from) color masked;
    // in an opaque bitmap, the colour bits of the masked pixel equal the colour's.
    PixelRect colorBounds(uint32_t mask, uint32_t color, bool findColor) const;

    // One channel of `from` (1 red, 2 green, 4 blue, 8 alpha; anything else
    // reads as 0) written into one channel of this bitmap (anything else: no-op).
    void copyChannel(const Pixels& from, PixelRect source, int dx, int dy, int sourceChannel,
                     int destChannel);
    // Each channel becomes (from * m + this * (256 - m)) / 256, with the
    // multipliers (red, green, blue, alpha) held to 0..256.
    void merge(const Pixels& from, PixelRect source, int dx, int dy, const std::array<int, 4>& multipliers);
    // Where (from's pixel & mask) compares to (threshold & mask) as `op`
    // says, the pixel becomes `color`; elsewhere it becomes from's pixel when
    // copySource is set. Answers how many pixels passed.
    enum class Compare { Less, LessOrEqual, Greater, GreaterOrEqual, Equal, NotEqual };
    int threshold(const Pixels& from, PixelRect source, int dx, int dy, Compare op, uint32_t threshold,
                  uint32_t color, uint32_t mask, bool copySource);
    // Each channel looked up in its table (256 ARGB words, summed); an empty
    // table leaves that channel as it was.
    void paletteMap(const Pixels& from, PixelRect source, int dx, int dy,
                    const std::array<std::vector<uint32_t>, 4>& redGreenBlueAlpha);
    // Random channel values in low..high for the channels in `channels`
    // (the 1/2/4/8 bits), the same for every channel when grayscale, drawn
    // row by row from the seeded generator in red, green, blue, alpha order.
    void noise(int32_t seed, int low, int high, int channels, bool grayscale);
    // Lattice gradient noise over the whole bitmap (PerlinNoise.cpp).
    void perlinNoise(const PerlinOptions& options);

    // Moves pixels of `from` in `source` to the same places at (dx, dy)
    // (from == this: `fill` instead) in the order of a fixed walk through
    // every pixel of the area, numPixels + 1 of them starting at the walk's
    // place `seed`, and answers the place where it stopped: the seed that
    // goes on from there. The whole area at most; numPixels 0 answers the seed.
    int32_t pixelDissolve(const Pixels& from, PixelRect source, int dx, int dy, int32_t seed,
                          uint32_t numPixels, uint32_t fill);
    // `from` laid over this bitmap through `toThis` (from's pixel grid to
    // this one's), each colour through multiplier and offset (red, green,
    // blue, alpha), only inside `clip` when given; nearest pixels unless
    // smoothing.
    void draw(const Pixels& from, const Matrix& toThis, const std::array<double, 4>& multiplier,
              const std::array<double, 4>& offset, std::optional<PixelRect> clip, bool smoothing);

    // The alpha a hit test sees: 255 everywhere in an opaque bitmap.
    int alphaAt(int x, int y) const;
    // Whether any pixel of this bitmap placed at (x, y) with alpha at least
    // `alpha` lies under a pixel of `other` placed at (ox, oy) with alpha at
    // least `otherAlpha`.
    bool overlaps(int x, int y, int alpha, const Pixels& other, int ox, int oy, int otherAlpha) const;
    // Whether any pixel in `rect` (in this bitmap's own coordinates) has alpha
    // at least `alpha`.
    bool anyAlphaIn(PixelRect rect, int alpha) const;

    // 0 for equal pictures, else a picture of the differences: 0xFFrrggbb
    // where the colours differ (this minus other, per channel), 0xaaFFFFFF
    // where only alpha does, 0 where the pixels match. The sizes must agree.
    std::optional<Pixels> difference(const Pixels& other) const;

    // Premultiplied ARGB words, row by row: what the renderer draws.
    const std::vector<uint32_t>& premultiplied() const { return m_pixels; }

  private:
    Pixels(int width, int height, bool transparent);
    // The part of `rect` inside the bitmap.
    PixelRect clip(PixelRect rect) const;
    // Calls visit(sourceX, sourceY, destX, destY) for every pixel of `source`
    // in `from` that lands inside this bitmap at (dx, dy).
    template <class Visit>
    void forEachCopied(const Pixels& from, PixelRect source, int dx, int dy, Visit&& visit) const;
    uint32_t store(uint32_t argb) const;

    int m_width = 0;
    int m_height = 0;
    bool m_transparent = true;
    std::vector<uint32_t> m_pixels;
};

// A script bitmap's pixels as the BitmapData object and every clip showing it
// share them; empty once the bitmap is disposed.
struct SharedPixels {
    std::optional<Pixels> pixels;
};

uint32_t premultiply(uint32_t argb);
uint32_t unpremultiply(uint32_t premultipliedArgb);

} // namespace swf::bitmap
