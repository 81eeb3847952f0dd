/*
 * Saves the control's properties to a property bag and restores them, and resets a fresh control
 * to its defaults. Reading goes through small helpers that pair bag.read with a type conversion
 * and pass the first error up. LoadState fills the property fields first, then the picture
 * holders, then the host, and last the sizes and pointer offset derived from them. SaveState
 * writes only what LoadState cannot work out again, so pointer offsets, sizes and drag flags stay
 * out of the bag. Neither loading nor resetting lays out or draws; that takes a separate call.
 */
#include "SliderPicControl.h"

#include "PropertyConversion.h"

namespace glidebar::detail {

namespace {

// Keys and their defaults, on writing and on reading alike.
constexpr const char* kEnabled = "Enabled";
constexpr const char* kCurPosition = "CurPosition";
constexpr const char* kMin = "Min";
constexpr const char* kMax = "Max";
constexpr const char* kImageSlider = "ImageSlider";
constexpr const char* kImageLeft = "ImageLeft";
constexpr const char* kImagePointer = "ImagePointer";
constexpr const char* kStyle = "Style";
constexpr const char* kBackStyle = "BackStyle";
constexpr const char* kMaskColor = "MaskColor";
// The key text is what a saved value is found by, lower-case initial included, so changing a
// string here cuts the control off from values stored under the old one.
constexpr const char* kIsSliderLeftPicSet = "isSliderLeftPicSet";
constexpr const char* kIsPointerPicSet = "isPointerPicSet";
constexpr const char* kOrientation = "Orientation";
constexpr const char* kDisabledStyle = "DisabledStyle";
constexpr const char* kDisabledIntense = "DisabledIntense";

// ApplyDefaults, LoadState and SaveState share these constants; a default changed in just one of
// them would make a skipped value come back different.
constexpr std::int32_t kDefaultMax = 10;
constexpr std::int16_t kDefaultBackStyle = gbOpaque;
constexpr Colour kDefaultMaskColor = 0x00C0C0C0;
constexpr std::int32_t kDefaultDisabledIntense = 20;

// Fixes the type before the PropertyValue is built, so enums and colours go into the bag as 32-bit
// integers, the form readInt32 asks for.
PropertyValue i32(std::int32_t value) {
    return value;
}

Result<bool> readBoolean(PropertyBag& bag, const char* key, bool defaultValue) {
    PropertyValue value = GLIDEBAR_TRY(bag.read(key, defaultValue));
    return toBoolean(value);
}

Result<std::int32_t> readInt32(PropertyBag& bag, const char* key, std::int32_t defaultValue) {
    PropertyValue value = GLIDEBAR_TRY(bag.read(key, i32(defaultValue)));
    return toInt32(value);
}

// A null default passes checkPicture, so a picture missing from the bag loads as null, not as the
// built-in one. The check has to happen here because Surface::hold() does none itself.
Result<PictureRef> readPicture(PropertyBag& bag, const char* key) {
    PropertyValue value = GLIDEBAR_TRY(bag.read(key, PictureRef{}));
    PictureRef picture = GLIDEBAR_TRY(toPicture(value));
    GLIDEBAR_TRY_VOID(checkPicture(picture));
    return picture;
}

} // namespace

// Sets fields directly instead of through the setters, so no property notifications go out and the
// order of Min, Max and CurPosition does not matter.
void SliderPicControl::ApplyDefaults() {
    m_enabled = true;
    m_curPosition = 0;
    m_min = 0;
    m_max = kDefaultMax;
    m_disabledStyle = gbShowLighter;
    m_disabledIntense = kDefaultDisabledIntense;
    m_style = gbStyleAnalog;
    m_backStyle = kDefaultBackStyle;
    m_maskColor = kDefaultMaskColor;
    m_orientation = gbLeftRight;

    // The pictures the holders carry: the built-in ones on a fresh control.
    m_imageSlider = m_Picture1.held();
    m_imageLeft = m_imLeft.held();
    m_imagePointer = m_imPos.held();

    // Sizes come from the holders, so this must follow whatever put pictures into them; here that
    // is the constructor or an earlier assignment.
    m_state.pointerWidth = m_imPos.width();
    m_state.pointerHeight = m_imPos.height();
    m_state.sliderWidth = m_Picture1.width();
    m_state.sliderHeight = m_Picture1.height();

    m_host->setBackStyle(m_backStyle);
    m_host->setMaskColor(m_maskColor);

    m_state.dragIdleH = m_state.dragIdleV = true;
    m_state.isSliderLeftPicSet = m_state.isPointerPicSet = true;
    // Changes only the colour used by the next clear; pixels already on the surface stay as they
    // are.
    m_picMain.setBackground(m_maskColor);
}

Status SliderPicControl::LoadState(PropertyBag& bag) {
    // Each value is taken over as soon as it is read, so a failure leaves the
    // ones read before it in place. Nothing is range-checked or clamped.
    m_enabled = GLIDEBAR_TRY(readBoolean(bag, kEnabled, true));
    m_curPosition = GLIDEBAR_TRY(readInt32(bag, kCurPosition, 0));
    m_min = GLIDEBAR_TRY(readInt32(bag, kMin, 0));
    m_max = GLIDEBAR_TRY(readInt32(bag, kMax, kDefaultMax));
    // Both flags are stored values of their own and are not derived from the pictures read below.
    m_state.isSliderLeftPicSet = GLIDEBAR_TRY(readBoolean(bag, kIsSliderLeftPicSet, true));
    m_state.isPointerPicSet = GLIDEBAR_TRY(readBoolean(bag, kIsPointerPicSet, true));
    m_imageSlider = GLIDEBAR_TRY(readPicture(bag, kImageSlider));
    m_imageLeft = GLIDEBAR_TRY(readPicture(bag, kImageLeft));
    m_imagePointer = GLIDEBAR_TRY(readPicture(bag, kImagePointer));
    m_style = static_cast<WHAT_STYLE>(GLIDEBAR_TRY(readInt32(bag, kStyle, gbStyleAnalog)));
    {
        // Read and written as a 16-bit value, unlike the other numbers, because m_backStyle is 16
        // bits wide.
        PropertyValue value = GLIDEBAR_TRY(bag.read(kBackStyle, kDefaultBackStyle));
        m_backStyle = GLIDEBAR_TRY(toInt16(value));
    }
    m_maskColor = static_cast<Colour>(GLIDEBAR_TRY(readInt32(bag, kMaskColor, kDefaultMaskColor)));

    // The holders are filled only after the three pictures and the mask colour were read, so an
    // error up to there leaves the old pictures in them.
    m_imPos.hold(m_imagePointer);
    m_imLeft.hold(m_imageLeft);
    m_Picture1.hold(m_imageSlider);

    m_host->setBackStyle(m_backStyle);
    m_host->setMaskColor(m_maskColor);
    // Loading does what assigning Enabled does for the mouse, so a control
    // saved disabled does not react to the mouse either.
    m_host->setMouseInput(m_enabled);
    m_picMain.setBackground(m_maskColor);

    m_state.sliderWidth = m_Picture1.width();
    m_state.sliderHeight = m_Picture1.height();
    // A holder given null keeps its previous size, so a control without a pointer needs the zero
    // set explicitly.
    m_state.pointerWidth = m_state.isPointerPicSet ? m_imPos.width() : 0;
    m_state.pointerHeight = m_state.isPointerPicSet ? m_imPos.height() : 0;

    // Orientation selects both the axis and the direction of the mapping, so it must be in place,
    // along with the slider size, before the offset is computed.
    m_orientation = static_cast<SLIDER_ORIENTATION>(GLIDEBAR_TRY(readInt32(bag, kOrientation, gbLeftRight)));
    // A bag whose Min equals Max fails here with error 11.
    GLIDEBAR_TRY_VOID(updatePointerOffset());

    m_state.dragIdleH = m_state.dragIdleV = true;

    // Read after the offset step, so an error there leaves both disabled settings at their earlier
    // values.
    m_disabledStyle =
        static_cast<DISABLED_STYLE>(GLIDEBAR_TRY(readInt32(bag, kDisabledStyle, gbShowLighter)));
    m_disabledIntense = GLIDEBAR_TRY(readInt32(bag, kDisabledIntense, kDefaultDisabledIntense));
    return {};
}

// Stops at the first failed write, leaving the entries before it in the bag. Each default must
// match the one LoadState passes for the same key.
Status SliderPicControl::SaveState(PropertyBag& bag) const {
    GLIDEBAR_TRY_VOID(bag.write(kEnabled, m_enabled, true));
    GLIDEBAR_TRY_VOID(bag.write(kCurPosition, i32(m_curPosition), i32(0)));
    GLIDEBAR_TRY_VOID(bag.write(kMin, i32(m_min), i32(0)));
    GLIDEBAR_TRY_VOID(bag.write(kMax, i32(m_max), i32(kDefaultMax)));
    // Pictures are saved from the property fields, not the holders, so a null property is written
    // as null even though its holder still has a size.
    GLIDEBAR_TRY_VOID(bag.write(kImageSlider, m_imageSlider, PictureRef{}));
    GLIDEBAR_TRY_VOID(bag.write(kImageLeft, m_imageLeft, PictureRef{}));
    GLIDEBAR_TRY_VOID(bag.write(kImagePointer, m_imagePointer, PictureRef{}));
    GLIDEBAR_TRY_VOID(bag.write(kStyle, i32(m_style), i32(gbStyleAnalog)));
    GLIDEBAR_TRY_VOID(bag.write(kBackStyle, m_backStyle, kDefaultBackStyle));
    GLIDEBAR_TRY_VOID(
        bag.write(kMaskColor, i32(static_cast<std::int32_t>(m_maskColor)), i32(kDefaultMaskColor)));
    GLIDEBAR_TRY_VOID(bag.write(kIsSliderLeftPicSet, m_state.isSliderLeftPicSet, true));
    GLIDEBAR_TRY_VOID(bag.write(kIsPointerPicSet, m_state.isPointerPicSet, true));
    GLIDEBAR_TRY_VOID(bag.write(kOrientation, i32(m_orientation), i32(gbLeftRight)));
    GLIDEBAR_TRY_VOID(bag.write(kDisabledStyle, i32(m_disabledStyle), i32(gbShowLighter)));
    GLIDEBAR_TRY_VOID(bag.write(kDisabledIntense, i32(m_disabledIntense), i32(kDefaultDisabledIntense)));
    return {};
}

} // namespace glidebar::detail
