/*
 * Keeps a bitmap as rows of 32-bit ARGB words premultiplied by alpha, and reads, writes, blends,
 * compares and searches them. Straight colours go in through store() and come back through
 * unpremultiply(), and that trip can change a translucent colour, so operations that must keep
 * pixels exact work on the stored words instead. Copying operations share forEachCopied(), which
 * cuts the rectangles to both bitmaps and hands the caller matching coordinates. Since it reads
 * while the caller writes, an operation whose source is the bitmap itself takes a snapshot first.
 * In an opaque bitmap the stored alpha stays 255, and writers that bypass store() have to see to
 * that themselves.
 */
#include "Pixels.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "SeededRandom.h"

namespace swf::bitmap {

namespace {

uint32_t channel(uint32_t argb, int shift) {
    return (argb >> shift) & 0xff;
}

// Nothing is masked here: a channel above 255 would spill into its neighbour, so callers clamp or
// scale first.
uint32_t pack(uint32_t a, uint32_t r, uint32_t g, uint32_t b) {
    return (a << 24) | (r << 16) | (g << 8) | b;
}

} // namespace

// Scales each colour by alpha / 255, rounded to nearest: 0x80FF0000 becomes 0x80800000, as (255 *
// 128 + 127) / 255 is 128. No colour comes out above its alpha, and alpha 0 gives the word 0
// whatever the colour was.
uint32_t premultiply(uint32_t argb) {
    uint32_t a = channel(argb, 24);
    if (a == 255)
        return argb;
    auto scale = [&](int shift) { return (channel(argb, shift) * a + 127) / 255; };
    return pack(a, scale(16), scale(8), scale(0));
}

uint32_t unpremultiply(uint32_t argb) {
    uint32_t a = channel(argb, 24);
    if (a == 255)
        return argb;
    // Also keeps the division below from dividing by zero.
    if (a == 0)
        return 0;
    // Through a whole-number reciprocal of alpha in 8.8 fixed point, as
    // movies read translucent colours back (a plain division rounds some
    // channels one step differently).
    uint32_t reciprocal = 0xff00u / a;
    // With alpha 128 the reciprocal is 510, so a stored 128 reads back as 255, and a stored 64 as
    // (64 * 510 + 127) >> 8 = 127, where rounded division would give 128. The cap at 255 matters
    // only for a stored colour above its alpha.
    auto scale = [&](int shift) {
        return std::min<uint32_t>(255, (channel(argb, shift) * reciprocal + 127) >> 8);
    };
    return pack(a, scale(16), scale(8), scale(0));
}

Pixels::Pixels(int width, int height, bool transparent)
    : m_width(width), m_height(height), m_transparent(transparent),
      m_pixels(static_cast<size_t>(width) * static_cast<size_t>(height)) {}

std::optional<Pixels> Pixels::create(int width, int height, bool transparent, uint32_t fillArgb,
                                     int maxSide) {
    // The product is taken in 64 bits because maxSide comes from the caller and need not keep it
    // within an int. Both limits count: 4096 by 4096 passes the default side limit but is one
    // pixel over the area limit.
    if (width <= 0 || height <= 0 || width > maxSide || height > maxSide ||
        static_cast<int64_t>(width) * height > kMaxArea)
        return std::nullopt;
    Pixels p(width, height, transparent);
    std::fill(p.m_pixels.begin(), p.m_pixels.end(), p.store(fillArgb));
    return p;
}

std::optional<Pixels> Pixels::fromPremultiplied(int width, int height, bool transparent,
                                                std::vector<uint32_t> words) {
    // create() is called for its size checks; its zero fill is replaced by the words below. A word
    // count other than width * height is refused, since pixel indexing relies on that length.
    std::optional<Pixels> p = create(width, height, transparent, 0);
    if (!p || words.size() != p->m_pixels.size())
        return std::nullopt;
    // Words for a transparent bitmap are taken as they are, with no check that colours stay within
    // their alpha.
    if (!transparent)
        for (uint32_t& w : words)
            w |= 0xff000000u;
    p->m_pixels = std::move(words);
    return p;
}

// Turns a straight colour into the word this bitmap keeps. An opaque bitmap ignores the alpha
// given and keeps the colour at full strength rather than darkening it.
uint32_t Pixels::store(uint32_t argb) const {
    return m_transparent ? premultiply(argb) : (argb | 0xff000000u);
}

uint32_t Pixels::getPixel32(int x, int y) const {
    if (!contains(x, y))
        return 0;
    // Low alphas lose the most: 0x01808080 is stored as 0x01010101 and reads back as 0x01FFFFFF.
    return unpremultiply(m_pixels[static_cast<size_t>(y) * m_width + x]);
}

void Pixels::setPixel32(int x, int y, uint32_t argb) {
    if (contains(x, y))
        m_pixels[static_cast<size_t>(y) * m_width + x] = store(argb);
}

// Goes through the straight form so that the new colour is scaled by the alpha already there. On a
// pixel with alpha 0 the colour is lost, because premultiplying turns it into 0.
void Pixels::setPixel(int x, int y, uint32_t rgb) {
    if (contains(x, y))
        setPixel32(x, y, (getPixel32(x, y) & 0xff000000u) | (rgb & 0xffffff));
}

// A rectangle with nothing inside, or with a zero or negative size, gives the all-zero rectangle,
// so loops over the result simply don't run. In a bitmap 10 wide, x -5 with width 20 becomes x 0
// with width 10.
PixelRect Pixels::clip(PixelRect r) const {
    int x0 = std::max(r.x, 0), y0 = std::max(r.y, 0);
    // Added in 64 bits, so a huge width cannot overflow before it is cut to the bitmap.
    int x1 = static_cast<int>(std::min<int64_t>(int64_t{r.x} + r.width, m_width));
    int y1 = static_cast<int>(std::min<int64_t>(int64_t{r.y} + r.height, m_height));
    if (x1 <= x0 || y1 <= y0)
        return {};
    return {x0, y0, x1 - x0, y1 - y0};
}

void Pixels::fillRect(PixelRect rect, uint32_t argb) {
    // A negative size reaches back from the corner given (in 64 bits, so
    // the far corner of any 32-bit rectangle is found without overflow).
    auto span = [](int at, int size, int& start, int& length) {
        // At 10 with size -4 this covers 6 to 10, giving start 6 and length 4.
        int64_t from = size < 0 ? int64_t{at} + size : at;
        int64_t to = size < 0 ? int64_t{at} : int64_t{at} + size;
        // Both ends are held to 0..INT32_MAX, so the start and the length fit an int again.
        from = std::clamp<int64_t>(from, 0, INT32_MAX);
        to = std::clamp<int64_t>(to, 0, INT32_MAX);
        start = static_cast<int>(from);
        length = static_cast<int>(to - from);
    };
    // The position and size go in by value, which lets the same fields receive the results.
    span(rect.x, rect.width, rect.x, rect.width);
    span(rect.y, rect.height, rect.y, rect.height);
    PixelRect r = clip(rect);
    // Converted once for the whole area. The fill replaces what is there, even with a translucent
    // colour; it does not blend.
    uint32_t value = store(argb);
    for (int y = r.y; y < r.y + r.height; ++y)
        std::fill_n(m_pixels.begin() + static_cast<ptrdiff_t>(y) * m_width + r.x, r.width, value);
}

template <class Visit>
void Pixels::forEachCopied(const Pixels& from, PixelRect source, int dx, int dy, Visit&& visit) const {
    // Cut the source to its bitmap, then the destination to this one, moving both together.
    PixelRect s = from.clip(source);
    // What was cut from the source's left or top moves the destination by as much: a source at x
    // -2 is cut to 0, so dx grows by 2 and each pixel still lands where it would have.
    dx += s.x - source.x;
    dy += s.y - source.y;
    PixelRect d = clip({dx, dy, s.width, s.height});
    // The same in the other direction: with dx at -3 the destination starts at 0, so the source
    // starts 3 further in.
    s.x += d.x - dx;
    s.y += d.y - dy;
    for (int row = 0; row < d.height; ++row)
        for (int col = 0; col < d.width; ++col)
            visit(s.x + col, s.y + row, d.x + col, d.y + row);
}

void Pixels::copyPixels(const Pixels& from, PixelRect source, int dx, int dy, bool mergeAlpha,
                        AlphaSource alpha) {
    // A copy onto itself reads from a snapshot, so overlapping areas copy whole.
    std::vector<uint32_t> snapshot;
    // Works on stored words, so a plain copy between transparent bitmaps is exact, with no trip
    // through straight colours.
    const std::vector<uint32_t>* src = &from.m_pixels;
    if (&from == this) {
        snapshot = m_pixels;
        src = &snapshot;
    }
    // An opaque alpha bitmap scales nothing.
    const Pixels* mask = alpha.pixels && alpha.pixels->m_transparent ? alpha.pixels : nullptr;
    // An opaque bitmap takes the blending path even without mergeAlpha, because replacing its
    // words outright could store an alpha below 255.
    bool over = mergeAlpha || !m_transparent;
    forEachCopied(from, source, dx, dy, [&](int sx, int sy, int tx, int ty) {
        uint32_t p = (*src)[static_cast<size_t>(sy) * from.m_width + sx];
        if (mask) {
            // Only what the alpha bitmap covers is copied at all.
            const int ax = alpha.x + sx - source.x, ay = alpha.y + sy - source.y;
            // Offsets are measured from the source corner as it was given, not as cut, so the
            // alpha bitmap stays aligned when part of the source falls outside.
            if (!mask->contains(ax, ay))
                return;
            uint32_t m = static_cast<uint32_t>(mask->alphaAt(ax, ay));
            // Alpha is scaled along with the colours, which keeps the pixel premultiplied. The
            // shift divides by 256, so 255 under alpha 255 comes out as 254.
            auto scale = [&](int shift) { return channel(p, shift) * m >> 8; };
            p = pack(scale(24), scale(16), scale(8), scale(0));
        }
        uint32_t& out = m_pixels[static_cast<size_t>(ty) * m_width + tx];
        if (over) {
            // Source over, in premultiplied form.
            uint32_t inv = 256 - channel(p, 24);
            // Counting the inverse from 256 makes both ends exact: source alpha 0 gives 256 and
            // leaves the old channel alone, while 255 gives 1, and 255 * 1 >> 8 is 0, so nothing
            // old shows through. Alpha 128 over an opaque pixel gives 128 + (255 * 128 >> 8) =
            // 255.
            auto blend = [&](int shift) {
                return std::min<uint32_t>(255, channel(p, shift) + (channel(out, shift) * inv >> 8));
            };
            out = m_transparent ? pack(blend(24), blend(16), blend(8), blend(0))
                                : pack(255, blend(16), blend(8), blend(0));
        } else {
            out = p;
        }
    });
}

namespace {

// The bit shift of a channel flag (1 red, 2 green, 4 blue, 8 alpha), or -1.
int channelShift(int flag) {
    // Only single flags match; a combination such as 3 gives -1.
    switch (flag) {
    case 1:
        return 16;
    case 2:
        return 8;
    case 4:
        return 0;
    case 8:
        return 24;
    default:
        return -1;
    }
}

} // namespace

// Works on straight colours, so writing alpha rescales the stored colours with it. In an opaque
// bitmap a write to alpha has no effect, since store() sets it back to 255.
void Pixels::copyChannel(const Pixels& from, PixelRect source, int dx, int dy, int sourceChannel,
                         int destChannel) {
    int to = channelShift(destChannel);
    if (to < 0)
        return;
    int fromShift = channelShift(sourceChannel);
    // Without the snapshot, an overlapping copy within one bitmap would read pixels it had already
    // changed.
    Pixels snapshot = &from == this ? *this : Pixels(0, 0, true);
    const Pixels& src = &from == this ? snapshot : from;
    forEachCopied(src, source, dx, dy, [&](int sx, int sy, int tx, int ty) {
        uint32_t value = fromShift < 0 ? 0 : channel(src.getPixel32(sx, sy), fromShift);
        uint32_t old = getPixel32(tx, ty);
        setPixel32(tx, ty, (old & ~(0xffu << to)) | (value << to));
    });
}

void Pixels::merge(const Pixels& from, PixelRect source, int dx, int dy,
                   const std::array<int, 4>& multipliers) {
    Pixels snapshot = &from == this ? *this : Pixels(0, 0, true);
    const Pixels& src = &from == this ? snapshot : from;
    std::array<uint32_t, 4> m{};
    // The clamp keeps 256 - k below from wrapping round as an unsigned value. A multiplier of 256
    // takes the source channel whole, and 0 keeps the old one.
    for (size_t i = 0; i < 4; ++i)
        m[i] = static_cast<uint32_t>(std::clamp(multipliers[i], 0, 256));
    forEachCopied(src, source, dx, dy, [&](int sx, int sy, int tx, int ty) {
        uint32_t a = src.getPixel32(sx, sy), b = getPixel32(tx, ty);
        auto mix = [&](int shift, uint32_t k) {
            // With k at 128, 200 over 100 gives (200 * 128 + 100 * 128) / 256 = 150.
            return (channel(a, shift) * k + channel(b, shift) * (256 - k)) / 256;
        };
        setPixel32(tx, ty, pack(mix(24, m[3]), mix(16, m[0]), mix(8, m[1]), mix(0, m[2])));
    });
}

int Pixels::threshold(const Pixels& from, PixelRect source, int dx, int dy, Compare op, uint32_t threshold,
                      uint32_t color, uint32_t mask, bool copySource) {
    Pixels snapshot = &from == this ? *this : Pixels(0, 0, true);
    const Pixels& src = &from == this ? snapshot : from;
    // Threshold bits outside the mask are dropped, so they cannot affect the comparison.
    uint32_t limit = threshold & mask;
    int passed = 0;
    forEachCopied(src, source, dx, dy, [&](int sx, int sy, int tx, int ty) {
        uint32_t p = src.getPixel32(sx, sy);
        // The masked word is compared as one unsigned number, not channel by channel: the highest
        // channel in the mask decides first, and lower ones matter only when it ties.
        uint32_t v = p & mask;
        bool pass = false;
        switch (op) {
        case Compare::Less:
            pass = v < limit;
            break;
        case Compare::LessOrEqual:
            pass = v <= limit;
            break;
        case Compare::Greater:
            pass = v > limit;
            break;
        case Compare::GreaterOrEqual:
            pass = v >= limit;
            break;
        case Compare::Equal:
            pass = v == limit;
            break;
        case Compare::NotEqual:
            pass = v != limit;
            break;
        }
        if (pass) {
            setPixel32(tx, ty, color);
            ++passed;
        } else if (copySource) {
            // Copied pixels are not counted; only those that pass the test are.
            setPixel32(tx, ty, p);
        }
    });
    return passed;
}

void Pixels::paletteMap(const Pixels& from, PixelRect source, int dx, int dy,
                        const std::array<std::vector<uint32_t>, 4>& tables) {
    Pixels snapshot = &from == this ? *this : Pixels(0, 0, true);
    const Pixels& src = &from == this ? snapshot : from;
    static constexpr int kShifts[4] = {16, 8, 0, 24};
    forEachCopied(src, source, dx, dy, [&](int sx, int sy, int tx, int ty) {
        uint32_t p = src.getPixel32(sx, sy);
        // Table entries are whole ARGB words, so one channel's table may feed others. They are
        // added, not merged bitwise: blue sums of 0xFF and 0x01 carry into green as 0x100, and a
        // carry out of alpha is dropped.
        uint32_t out = 0;
        for (size_t i = 0; i < 4; ++i) {
            uint32_t c = channel(p, kShifts[i]);
            // A missing table passes its channel through unchanged.
            out += tables[i].size() == 256 ? tables[i][c] : c << kShifts[i];
        }
        setPixel32(tx, ty, out);
    });
}

void Pixels::noise(int32_t seed, int low, int high, int channels, bool grayscale) {
    low = std::clamp(low, 0, 255);
    high = std::clamp(high, 0, 255);
    SeededRandom random(seed);
    // A range turned round gives its low end everywhere.
    auto next = [&]() { return static_cast<uint32_t>(high < low ? low : random.nextIn(low, high)); };
    // An opaque bitmap draws no alpha, so it takes no numbers for it either.
    bool alpha = (channels & 8) && m_transparent;
    for (int y = 0; y < m_height; ++y)
        for (int x = 0; x < m_width; ++x) {
            // Colour channels not asked for stay 0, and alpha stays 255.
            uint32_t r = 0, g = 0, b = 0, a = 255;
            if (grayscale) {
                // One draw serves all three colours, whatever colour bits are set in channels. The
                // number of draws per pixel fixes which values later pixels get from a given seed.
                r = g = b = next();
            } else {
                if (channels & 1)
                    r = next();
                if (channels & 2)
                    g = next();
                if (channels & 4)
                    b = next();
            }
            if (alpha)
                a = next();
            setPixel32(x, y, pack(a, r, g, b));
        }
}

// Outside the bitmap the answer is 0 even when it is opaque.
int Pixels::alphaAt(int x, int y) const {
    if (!contains(x, y))
        return 0;
    return m_transparent ? static_cast<int>(channel(m_pixels[static_cast<size_t>(y) * m_width + x], 24))
                         : 255;
}

bool Pixels::overlaps(int x, int y, int alpha, const Pixels& other, int ox, int oy, int otherAlpha) const {
    // The shared area in stage coordinates.
    int64_t x0 = std::max<int64_t>(x, ox), y0 = std::max<int64_t>(y, oy);
    // The sums are in 64 bits so that far-off positions cannot overflow. With a bitmap 10 wide at
    // 0 and another at 6, columns 6 to 9 are tested, which are 0 to 3 in the other. Bitmaps that
    // don't meet leave the loops empty and give false, even for thresholds of 0.
    int64_t x1 = std::min<int64_t>(int64_t{x} + m_width, int64_t{ox} + other.m_width);
    int64_t y1 = std::min<int64_t>(int64_t{y} + m_height, int64_t{oy} + other.m_height);
    for (int64_t sy = y0; sy < y1; ++sy)
        for (int64_t sx = x0; sx < x1; ++sx)
            if (alphaAt(static_cast<int>(sx - x), static_cast<int>(sy - y)) >= alpha &&
                other.alphaAt(static_cast<int>(sx - ox), static_cast<int>(sy - oy)) >= otherAlpha)
                return true;
    return false;
}

// Only the part of the rectangle inside the bitmap counts, so an empty overlap is false even when
// alpha is 0.
bool Pixels::anyAlphaIn(PixelRect rect, int alpha) const {
    PixelRect r = clip(rect);
    for (int y = r.y; y < r.y + r.height; ++y)
        for (int x = r.x; x < r.x + r.width; ++x)
            if (alphaAt(x, y) >= alpha)
                return true;
    return false;
}

std::optional<Pixels> Pixels::difference(const Pixels& other) const {
    // Starts with every word 0, so matching pixels can be skipped.
    Pixels out(m_width, m_height, true);
    bool same = true;
    for (int y = 0; y < m_height; ++y)
        for (int x = 0; x < m_width; ++x) {
            uint32_t a = getPixel32(x, y), b = other.getPixel32(x, y);
            if (a == b)
                continue;
            same = false;
            // Differences wrap round modulo 256 instead of going negative: 0x10 minus 0x20 gives
            // 0xF0. Where colour and alpha both differ, only the colour difference is recorded.
            auto diff = [&](int shift) { return (channel(a, shift) - channel(b, shift)) & 0xff; };
            if ((a & 0xffffff) != (b & 0xffffff))
                out.setPixel32(x, y, pack(0xff, diff(16), diff(8), diff(0)));
            else
                out.setPixel32(x, y, (diff(24) << 24) | 0xffffff);
        }
    if (same)
        return std::nullopt;
    return out;
}

void Pixels::colorTransform(PixelRect rect, const std::array<double, 4>& multiplier,
                            const std::array<double, 4>& offset) {
    PixelRect r = clip(rect);
    auto apply = [&](uint32_t value, int i) {
        // For example 200 * 1.5 becomes 255 and 100 * 0.5 - 60 becomes 0. NaN, as from 0 times
        // infinity, is caught first, because converting it to an integer is undefined.
        double v = std::floor(value * multiplier[i] + offset[i]);
        return static_cast<uint32_t>(std::isnan(v) ? 0 : std::clamp(v, 0.0, 255.0));
    };
    // A transform of alpha by its multiplier alone works on the stored
    // pixels: raising alpha keeps the stored colour (the pixel darkens as it
    // turns opaque), lowering it scales the colour with it.
    const bool alphaOnly = multiplier[0] == 1 && multiplier[1] == 1 && multiplier[2] == 1 &&
                           offset == std::array<double, 4>{};
    for (int y = r.y; y < r.y + r.height; ++y)
        for (int x = r.x; x < r.x + r.width; ++x) {
            uint32_t& stored = m_pixels[static_cast<size_t>(y) * m_width + x];
            // Equal alpha counts as raising, so a transform that changes nothing leaves the stored
            // word exact. With a multiplier of 2, 0x40404040 (white at alpha 64) becomes
            // 0x80404040, which now reads back as a mid grey.
            if (alphaOnly && m_transparent && apply(stored >> 24, 3) >= (stored >> 24)) {
                stored = apply(stored >> 24, 3) << 24 | (stored & 0xffffff);
                continue;
            }
            uint32_t c = getPixel32(x, y);
            setPixel32(x, y,
                       pack(apply(channel(c, 24), 3), apply(channel(c, 16), 0), apply(channel(c, 8), 1),
                            apply(channel(c, 0), 2)));
        }
}

bool Pixels::floodFill(int x, int y, uint32_t argb) {
    if (!contains(x, y))
        return false;
    // Compared as stored words, so straight colours that premultiply to the same word count as one
    // colour.
    uint32_t from = m_pixels[static_cast<size_t>(y) * m_width + x];
    uint32_t to = store(argb);
    // The loop relies on this: a recoloured pixel must no longer equal the old colour, or
    // neighbours would push each other back onto the stack for ever.
    if (from == to)
        return false;
    // An explicit stack of pixels, so a large area cannot exhaust the call stack.
    std::vector<std::pair<int, int>> work{{x, y}};
    while (!work.empty()) {
        auto [px, py] = work.back();
        work.pop_back();
        if (!contains(px, py))
            continue;
        uint32_t& p = m_pixels[static_cast<size_t>(py) * m_width + px];
        // A pixel can be pushed by several neighbours; after the first visit it no longer matches
        // and is dropped here.
        if (p != from)
            continue;
        p = to;
        // Only the four side neighbours are followed, so areas touching at a corner stay separate.
        // Positions outside the bitmap are pushed too and discarded when popped.
        work.push_back({px + 1, py});
        work.push_back({px - 1, py});
        work.push_back({px, py + 1});
        work.push_back({px, py - 1});
    }
    return true;
}

void Pixels::scroll(int dx, int dy) {
    // The snapshot copyPixels() takes of its own bitmap makes the move work in any direction.
    copyPixels(*this, {0, 0, m_width, m_height}, dx, dy, false);
}

PixelRect Pixels::colorBounds(uint32_t mask, uint32_t color, bool findColor) const {
    // Starts inside out, so the first match sets all four edges; with no match the far corner
    // stays at -1 and the result is empty.
    int x0 = m_width, y0 = m_height, x1 = -1, y1 = -1;
    for (int y = 0; y < m_height; ++y)
        for (int x = 0; x < m_width; ++x) {
            // Compared as stored (premultiplied). An opaque bitmap leaves
            // alpha out and holds its masked pixel to the whole colour.
            uint32_t pixel = m_pixels[static_cast<size_t>(y) * m_width + x];
            // The colour given is not premultiplied here. In an opaque bitmap colour bits outside
            // the mask still count: mask 0xFF0000 with colour 0xFF0001 equals no pixel.
            bool same = m_transparent ? (pixel & mask) == (color & mask)
                                      : (pixel & mask & 0xffffff) == (color & 0xffffff);
            if (same != findColor)
                continue;
            x0 = std::min(x0, x);
            y0 = std::min(y0, y);
            x1 = std::max(x1, x);
            y1 = std::max(y1, y);
        }
    // Movies find nothing where the only match is the top left pixel: the
    // far corner of what was found is taken as unset while it is (0, 0).
    if (x1 <= 0 && y1 <= 0)
        return {};
    // The far corner is inclusive, hence the + 1: matches at (3, 2) and (7, 5) give x 3, y 2,
    // width 5, height 4.
    return {x0, y0, x1 - x0 + 1, y1 - y0 + 1};
}

} // namespace swf::bitmap
