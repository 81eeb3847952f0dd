/*
 * Implements the pixel buffers that pictures are held in and composed on. Pictures from outside
 * pass checkPicture first and then go into a surface through hold(), which copies their pixels;
 * copyRect moves clipped rectangles from one surface to another. Rows are stored without padding,
 * so width, height and pixel count must change together.
 */
#include "Surface.h"

#include "ClipRect.h"

#include <algorithm>
#include <cstring>

namespace glidebar::detail {

// Null is accepted and means no picture.
Status checkPicture(const PictureRef& picture) {
    if (!picture)
        return {};
    if (!picture->wellFormed())
        return platformError(kErrInvalidPropertyValue);
    // Widened to 64 bits because 65536 * 65536 would not fit in 32. Exactly 8192 * 8192 pixels
    // still passes.
    if (static_cast<std::int64_t>(picture->width) * picture->height > kMaxSurfacePixels)
        return platformError(kErrOutOfMemory);
    return {};
}

Surface::Surface(std::int32_t width, std::int32_t height, Colour background)
    : m_background(background & kRgbMask) {
    m_picture.width = width;
    m_picture.height = height;
    m_picture.pixels.assign(static_cast<std::size_t>(width) * height, m_background);
}

// Both checks precede any change, so a refused size leaves the surface intact.
Status Surface::resize(std::int32_t width, std::int32_t height) {
    if (width < 0 || height < 0)
        return platformError(kErrInvalidPropertyValue);
    if (static_cast<std::int64_t>(width) * height > kMaxSurfacePixels)
        return platformError(kErrOutOfMemory);
    m_picture.width = width;
    m_picture.height = height;
    // Old pixels stay in the vector but fall into different rows once the width changes.
    m_picture.pixels.resize(static_cast<std::size_t>(width) * height);
    return {};
}

void Surface::clear() {
    // A local copy: the pixels are of the colour's type, so the compiler
    // would otherwise reload the member after every store.
    const Colour background = m_background;
    std::fill(m_picture.pixels.begin(), m_picture.pixels.end(), background);
}

// With width 10, left 3 and right 7, a row inside the rectangle loses pixels 0 to 2 and 7 to 9 and
// keeps 3 to 6.
void Surface::clearOutside(std::int32_t left, std::int32_t top, std::int32_t right, std::int32_t bottom) {
    if (left >= right || top >= bottom) {
        clear();
        return;
    }
    const Colour background = m_background;
    for (std::int32_t y = 0; y < height(); ++y) {
        Colour* line = row(y);
        if (y < top || y >= bottom) {
            std::fill(line, line + width(), background);
        } else {
            std::fill(line, line + left, background);
            std::fill(line + right, line + width(), background);
        }
    }
}

void Surface::hold(PictureRef picture) {
    // Counts null as well, since the pixels change then too.
    ++m_version;
    m_held = std::move(picture);
    if (!m_held) {
        clear();
        return;
    }
    m_picture.width = m_held->width;
    m_picture.height = m_held->height;
    // Relies on a well-formed picture: row() computes addresses from width alone, without a bounds
    // check.
    m_picture.pixels.resize(m_held->pixels.size());
    std::transform(m_held->pixels.begin(), m_held->pixels.end(), m_picture.pixels.begin(),
                   [](Colour c) { return c & kRgbMask; });
}

// The clip is relative to the rectangle, not to either surface. With x = -5 and width 20 on a wide
// destination, clip.left is 5: copying starts at source column sourceX + 5 and destination column
// 0, and the result spans 0 to 15.
ClipRect copyRect(Surface& destination, std::int32_t x, std::int32_t y, std::int32_t width,
                  std::int32_t height, const Surface& source, std::int32_t sourceX, std::int32_t sourceY) {
    ClipRect clip = clipRect(destination.width(), destination.height(), x, y, width, height, source.width(),
                             source.height(), sourceX, sourceY);
    if (clip.empty())
        return clip;
    for (std::int32_t j = clip.top; j < clip.bottom; ++j) {
        const Colour* from = source.row(sourceY + j) + sourceX + clip.left;
        Colour* to = destination.row(y + j) + x + clip.left;
        // memcpy requires that the two pixel ranges do not overlap.
        std::memcpy(to, from, static_cast<std::size_t>(clip.right - clip.left) * sizeof(Colour));
    }
    return ClipRect{x + clip.left, y + clip.top, x + clip.right, y + clip.bottom};
}

} // namespace glidebar::detail
