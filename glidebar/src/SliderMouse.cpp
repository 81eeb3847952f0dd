#include "SliderPicControl.h"

#include "Checked.h"

namespace glidebar::detail {

namespace {
constexpr std::int16_t kLeftButton = 1;
} // namespace

Status SliderPicControl::positionStep(double c) {
    const bool horizontal = isHorizontal(m_orientation);
    SliderState& s = m_state;
    const std::int32_t start = horizontal ? s.sliderX : s.sliderY;
    const std::int32_t end = GLIDEBAR_TRY(checkedAdd(start, horizontal ? s.sliderWidth : s.sliderHeight));
    if (c < start)
        c = start;
    if (c > end)
        c = end;
    // The pointer's top-left lands half a pointer before the mouse, so the
    // pointer is centred under it whatever point of it was grabbed.
    std::int32_t pointer = GLIDEBAR_TRY(roundToInt32(c - start));
    if (horizontal)
        s.pointerX = pointer;
    else
        s.pointerY = pointer;

    std::int32_t newPosition = GLIDEBAR_TRY(pixelToPosition(c));
    // oldPosition is the stored position itself; whatever the handler leaves
    // in newPosition is stored, unclamped.
    if (m_events)
        m_events->PositionChanged(m_curPosition, newPosition);
    m_curPosition = newPosition;
    notify("CurPosition");
    return redraw();
}

Status SliderPicControl::HandleMouseDown(std::int16_t button, std::int16_t, float x, float y) {
    if (button != kLeftButton || !m_state.isPointerPicSet)
        return {};
    const bool horizontal = isHorizontal(m_orientation);
    const double c = horizontal ? x : y;
    const std::int32_t pointer = horizontal ? m_state.pointerX : m_state.pointerY;
    const std::int32_t length = horizontal ? m_state.pointerWidth : m_state.pointerHeight;
    const std::int32_t pointerEnd = GLIDEBAR_TRY(checkedAdd(pointer, length));
    bool& idle = horizontal ? m_state.dragIdleH : m_state.dragIdleV;
    if (pointer < c && c < pointerEnd) {
        idle = false; // a drag is armed; the following moves carry it out
        return {};
    }
    GLIDEBAR_TRY_VOID(positionStep(c));
    idle = true; // a press off the pointer never starts a drag
    return {};
}

Status SliderPicControl::HandleMouseMove(std::int16_t button, std::int16_t, float x, float y) {
    if (button != kLeftButton || !m_state.isPointerPicSet)
        return {};
    // The yield lets the host run its timers mid-drag; everything below reads
    // the model as the yield left it.
    m_host->processPendingEvents();
    const bool horizontal = isHorizontal(m_orientation);
    if (horizontal ? m_state.dragIdleH : m_state.dragIdleV)
        return {};
    return positionStep(horizontal ? x : y);
}

Status SliderPicControl::HandleMouseUp(std::int16_t button, std::int16_t, float, float) {
    if (button == kLeftButton) {
        m_state.dragIdleH = true;
        m_state.dragIdleV = true;
    }
    return {};
}

} // namespace glidebar::detail
