// Error: what scripts throw, with a message.
#include "../Args.h"
#include "../Interpreter.h"
#include "Builtins.h"
#include "ClassBuilder.h"

namespace swf::avm1 {
namespace {

Value errorCtor(Interpreter& in, Object* self, std::vector<Value>& args) {
    bool constructing = in.takeConstructing();
    // Called without new, Error("x") still returns an error: a fresh object on errorProto,
    // whatever self is.
    Object* e = constructing && self ? self : in.make(ObjectKind::Plain, in.realm().errorProto);
    // Without a message no own property is set, so lookups reach the prototype's "Error".
    if (!arg(args, 0).isUndefined())
        e->put("message", arg(args, 0));
    return e;
}

// Only the message counts, never the name: Error("x") gives "x", Error() the inherited "Error".
Value errorToString(Interpreter& in, Object* self, std::vector<Value>&) {
    return in.toString(in.get(self, "message"));
}

constexpr NativeMethod kMethods[] = {{"toString", errorToString}};

} // namespace

void installErrorClass(Interpreter& in) {
    Realm& realm = in.realm();
    // Kept in the realm because errorCtor reads it there.
    realm.errorProto = in.makeObject();
    realm.errorProto->define("name", "Error", PropFlag::DontEnum);
    realm.errorProto->define("message", "Error", PropFlag::DontEnum);
    defineClass(in, {.name = "Error", .constructor = errorCtor, .methods = kMethods}, realm.errorProto);
}

} // namespace swf::avm1
