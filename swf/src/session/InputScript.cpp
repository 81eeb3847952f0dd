/*
 * Turns a JSON array of input events into per-frame lists that a player can replay.
 * InputScript::parse walks the array and passes each event to readEvent, which hands mouse and key
 * events to their own helpers and builds the others itself; a "Wait" entry closes the current
 * frame instead of producing an event. The first bad event stops the parse with an error that
 * names its position. Once parsed, mapPointer can convert pointer positions in place and after
 * returns the events belonging to a given frame.
 */
#include <swf/FileBytes.h>
#include <swf/InputScript.h>

#include <array>
#include <cmath>

#include "Json.h"

namespace swf {
namespace {

// Far beyond any scripted input a test needs; a larger file is no script.
constexpr size_t kMaxScriptBytes = size_t{16} * 1024 * 1024;
// Positions beyond this many pixels would overflow twips; none is a real stage.
constexpr double kMaxPixels = 1'000'000;

using detail::Json;
using Kind = InputEvent::Kind;

// A character of 0 marks a key that types nothing, such as Shift or an arrow.
struct NamedKey {
    std::string_view name;
    int code;
    char32_t character;
};

// Names match exactly, including case. Left and right variants share one key code, so the side is
// lost after lookup.
constexpr std::array kNamedKeys{
    NamedKey{"Backspace", keycode::kBackspace, 8},
    NamedKey{"Tab", keycode::kTab, 9},
    NamedKey{"Enter", keycode::kEnter, 13},
    NamedKey{"Shift", keycode::kShift, 0},
    NamedKey{"LeftShift", keycode::kShift, 0},
    NamedKey{"RightShift", keycode::kShift, 0},
    NamedKey{"Control", keycode::kControl, 0},
    NamedKey{"LeftControl", keycode::kControl, 0},
    NamedKey{"RightControl", keycode::kControl, 0},
    NamedKey{"Alt", keycode::kAlt, 0},
    NamedKey{"LeftAlt", keycode::kAlt, 0},
    NamedKey{"RightAlt", keycode::kAlt, 0},
    NamedKey{"Pause", keycode::kPause, 0},
    NamedKey{"CapsLock", keycode::kCapsLock, 0},
    NamedKey{"Escape", keycode::kEscape, 27},
    NamedKey{"Space", keycode::kSpace, 32},
    NamedKey{"PageUp", keycode::kPageUp, 0},
    NamedKey{"PageDown", keycode::kPageDown, 0},
    NamedKey{"End", keycode::kEnd, 0},
    NamedKey{"Home", keycode::kHome, 0},
    NamedKey{"ArrowLeft", keycode::kLeft, 0},
    NamedKey{"ArrowUp", keycode::kUp, 0},
    NamedKey{"ArrowRight", keycode::kRight, 0},
    NamedKey{"ArrowDown", keycode::kDown, 0},
    NamedKey{"Insert", keycode::kInsert, 0},
    NamedKey{"Delete", keycode::kDelete, 127},
    NamedKey{"NumLock", keycode::kNumLock, 0},
    NamedKey{"ScrollLock", keycode::kScrollLock, 0},
};

// Ties a script's "code" string to its control; readEvent searches these for TextControl events.
struct NamedControl {
    std::string_view name;
    InputEvent::Control control;
};

using C = InputEvent::Control;
constexpr std::array kNamedControls{
    NamedControl{"Copy", C::Copy},
    NamedControl{"Cut", C::Cut},
    NamedControl{"Paste", C::Paste},
    NamedControl{"SelectAll", C::SelectAll},
    NamedControl{"Backspace", C::Backspace},
    NamedControl{"Delete", C::Delete},
    NamedControl{"Enter", C::Enter},
    NamedControl{"MoveLeft", C::MoveLeft},
    NamedControl{"MoveRight", C::MoveRight},
    NamedControl{"MoveLeftWord", C::MoveLeftWord},
    NamedControl{"MoveRightWord", C::MoveRightWord},
    NamedControl{"MoveLeftLine", C::MoveLeftLine},
    NamedControl{"MoveRightLine", C::MoveRightLine},
    NamedControl{"MoveUp", C::MoveUp},
    NamedControl{"MoveDown", C::MoveDown},
    NamedControl{"SelectLeft", C::SelectLeft},
    NamedControl{"SelectRight", C::SelectRight},
    NamedControl{"SelectLeftWord", C::SelectLeftWord},
    NamedControl{"SelectRightWord", C::SelectRightWord},
    NamedControl{"SelectLeftLine", C::SelectLeftLine},
    NamedControl{"SelectRightLine", C::SelectRightLine},
};

// The first character of UTF-8 text, or 0 when the text is empty or not UTF-8.
char32_t firstCharacter(std::string_view text, size_t* length = nullptr) {
    if (text.empty())
        return 0;
    auto byte = [&](size_t i) { return static_cast<unsigned char>(text[i]); };
    unsigned char b = byte(0);
    // The lead byte's high bits tell how many continuation bytes follow: 0xE2 >> 4 is 14, so two.
    // A stray continuation byte such as 0x82 matches no pattern and gives -1.
    int extra = b < 0x80 ? 0 : (b >> 5) == 6 ? 1 : (b >> 4) == 14 ? 2 : (b >> 3) == 30 ? 3 : -1;
    if (extra < 0 || text.size() < static_cast<size_t>(extra) + 1)
        return 0;
    // The mask keeps the lead byte's payload: 0x3F >> 2 is 0x0F for a three-byte sequence. For E2
    // 82 AC, c goes from 0x2 to 0x82 to 0x20AC.
    char32_t c = extra == 0 ? b : b & (0x3F >> extra);
    for (int i = 1; i <= extra; ++i) {
        if ((byte(i) & 0xC0) != 0x80)
            return 0;
        c = (c << 6) | (byte(i) & 0x3F);
    }
    // Set only once the sequence is complete, so callers start it at 0. They compare it with the
    // text size to reject strings of more than one character.
    if (length)
        *length = static_cast<size_t>(extra) + 1;
    // Four bytes can encode values past the Unicode limit. The length is already set by then, so
    // callers must test for 0 as well.
    return c > 0x10FFFF ? 0 : c;
}

// Null covers both a missing member and one of another type. The pointer refers into the event, so
// it must not outlive the parsed document.
const std::string* stringMember(const Json& event, std::string_view name) {
    const Json* m = event.member(name);
    return m && m->type == Json::Type::String ? &m->string : nullptr;
}

Result<InputEvent> mouseEvent(const Json& e, Kind kind) {
    const Json* pos = e.member("pos");
    if (!pos || pos->type != Json::Type::Array || pos->items.size() != 2 ||
        pos->items[0].type != Json::Type::Number || pos->items[1].type != Json::Type::Number)
        return Error{"needs \"pos\": [x, y]"};
    double x = pos->items[0].number, y = pos->items[1].number;
    // At the limit, 1,000,000 pixels become 20,000,000 twips, well inside int32_t. The test must
    // come before the conversion below.
    if (std::fabs(x) > kMaxPixels || std::fabs(y) > kMaxPixels)
        return Error{"position out of range"};
    // Script positions are pixels and may be fractional; events hold twips, 20 to the pixel, so
    // 10.53 becomes 211.
    InputEvent event = InputEvent::mouse(kind, static_cast<int32_t>(std::lround(x * 20)),
                                         static_cast<int32_t>(std::lround(y * 20)));
    // Moves need no button, and a "btn" given with one is ignored.
    if (kind != Kind::MouseMove) {
        const std::string* button = stringMember(e, "btn");
        if (!button)
            return Error{"needs \"btn\""};
        if (*button == "Left")
            event.button = InputEvent::Button::Left;
        else if (*button == "Right")
            event.button = InputEvent::Button::Right;
        else if (*button == "Middle")
            event.button = InputEvent::Button::Middle;
        else
            return Error{"unknown button \"" + *button + "\""};
    }
    return event;
}

// Accepts two forms of "key": a string is looked up by name, and an object with "Char" is mapped
// from its character. A plain "a" is therefore an unknown name, while {"Char": "a"} works.
Result<InputEvent> keyEvent(const Json& e, Kind kind) {
    const Json* key = e.member("key");
    InputEvent event;
    event.kind = kind;
    if (key && key->type == Json::Type::String) {
        if (!keyByName(key->string, event.keyCode, event.character))
            return Error{"unknown key \"" + key->string + "\""};
        return event;
    }
    const std::string* text = key ? stringMember(*key, "Char") : nullptr;
    size_t length = 0;
    char32_t c = text ? firstCharacter(*text, &length) : 0;
    // Malformed text leaves length at 0 and fails the size comparison. An empty string passes that
    // comparison, 0 against 0, and is rejected by keyForCharacter because c is 0.
    if (!text || length != text->size() || !keyForCharacter(c, event.keyCode, event.character))
        return Error{"needs \"key\": a key name or {\"Char\": one character}"};
    return event;
}

// Errors returned here lack the event's position and type; parse puts both in front. "Wait" never
// arrives here because parse handles it first.
Result<InputEvent> readEvent(const Json& e, const std::string& type) {
    if (type == "MouseMove")
        return mouseEvent(e, Kind::MouseMove);
    if (type == "MouseDown")
        return mouseEvent(e, Kind::MouseDown);
    if (type == "MouseUp")
        return mouseEvent(e, Kind::MouseUp);
    if (type == "KeyDown")
        return keyEvent(e, Kind::KeyDown);
    if (type == "KeyUp")
        return keyEvent(e, Kind::KeyUp);
    InputEvent event;
    if (type == "MouseWheel") {
        const Json* lines = e.member("lines");
        // The bound keeps the rounded value within int. Negative counts are accepted, and halves
        // round away from zero, so 2.5 becomes 3.
        if (!lines || lines->type != Json::Type::Number || std::fabs(lines->number) > 1000)
            return Error{"needs \"lines\": a number"};
        event.kind = Kind::Wheel;
        event.lines = static_cast<int>(std::lround(lines->number));
        return event;
    }
    if (type == "TextInput") {
        const std::string* text = stringMember(e, "codepoint");
        size_t length = 0;
        char32_t c = text ? firstCharacter(*text, &length) : 0;
        // The test for 0 catches the empty string, whose length of 0 equals its size.
        if (!text || c == 0 || length != text->size())
            return Error{"needs \"codepoint\": one character"};
        event.kind = Kind::TextInput;
        event.character = c;
        return event;
    }
    if (type == "TextControl") {
        const std::string* code = stringMember(e, "code");
        if (!code)
            return Error{"needs \"code\""};
        for (const auto& named : kNamedControls) {
            if (named.name == *code) {
                event.kind = Kind::TextControl;
                event.control = named.control;
                return event;
            }
        }
        return Error{"unknown text control \"" + *code + "\""};
    }
    if (type == "SetClipboardText") {
        const std::string* text = stringMember(e, "text");
        if (!text)
            return Error{"needs \"text\""};
        event.kind = Kind::ClipboardText;
        event.text = *text;
        return event;
    }
    if (type == "FocusGained" || type == "FocusLost") {
        event.kind = type == "FocusGained" ? Kind::FocusIn : Kind::FocusOut;
        return event;
    }
    return Error{"unknown event type \"" + type + "\""};
}

} // namespace

// Both outputs are written only on success, so a failed lookup leaves the caller's values as they
// were.
bool keyByName(std::string_view name, int& keyCode, char32_t& character) {
    for (const auto& key : kNamedKeys) {
        if (key.name == name) {
            keyCode = key.code;
            character = key.character;
            return true;
        }
    }
    // F1 to F12.
    if (name.size() >= 2 && name.size() <= 3 && name[0] == 'F') {
        // At most two digits get this far, so n stays below 100. A leading zero is accepted: "F05"
        // gives 5.
        int n = 0;
        for (char d : name.substr(1)) {
            if (d < '0' || d > '9')
                return false;
            n = n * 10 + (d - '0');
        }
        if (n >= 1 && n <= 12) {
            // This relies on the function key codes being consecutive: F12 is kF1 + 11.
            keyCode = keycode::kF1 + n - 1;
            character = 0;
            return true;
        }
    }
    return false;
}

bool keyForCharacter(char32_t c, int& keyCode, char32_t& character) {
    // Punctuation keys of a US keyboard, as the movie's key codes number them.
    static constexpr std::array<std::pair<char, int>, 22> kPunctuation{{
        {';', 186},  {':', 186}, {'=', 187}, {'+', 187}, {',', 188},  {'<', 188}, {'-', 189}, {'_', 189},
        {'.', 190},  {'>', 190}, {'/', 191}, {'?', 191}, {'`', 192},  {'~', 192}, {'[', 219}, {'{', 219},
        {'\\', 220}, {'|', 220}, {']', 221}, {'}', 221}, {'\'', 222}, {'"', 222},
    }};
    // The character keeps its case while the key code below is folded to the capital: 'a' gives
    // code 65 and character 'a'.
    character = c;
    if (c >= 'a' && c <= 'z')
        keyCode = static_cast<int>(c - 'a' + 'A');
    else if ((c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9'))
        keyCode = static_cast<int>(c);
    else if (c == ' ')
        keyCode = keycode::kSpace;
    else {
        // Both characters on a punctuation key give the same code, so '/' and '?' are both 191 and
        // differ only in character.
        keyCode = 0;
        for (auto [p, code] : kPunctuation)
            if (c == static_cast<char32_t>(p))
                keyCode = code;
    }
    // Characters without a key of their own are still typed (code 0).
    return c != 0;
}

Result<InputScript> InputScript::parse(std::string_view json) {
    auto doc = Json::parse(json);
    if (!doc.ok())
        return Error{"input script: " + doc.error().message};
    if (doc->type != Json::Type::Array)
        return Error{"input script: not a JSON array of events"};
    InputScript script;
    // The first frame exists before any event is read, so back() below is valid. A script with n
    // waits ends up with n + 1 frames, some possibly empty: A, Wait, Wait, B gives {A}, {}, {B}.
    script.frames.emplace_back();
    for (size_t i = 0; i < doc->items.size(); ++i) {
        const Json& e = doc->items[i];
        const std::string* type = stringMember(e, "type");
        // Positions in messages count from 1 and include the waits.
        auto where = [&] { return "input script: event " + std::to_string(i + 1) + ": "; };
        if (!type)
            return Error{where() + "no \"type\""};
        if (*type == "Wait") {
            script.frames.emplace_back();
            continue;
        }
        auto event = readEvent(e, *type);
        if (!event.ok())
            return Error{where() + *type + " " + event.error().message};
        script.frames.back().push_back(std::move(event.value()));
    }
    return script;
}

Result<InputScript> InputScript::readFile(const std::string& path) {
    auto bytes = readFileBytes(path, kMaxScriptBytes);
    if (!bytes.ok())
        return Error{"input script: " + bytes.error().message};
    // The view borrows the file's bytes, which stay alive until parse returns.
    return parse(std::string_view(reinterpret_cast<const char*>(bytes->data()), bytes->size()));
}

// Frames count from 1. Zero, negative numbers and frames past the end of the script give an empty
// list, which is static so that the returned reference stays valid.
const std::vector<InputEvent>& InputScript::after(int frame) const {
    static const std::vector<InputEvent> kNone;
    if (frame < 1 || static_cast<size_t>(frame) > frames.size())
        return kNone;
    return frames[static_cast<size_t>(frame) - 1];
}

// Rewrites the stored twip positions, so a second call maps the already mapped values again. Wheel
// events are left alone.
void InputScript::mapPointer(const std::function<void(int32_t& x, int32_t& y)>& map) {
    for (auto& frame : frames)
        for (auto& event : frame)
            if (event.kind == Kind::MouseMove || event.kind == Kind::MouseDown || event.kind == Kind::MouseUp)
                map(event.x, event.y);
}

} // namespace swf
