#pragma once

#include "ClipRect.h"
#include "PlatformError.h"

#include <glidebar/Picture.h>
#include <glidebar/Result.h>

#include <cstdint>

namespace glidebar::detail {

// Surfaces larger than this many pixels are refused with error 7, so a
// strange picture size cannot demand unbounded memory.
inline constexpr std::int64_t kMaxSurfacePixels = std::int64_t{1} << 26;

// Whether a picture from the host can be put into a holder: well-formed
// (error 380 otherwise) and within the size limit (error 7).
Status checkPicture(const PictureRef& picture);

// An off-screen surface of 24-bit pixels 0x00BBGGRR with a background colour.
class Surface {
  public:
    Surface() = default;
    Surface(std::int32_t width, std::int32_t height, Colour background);

    std::int32_t width() const { return m_picture.width; }
    std::int32_t height() const { return m_picture.height; }
    const Picture& picture() const { return m_picture; }
    std::vector<Colour>& pixels() { return m_picture.pixels; }
    Colour* row(std::int32_t y) {
        return m_picture.pixels.data() + static_cast<std::size_t>(y) * m_picture.width;
    }
    const Colour* row(std::int32_t y) const {
        return m_picture.pixels.data() + static_cast<std::size_t>(y) * m_picture.width;
    }

    Colour background() const { return m_background; }
    void setBackground(Colour colour) { m_background = colour & kRgbMask; }

    // New size; the contents are unspecified until clear().
    Status resize(std::int32_t width, std::int32_t height);
    // Every pixel becomes the background colour.
    void clear();
    // Every pixel outside the given rectangle (already clipped to the
    // surface) becomes the background colour.
    void clearOutside(std::int32_t left, std::int32_t top, std::int32_t right, std::int32_t bottom);

    // A holder takes the size and pixels of the picture put into it. Without
    // a picture it keeps its size and shows its background.
    void hold(PictureRef picture);
    const PictureRef& held() const { return m_held; }
    // Changes whenever hold() puts a picture in, so copies derived from a
    // holder know when they are stale.
    std::uint64_t version() const { return m_version; }

  private:
    Picture m_picture;
    Colour m_background = 0x00FFFFFF;
    PictureRef m_held;
    std::uint64_t m_version = 0;
};

// Opaque copy of a rectangle, clipped to both surfaces. Returns the part of
// the destination written, as offsets into it.
ClipRect copyRect(Surface& destination, std::int32_t x, std::int32_t y, std::int32_t width,
                  std::int32_t height, const Surface& source, std::int32_t sourceX, std::int32_t sourceY);

} // namespace glidebar::detail
