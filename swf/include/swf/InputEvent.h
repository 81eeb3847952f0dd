#pragma once

#include <cstdint>
#include <string>

namespace swf {

// What a user does to the movie, as a view hands it over. Positions are in
// stage twips (the view has already undone its own scaling); keys carry the
// movie's key code (as Key.getCode reports it) and the character typed.
struct InputEvent {
    enum class Kind : uint8_t {
        MouseMove,
        MouseDown,
        MouseUp,
        Wheel, // lines: positive away from the user
        KeyDown,
        KeyUp,
        TextInput,     // one character typed, after any key mapping
        TextControl,   // an editing command (paste, select all, ...)
        ClipboardText, // what a later paste would insert
        FocusIn,       // the movie area took the keyboard
        FocusOut,
    };
    enum class Button : uint8_t { Left, Right, Middle };
    enum class Control : uint8_t {
        Copy,
        Cut,
        Paste,
        SelectAll,
        Backspace,
        Delete,
        Enter,
        MoveLeft,
        MoveRight,
        MoveLeftWord,
        MoveRightWord,
        MoveLeftLine,
        MoveRightLine,
        MoveUp,
        MoveDown,
        SelectLeft,
        SelectRight,
        SelectLeftWord,
        SelectRightWord,
        SelectLeftLine,
        SelectRightLine,
    };

    Kind kind = Kind::MouseMove;
    int32_t x = 0; // twips, for mouse events
    int32_t y = 0;
    Button button = Button::Left;
    int lines = 0;          // Wheel
    int keyCode = 0;        // KeyDown, KeyUp
    char32_t character = 0; // KeyDown, KeyUp (0: none), TextInput
    Control control = Control::Paste;
    std::string text; // ClipboardText, UTF-8

    static InputEvent mouse(Kind kind, int32_t x, int32_t y, Button button = Button::Left) {
        InputEvent e;
        e.kind = kind;
        e.x = x;
        e.y = y;
        e.button = button;
        return e;
    }
    static InputEvent key(Kind kind, int keyCode, char32_t character = 0) {
        InputEvent e;
        e.kind = kind;
        e.keyCode = keyCode;
        e.character = character;
        return e;
    }
    friend bool operator==(const InputEvent&, const InputEvent&) = default;
};

// The pointer a view shows over the movie.
enum class Cursor : uint8_t {
    Arrow,
    Hand,   // over something that answers a click
    IBeam,  // over editable text
    Hidden, // the movie hid the pointer
};

// The movie's key codes for keys without a letter or digit of their own
// (letters are 65-90 as upper case, digits 48-57).
namespace keycode {
constexpr int kBackspace = 8, kTab = 9, kEnter = 13, kShift = 16, kControl = 17, kAlt = 18, kPause = 19,
              kCapsLock = 20, kEscape = 27, kSpace = 32, kPageUp = 33, kPageDown = 34, kEnd = 35, kHome = 36,
              kLeft = 37, kUp = 38, kRight = 39, kDown = 40, kInsert = 45, kDelete = 46, kNumpad0 = 96,
              kF1 = 112, kNumLock = 144, kScrollLock = 145;
} // namespace keycode

} // namespace swf
