// AsBroadcaster: listeners in an array on the broadcaster.
#include "../Args.h"
#include "../Interpreter.h"
#include "Builtins.h"
#include "ClassBuilder.h"

namespace swf::avm1 {
namespace {

Value broadcasterInitialize(Interpreter& in, Object*, std::vector<Value>& args);

// Takes the first listener equal to the one given (as == compares: null
// and undefined are one) out of the list; false when there was none.
bool removeFrom(Interpreter& in, Object* list, const Value& listener) {
    std::vector<Value> kept;
    bool removed = false;
    for (uint32_t i = 0; i < list->elementCount(); ++i) {
        Value v = in.get(list, std::to_string(i));
        if (!removed && in.looseEquals(v, listener))
            removed = true;
        else
            kept.push_back(v);
    }
    if (!removed)
        return false;
    in.set(list, "length", 0.0);
    for (size_t i = 0; i < kept.size(); ++i)
        in.set(list, std::to_string(i), kept[i]);
    return true;
}

// A listener added again moves to the end of the list, never twice in it.
Value addListener(Interpreter& in, Object* self, std::vector<Value>& args) {
    Object* list = in.get(self, "_listeners").objectOrNull();
    if (!list)
        return false;
    removeFrom(in, list, arg(args, 0));
    in.set(list, std::to_string(list->elementCount()), arg(args, 0));
    return true;
}

Value removeListener(Interpreter& in, Object* self, std::vector<Value>& args) {
    Object* list = in.get(self, "_listeners").objectOrNull();
    return list ? removeFrom(in, list, arg(args, 0)) : false;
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
    // An empty name calls each listener itself, as a method call without a name does.
    for (const auto& l : listeners)
        if (Object* o = in.toObject(l))
            name.empty() ? in.call(o, nullptr, rest) : in.callMethod(o, name, rest);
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
    // Only its statics are used; its plain prototype shows from version 6.
    Object* broadcaster = in.makeNative(broadcasterCtor);
    Object* proto = in.makeObject();
    proto->define("constructor", broadcaster, PropFlag::DontEnum);
    broadcaster->define("prototype", proto,
                        PropFlag::DontEnum | PropFlag::DontDelete | PropFlag::HiddenBelow6);
    defineMethods(in, broadcaster, kStatics);
    in.global()->define("AsBroadcaster", broadcaster, PropFlag::DontEnum);
}

} // namespace swf::avm1
