// LoadVars: variables read from a "name=value&..." file beside the movie,
// and printed back in the same form.
#include <swf/loading/UrlEncoding.h>

#include "../Args.h"
#include "../Interpreter.h"
#include "Builtins.h"
#include "ClassBuilder.h"
#include "LoadingSupport.h"

namespace swf::avm1 {
namespace {

// Only a call through new marks self as native-backed and returns it; any other call gives
// undefined and leaves self as it was.
Value loadVarsCtor(Interpreter& in, Object* self, std::vector<Value>&) {
    if (!in.takeConstructing() || !self)
        return Value();
    self->nativeBacked = true;
    return self;
}

Value decode(Interpreter& in, Object* self, std::vector<Value>& args) {
    if (!self)
        return Value();
    // Values go in as text, so "n=5" sets n to the string "5", not a number. Members the text
    // doesn't name stay as they are.
    for (const auto& [name, value] : loading::decodeVariables(in.toString(arg(args, 0))))
        in.set(self, name, Value(value));
    return Value();
}

Value toString(Interpreter& in, Object* self, std::vector<Value>&) {
    if (!self)
        return Value();
    std::vector<std::pair<std::string, std::string>> pairs;
    for (const auto& name : in.enumerate(self)) {
        if (!self->findOwn(name))
            continue; // inherited members are not the object's variables
        pairs.emplace_back(name, in.toString(in.get(self, name)));
        // The charge comes after the pair is added, so when it is refused the result still holds
        // that last pair and drops the ones after it.
        if (!in.charge(name.size() + pairs.back().second.size()))
            break;
    }
    return loading::encodeVariables(pairs);
}

// Passes the name "decode" along with the text, so the two must stay in step if that method is
// renamed in kMethods.
Value onData(Interpreter& in, Object* self, std::vector<Value>& args) {
    dataArrived(in, self, arg(args, 0), "decode");
    return Value();
}

// Stands in for addRequestHeader: scripts can call it, but the header is dropped.
Value nothing(Interpreter&, Object*, std::vector<Value>&) {
    return Value();
}

constexpr NativeMethod kMethods[] = {
    {"load", loadMethod},
    {"send", sendMethod},
    {"sendAndLoad", sendAndLoadMethod},
    {"decode", decode},
    {"toString", toString},
    {"onData", onData},
    {"getBytesLoaded", loadedBytes},
    {"getBytesTotal", totalBytes},
    {"addRequestHeader", nothing},
};

} // namespace

void installLoadVarsClass(Interpreter& in) {
    BuiltClass built =
        defineClass(in, {.name = "LoadVars", .constructor = loadVarsCtor, .methods = kMethods});
    // Being on the prototype keeps this out of toString, which prints own members only.
    built.prototype->define("contentType", std::string("application/x-www-form-urlencoded"),
                            PropFlag::DontEnum);
}

} // namespace swf::avm1
