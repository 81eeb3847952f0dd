// What clips load: variables from a file beside the movie.
#include "../Args.h"
#include "../Interpreter.h"
#include "../ScriptLoads.h"
#include "Builtins.h"
#include "ClassBuilder.h"

namespace swf::avm1 {
namespace {

// MovieClip.loadVariables(url [, method]): nothing is sent, the file is read.
Value loadVariables(Interpreter& in, Object* self, std::vector<Value>& args) {
    if (self && self->isClip() && !arg(args, 0).isNullish())
        in.loads().loadVariables(self, in.toString(arg(args, 0)));
    return Value();
}

constexpr NativeMethod kMethods[] = {
    {"loadVariables", loadVariables},
};

} // namespace

void installClipLoading(Interpreter& in) {
    defineMethods(in, in.realm().clipProto, kMethods);
}

} // namespace swf::avm1
