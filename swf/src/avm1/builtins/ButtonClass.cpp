// Button: the script object of a button placed on stage. Its position and
// look are the clip properties (_x, _alpha, ...); what it answers to the
// pointer and the keyboard are plain members the input dispatcher reads.
#include <swf/DisplayList.h>

#include "../Interpreter.h"
#include "Builtins.h"
#include "ClassBuilder.h"
#include "TabIndexProperty.h"

namespace swf::avm1 {
namespace {

constexpr int kDepthOffset = ClipBridge::kDepthOffset;

Value buttonCtor(Interpreter& in, Object* self, std::vector<Value>&) {
    in.takeConstructing();
    if (self)
        self->nativeBacked = true;
    return self ? Value(self) : Value();
}

Value getDepth(Interpreter& in, Object* self, std::vector<Value>&) {
    ClipRef ref;
    if (!self || !self->isClip() || !in.clips().resolve(self, ref) || !ref.object)
        return Value();
    return static_cast<double>(ref.object->depth) - kDepthOffset;
}

constexpr NativeMethod kMethods[] = {{"getDepth", getDepth}};

} // namespace

void installButtonClass(Interpreter& in) {
    Object* proto =
        defineClass(in, {.name = "Button", .constructor = buttonCtor, .methods = kMethods}).prototype;
    // Defaults an instance overrides by assignment.
    proto->define("enabled", true, PropFlag::DontEnum);
    proto->define("useHandCursor", true, PropFlag::DontEnum);
    proto->define("trackAsMenu", false, PropFlag::DontEnum);
    defineTabIndex(in, proto, true);
}

} // namespace swf::avm1
