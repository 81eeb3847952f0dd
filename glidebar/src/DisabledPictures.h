#pragma once

#include "Surface.h"

#include <glidebar/Enums.h>

#include <cstdint>

namespace glidebar::detail {

// The three holders with the disabled look already applied. The look works
// on each pixel alone, keeps the mask colour and never produces it, so
// composing these copies gives exactly the disabled look of the composed
// face; a disabled control then redraws as fast as an enabled one. The copies
// are remade only when a holder, the mask colour or the strength changed.
class DisabledPictures {
  public:
    void update(const Surface& slider, const Surface& left, const Surface& pointer, Colour maskColor,
                DISABLED_STYLE style, std::int32_t intense);

    const Surface& slider() const { return m_slider; }
    const Surface& left() const { return m_left; }
    const Surface& pointer() const { return m_pointer; }

  private:
    struct Key {
        std::uint64_t slider = 0, left = 0, pointer = 0;
        Colour mask = 0;
        std::int64_t delta = 0;
        bool operator==(const Key&) const = default;
    };

    bool m_valid = false;
    Key m_key;
    Surface m_slider;
    Surface m_left;
    Surface m_pointer;
};

} // namespace glidebar::detail
