// PrintJob: printing pages of a movie. This player has no printer for
// movies: start() answers false, as it does when the user cancels the print
// dialog, so a movie never adds pages or sends a job.
#include "../Interpreter.h"
#include "Builtins.h"
#include "ClassBuilder.h"
#include "HostBuiltins.h"

namespace swf::avm1 {
namespace {

Value ctor(Interpreter&, Object* self, std::vector<Value>&) {
    if (self)
        self->nativeBacked = true;
    return Value();
}

Value refused(Interpreter&, Object*, std::vector<Value>&) {
    return false;
}

Value nothing(Interpreter&, Object*, std::vector<Value>&) {
    return Value();
}

// The page and paper of a started job; none is ever started.
Value zero(Interpreter&, Object*, std::vector<Value>&) {
    return 0.0;
}

constexpr NativeMethod kMethods[] = {{"start", refused}, {"addPage", refused}, {"send", nothing}};

} // namespace

void installPrintJobClass(Interpreter& in) {
    BuiltClass c = defineClass(in, {.name = "PrintJob", .constructor = ctor, .methods = kMethods});
    // Read-only and listed by for-in, in this order (the newest is listed first).
    for (const char* name : {"paperHeight", "paperWidth", "pageHeight", "pageWidth", "orientation"}) {
        Object::Slot& slot = c.prototype->define(name, Value(), PropFlag::DontDelete);
        slot.getter = in.makeNative(zero);
    }
    // The class came with version 7. Version 6 movies see the constructor and
    // the page properties, but neither the methods nor the prototype's link
    // to Object.prototype.
    for (const NativeMethod& m : kMethods)
        if (Object::Slot* slot = c.prototype->findOwn(m.name))
            slot->flags |= PropFlag::HiddenBelow7;
    c.prototype->protoFlags |= PropFlag::HiddenBelow7;
}

} // namespace swf::avm1
