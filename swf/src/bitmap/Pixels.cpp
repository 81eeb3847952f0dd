#include "Pixels.h"

#include <algorithm>
#include <cmath>

namespace swf::bitmap {

namespace {

uint32_t channel(uint32_t argb, int shift) {
    return (argb >> shift) & 0xff;
}

uint32_t pack(uint32_t a, uint32_t r, uint32_t g, uint32_t b) {
    return (a << 24) | (r << 16) | (g << 8) | b;
}

} // namespace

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
    if (a == 0)
        return 0;
    // Rounded, halves down, as movies read translucent colours back.
    auto scale = [&](int shift) {
        return std::min<uint32_t>(255, (channel(argb, shift) * 255 + a / 2 - 1) / a);
    };
    return pack(a, scale(16), scale(8), scale(0));
}

Pixels::Pixels(int width, int height, bool transparent)
    : m_width(width), m_height(height), m_transparent(transparent),
      m_pixels(static_cast<size_t>(width) * static_cast<size_t>(height)) {}

std::optional<Pixels> Pixels::create(int width, int height, bool transparent, uint32_t fillArgb,
                                     int maxSide) {
    if (width <= 0 || height <= 0 || width > maxSide || height > maxSide ||
        static_cast<int64_t>(width) * height > kMaxArea)
        return std::nullopt;
    Pixels p(width, height, transparent);
    std::fill(p.m_pixels.begin(), p.m_pixels.end(), p.store(fillArgb));
    return p;
}

uint32_t Pixels::store(uint32_t argb) const {
    return m_transparent ? premultiply(argb) : (argb | 0xff000000u);
}

uint32_t Pixels::getPixel32(int x, int y) const {
    if (!contains(x, y))
        return 0;
    return unpremultiply(m_pixels[static_cast<size_t>(y) * m_width + x]);
}

void Pixels::setPixel32(int x, int y, uint32_t argb) {
    if (contains(x, y))
        m_pixels[static_cast<size_t>(y) * m_width + x] = store(argb);
}

void Pixels::setPixel(int x, int y, uint32_t rgb) {
    if (contains(x, y))
        setPixel32(x, y, (getPixel32(x, y) & 0xff000000u) | (rgb & 0xffffff));
}

PixelRect Pixels::clip(PixelRect r) const {
    int x0 = std::max(r.x, 0), y0 = std::max(r.y, 0);
    int x1 = static_cast<int>(std::min<int64_t>(int64_t{r.x} + r.width, m_width));
    int y1 = static_cast<int>(std::min<int64_t>(int64_t{r.y} + r.height, m_height));
    if (x1 <= x0 || y1 <= y0)
        return {};
    return {x0, y0, x1 - x0, y1 - y0};
}

void Pixels::fillRect(PixelRect rect, uint32_t argb) {
    PixelRect r = clip(rect);
    uint32_t value = store(argb);
    for (int y = r.y; y < r.y + r.height; ++y)
        std::fill_n(m_pixels.begin() + static_cast<ptrdiff_t>(y) * m_width + r.x, r.width, value);
}

void Pixels::copyPixels(const Pixels& from, PixelRect source, int dx, int dy, bool mergeAlpha) {
    // Cut the source to its bitmap, then the destination to this one, moving both together.
    PixelRect s = from.clip(source);
    dx += s.x - source.x;
    dy += s.y - source.y;
    PixelRect d = clip({dx, dy, s.width, s.height});
    s.x += d.x - dx;
    s.y += d.y - dy;
    // A copy onto itself reads from a snapshot, so overlapping areas copy whole.
    std::vector<uint32_t> snapshot;
    const std::vector<uint32_t>* src = &from.m_pixels;
    if (&from == this) {
        snapshot = m_pixels;
        src = &snapshot;
    }
    for (int row = 0; row < d.height; ++row)
        for (int col = 0; col < d.width; ++col) {
            uint32_t p = (*src)[static_cast<size_t>(s.y + row) * from.m_width + s.x + col];
            uint32_t& out = m_pixels[static_cast<size_t>(d.y + row) * m_width + d.x + col];
            if (mergeAlpha && m_transparent) {
                // Source over, in premultiplied form.
                uint32_t inv = 255 - channel(p, 24);
                auto over = [&](int shift) {
                    return std::min<uint32_t>(255,
                                              channel(p, shift) + (channel(out, shift) * inv + 127) / 255);
                };
                out = pack(over(24), over(16), over(8), over(0));
            } else {
                out = m_transparent ? p : store(unpremultiply(p));
            }
        }
}

void Pixels::colorTransform(PixelRect rect, const std::array<double, 4>& multiplier,
                            const std::array<double, 4>& offset) {
    PixelRect r = clip(rect);
    auto apply = [&](uint32_t value, int i) {
        double v = std::floor(value * multiplier[i] + offset[i]);
        return static_cast<uint32_t>(std::isnan(v) ? 0 : std::clamp(v, 0.0, 255.0));
    };
    for (int y = r.y; y < r.y + r.height; ++y)
        for (int x = r.x; x < r.x + r.width; ++x) {
            uint32_t c = getPixel32(x, y);
            setPixel32(x, y,
                       pack(apply(channel(c, 24), 3), apply(channel(c, 16), 0), apply(channel(c, 8), 1),
                            apply(channel(c, 0), 2)));
        }
}

void Pixels::floodFill(int x, int y, uint32_t argb) {
    if (!contains(x, y))
        return;
    uint32_t from = m_pixels[static_cast<size_t>(y) * m_width + x];
    uint32_t to = store(argb);
    if (from == to)
        return;
    // An explicit stack of pixels, so a large area cannot exhaust the call stack.
    std::vector<std::pair<int, int>> work{{x, y}};
    while (!work.empty()) {
        auto [px, py] = work.back();
        work.pop_back();
        if (!contains(px, py))
            continue;
        uint32_t& p = m_pixels[static_cast<size_t>(py) * m_width + px];
        if (p != from)
            continue;
        p = to;
        work.push_back({px + 1, py});
        work.push_back({px - 1, py});
        work.push_back({px, py + 1});
        work.push_back({px, py - 1});
    }
}

void Pixels::scroll(int dx, int dy) {
    copyPixels(*this, {0, 0, m_width, m_height}, dx, dy, false);
}

PixelRect Pixels::colorBounds(uint32_t mask, uint32_t color, bool findColor) const {
    int x0 = m_width, y0 = m_height, x1 = -1, y1 = -1;
    for (int y = 0; y < m_height; ++y)
        for (int x = 0; x < m_width; ++x) {
            // Compared as stored (premultiplied).
            bool same = (m_pixels[static_cast<size_t>(y) * m_width + x] & mask) == (color & mask);
            if (same != findColor)
                continue;
            x0 = std::min(x0, x);
            y0 = std::min(y0, y);
            x1 = std::max(x1, x);
            y1 = std::max(y1, y);
        }
    if (x1 < 0)
        return {};
    return {x0, y0, x1 - x0 + 1, y1 - y0 + 1};
}

} // namespace swf::bitmap
