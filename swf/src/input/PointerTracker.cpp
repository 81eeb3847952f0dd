/*
 * Turns pointer moves, presses and releases into the ordered list of state transitions that
 * buttons go through. Hover and pressed targets, with flags for the button being held and the
 * pointer being inside the pressed target, are the shared state. Both press and release run the
 * move logic first, so a button passes through its intermediate states. A serial of 0 stands for
 * nothing under the pointer.
 */
#include <swf/input/PointerTracker.h>

#include <swf/input/ButtonActions.h>

namespace swf::input {

namespace C = ButtonCondition;

std::vector<PointerTransition> PointerTracker::move(PointerTarget over) {
    std::vector<PointerTransition> out;
    if (!m_down) {
        if (over.serial != m_hover.serial) {
            if (m_hover.serial)
                out.push_back({m_hover.serial, C::OverUpToIdle});
            m_hover = over;
            if (over.serial)
                out.push_back({over.serial, C::IdleToOverUp});
        }
        return out;
    }
    if (m_pressed.serial && !m_pressed.trackAsMenu) {
        // A push button keeps the pointer; only it hears about the move.
        bool inside = over.serial == m_pressed.serial;
        if (inside != m_pressedInside)
            out.push_back({m_pressed.serial, inside ? C::OutDownToOverDown : C::OverDownToOutDown});
        m_pressedInside = inside;
        return out;
    }
    // Menu tracking, or the pointer was pressed over nothing.
    if (over.serial == m_pressed.serial)
        return out;
    // The menu item left behind goes straight to idle and loses the press. The press then passes
    // to the new target only if that one tracks as a menu too.
    if (m_pressed.serial)
        out.push_back({m_pressed.serial, C::OverDownToIdle});
    m_pressed = {};
    m_pressedInside = false;
    m_hover = {};
    if (over.serial && over.trackAsMenu) {
        out.push_back({over.serial, C::IdleToOverDown});
        m_pressed = over;
        m_pressedInside = true;
        m_hover = over;
    }
    return out;
}

std::vector<PointerTransition> PointerTracker::press(PointerTarget over) {
    std::vector<PointerTransition> out = m_down ? std::vector<PointerTransition>{} : move(over);
    if (m_down)
        return out; // a second button while one is held changes nothing
    m_down = true;
    if (over.serial) {
        out.push_back({over.serial, C::OverUpToOverDown});
        m_pressed = over;
        m_pressedInside = true;
    }
    return out;
}

std::vector<PointerTransition> PointerTracker::release(PointerTarget over) {
    std::vector<PointerTransition> out;
    if (!m_down)
        return move(over);
    // Settle where the pointer is first, so the release lands on what it is over.
    out = move(over);
    // Must be cleared before the second move below, which has to take the branch for a free
    // pointer.
    m_down = false;
    PointerTarget pressed = m_pressed;
    m_pressed = {};
    bool inside = m_pressedInside;
    m_pressedInside = false;
    if (pressed.serial && inside) {
        out.push_back({pressed.serial, C::OverDownToOverUp});
        m_hover = pressed;
        return out;
    }
    if (pressed.serial && !pressed.trackAsMenu)
        out.push_back({pressed.serial, C::OutDownToIdle});
    // Without this, move would also report OverUpToIdle for the old hover. Pressing push button A,
    // dragging to B and releasing there gives OutDownToIdle for A, then IdleToOverUp for B.
    m_hover = {};
    for (auto& t : move(over))
        out.push_back(t);
    return out;
}

// Drops the object without reporting a transition. The held flag stays, so the rest of the press
// behaves as if it had begun over nothing.
void PointerTracker::forget(uint64_t serial) {
    if (serial == 0)
        return;
    if (m_hover.serial == serial)
        m_hover = {};
    if (m_pressed.serial == serial) {
        m_pressed = {};
        m_pressedInside = false;
    }
}

void PointerTracker::replace(uint64_t from, uint64_t to) {
    if (from == 0)
        return;
    if (m_hover.serial == from)
        m_hover.serial = to;
    if (m_pressed.serial == from)
        m_pressed.serial = to;
}

ButtonState PointerTracker::stateOf(uint64_t serial) const {
    if (serial == 0)
        return ButtonState::Up;
    // A push button held with the pointer outside shows Over, not Up.
    if (m_down && m_pressed.serial == serial)
        return m_pressedInside ? ButtonState::Down : ButtonState::Over;
    if (!m_down && m_hover.serial == serial)
        return ButtonState::Over;
    return ButtonState::Up;
}

} // namespace swf::input
