// Object, Function, Number, Boolean, Error and AsBroadcaster.
#include <swf/avm1/NumberFormat.h>

#include <cmath>
#include <limits>

#include "Args.h"
#include "Interpreter.h"

namespace swf::avm1 {
namespace {

// Any argument other than null or undefined wins, even under `new`: the result is toObject of it
// and self is dropped. Otherwise `new Object()` keeps self, while a plain `Object()` call gets a
// fresh object. The constructors here take the constructing flag as their first step, before they
// convert any argument.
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
    // An array's length lives in a field of the object, not in a slot, so it is answered here
    // before the slot lookup.
    if (self->kind() == ObjectKind::Array && name == "length")
        return true;
    return self->findOwn(name) != nullptr;
}

// A property that does not exist gives false, just like one flagged DontEnum.
Value isPropertyEnumerable(Interpreter& in, Object* self, std::vector<Value>& args) {
    if (!self)
        return false;
    auto* slot = self->findOwn(in.toString(arg(args, 0)));
    return slot && !(slot->flags & PropFlag::DontEnum);
}

// The walk starts at the argument's prototype, so an object does not count as its own prototype.
// An argument that is not an object leaves nothing to walk and gives false.
Value isPrototypeOf(Interpreter&, Object* self, std::vector<Value>& args) {
    Object* o = arg(args, 0).objectOrNull();
    int hops = 0;
    // The hop limit ends the walk even when a prototype chain loops back on itself; a match past
    // 256 hops is reported as false.
    for (Object* cur = o ? o->proto() : nullptr; cur && hops < 256; cur = cur->proto(), ++hops)
        if (cur == self)
            return true;
    return false;
}

// Returns false, and leaves the object untouched, when the name is empty or the getter is not a
// function. A missing or unusable setter is no failure: it is stored as null and the result is
// still true.
Value addProperty(Interpreter& in, Object* self, std::vector<Value>& args) {
    std::string name = in.toString(arg(args, 0));
    Object* getter = arg(args, 1).objectOrNull();
    Object* setter = arg(args, 2).objectOrNull();
    if (!self || name.empty() || !getter || !getter->isFunction())
        return false;
    // The slot is made with an undefined value first, then the accessors are attached to it
    // directly.
    Object::Slot& slot = self->put(name, Value());
    slot.getter = getter;
    slot.setter = setter && setter->isFunction() ? setter : nullptr;
    return true;
}

Value registerClass(Interpreter& in, Object*, std::vector<Value>& args) {
    // FIXME: attachMovie does not yet give registered classes' prototypes to clips.
    (void)in;
    (void)args;
    return true;
}

Value functionCall(Interpreter& in, Object* self, std::vector<Value>& args) {
    Object* thisObject = in.toObject(arg(args, 0));
    // The first argument became `this`, so f.call(o, 1, 2) passes on 1 and 2. With no arguments at
    // all, begin() + 1 would step past the end, so the range starts at end() and is empty.
    std::vector<Value> rest(args.size() > 1 ? args.begin() + 1 : args.end(), args.end());
    return in.call(self, thisObject, std::move(rest));
}

Value functionApply(Interpreter& in, Object* self, std::vector<Value>& args) {
    Object* thisObject = in.toObject(arg(args, 0));
    std::vector<Value> list;
    if (Object* a = arg(args, 1).objectOrNull()) {
        double n = in.toNumber(in.get(a, "length"));
        // The length comes from script and may be any number. NaN and negatives fail the test and
        // give 0, 2.7 is cut to 2, and anything above 65536 is capped. The cap comes before the
        // cast because converting a double that size_t cannot hold is undefined.
        size_t count = n > 0 ? static_cast<size_t>(std::min(n, 65536.0)) : 0;
        for (size_t i = 0; i < count; ++i)
            list.push_back(in.get(a, std::to_string(i)));
    }
    return in.call(self, thisObject, std::move(list));
}

// Ignores its arguments and returns a new object. AsBroadcaster is built on this same native.
Value functionCtor(Interpreter& in, Object*, std::vector<Value>&) {
    in.takeConstructing();
    return in.makeObject();
}

// Under `new` the number is stored in self, whose kind becomes Number so that thisNumber accepts
// it later; a plain call returns the bare number.
Value numberCtor(Interpreter& in, Object* self, std::vector<Value>& args) {
    bool constructing = in.takeConstructing();
    // Tests for no argument rather than an undefined one: Number() is 0, while Number(undefined)
    // goes through toNumber.
    double n = args.empty() ? 0.0 : in.toNumber(args[0]);
    if (constructing && self) {
        self->setKind(ObjectKind::Number);
        self->primitive = n;
        return self;
    }
    return n;
}

// Gives NaN for an object that is not a Number, so toString and valueOf borrowed by another object
// still return something.
double thisNumber(Interpreter& in, Object* self) {
    if (self && self->kind() == ObjectKind::Number)
        return in.toNumber(self->primitive);
    return std::numeric_limits<double>::quiet_NaN();
}

Value numberToString(Interpreter& in, Object* self, std::vector<Value>& args) {
    double n = thisNumber(in, self);
    double radix = arg(args, 0).isUndefined() ? 10 : in.toInteger(arg(args, 0));
    // Base 10, bases outside 2 to 36, NaN and the infinities all take the ordinary formatting; the
    // digit loop below needs a finite value and a base its digit table covers.
    if (radix < 2 || radix > 36 || radix == 10 || !std::isfinite(n))
        return formatNumber(n);
    // Other bases show the integer part.
    double whole = std::trunc(std::fabs(n));
    // Past 2^53 a double no longer holds every integer exactly, so the value is shown in base 10
    // instead. This also keeps the cast to uint64_t in range.
    if (whole > 9007199254740992.0)
        return formatNumber(n);
    auto u = static_cast<uint64_t>(whole);
    std::string digits;
    auto base = static_cast<uint64_t>(radix);
    // Digits come out lowest first and are put in front: 255 in base 16 gives 15, then 15, so
    // "ff". Testing at the end lets zero produce "0".
    do {
        digits.insert(digits.begin(), "0123456789abcdefghijklmnopqrstuvwxyz"[u % base]);
        u /= base;
    } while (u);
    // The sign is dropped when the integer part is zero, so -0.5 in base 2 is "0" and not "-0";
    // -10 gives "-1010".
    if (n < 0 && whole != 0)
        digits.insert(digits.begin(), '-');
    return digits;
}

Value numberValueOf(Interpreter& in, Object* self, std::vector<Value>&) {
    return thisNumber(in, self);
}

Value booleanCtor(Interpreter& in, Object* self, std::vector<Value>& args) {
    bool constructing = in.takeConstructing();
    bool b = in.toBoolean(arg(args, 0));
    if (constructing && self) {
        self->setKind(ObjectKind::Boolean);
        self->primitive = b;
        return self;
    }
    return b;
}

// Called on anything but a Boolean object, this and valueOf return undefined rather than
// converting the object.
Value booleanToString(Interpreter&, Object* self, std::vector<Value>&) {
    if (self && self->kind() == ObjectKind::Boolean && self->primitive.isBool())
        return self->primitive.asBool() ? "true" : "false";
    return Value();
}

Value booleanValueOf(Interpreter&, Object* self, std::vector<Value>&) {
    if (self && self->kind() == ObjectKind::Boolean)
        return self->primitive;
    return Value();
}

// Works with or without `new`; a plain call makes its own object on the shared error prototype.
Value errorCtor(Interpreter& in, Object* self, std::vector<Value>& args) {
    bool constructing = in.takeConstructing();
    Object* e = constructing && self ? self : in.make(ObjectKind::Plain, in.m_errorProto);
    // Without an argument no own message is stored, so a read finds the prototype's default,
    // "Error".
    if (!arg(args, 0).isUndefined())
        e->put("message", arg(args, 0));
    return e;
}

Value errorToString(Interpreter& in, Object* self, std::vector<Value>&) {
    return in.toString(in.get(self, "message"));
}

// AsBroadcaster: listeners in an array on the broadcaster.
Value broadcasterInitialize(Interpreter& in, Object*, std::vector<Value>& args);

// Returns false when the object has no listener list. A listener already present is not added
// twice, yet the answer is still true.
Value addListener(Interpreter& in, Object* self, std::vector<Value>& args) {
    Object* list = in.get(self, "_listeners").objectOrNull();
    if (!list)
        return false;
    Value listener = arg(args, 0);
    for (uint32_t i = 0; i < list->length; ++i)
        if (Interpreter::strictEquals(in.get(list, std::to_string(i)), listener))
            return true;
    in.set(list, std::to_string(list->length), listener);
    return true;
}

// Drops only the first match and tells whether there was one. The others keep their order.
Value removeListener(Interpreter& in, Object* self, std::vector<Value>& args) {
    Object* list = in.get(self, "_listeners").objectOrNull();
    if (!list)
        return false;
    std::vector<Value> kept;
    bool removed = false;
    for (uint32_t i = 0; i < list->length; ++i) {
        Value v = in.get(list, std::to_string(i));
        if (!removed && Interpreter::strictEquals(v, arg(args, 0)))
            removed = true;
        else
            kept.push_back(v);
    }
    // The list is emptied and refilled in place, so the array object stays the same for whoever
    // holds it and no stale entry is left at the end.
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
    // The listeners are copied before any is called, because a handler may add or remove
    // listeners; such a change counts from the next broadcast.
    std::vector<Value> listeners;
    for (uint32_t i = 0; i < list->length; ++i)
        listeners.push_back(in.get(list, std::to_string(i)));
    for (const auto& l : listeners)
        if (Object* o = in.toObject(l))
            in.callMethod(o, name, rest);
    // True means there were listeners, not that any of them had a method of that name.
    return listeners.empty() ? Value() : Value(true);
}

Value broadcasterInitialize(Interpreter& in, Object*, std::vector<Value>& args) {
    Object* o = arg(args, 0).objectOrNull();
    if (!o)
        return Value();
    // The methods are read from the global AsBroadcaster at the time of the call, so functions a
    // script has put there are the ones handed out.
    Object* broadcaster =
        in.global()->findOwn("AsBroadcaster") ? in.get(in.global(), "AsBroadcaster").objectOrNull() : nullptr;
    for (const char* name : {"broadcastMessage", "addListener", "removeListener"}) {
        Value fn = broadcaster ? in.get(broadcaster, name) : Value();
        o->define(name, fn, PropFlag::DontEnum);
    }
    // Each call gives the object a new empty list, so initializing it again forgets its earlier
    // listeners.
    o->define("_listeners", in.makeArray(), PropFlag::DontEnum);
    return Value();
}

} // namespace

