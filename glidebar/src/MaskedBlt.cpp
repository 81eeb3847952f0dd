/*
 * Draws one surface onto another while skipping mask-coloured pixels, after clipping the rectangle
 * to both surfaces so that the row loop needs no bounds checks.
 */
#include "MaskedBlt.h"

#include "ClipRect.h"

namespace glidebar::detail {

std::int32_t MaskedBlt(Surface& destination, std::int32_t x, std::int32_t y, std::int32_t width,
                       std::int32_t height, const Surface& source, std::int32_t sourceX, std::int32_t sourceY,
                       Colour maskColour) {
    if (width < 0 || height < 0)
        return 0;
    const Colour mask = maskColour & kRgbMask;
    // The clip holds offsets within the rectangle, so the same offsets serve both surfaces: with x
    // = -2, clip.left is at least 2 and the first pixel written is at column 0 or later.
    ClipRect clip = clipRect(destination.width(), destination.height(), x, y, width, height, source.width(),
                             source.height(), sourceX, sourceY);
    // A rectangle wholly outside is a success with nothing to draw, unlike a negative size.
    if (clip.empty())
        return 1;
    const std::int32_t count = clip.right - clip.left;
    for (std::int32_t j = clip.top; j < clip.bottom; ++j) {
        const Colour* from = source.row(sourceY + j) + sourceX + clip.left;
        Colour* to = destination.row(y + j) + x + clip.left;
        // Written as a select so the compiler can vectorise the row.
        for (std::int32_t i = 0; i < count; ++i)
            to[i] = from[i] == mask ? to[i] : from[i];
    }
    return 1;
}

} // namespace glidebar::detail
