#pragma once

#include <glidebar/Enums.h>
#include <glidebar/Export.h>
#include <glidebar/Picture.h>
#include <glidebar/PropertyBag.h>
#include <glidebar/Result.h>
#include <glidebar/SliderEvents.h>
#include <glidebar/SliderHost.h>
#include <glidebar/SliderState.h>

#include <cstdint>

namespace glidebar {

// The picture slider control, as a host sees it. Obtain one from the class
// factory (ComponentServer.h); destroying it through its unique_ptr is fine
// while the library is loaded. All calls on the host's one UI thread.
//
// Life: create, setHost, then exactly one of ApplyDefaults (placed anew) or
// LoadState (from saved state), then Relayout as the first resize
// notification. Neither ApplyDefaults nor LoadState composes anything.
//
// Every setter stores, tells the host the property changed, then lays out
// and composes as needed. Errors come back as values (Error.h).
class GLIDEBAR_API SliderPic {
  public:
    virtual ~SliderPic() = default;

    // Neither pointer is owned; both must outlive the control or be replaced
    // first. nullptr detaches (notifications are then dropped).
    virtual void setHost(SliderHost* host) = 0;
    virtual void setEventSink(SliderEvents* sink) = 0;

    // Saved state.
    virtual void ApplyDefaults() = 0;
    virtual Status LoadState(PropertyBag& bag) = 0;
    virtual Status SaveState(PropertyBag& bag) const = 0;

    // The host's resize notification: lay out, size, compose and publish.
    virtual Status Relayout() = 0;

    // The thirteen properties.
    virtual bool Enabled() const = 0;
    virtual Status setEnabled(bool value) = 0;
    virtual SLIDER_ORIENTATION Orientation() const = 0;
    virtual Status setOrientation(SLIDER_ORIENTATION value) = 0;
    virtual std::int32_t CurPosition() const = 0;
    virtual Status setCurPosition(std::int32_t value) = 0; // clamped to Min .. Max
    virtual std::int32_t Min() const = 0;
    virtual Status setMin(std::int32_t value) = 0; // 513 unless below Max
    virtual std::int32_t Max() const = 0;
    virtual Status setMax(std::int32_t value) = 0; // 514 unless above Min
    virtual PictureRef ImageSlider() const = 0;
    virtual Status setImageSlider(PictureRef picture) = 0;
    virtual PictureRef ImageLeft() const = 0;
    virtual Status setImageLeft(PictureRef picture) = 0; // shows from the next redraw
    virtual PictureRef ImagePointer() const = 0;
    virtual Status setImagePointer(PictureRef picture) = 0;
    virtual WHAT_STYLE Style() const = 0;
    virtual Status setStyle(WHAT_STYLE value) = 0; // shows from the next redraw
    virtual std::int32_t BackStyle() const = 0;
    virtual Status setBackStyle(std::int32_t value) = 0; // 6 beyond 16 bits
    virtual Colour MaskColor() const = 0;
    virtual Status setMaskColor(Colour value) = 0;
    virtual DISABLED_STYLE DisabledStyle() const = 0;
    virtual Status setDisabledStyle(DISABLED_STYLE value) = 0;
    virtual std::int32_t DisabledIntense() const = 0;
    virtual Status setDisabledIntense(std::int32_t value) = 0; // only 0 .. 85; others ignored

    // Mouse input in the control's pixels. button: 1 is the left button (for
    // a move: the set of buttons held). After a press the host keeps
    // delivering moves and the release while the button is held.
    virtual Status HandleMouseDown(std::int16_t button, std::int16_t shift, float x, float y) = 0;
    virtual Status HandleMouseMove(std::int16_t button, std::int16_t shift, float x, float y) = 0;
    virtual Status HandleMouseUp(std::int16_t button, std::int16_t shift, float x, float y) = 0;

    // The mapping between positions and pixel offsets along the slider.
    virtual Result<std::int32_t> PositionToPixel(std::int32_t position) const = 0;
    virtual Result<std::int32_t> PixelToPosition(float coordinate) const = 0;

    // Compose the current model without a new layout; the composed face.
    virtual Status DrawSlider() = 0;
    virtual const Picture& image() const = 0;
    virtual const SliderState& state() const = 0;
};

} // namespace glidebar
