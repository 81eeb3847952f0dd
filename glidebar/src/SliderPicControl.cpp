/*
 * Converts between slider positions and pixels and carries out property assignments. A typical
 * setter validates, stores the value, notifies the host and then refreshes what depends on it:
 * updatePointerOffset turns CurPosition into a pointer coordinate in m_state, and Relayout or
 * redraw follows. That order matters, because the offset is computed from the range, orientation
 * and slider size already stored. The two mapping functions are inverses up to rounding and handle
 * reversed orientations by swapping Min and Max.
 */
#include "SliderPicControl.h"

#include "BuiltinPictures.h"
#include "Checked.h"
#include "ServerLocks.h"

#include <limits>

namespace glidebar::detail {

namespace {

// Stands in while no host is attached, so the control never tests for one.
class DetachedHost final : public SliderHost {
  public:
    void propertyChanged(std::string_view) override {}
    void setMouseInput(bool) override {}
    void setBackStyle(std::int32_t) override {}
    void setMaskColor(Colour) override {}
    void setOwnSize(std::int32_t, std::int32_t) override {}
    void showPicture(const Picture&, const Picture&) override {}
    void processPendingEvents() override {}
};

// One instance can serve all controls without a host because it has no data of its own.
DetachedHost g_detachedHost;

// Design data of the four surfaces, in pixels.
constexpr Colour kDesignMainBackground = 0x00FFFFFF;
constexpr Colour kSystemWindowColour = 0x00FFFFFF;

} // namespace

// Fills only the holders. The picture properties stay null, and the sizes in m_state are not taken
// from the holders, until ApplyDefaults or LoadState runs.
SliderPicControl::SliderPicControl()
    : m_host(&g_detachedHost), m_picMain(201, 25, kDesignMainBackground),
      m_Picture1(0, 0, kSystemWindowColour), m_imLeft(0, 0, kSystemWindowColour),
      m_imPos(0, 0, kSystemWindowColour) {
    // Each holder carries its own design-time picture object.
    m_Picture1.hold(std::make_shared<const Picture>(builtinSliderPicture()));
    m_imLeft.hold(std::make_shared<const Picture>(builtinSliderPicture()));
    m_imPos.hold(std::make_shared<const Picture>(builtinPointerPicture()));
    addServerReference();
}

// Pairs with the reference taken as the constructor's last step; had building a picture thrown
// before that, there would be nothing to release.
SliderPicControl::~SliderPicControl() {
    releaseServerReference();
}

// Null detaches the host. The pointer is not owned, so a host must be detached before it is
// destroyed.
void SliderPicControl::setHost(SliderHost* host) {
    m_host = host ? host : &g_detachedHost;
}

// Writes only the coordinate along the current axis; the other one keeps its value. If the mapping
// fails, both stay unchanged.
Status SliderPicControl::updatePointerOffset() {
    std::int32_t pixel = GLIDEBAR_TRY(PositionToPixel(m_curPosition));
    if (isHorizontal(m_orientation))
        m_state.pointerX = pixel;
    else
        m_state.pointerY = pixel;
    return {};
}

Status SliderPicControl::setEnabled(bool value) {
    m_enabled = value;
    notify("Enabled");
    m_host->setMouseInput(value);
    return Relayout();
}

Status SliderPicControl::setOrientation(SLIDER_ORIENTATION value) {
    m_orientation = value;
    notify("Orientation");
    GLIDEBAR_TRY_VOID(updatePointerOffset());
    return Relayout();
}

// Out-of-range values are clamped, not refused: with a range of 0 to 10, 15 is stored as 10. The
// host is notified after clamping, so it reads back the final value.
Status SliderPicControl::setCurPosition(std::int32_t value) {
    if (value < m_min)
        value = m_min;
    if (value > m_max)
        value = m_max;
    m_curPosition = value;
    notify("CurPosition");
    GLIDEBAR_TRY_VOID(updatePointerOffset());
    return Relayout();
}

// Equality is refused too, which keeps the divisor in the mapping away from zero. Moving a range
// of 0 to 10 up to 20 to 30 therefore takes Max first: Min = 20 fails while Max is still 10.
Status SliderPicControl::setMin(std::int32_t value) {
    if (!(value < m_max))
        return Error{kErrMinNotBelowMax, kControlErrorSource, "Minimum must be less than Maximum"};
    m_min = value;
    notify("Min");
    if (m_curPosition < m_min)
        m_curPosition = m_min;
    GLIDEBAR_TRY_VOID(updatePointerOffset());
    return Relayout();
}

// Mirror of setMin: to move a range downwards, lower Min first. A position above the new Max is
// pulled down, so 8 becomes 5 when Max is set to 5.
Status SliderPicControl::setMax(std::int32_t value) {
    if (!(value > m_min))
        return Error{kErrMaxNotAboveMin, kControlErrorSource, "Maximum must be greater than Minimum"};
    m_max = value;
    notify("Max");
    if (m_curPosition > m_max)
        m_curPosition = m_max;
    GLIDEBAR_TRY_VOID(updatePointerOffset());
    return Relayout();
}

// The check comes before any change, so a refused picture leaves property, holder and sizes as
// they were.
Status SliderPicControl::setImageSlider(PictureRef picture) {
    GLIDEBAR_TRY_VOID(checkPicture(picture));
    m_imageSlider = picture;
    notify("ImageSlider");
    m_Picture1.hold(std::move(picture));
    m_state.sliderWidth = m_Picture1.width();
    m_state.sliderHeight = m_Picture1.height();
    return Relayout();
}

Status SliderPicControl::setImageLeft(PictureRef picture) {
    GLIDEBAR_TRY_VOID(checkPicture(picture));
    m_imageLeft = picture;
    notify("ImageLeft");
    // Must be read before the move on the next line, which leaves picture empty.
    m_state.isSliderLeftPicSet = picture != nullptr;
    m_imLeft.hold(std::move(picture));
    notify("isSliderLeftPicSet");
    return {};
}

Status SliderPicControl::setImagePointer(PictureRef picture) {
    GLIDEBAR_TRY_VOID(checkPicture(picture));
    m_imagePointer = picture;
    notify("ImagePointer");
    m_imPos.hold(std::move(picture));
    // Tests the stored property because picture has already been moved from.
    m_state.isPointerPicSet = m_imagePointer != nullptr;
    m_state.pointerWidth = m_state.isPointerPicSet ? m_imPos.width() : 0;
    m_state.pointerHeight = m_state.isPointerPicSet ? m_imPos.height() : 0;
    notify("isPointerPicSet");
    GLIDEBAR_TRY_VOID(updatePointerOffset());
    return Relayout();
}

Status SliderPicControl::setStyle(WHAT_STYLE value) {
    m_style = value;
    notify("Style");
    return {};
}

Status SliderPicControl::setBackStyle(std::int32_t value) {
    // The property is 32 bits wide outside but stored in 16, so 40000 gives an overflow error
    // before anything changes.
    if (value < std::numeric_limits<std::int16_t>::min() || value > std::numeric_limits<std::int16_t>::max())
        return platformError(kErrOverflow);
    m_backStyle = static_cast<std::int16_t>(value);
    notify("BackStyle");
    m_host->setBackStyle(m_backStyle);
    return Relayout();
}

Status SliderPicControl::setMaskColor(Colour value) {
    m_maskColor = value;
    notify("MaskColor");
    m_host->setMaskColor(value);
    // The surface keeps only the bits in kRgbMask, while the property returns the colour exactly
    // as assigned.
    m_picMain.setBackground(value);
    return Relayout();
}

Status SliderPicControl::setDisabledStyle(DISABLED_STYLE value) {
    m_disabledStyle = value;
    notify("DisabledStyle");
    return redraw();
}

Status SliderPicControl::setDisabledIntense(std::int32_t value) {
    // Values outside 0 to 85 are ignored with a success status: nothing is stored, notified or
    // redrawn.
    if (value < 0 || value > 85)
        return {};
    m_disabledIntense = value;
    notify("DisabledIntense");
    return redraw();
}

// The result counts from the slider's start and does not include sliderX or sliderY. With a range
// of 0 to 10 and a length of 200, position 3 gives 3 * 200 / 10 = 60.
Result<std::int32_t> SliderPicControl::PositionToPixel(std::int32_t position) const {
    std::int32_t from = 0;
    std::int32_t range = 0;
    std::int32_t length = 0;
    switch (m_orientation) {
    case gbLeftRight:
    case gbTopBottom:
        from = GLIDEBAR_TRY(checkedSub(position, m_min));
        range = GLIDEBAR_TRY(checkedSub(m_max, m_min));
        break;
    case gbRightLeft:
    case gbBottomTop:
        // Measured from Max, both terms turn negative and the signs cancel: position 3 gives -7 *
        // 200 / -10 = 140, so Max lies at pixel 0.
        from = GLIDEBAR_TRY(checkedSub(position, m_max));
        range = GLIDEBAR_TRY(checkedSub(m_min, m_max));
        break;
    default:
        return 0;
    }
    length = isHorizontal(m_orientation) ? m_state.sliderWidth : m_state.sliderHeight;
    // The product must fit 32 bits; 3000000 steps times 1000 pixels returns an error instead of
    // wrapping.
    std::int32_t product = GLIDEBAR_TRY(checkedMul(from, length));
    // A loaded range with Min equal to Max would divide by zero: error 11.
    double pixel = GLIDEBAR_TRY(checkedDivide(product, range));
    return roundToInt32(pixel);
}

Result<std::int32_t> SliderPicControl::PixelToPosition(float coordinate) const {
    return pixelToPosition(coordinate);
}

// Takes a coordinate that still includes the slider's start and does not clamp it; positionStep
// does that first. Reversed, with a range of 0 to 10, length 200 and start 0, 140 gives 140 * -10
// / 200 + 10 = 3.
Result<std::int32_t> SliderPicControl::pixelToPosition(double coordinate) const {
    double start = 0;
    std::int32_t range = 0;
    std::int32_t base = 0;
    switch (m_orientation) {
    case gbLeftRight:
    case gbTopBottom:
        range = GLIDEBAR_TRY(checkedSub(m_max, m_min));
        base = m_min;
        break;
    case gbRightLeft:
    case gbBottomTop:
        range = GLIDEBAR_TRY(checkedSub(m_min, m_max));
        base = m_max;
        break;
    default:
        return 0;
    }
    const bool horizontal = isHorizontal(m_orientation);
    start = horizontal ? m_state.sliderX : m_state.sliderY;
    const std::int32_t length = horizontal ? m_state.sliderWidth : m_state.sliderHeight;
    // A slider picture of zero length would divide by zero: error 11.
    double scaled = GLIDEBAR_TRY(checkedDivide((coordinate - start) * range, length));
    return roundToInt32(scaled + base);
}

} // namespace glidebar::detail
