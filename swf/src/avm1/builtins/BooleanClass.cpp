// Boolean: boxed truth values.
#include "../Args.h"
#include "../Interpreter.h"
#include "Builtins.h"
#include "ClassBuilder.h"

namespace swf::avm1 {
namespace {

Value booleanCtor(Interpreter& in, Object* self, std::vector<Value>& args) {
    bool constructing = in.takeConstructing();
    bool b = in.toBoolean(arg(args, 0));
    // Only a plain object under construction is boxed, in place. One that already has another kind
    // keeps it, and the call falls through to return a bare primitive.
    if (constructing && self && self->kind() == ObjectKind::Plain) {
        self->setKind(ObjectKind::Boolean);
        self->primitive = b;
        return self;
    }
    // Boolean() called without an argument converts nothing.
    return args.empty() ? Value() : Value(b);
}

Value booleanToString(Interpreter&, Object* self, std::vector<Value>&) {
    // Both kind and payload are checked, so calling this on a Number object, say, yields undefined
    // instead of a string.
    if (self && self->kind() == ObjectKind::Boolean && self->primitive.isBool())
        return self->primitive.asBool() ? "true" : "false";
    return Value();
}

Value booleanValueOf(Interpreter&, Object* self, std::vector<Value>&) {
    if (self && self->kind() == ObjectKind::Boolean)
        return self->primitive;
    return Value();
}

constexpr NativeMethod kMethods[] = {{"toString", booleanToString}, {"valueOf", booleanValueOf}};

} // namespace

void installBooleanClass(Interpreter& in) {
    Realm& realm = in.realm();
    // Made here because defineClass would otherwise supply a plain object. Being a Boolean that
    // holds false, the prototype itself answers toString with "false".
    realm.booleanProto = in.make(ObjectKind::Boolean, realm.objectProto);
    realm.booleanProto->primitive = false;
    defineClass(in, {.name = "Boolean", .constructor = booleanCtor, .methods = kMethods}, realm.booleanProto);
}

} // namespace swf::avm1
