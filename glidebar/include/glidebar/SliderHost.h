#pragma once

#include <glidebar/Export.h>
#include <glidebar/Picture.h>

#include <cstdint>
#include <string_view>

namespace glidebar {

// What a control needs from the place that hosts it. The host implements it
// and hands it to SliderPic::setHost.
//
// Threading: a control and its host live on one thread, the host's
// user-interface thread; nothing here is safe to call from another thread.
//
// Re-entry: setOwnSize may answer with a resize notification (calling
// SliderPic::Relayout again), and processPendingEvents may run any host work,
// including assignments to the control's properties and further mouse input.
// A host must not destroy the control from inside any of these calls.
class GLIDEBAR_API SliderHost {
  public:
    virtual ~SliderHost() = default;

    // A property changed; the host's saved state of the control is stale.
    virtual void propertyChanged(std::string_view name) = 0;
    // Switch the control's mouse input on or off. While off, the host
    // delivers no mouse events to the control.
    virtual void setMouseInput(bool on) = 0;
    // gbTransparent: pixels of the mask colour in the shown image are
    // see-through; gbOpaque: the whole rectangle is painted.
    virtual void setBackStyle(std::int32_t backStyle) = 0;
    virtual void setMaskColor(Colour maskColor) = 0;
    // Set the control's own size in pixels.
    virtual void setOwnSize(std::int32_t width, std::int32_t height) = 0;
    // Show `picture` as the control's face, with `mask` as its mask picture.
    // Both references are valid only during the call; copy what is kept.
    virtual void showPicture(const Picture& picture, const Picture& mask) = 0;
    // Process the pending user-interface events once and return (a yield).
    virtual void processPendingEvents() = 0;
};

} // namespace glidebar
