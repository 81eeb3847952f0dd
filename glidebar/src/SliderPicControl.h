/*
 * Declares the slider control: its properties, mouse handling, position mapping and saved state
 * behind the SliderPic interface. Property fields hold what was assigned, while m_state holds the
 * geometry and drag flags that the setters, the mouse handlers and loading share. Three surfaces
 * hold the slider, left and pointer pictures, and a fourth is the composed image handed out by
 * image(). After construction, ApplyDefaults or LoadState must run before the range is usable,
 * because Min and Max both start at zero.
 */
#pragma once

#include "DisabledPictures.h"
#include "Surface.h"

#include <glidebar/SliderPic.h>

namespace glidebar::detail {

// The control. Properties and the position mapping live in
// SliderPicControl.cpp, layout and composition in SliderLayout.cpp, the mouse
// handlers in SliderMouse.cpp and the saved state in SliderPersistence.cpp.
class SliderPicControl final : public SliderPic {
  public:
    SliderPicControl();
    ~SliderPicControl() override;
    // A copy would release a server reference it never took, since the constructor is what takes
    // one.
    SliderPicControl(const SliderPicControl&) = delete;
    SliderPicControl& operator=(const SliderPicControl&) = delete;

    void setHost(SliderHost* host) override;
    // The sink is not owned and may be null; positionStep tests it before raising PositionChanged.
    void setEventSink(SliderEvents* sink) override { m_events = sink; }

    void ApplyDefaults() override;
    Status LoadState(PropertyBag& bag) override;
    Status SaveState(PropertyBag& bag) const override;
    Status Relayout() override;

    bool Enabled() const override { return m_enabled; }
    Status setEnabled(bool value) override;
    SLIDER_ORIENTATION Orientation() const override { return m_orientation; }
    Status setOrientation(SLIDER_ORIENTATION value) override;
    std::int32_t CurPosition() const override { return m_curPosition; }
    Status setCurPosition(std::int32_t value) override;
    std::int32_t Min() const override { return m_min; }
    Status setMin(std::int32_t value) override;
    std::int32_t Max() const override { return m_max; }
    Status setMax(std::int32_t value) override;
    PictureRef ImageSlider() const override { return m_imageSlider; }
    Status setImageSlider(PictureRef picture) override;
    PictureRef ImageLeft() const override { return m_imageLeft; }
    Status setImageLeft(PictureRef picture) override;
    PictureRef ImagePointer() const override { return m_imagePointer; }
    Status setImagePointer(PictureRef picture) override;
    WHAT_STYLE Style() const override { return m_style; }
    Status setStyle(WHAT_STYLE value) override;
    std::int32_t BackStyle() const override { return m_backStyle; }
    Status setBackStyle(std::int32_t value) override;
    Colour MaskColor() const override { return m_maskColor; }
    Status setMaskColor(Colour value) override;
    DISABLED_STYLE DisabledStyle() const override { return m_disabledStyle; }
    Status setDisabledStyle(DISABLED_STYLE value) override;
    std::int32_t DisabledIntense() const override { return m_disabledIntense; }
    Status setDisabledIntense(std::int32_t value) override;

    // A press strictly inside the pointer arms a drag without moving it; a press elsewhere moves
    // the position at once and leaves the drag idle.
    Status HandleMouseDown(std::int16_t button, std::int16_t shift, float x, float y) override;
    Status HandleMouseMove(std::int16_t button, std::int16_t shift, float x, float y) override;
    // Clears the drag on both axes, so a change of orientation during a drag cannot leave the
    // other axis armed.
    Status HandleMouseUp(std::int16_t button, std::int16_t shift, float x, float y) override;

    // The pair is not symmetric about the origin: PositionToPixel returns an offset from the
    // slider's start, while PixelToPosition expects a coordinate that includes it.
    Result<std::int32_t> PositionToPixel(std::int32_t position) const override;
    Result<std::int32_t> PixelToPosition(float coordinate) const override;

    Status DrawSlider() override;
    // Refers to the live composition surface, so later drawing changes what the caller sees; copy
    // it to keep a snapshot.
    const Picture& image() const override { return m_picMain.picture(); }
    const SliderState& state() const override { return m_state; }

  private:
    // Called after the property is stored, so a host reading it back gets the new value. The
    // geometry in m_state may still be the old one at that point.
    void notify(const char* name) { m_host->propertyChanged(name); }
    // Along-axis pointer coordinate from CurPosition.
    Status updatePointerOffset();
    Status redraw();
    void PublishImage();
    Status drawLeftPicture(const Surface& left);
    Status snapDiscretePointer();
    // The position step shared by a jump and a drag move.
    Status positionStep(double coordinate);
    // Works in double so that positionStep need not squeeze its coordinate through float.
    Result<std::int32_t> pixelToPosition(double coordinate) const;

    SliderHost* m_host;
    SliderEvents* m_events = nullptr;

    // Properties. Until ApplyDefaults or LoadState runs they are all zero.
    bool m_enabled = false;
    SLIDER_ORIENTATION m_orientation = gbLeftRight;
    std::int32_t m_curPosition = 0;
    std::int32_t m_min = 0;
    std::int32_t m_max = 0;
    // May be null while the matching holder still shows a picture, as happens right after
    // construction.
    PictureRef m_imageSlider;
    PictureRef m_imageLeft;
    PictureRef m_imagePointer;
    WHAT_STYLE m_style = gbStyleAnalog;
    std::int16_t m_backStyle = 0;
    Colour m_maskColor = 0;
    DISABLED_STYLE m_disabledStyle = gbShowLighter;
    std::int32_t m_disabledIntense = 0;

    // Pointer coordinates in it are relative to the slider's start. The drag flags are true when
    // no drag is under way.
    SliderState m_state;

    Surface m_picMain;  // composition surface
    Surface m_Picture1; // holds the slider picture
    Surface m_imLeft;   // holds the left picture
    Surface m_imPos;    // holds the pointer picture
    DisabledPictures m_disabledPictures;
};

} // namespace glidebar::detail
