/*
 * Translates Qt key events into the three forms the movie takes: a key code, a typed character and
 * an editing command. The functions keep no state and read the same event independently, so one
 * press can yield all three. keyCode computes the regular ranges and looks up the rest in a fixed
 * table, while textControl asks Qt for the platform's shortcuts before it looks at single keys.
 */
#include "MovieKeys.h"

#include <QKeyEvent>
#include <QKeySequence>

#include <array>

namespace MovieKeys {
namespace {

using namespace swf::keycode;

struct KeyPair {
    int qt;
    int movie;
};

// Searched from the top, first match wins. Qt reports a shifted key by the character it gives, so
// both characters of a key need a row: Semicolon and Colon both lead to 186.
constexpr std::array kKeys{
    KeyPair{Qt::Key_Backspace, kBackspace},
    KeyPair{Qt::Key_Tab, kTab},
    KeyPair{Qt::Key_Backtab, kTab},
    KeyPair{Qt::Key_Return, kEnter},
    KeyPair{Qt::Key_Enter, kEnter},
    KeyPair{Qt::Key_Shift, kShift},
    KeyPair{Qt::Key_Control, kControl},
    KeyPair{Qt::Key_Alt, kAlt},
    KeyPair{Qt::Key_Pause, kPause},
    KeyPair{Qt::Key_CapsLock, kCapsLock},
    KeyPair{Qt::Key_Escape, kEscape},
    KeyPair{Qt::Key_Space, kSpace},
    KeyPair{Qt::Key_PageUp, kPageUp},
    KeyPair{Qt::Key_PageDown, kPageDown},
    KeyPair{Qt::Key_End, kEnd},
    KeyPair{Qt::Key_Home, kHome},
    KeyPair{Qt::Key_Left, kLeft},
    KeyPair{Qt::Key_Up, kUp},
    KeyPair{Qt::Key_Right, kRight},
    KeyPair{Qt::Key_Down, kDown},
    KeyPair{Qt::Key_Insert, kInsert},
    KeyPair{Qt::Key_Delete, kDelete},
    KeyPair{Qt::Key_NumLock, kNumLock},
    KeyPair{Qt::Key_ScrollLock, kScrollLock},
    // Punctuation keys of a US keyboard, by either character they carry.
    KeyPair{Qt::Key_Semicolon, 186},
    KeyPair{Qt::Key_Colon, 186},
    KeyPair{Qt::Key_Equal, 187},
    KeyPair{Qt::Key_Plus, 187},
    KeyPair{Qt::Key_Comma, 188},
    KeyPair{Qt::Key_Less, 188},
    KeyPair{Qt::Key_Minus, 189},
    KeyPair{Qt::Key_Underscore, 189},
    KeyPair{Qt::Key_Period, 190},
    KeyPair{Qt::Key_Greater, 190},
    KeyPair{Qt::Key_Slash, 191},
    KeyPair{Qt::Key_Question, 191},
    KeyPair{Qt::Key_QuoteLeft, 192},
    KeyPair{Qt::Key_AsciiTilde, 192},
    KeyPair{Qt::Key_BracketLeft, 219},
    KeyPair{Qt::Key_BraceLeft, 219},
    KeyPair{Qt::Key_Backslash, 220},
    KeyPair{Qt::Key_Bar, 220},
    KeyPair{Qt::Key_BracketRight, 221},
    KeyPair{Qt::Key_BraceRight, 221},
    KeyPair{Qt::Key_Apostrophe, 222},
    KeyPair{Qt::Key_QuoteDbl, 222},
};

} // namespace

int keyCode(const QKeyEvent& event) {
    const int key = event.key();
    const bool keypad = event.modifiers() & Qt::KeypadModifier;
    // Qt's digit values equal the character codes, so the 5 of the main row returns 53, while the
    // 5 of the keypad returns kNumpad0 + 5.
    if (key >= Qt::Key_0 && key <= Qt::Key_9)
        return keypad ? kNumpad0 + (key - Qt::Key_0) : key;
    if (key >= Qt::Key_A && key <= Qt::Key_Z)
        return key; // the same codes as upper-case letters
    // Relies on both sets of function keys being numbered in sequence: F3 gives kF1 + 2.
    if (key >= Qt::Key_F1 && key <= Qt::Key_F12)
        return kF1 + (key - Qt::Key_F1);
    // This must come before the table, which would give a keypad plus the main keyboard's 187
    // instead of 107. Keypad keys not listed here, such as Enter, still fall through to the table.
    if (keypad) {
        switch (key) {
        case Qt::Key_Asterisk:
            return 106;
        case Qt::Key_Plus:
            return 107;
        case Qt::Key_Minus:
            return 109;
        case Qt::Key_Period:
            return 110;
        case Qt::Key_Slash:
            return 111;
        default:
            break;
        }
    }
    for (const auto& pair : kKeys)
        if (pair.qt == key)
            return pair.movie;
    return 0;
}

char32_t character(const QKeyEvent& event) {
    // UCS-4 turns a surrogate pair into one value, so a character beyond 16 bits arrives whole.
    // Only the first character of the text is reported.
    const QList<uint> text = event.text().toUcs4();
    if (!text.isEmpty())
        return text.first();
    // For an event without text, these keys still get their ASCII control codes; arrows and other
    // such keys give 0.
    switch (event.key()) {
    case Qt::Key_Delete:
        return 127;
    case Qt::Key_Backspace:
        return 8;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        return 13;
    case Qt::Key_Tab:
        return 9;
    case Qt::Key_Escape:
        return 27;
    default:
        return 0;
    }
}

std::optional<swf::InputEvent::Control> textControl(const QKeyEvent& event) {
    using C = swf::InputEvent::Control;
    // The shortcuts go first because a platform may bind them to editing keys: where Shift+Delete
    // means Cut, the switch below would otherwise report a plain Delete.
    if (event.matches(QKeySequence::Copy))
        return C::Copy;
    if (event.matches(QKeySequence::Cut))
        return C::Cut;
    if (event.matches(QKeySequence::Paste))
        return C::Paste;
    if (event.matches(QKeySequence::SelectAll))
        return C::SelectAll;
    const bool shift = event.modifiers() & Qt::ShiftModifier;
    const bool word = event.modifiers() & Qt::ControlModifier;
    switch (event.key()) {
    case Qt::Key_Left:
        // Shift selects instead of moving and Control widens the step to a word, so
        // Shift+Control+Left gives SelectLeftWord.
        return shift ? (word ? C::SelectLeftWord : C::SelectLeft) : (word ? C::MoveLeftWord : C::MoveLeft);
    case Qt::Key_Right:
        return shift ? (word ? C::SelectRightWord : C::SelectRight)
                     : (word ? C::MoveRightWord : C::MoveRight);
    // Home and End already go to the line's edge, so Control makes no difference to them; only
    // Shift does.
    case Qt::Key_Home:
        return shift ? C::SelectLeftLine : C::MoveLeftLine;
    case Qt::Key_End:
        return shift ? C::SelectRightLine : C::MoveRightLine;
    case Qt::Key_Up:
        return C::MoveUp;
    case Qt::Key_Down:
        return C::MoveDown;
    case Qt::Key_Backspace:
        return C::Backspace;
    case Qt::Key_Delete:
        return C::Delete;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        return C::Enter;
    default:
        return std::nullopt;
    }
}

} // namespace MovieKeys