// Needs the global object and the object and function prototypes to exist already. Each class is
// tied together both ways, constructor to prototype and back, before its global name is defined.
// DontEnum keeps these names out of script enumeration.
void installObjectBuiltins(Interpreter& in) {
    Object* g = in.global();
    Object* op = in.m_objectProto;
    in.method(op, "toString", objectToString);
    in.method(op, "toLocaleString", objectToString);
    in.method(op, "valueOf", objectValueOf);
    in.method(op, "hasOwnProperty", hasOwnProperty);
    in.method(op, "isPropertyEnumerable", isPropertyEnumerable);
    in.method(op, "isPrototypeOf", isPrototypeOf);
    in.method(op, "addProperty", addProperty);
    Object* object = in.makeNative(objectCtor);
    object->define("prototype", op, PropFlag::DontEnum | PropFlag::DontDelete);
    in.method(object, "registerClass", registerClass);
    op->define("constructor", object, PropFlag::DontEnum);
    g->define("Object", object, PropFlag::DontEnum);

    Object* fp = in.m_functionProto;
    in.method(fp, "call", functionCall);
    in.method(fp, "apply", functionApply);
    Object* function = in.makeNative(functionCtor);
    function->define("prototype", fp, PropFlag::DontEnum | PropFlag::DontDelete);
    fp->define("constructor", function, PropFlag::DontEnum);
    g->define("Function", function, PropFlag::DontEnum);

    // The prototype is itself a Number holding 0, so calling valueOf on it gives 0 rather than
    // NaN. The Boolean prototype likewise holds false.
    in.m_numberProto = in.make(ObjectKind::Number, op);
    in.m_numberProto->primitive = 0.0;
    in.method(in.m_numberProto, "toString", numberToString);
    in.method(in.m_numberProto, "valueOf", numberValueOf);
    Object* number = in.makeNative(numberCtor);
    number->define("prototype", in.m_numberProto, PropFlag::DontEnum | PropFlag::DontDelete);
    in.m_numberProto->define("constructor", number, PropFlag::DontEnum);
    constexpr uint8_t kConstant = PropFlag::DontEnum | PropFlag::DontDelete | PropFlag::ReadOnly;
    number->define("MAX_VALUE", std::numeric_limits<double>::max(), kConstant);
    // The smallest positive value, denormals included, not the most negative number.
    number->define("MIN_VALUE", std::numeric_limits<double>::denorm_min(), kConstant);
    number->define("NaN", std::numeric_limits<double>::quiet_NaN(), kConstant);
    number->define("POSITIVE_INFINITY", std::numeric_limits<double>::infinity(), kConstant);
    number->define("NEGATIVE_INFINITY", -std::numeric_limits<double>::infinity(), kConstant);
    g->define("Number", number, PropFlag::DontEnum);

    in.m_booleanProto = in.make(ObjectKind::Boolean, op);
    in.m_booleanProto->primitive = false;
    in.method(in.m_booleanProto, "toString", booleanToString);
    in.method(in.m_booleanProto, "valueOf", booleanValueOf);
    Object* boolean = in.makeNative(booleanCtor);
    boolean->define("prototype", in.m_booleanProto, PropFlag::DontEnum | PropFlag::DontDelete);
    in.m_booleanProto->define("constructor", boolean, PropFlag::DontEnum);
    g->define("Boolean", boolean, PropFlag::DontEnum);

    in.m_errorProto = in.makeObject();
    in.m_errorProto->define("name", "Error", PropFlag::DontEnum);
    in.m_errorProto->define("message", "Error", PropFlag::DontEnum);
    in.method(in.m_errorProto, "toString", errorToString);
    Object* error = in.makeNative(errorCtor);
    error->define("prototype", in.m_errorProto, PropFlag::DontEnum | PropFlag::DontDelete);
    in.m_errorProto->define("constructor", error, PropFlag::DontEnum);
    g->define("Error", error, PropFlag::DontEnum);

    Object* broadcaster = in.makeNative(functionCtor);
    in.method(broadcaster, "initialize", broadcasterInitialize);
    in.method(broadcaster, "addListener", addListener);
    in.method(broadcaster, "removeListener", removeListener);
    in.method(broadcaster, "broadcastMessage", broadcastMessage);
    g->define("AsBroadcaster", broadcaster, PropFlag::DontEnum);
}

} // namespace swf::avm1
