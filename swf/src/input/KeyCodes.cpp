/*
 * Maps a key press to the one-byte code for buttons, with 0 when the key has none.
 */
#include <swf/InputEvent.h>
#include <swf/input/KeyCodes.h>

namespace swf::input {

uint8_t buttonKeyCode(int keyCode, char32_t character) {
    switch (keyCode) {
    case keycode::kLeft:
        return 1;
    case keycode::kRight:
        return 2;
    case keycode::kHome:
        return 3;
    case keycode::kEnd:
        return 4;
    case keycode::kInsert:
        return 5;
    case keycode::kDelete:
        return 6;
    case keycode::kBackspace:
        return 8;
    case keycode::kEnter:
        return 13;
    case keycode::kUp:
        return 14;
    case keycode::kDown:
        return 15;
    case keycode::kPageUp:
        return 16;
    case keycode::kPageDown:
        return 17;
    case keycode::kTab:
        return 18;
    case keycode::kEscape:
        return 19;
    default:
        break;
    }
    // Only keys without a code above get here, so Enter stays 13 whatever character comes with it.
    // Printable ASCII is its own code: 'a' gives 97.
    if (character >= 32 && character <= 126)
        return static_cast<uint8_t>(character);
    return 0;
}

} // namespace swf::input
