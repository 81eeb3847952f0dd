#pragma once

#include <cstdint>
#include <vector>

namespace swf::input {

// What the pointer is over: an object that takes the pointer as a button does
// (a button, or a clip with button handlers), by its serial; 0 is nothing.
struct PointerTarget {
    uint64_t serial = 0;
    bool trackAsMenu = false;

    friend bool operator==(const PointerTarget&, const PointerTarget&) = default;
};

// One transition of one target (a ButtonCondition bit).
struct PointerTransition {
    uint64_t serial = 0;
    uint16_t condition = 0;

    friend bool operator==(const PointerTransition&, const PointerTransition&) = default;
};

// What a button shows.
enum class ButtonState : uint8_t { Up, Over, Down };

// The button state machine of the stage: which target the pointer is over,
// which one holds the pressed pointer, and the transitions each move, press
// and release makes. A target tracked as a button keeps the pointer from its
// press to the release; one tracked as a menu lets it go when the pointer
// leaves, and a menu target the held pointer enters takes it over.
class PointerTracker {
  public:
    std::vector<PointerTransition> move(PointerTarget over);
    std::vector<PointerTransition> press(PointerTarget over);
    std::vector<PointerTransition> release(PointerTarget over);

    // The target left the stage: it is forgotten without transitions.
    void forget(uint64_t serial);
    // The target was placed again as a new object: it keeps its state.
    void replace(uint64_t from, uint64_t to);
    // Everything forgotten (a new movie).
    void reset() { *this = PointerTracker{}; }

    ButtonState stateOf(uint64_t serial) const;
    uint64_t hovered() const { return m_hover.serial; }
    uint64_t pressed() const { return m_pressed.serial; }
    bool buttonDown() const { return m_down; }

  private:
    PointerTarget m_hover;   // over, pointer up (or the pressed target while inside)
    PointerTarget m_pressed; // holds the pressed pointer
    bool m_pressedInside = false;
    bool m_down = false;
};

} // namespace swf::input
