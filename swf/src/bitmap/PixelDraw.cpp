/*
 * Lays one bitmap over another through an affine matrix. The source's corners go forward through
 * the matrix to find the box of destination pixels to visit, and each pixel centre in that box
 * goes back through the inverse to sample the source. The sample is a premultiplied word; it is
 * made straight only for the multiplier and offset, then premultiplied again and blended over the
 * stored pixel.
 */
#include <algorithm>
#include <cmath>

#include "Pixels.h"

namespace swf::bitmap {

namespace {

uint32_t channelOf(uint32_t argb, int shift) {
    return (argb >> shift) & 0xff;
}

} // namespace

void Pixels::draw(const Pixels& from, const Matrix& toThis, const std::array<double, 4>& multiplier,
                  const std::array<double, 4>& offset, std::optional<PixelRect> clipRect, bool smoothing) {
    // The inverse below divides by this determinant, so a matrix that flattens the source to a
    // line or point draws nothing.
    const double det = toThis.a * toThis.d - toThis.b * toThis.c;
    if (!std::isfinite(det) || det == 0)
        return;
    // The destination pixels the source's corners can reach.
    double xs[4], ys[4];
    const double cx[4] = {0, double(from.m_width), 0, double(from.m_width)};
    const double cy[4] = {0, 0, double(from.m_height), double(from.m_height)};
    for (int i = 0; i < 4; ++i) {
        xs[i] = toThis.a * cx[i] + toThis.c * cy[i] + toThis.tx;
        ys[i] = toThis.b * cx[i] + toThis.d * cy[i] + toThis.ty;
    }
    auto lowest = [](const double* v) { return *std::min_element(v, v + 4); };
    auto highest = [](const double* v) { return *std::max_element(v, v + 4); };
    // Held to -1..size before the casts, because a double outside int's range cannot be converted.
    // The spare -1 column and row are cut off by clip.
    const double x0 = std::clamp(std::floor(lowest(xs)), -1.0, double(m_width));
    const double y0 = std::clamp(std::floor(lowest(ys)), -1.0, double(m_height));
    const double x1 = std::clamp(std::ceil(highest(xs)), -1.0, double(m_width));
    const double y1 = std::clamp(std::ceil(highest(ys)), -1.0, double(m_height));
    PixelRect area = clip({int(x0), int(y0), int(x1 - x0), int(y1 - y0)});
    if (clipRect) {
        PixelRect c = clip(*clipRect);
        // The far edges are taken before area.x and area.y move, since the widths count from the
        // old corner. Rectangles that do not meet end with size 0.
        int ax1 = std::min(area.x + area.width, c.x + c.width),
            ay1 = std::min(area.y + area.height, c.y + c.height);
        area.x = std::max(area.x, c.x);
        area.y = std::max(area.y, c.y);
        area.width = std::max(0, ax1 - area.x);
        area.height = std::max(0, ay1 - area.y);
    }
    // The inverse matrix: from this bitmap's pixel centres back into the source.
    const double ia = toThis.d / det, ib = -toThis.b / det, ic = -toThis.c / det, id = toThis.a / det;
    // With scale 2 and tx 10, ia is 0.5 and itx is -5, so the centre 12.5 of pixel 12 samples
    // 1.25, in source pixel 1.
    const double itx = -(ia * toThis.tx + ic * toThis.ty), ity = -(ib * toThis.tx + id * toThis.ty);
    const bool plainColour =
        multiplier == std::array<double, 4>{1, 1, 1, 1} && offset == std::array<double, 4>{0, 0, 0, 0};
    auto sample = [&](double sx, double sy) -> uint32_t {
        if (!smoothing) {
            int px = static_cast<int>(std::floor(sx)), py = static_cast<int>(std::floor(sy));
            return from.contains(px, py) ? from.m_pixels[static_cast<size_t>(py) * from.m_width + px] : 0;
        }
        // Bilinear between the four nearest pixel centres, in premultiplied form.
        double fx = sx - 0.5, fy = sy - 0.5;
        // For sx = 2.25, fx is 1.75: px is 1 and wx 0.75, so pixel 2 weighs three times as much as
        // pixel 1.
        int px = static_cast<int>(std::floor(fx)), py = static_cast<int>(std::floor(fy));
        double wx = fx - px, wy = fy - py;
        auto at = [&](int x, int y) {
            x = std::clamp(x, 0, from.m_width - 1);
            y = std::clamp(y, 0, from.m_height - 1);
            return from.m_pixels[static_cast<size_t>(y) * from.m_width + x];
        };
        // Tested on the point itself, because `at` repeats the edge pixels and would otherwise
        // smear them outside the source.
        if (sx < 0 || sy < 0 || sx >= from.m_width || sy >= from.m_height)
            return 0;
        uint32_t p00 = at(px, py), p10 = at(px + 1, py), p01 = at(px, py + 1), p11 = at(px + 1, py + 1);
        uint32_t out = 0;
        for (int shift = 0; shift < 32; shift += 8) {
            double top = channelOf(p00, shift) * (1 - wx) + channelOf(p10, shift) * wx;
            double bottom = channelOf(p01, shift) * (1 - wx) + channelOf(p11, shift) * wx;
            out |= static_cast<uint32_t>(std::lround(top * (1 - wy) + bottom * wy)) << shift;
        }
        return out;
    };
    for (int y = area.y; y < area.y + area.height; ++y)
        for (int x = area.x; x < area.x + area.width; ++x) {
            const double px = x + 0.5, py = y + 0.5;
            uint32_t p = sample(ia * px + ic * py + itx, ib * px + id * py + ity);
            if (!plainColour) {
                uint32_t c = unpremultiply(p);
                auto apply = [&](int shift, int i) {
                    double v = std::floor(channelOf(c, shift) * multiplier[i] + offset[i]);
                    // NaN passes through std::clamp unchanged and has no integer value, so it is
                    // turned into 0 first.
                    return static_cast<uint32_t>(std::isnan(v) ? 0 : std::clamp(v, 0.0, 255.0));
                };
                p = premultiply((apply(24, 3) << 24) | (apply(16, 0) << 16) | (apply(8, 1) << 8) |
                                apply(0, 2));
            }
            // Blending a zero word would give back the same destination pixel.
            if (p == 0)
                continue;
            uint32_t& out = m_pixels[static_cast<size_t>(y) * m_width + x];
            // Source over, in premultiplied form.
            uint32_t inv = 255 - channelOf(p, 24);
            // With alpha 128, a channel of 128 over 255 gives 128 + (255 * 127 + 127) / 255 = 255.
            uint32_t blended = 0;
            for (int shift = 0; shift < 32; shift += 8)
                blended |=
                    std::min<uint32_t>(255, channelOf(p, shift) + (channelOf(out, shift) * inv + 127) / 255)
                    << shift;
            out = m_transparent ? blended : (blended | 0xff000000u);
        }
}

} // namespace swf::bitmap
