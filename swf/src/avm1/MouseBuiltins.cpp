// Mouse: showing and hiding the pointer, and the mouse's listeners.
#include "../input/InputDispatcher.h"
#include "Args.h"
#include "Interpreter.h"
#include "builtins/Builtins.h"

namespace swf::avm1 {

namespace {

// Both answer whether the pointer showed before the call (1) or not (0).
Value setHidden(Interpreter& in, bool hidden) {
    input::InputDispatcher* input = in.input();
    if (!input)
        return 0.0;
    bool wasShown = input->cursor() != Cursor::Hidden;
    input->setMouseHidden(hidden);
    return wasShown ? 1.0 : 0.0;
}

Value show(Interpreter& in, Object*, std::vector<Value>&) {
    return setHidden(in, false);
}

Value hide(Interpreter& in, Object*, std::vector<Value>&) {
    return setHidden(in, true);
}

} // namespace

void installMouseBuiltins(Interpreter& in) {
    Object* mouse = in.makeObject();
    in.method(mouse, "show", show);
    in.method(mouse, "hide", hide);
    in.makeBroadcaster(mouse);
    in.global()->define("Mouse", mouse, PropFlag::DontEnum);
}

} // namespace swf::avm1
