// flash.text.TextRenderer: the settings of the advanced anti-aliasing of
// device text. This player draws text one way, so the settings only read
// back their defaults.
#include "../Interpreter.h"
#include "ClassBuilder.h"
#include "HostBuiltins.h"

namespace swf::avm1 {
namespace {

Value nothing(Interpreter&, Object*, std::vector<Value>&) {
    return Value();
}

// The settings are the class's own; there are no renderer objects.
Value refuse(Interpreter& in, Object*, std::vector<Value>&) {
    if (in.takeConstructing())
        in.refuseConstruction();
    return Value();
}

constexpr NativeMethod kStatics[] = {{"setAdvancedAntialiasingTable", nothing}};

} // namespace

void installTextRendererClass(Interpreter& in) {
    BuiltClass c =
        definePackageClass(in, "flash.text", "TextRenderer", {.constructor = refuse, .statics = kStatics});
    constexpr uint16_t kFixed = PropFlag::DontDelete | PropFlag::ReadOnly;
    c.constructor->define("maxLevel", 4.0, kFixed);
    c.constructor->define("displayMode", std::string("default"), kFixed);
}

} // namespace swf::avm1
