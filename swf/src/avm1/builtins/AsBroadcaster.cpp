// AsBroadcaster: listeners in an array on the broadcaster.
#include "../Args.h"
#include "../Interpreter.h"
#include "Builtins.h"
#include "ClassBuilder.h"

namespace swf::avm1 {
namespace {

Value broadcasterInitialize(Interpreter& in, Object*, std::vector<Value>& args);

Value addListener(Interpreter& in, Object* self, std::vector<Value>& args) {
    Object* list = in.get(self, "_listeners").objectOrNull();
    if (!list)
        return false;
    Value listener = arg(args, 0);
    for (uint32_t i = 0; i < list->elementCount(); ++i)
        if (Interpreter::strictEquals(in.get(list, std::to_string(i)), listener))
            return true;
    in.set(list, std::to_string(list->elementCount()), listener);
    return true;
}

Value removeListener(Interpreter& in, Object* self, std::vector<Value>& args) {
    Object* list = in.get(self, "_listeners").objectOrNull();
    if (!list)
        return false;
    std::vector<Value> kept;
    bool removed = false;
    for (uint32_t i = 0; i < list->elementCount(); ++i) {
        Value v = in.get(list, std::to_string(i));
        if (!removed && Interpreter::strictEquals(v, arg(args, 0)))
            removed = true;
        else
            kept.push_back(v);
    }
    in.set(list, "length", 0.0);
    for (size_t i = 0; i < kept.size(); ++i)
        in.set(list, std::to_string(i), kept[i]);
    return removed;
}

Value broadcastMessage(Interpreter& in, Object* self, std::vector<Value>& args) {
    Object* list = in.get(self, "_listeners").objectOrNull();
    if (!list || args.empty())
        return Value();
    std::string name = in.toString(args[0]);
    std::vector<Value> rest(args.begin() + 1, args.end());
    std::vector<Value> listeners;
    for (uint32_t i = 0; i < list->elementCount(); ++i)
        listeners.push_back(in.get(list, std::to_string(i)));
    for (const auto& l : listeners)
        if (Object* o = in.toObject(l))
            in.callMethod(o, name, rest);
    return listeners.empty() ? Value() : Value(true);
}

Value broadcasterInitialize(Interpreter& in, Object*, std::vector<Value>& args) {
    Object* o = arg(args, 0).objectOrNull();
    if (!o)
        return Value();
    Object* broadcaster =
        in.global()->findOwn("AsBroadcaster") ? in.get(in.global(), "AsBroadcaster").objectOrNull() : nullptr;
    for (const char* name : {"broadcastMessage", "addListener", "removeListener"}) {
        Value fn = broadcaster ? in.get(broadcaster, name) : Value();
        o->define(name, fn, PropFlag::DontEnum);
    }
    o->define("_listeners", in.makeArray(), PropFlag::DontEnum);
    return Value();
}

Value broadcasterCtor(Interpreter& in, Object*, std::vector<Value>&) {
    in.takeConstructing();
    return in.makeObject();
}

constexpr NativeMethod kStatics[] = {{"initialize", broadcasterInitialize},
                                     {"addListener", addListener},
                                     {"removeListener", removeListener},
                                     {"broadcastMessage", broadcastMessage}};

} // namespace

void installAsBroadcaster(Interpreter& in) {
    // A function without a prototype: only its statics are used.
    Object* broadcaster = in.makeNative(broadcasterCtor);
    defineMethods(in, broadcaster, kStatics);
    in.global()->define("AsBroadcaster", broadcaster, PropFlag::DontEnum);
}

} // namespace swf::avm1
