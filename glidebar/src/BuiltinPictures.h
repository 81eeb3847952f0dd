#pragma once

#include <glidebar/Picture.h>

namespace glidebar::detail {

// The pictures a new control's holders carry from design time.
// Track (slider and left picture alike): 30 x 5. Pointer: 6 x 17.
Picture builtinSliderPicture();
Picture builtinPointerPicture();

} // namespace glidebar::detail
