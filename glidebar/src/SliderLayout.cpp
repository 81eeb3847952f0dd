#include "SliderPicControl.h"

#include "Checked.h"
#include "MaskedBlt.h"

namespace glidebar::detail {

namespace {

// round(value / 2) with halves to even: 17 / 2 gives 8, 7 / 2 gives 4.
Result<std::int32_t> roundHalf(std::int32_t value) {
    return roundToInt32(value / 2.0);
}

} // namespace

Status SliderPicControl::Relayout() {
    SliderState& s = m_state;
    const std::int32_t sw = s.sliderWidth, sh = s.sliderHeight;
    const std::int32_t pw = s.pointerWidth, ph = s.pointerHeight;
    // The smaller picture is centred across the axis on the larger; along the
    // axis the control is the slider plus one pointer, the slider starting
    // half a pointer in. The along-axis pointer coordinate is not touched.
    if (isHorizontal(m_orientation)) {
        if (sh > ph) {
            s.pointerY = GLIDEBAR_TRY(roundHalf(GLIDEBAR_TRY(checkedSub(sh, ph))));
            s.sliderY = 0;
            s.controlHeight = sh;
        } else {
            s.sliderY = GLIDEBAR_TRY(roundHalf(GLIDEBAR_TRY(checkedSub(ph, sh))));
            s.pointerY = 0;
            s.controlHeight = ph;
        }
        s.controlWidth = GLIDEBAR_TRY(checkedAdd(sw, pw));
        s.sliderX = GLIDEBAR_TRY(roundHalf(pw));
    } else {
        if (sw > pw) {
            s.pointerX = GLIDEBAR_TRY(roundHalf(GLIDEBAR_TRY(checkedSub(sw, pw))));
            s.sliderX = 0;
            s.controlWidth = sw;
        } else {
            s.sliderX = GLIDEBAR_TRY(roundHalf(GLIDEBAR_TRY(checkedSub(pw, sw))));
            s.pointerX = 0;
            s.controlWidth = pw;
        }
        s.controlHeight = GLIDEBAR_TRY(checkedAdd(sh, ph));
        s.sliderY = GLIDEBAR_TRY(roundHalf(ph));
    }
    // The host may answer with a resize notification, which runs this again
    // with the same result.
    m_host->setOwnSize(s.controlWidth, s.controlHeight);
    return redraw();
}

Status SliderPicControl::redraw() {
    GLIDEBAR_TRY_VOID(DrawSlider());
    PublishImage();
    return {};
}

void SliderPicControl::PublishImage() {
    m_host->showPicture(m_picMain.picture(), m_picMain.picture());
}

Status SliderPicControl::DrawSlider() {
    const SliderState& s = m_state;
    GLIDEBAR_TRY_VOID(m_picMain.resize(s.controlWidth, s.controlHeight));
    // A disabled control composes copies of its pictures that already carry
    // the disabled look, which gives the same face as applying the look to
    // every pixel of the composed one.
    const Surface* slider = &m_Picture1;
    const Surface* left = &m_imLeft;
    const Surface* pointer = &m_imPos;
    if (!m_enabled) {
        m_disabledPictures.update(m_Picture1, m_imLeft, m_imPos, m_maskColor, m_disabledStyle,
                                  m_disabledIntense);
        slider = &m_disabledPictures.slider();
        left = &m_disabledPictures.left();
        pointer = &m_disabledPictures.pointer();
    }
    // Every pixel is the mask colour except where the slider is copied
    // opaquely; filling only around it saves clearing what is overwritten.
    m_picMain.setBackground(m_maskColor);
    ClipRect copied = copyRect(m_picMain, s.sliderX, s.sliderY, s.sliderWidth, s.sliderHeight, *slider, 0, 0);
    m_picMain.clearOutside(copied.left, copied.top, copied.right, copied.bottom);
    if (m_style == gbStyleDiscrete)
        GLIDEBAR_TRY_VOID(snapDiscretePointer());
    if (s.isSliderLeftPicSet)
        GLIDEBAR_TRY_VOID(drawLeftPicture(*left));
    if (s.isPointerPicSet)
        MaskedBlt(m_picMain, s.pointerX, s.pointerY, s.pointerWidth, s.pointerHeight, *pointer, 0, 0,
                  m_maskColor);
    return {};
}

Status SliderPicControl::snapDiscretePointer() {
    SliderState& s = m_state;
    // Truncating integer division, unlike the rounding of PositionToPixel,
    // so the pointer sits on the pixel where its position starts.
    switch (m_orientation) {
    case gbLeftRight:
    case gbRightLeft:
    case gbTopBottom:
    case gbBottomTop:
        break;
    default:
        return {};
    }
    const bool forward = m_orientation == gbLeftRight || m_orientation == gbTopBottom;
    std::int32_t offset = forward ? GLIDEBAR_TRY(checkedSub(m_curPosition, m_min))
                                  : GLIDEBAR_TRY(checkedSub(m_max, m_curPosition));
    const std::int32_t length = isHorizontal(m_orientation) ? s.sliderWidth : s.sliderHeight;
    std::int32_t product = GLIDEBAR_TRY(checkedMul(offset, length));
    std::int32_t range = GLIDEBAR_TRY(checkedSub(m_max, m_min));
    std::int32_t pixel = GLIDEBAR_TRY(checkedDiv(product, range));
    if (isHorizontal(m_orientation))
        s.pointerX = pixel;
    else
        s.pointerY = pixel;
    return {};
}

Status SliderPicControl::drawLeftPicture(const Surface& left) {
    const SliderState& s = m_state;
    // The left picture is read at the same place as the slider beneath it.
    switch (m_orientation) {
    case gbLeftRight:
        MaskedBlt(m_picMain, s.sliderX, s.sliderY, s.pointerX, s.sliderHeight, left, 0, 0, m_maskColor);
        break;
    case gbRightLeft: {
        std::int32_t x = GLIDEBAR_TRY(checkedAdd(s.sliderX, s.pointerX));
        std::int32_t width = GLIDEBAR_TRY(checkedSub(s.sliderWidth, s.pointerX));
        std::int32_t sourceX = GLIDEBAR_TRY(roundToInt32(x - s.pointerWidth / 2.0));
        MaskedBlt(m_picMain, x, s.sliderY, width, s.sliderHeight, left, sourceX, 0, m_maskColor);
        break;
    }
    case gbTopBottom:
        MaskedBlt(m_picMain, s.sliderX, s.sliderY, s.sliderWidth, s.pointerY, left, 0, 0, m_maskColor);
        break;
    case gbBottomTop: {
        std::int32_t y = GLIDEBAR_TRY(checkedAdd(s.sliderY, s.pointerY));
        std::int32_t height = GLIDEBAR_TRY(checkedSub(s.sliderHeight, s.pointerY));
        std::int32_t sourceY = GLIDEBAR_TRY(roundToInt32(y - s.pointerHeight / 2.0));
        MaskedBlt(m_picMain, s.sliderX, y, s.sliderWidth, height, left, 0, sourceY, m_maskColor);
        break;
    }
    default:
        break; // an orientation outside the enumeration draws no left picture
    }
    return {};
}

} // namespace glidebar::detail
