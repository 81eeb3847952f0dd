// Object: the root of every prototype chain.
#include "../Args.h"
#include "../Interpreter.h"
#include "Builtins.h"
#include "ClassBuilder.h"

namespace swf::avm1 {
namespace {

Value objectCtor(Interpreter& in, Object* self, std::vector<Value>& args) {
    bool constructing = in.takeConstructing();
    if (!arg(args, 0).isNullish())
        return in.toObject(arg(args, 0));
    if (constructing && self)
        return self;
    return in.makeObject();
}

Value objectToString(Interpreter&, Object* self, std::vector<Value>&) {
    return self && self->isFunction() ? "[type Function]" : "[object Object]";
}

Value objectValueOf(Interpreter&, Object* self, std::vector<Value>&) {
    return self ? Value(self) : Value();
}

Value hasOwnProperty(Interpreter& in, Object* self, std::vector<Value>& args) {
    if (!self)
        return false;
    std::string name = in.toString(arg(args, 0));
    if (self->kind() == ObjectKind::Array && name == "length")
        return true;
    return self->findOwn(name) != nullptr;
}

Value isPropertyEnumerable(Interpreter& in, Object* self, std::vector<Value>& args) {
    if (!self)
        return false;
    auto* slot = self->findOwn(in.toString(arg(args, 0)));
    return slot && !(slot->flags & PropFlag::DontEnum);
}

Value isPrototypeOf(Interpreter&, Object* self, std::vector<Value>& args) {
    Object* o = arg(args, 0).objectOrNull();
    int hops = 0;
    for (Object* cur = o ? o->proto() : nullptr; cur && hops < 256; cur = cur->proto(), ++hops)
        if (cur == self)
            return true;
    return false;
}

Value addProperty(Interpreter& in, Object* self, std::vector<Value>& args) {
    std::string name = in.toString(arg(args, 0));
    Object* getter = arg(args, 1).objectOrNull();
    Object* setter = arg(args, 2).objectOrNull();
    if (!self || name.empty() || !getter || !getter->isFunction())
        return false;
    Object::Slot& slot = self->put(name, Value());
    slot.getter = getter;
    slot.setter = setter && setter->isFunction() ? setter : nullptr;
    return true;
}

Value registerClass(Interpreter& in, Object*, std::vector<Value>& args) {
    if (args.size() < 2)
        return false;
    // A function gives the symbol its class; null or undefined takes it away.
    Object* ctor = args[1].objectOrNull();
    if (ctor && !ctor->isFunction())
        return false;
    if (!ctor && !args[1].isNull() && !args[1].isUndefined())
        return false;
    in.clips().registerClass(in.toString(args[0]), ctor);
    return true;
}

constexpr NativeMethod kMethods[] = {{"toString", objectToString},
                                     {"toLocaleString", objectToString},
                                     {"valueOf", objectValueOf},
                                     {"hasOwnProperty", hasOwnProperty},
                                     {"isPropertyEnumerable", isPropertyEnumerable},
                                     {"isPrototypeOf", isPrototypeOf},
                                     {"addProperty", addProperty}};
constexpr NativeMethod kStatics[] = {{"registerClass", registerClass}};

} // namespace

void installObjectClass(Interpreter& in) {
    defineClass(in, {.name = "Object", .constructor = objectCtor, .methods = kMethods, .statics = kStatics},
                in.realm().objectProto);
}

} // namespace swf::avm1
