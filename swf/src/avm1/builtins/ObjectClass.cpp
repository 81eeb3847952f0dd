// Object: the root of every prototype chain.
#include <vector>

#include "../Args.h"
#include "../Interpreter.h"
#include "Builtins.h"
#include "ClassBuilder.h"

namespace swf::avm1 {
namespace {

Value objectCtor(Interpreter& in, Object* self, std::vector<Value>& args) {
    // The constructing flag is taken before the early return below, so it is used up even when the
    // argument decides the result.
    bool constructing = in.takeConstructing();
    // A value that is neither null nor undefined wins over self: even under new, the result is
    // that value as an object, and the fresh self is dropped.
    if (!arg(args, 0).isNullish())
        return in.toObject(arg(args, 0));
    if (constructing && self)
        return self;
    // Called as a function without a value it gives a bare object.
    return in.make(ObjectKind::Plain, nullptr);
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
    // An array's length is answered here by its kind, without a slot lookup. The comparison is
    // exact, so "Length" goes on to findOwn.
    if (self->kind() == ObjectKind::Array && name == "length")
        return true;
    return self->findOwn(name) != nullptr;
}

Value isPropertyEnumerable(Interpreter& in, Object* self, std::vector<Value>& args) {
    if (!self)
        return false;
    auto* slot = self->findOwn(in.toString(arg(args, 0)));
    // False covers two cases: the object has no such property of its own, or it has one flagged
    // DontEnum. An inherited property counts as missing.
    return slot && !(slot->flags & PropFlag::DontEnum);
}

Value isPrototypeOf(Interpreter&, Object* self, std::vector<Value>& args) {
    Object* o = arg(args, 0).objectOrNull();
    int hops = 0;
    // The walk starts at the argument's prototype, so an object is not its own prototype unless
    // its chain loops back. The limit of 256 hops ends a circular chain, and an ancestor further
    // up than that is not found. Without an object argument the loop does not run and the answer
    // is false.
    for (Object* cur = o ? o->proto() : nullptr; cur && hops < 256; cur = cur->proto(), ++hops)
        if (cur == self)
            return true;
    return false;
}

Value addProperty(Interpreter& in, Object* self, std::vector<Value>& args) {
    std::string name = in.toString(arg(args, 0));
    Object* getter = arg(args, 1).objectOrNull();
    Object* setter = arg(args, 2).objectOrNull();
    // A getter is required, and a missing or non-function one refuses the call before any slot is
    // touched. The setter is optional: if it is not a function it is stored as null, and the call
    // still returns true.
    if (!self || name.empty() || !getter || !getter->isFunction())
        return false;
    // A slot that is there keeps its value: watchers see it as the old one.
    Object::Slot* found = self->findOwn(name);
    // The lookup comes before put so that an existing slot is reused. Only a name the object lacks
    // gets a new slot, starting as undefined.
    Object::Slot& slot = found ? *found : self->put(name, Value());
    slot.getter = getter;
    slot.setter = setter && setter->isFunction() ? setter : nullptr;
    return true;
}

Value watch(Interpreter& in, Object* self, std::vector<Value>& args) {
    Object* callback = arg(args, 1).objectOrNull();
    if (!self || args.empty() || !callback || !callback->isFunction())
        return false;
    std::string name = in.toString(args[0]);
    // Watching a name again replaces its callback.
    if (Object::Watcher* w = self->findWatcher(name)) {
        // The user data is replaced together with the callback, and becomes undefined when no
        // third argument is given. Updating in place keeps one watcher to a name.
        w->callback = callback;
        w->userData = arg(args, 2);
        return true;
    }
    // The property need not exist yet, as the watcher is kept by name in the object's own list and
    // not in a slot.
    self->watchers.push_back({name, callback, arg(args, 2)});
    return true;
}

Value unwatch(Interpreter& in, Object* self, std::vector<Value>& args) {
    if (!self || args.empty())
        return false;
    std::string name = in.toString(args[0]);
    // Names are matched through the object's sameName, not by plain string equality. The count of
    // erased entries gives the answer, so a name that was not watched returns false.
    auto removed =
        std::erase_if(self->watchers, [&](const Object::Watcher& w) { return self->sameName(w.name, name); });
    return removed > 0;
}

Value registerClass(Interpreter& in, Object*, std::vector<Value>& args) {
    if (args.size() < 2)
        return false;
    // A function gives the symbol its class; null or undefined takes it away.
    Object* ctor = args[1].objectOrNull();
    // The two checks split the bad arguments. An object that is not a function stops here; a value
    // that is no object, such as the number 5, leaves ctor null and is refused by the next check.
    // Past both, a null ctor means the script passed null or undefined to remove the class.
    if (ctor && !ctor->isFunction())
        return false;
    if (!ctor && !args[1].isNull() && !args[1].isUndefined())
        return false;
    // Movies of version 6 and below register and look up symbol names
    // whatever their case, among their own kind only.
    in.clips().registerClass(in.toString(args[0]), ctor, in.runningVersion() < 7);
    return true;
}

constexpr NativeMethod kMethods[] = {{"toString", objectToString},
                                     {"toLocaleString", objectToString},
                                     {"valueOf", objectValueOf},
                                     {"hasOwnProperty", hasOwnProperty},
                                     {"isPropertyEnumerable", isPropertyEnumerable},
                                     {"isPrototypeOf", isPrototypeOf},
                                     {"addProperty", addProperty},
                                     {"watch", watch},
                                     {"unwatch", unwatch}};
constexpr NativeMethod kStatics[] = {{"registerClass", registerClass}};

} // namespace

void installObjectClass(Interpreter& in) {
    // The methods go onto the prototype the realm already holds, the same one installNumberClass
    // builds upon. They must be defined before the loop below, which finds their slots by name to
    // add a flag and skips a name that is not there.
    defineClass(in, {.name = "Object", .constructor = objectCtor, .methods = kMethods, .statics = kStatics},
                in.realm().objectProto);
    // The own-property questions came with version 6 movies.
    for (const char* name : {"hasOwnProperty", "isPropertyEnumerable", "isPrototypeOf"})
        if (Object::Slot* slot = in.realm().objectProto->findOwn(name))
            slot->flags |= PropFlag::HiddenBelow6;
}

} // namespace swf::avm1
