/*
 * Keeps ready-made disabled copies of the three pictures and rebuilds them only when the inputs
 * differ from those of the last build.
 */
#include "DisabledPictures.h"

#include "DisabledLook.h"

namespace glidebar::detail {

void DisabledPictures::update(const Surface& slider, const Surface& left, const Surface& pointer,
                              Colour maskColor, DISABLED_STYLE style, std::int32_t intense) {
    const std::int64_t delta = style == gbShowDarker ? -std::int64_t{intense} : std::int64_t{intense};
    // Style and strength enter the key as one signed number, so darker by 40 is -40 and switching
    // to lighter by 40 forces a rebuild.
    const Key key{slider.version(), left.version(), pointer.version(), maskColor & kRgbMask, delta};
    if (m_valid && key == m_key)
        return;
    m_slider = slider;
    m_left = left;
    m_pointer = pointer;
    for (Surface* surface : {&m_slider, &m_left, &m_pointer})
        applyDisabledLook(*surface, maskColor, style, intense);
    m_key = key;
    m_valid = true;
}

} // namespace glidebar::detail
