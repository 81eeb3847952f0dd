// SharedObject: local shared objects, kept in the user's data folder.
#include "../Args.h"
#include "../Interpreter.h"
#include "../SharedObjects.h"
#include "Builtins.h"
#include "ClassBuilder.h"

namespace swf::avm1 {
namespace {

// Connects the script class to the store behind in.sharedObjects(), which does the finding,
// writing, clearing and measuring. Scripts get a stored object from the static getLocal and then
// call the methods on it; new SharedObject() only hands back the bare object.
Value sharedObjectCtor(Interpreter& in, Object* self, std::vector<Value>&) {
    if (!in.takeConstructing() || !self)
        return Value();
    return self;
}

// SharedObject.getLocal(name [, localPath [, secure]])
Value getLocal(Interpreter& in, Object*, std::vector<Value>& args) {
    // A missing, null or undefined name gives null before the store is asked.
    if (arg(args, 0).isNullish())
        return Value::null();
    // A left-out path reaches the store as an empty string. The third argument, secure, is not
    // read.
    std::string localPath = arg(args, 1).isNullish() ? std::string() : in.toString(arg(args, 1));
    Object* so = in.sharedObjects().getLocal(in.toString(arg(args, 0)), localPath);
    return so ? Value(so) : Value::null();
}

Value flush(Interpreter& in, Object* self, std::vector<Value>&) {
    return in.sharedObjects().flush(self);
}

Value clear(Interpreter& in, Object* self, std::vector<Value>&) {
    in.sharedObjects().clear(self);
    return Value();
}

Value getSize(Interpreter& in, Object* self, std::vector<Value>&) {
    return static_cast<double>(in.sharedObjects().size(self));
}

Value nothing(Interpreter&, Object*, std::vector<Value>&) {
    return Value();
}

// close is there so that scripts can call it, but it changes nothing and gives undefined.
constexpr NativeMethod kMethods[] = {
    {"flush", flush},
    {"clear", clear},
    {"getSize", getSize},
    {"close", nothing},
};

constexpr NativeMethod kStatics[] = {
    {"getLocal", getLocal},
};

} // namespace

void installSharedObjectClass(Interpreter& in) {
    defineClass(
        in,
        {.name = "SharedObject", .constructor = sharedObjectCtor, .methods = kMethods, .statics = kStatics});
}

} // namespace swf::avm1
