// Key: the keyboard as movies read it, and its listeners.
#include <swf/InputEvent.h>

#include "../input/InputDispatcher.h"
#include "Args.h"
#include "Interpreter.h"
#include "builtins/Builtins.h"

namespace swf::avm1 {

namespace {

// Gives scripts the Key object through which they read the keyboard. Its four reading functions
// ask the player's input dispatcher afresh on each call and keep no state of their own, so a
// script sees the keys as they stand at that moment. Until the player sets a dispatcher they
// answer false or 0. The installer hangs these functions, the key code constants and the listener
// support on one object and publishes it as a global.
Value isDown(Interpreter& in, Object*, std::vector<Value>& args) {
    const input::InputDispatcher* input = in.input();
    return input && input->isKeyDown(in.toInt32(arg(args, 0)));
}

Value isToggled(Interpreter& in, Object*, std::vector<Value>& args) {
    const input::InputDispatcher* input = in.input();
    return input && input->isToggled(in.toInt32(arg(args, 0)));
}

Value getCode(Interpreter& in, Object*, std::vector<Value>&) {
    const input::InputDispatcher* input = in.input();
    return static_cast<double>(input ? input->lastKeyCode() : 0);
}

Value getAscii(Interpreter& in, Object*, std::vector<Value>&) {
    const input::InputDispatcher* input = in.input();
    return static_cast<double>(input ? input->lastCharacter() : 0);
}

} // namespace

void installKeyBuiltins(Interpreter& in) {
    Object* key = in.makeObject();
    in.method(key, "isDown", isDown);
    in.method(key, "isToggled", isToggled);
    in.method(key, "getCode", getCode);
    in.method(key, "getAscii", getAscii);
    struct Named {
        const char* name;
        int code;
    };
    static constexpr Named kCodes[] = {
        {"ALT", keycode::kAlt},         {"BACKSPACE", keycode::kBackspace}, {"CAPSLOCK", keycode::kCapsLock},
        {"CONTROL", keycode::kControl}, {"DELETEKEY", keycode::kDelete},    {"DOWN", keycode::kDown},
        {"END", keycode::kEnd},         {"ENTER", keycode::kEnter},         {"ESCAPE", keycode::kEscape},
        {"HOME", keycode::kHome},       {"INSERT", keycode::kInsert},       {"LEFT", keycode::kLeft},
        {"PGDN", keycode::kPageDown},   {"PGUP", keycode::kPageUp},         {"RIGHT", keycode::kRight},
        {"SHIFT", keycode::kShift},     {"SPACE", keycode::kSpace},         {"TAB", keycode::kTab},
        {"UP", keycode::kUp},
    };
    // The flags keep a script from overwriting or deleting a constant such as Key.LEFT, and keep
    // the constants out of a for..in loop over Key.
    for (const Named& n : kCodes)
        key->define(n.name, static_cast<double>(n.code),
                    PropFlag::DontEnum | PropFlag::DontDelete | PropFlag::ReadOnly);
    in.makeBroadcaster(key);
    // DontEnum hides the name Key when a script lists the globals.
    in.global()->define("Key", key, PropFlag::DontEnum);
}

} // namespace swf::avm1
