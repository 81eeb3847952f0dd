#pragma once

#include <glidebar/Export.h>

#include <cstdint>

namespace glidebar {

// The control's event interface. A host derives from it, overrides what it
// handles and attaches it with SliderPic::setEventSink. Arguments are passed
// by reference, as the event interface publishes them.
//
// Only PositionChanged is ever raised, and only by the mouse handlers. The
// other eight are part of the published interface but never raised.
class GLIDEBAR_API SliderEvents {
  public:
    virtual ~SliderEvents() = default;

    // "Fired when position of pointer is changed". oldPosition is the
    // control's stored position itself; newPosition holds the position the
    // mouse produced. While this runs, CurPosition() still returns the old
    // position. Afterwards the control stores whatever newPosition then
    // holds, unclamped; a write to oldPosition is overwritten by that.
    virtual void PositionChanged(std::int32_t& oldPosition, std::int32_t& newPosition) {
        (void)oldPosition;
        (void)newPosition;
    }

    virtual void Click() {}
    virtual void DblClick() {}
    virtual void KeyDown(std::int16_t& KeyCode, std::int16_t& Shift) {
        (void)KeyCode;
        (void)Shift;
    }
    virtual void KeyPress(std::int16_t& KeyAscii) { (void)KeyAscii; }
    virtual void KeyUp(std::int16_t& KeyCode, std::int16_t& Shift) {
        (void)KeyCode;
        (void)Shift;
    }
    virtual void MouseDown(std::int16_t& Button, std::int16_t& Shift, float& x, float& y) {
        (void)Button, (void)Shift, (void)x, (void)y;
    }
    virtual void MouseMove(std::int16_t& Button, std::int16_t& Shift, float& x, float& y) {
        (void)Button, (void)Shift, (void)x, (void)y;
    }
    virtual void MouseUp(std::int16_t& Button, std::int16_t& Shift, float& x, float& y) {
        (void)Button, (void)Shift, (void)x, (void)y;
    }
};

} // namespace glidebar
