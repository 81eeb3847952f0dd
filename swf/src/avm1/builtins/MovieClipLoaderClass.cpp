// MovieClipLoader: loads movies and images into clips and levels and tells
// its listeners (itself first) how each load goes.
#include <cmath>

#include "../Args.h"
#include "../Interpreter.h"
#include "../ScriptLoads.h"
#include "Builtins.h"
#include "ClassBuilder.h"

namespace swf::avm1 {
namespace {

// A target as movies give it: a clip, a level number, or a path ("clip",
// "_level1"). False for anything else.
bool targetOf(Interpreter& in, const Value& v, MovieLoads::Target& out) {
    if (v.isNumber()) {
        double n = std::floor(v.asNumber());
        // The test is negated so that NaN, which fails both comparisons, is refused along with
        // negatives and numbers above 65535. The floor comes first: 2.7 names level 2, while -0.5
        // becomes -1 and is refused.
        if (!(n >= 0 && n <= 65535))
            return false;
        // Level 0 becomes the root clip with level -1; a higher level travels as a null clip with
        // its number. Callers tell the two forms apart by this.
        out =
            n == 0 ? MovieLoads::Target{in.rootClip(), -1} : MovieLoads::Target{nullptr, static_cast<int>(n)};
        return true;
    }
    if (v.isString()) {
        int level = MovieLoads::levelNumber(v.asString());
        if (level > 0) {
            out = {nullptr, level};
            return true;
        }
        // A path that resolves to nothing still returns true, leaving a null clip and level -1.
        // loadClip and unloadClip check for that pair and answer false, while getProgress carries
        // on and gives an object with undefined counts.
        out = {in.resolveTargetPath(in.rootClip(), v.asString()), -1};
        return true;
    }
    Object* o = v.objectOrNull();
    if (!o || !o->isClip())
        return false;
    out = {o, -1};
    return true;
}

Value mclCtor(Interpreter& in, Object* self, std::vector<Value>&) {
    if (!self)
        return Value();
    self->nativeBacked = true;
    in.makeBroadcaster(self);
    // This has to follow makeBroadcaster, which gives the object its addListener.
    in.callMethod(self, "addListener", {Value(self)});
    return Value();
}

Value loadClip(Interpreter& in, Object* self, std::vector<Value>& args) {
    MovieLoads::Target target;
    if (!self || arg(args, 0).isNullish() || !targetOf(in, arg(args, 1), target) ||
        (!target.clip && target.level < 0))
        return false;
    return in.loads().movies().load(target, in.toString(arg(args, 0)), self);
}

Value unloadClip(Interpreter& in, Object* self, std::vector<Value>& args) {
    MovieLoads::Target target;
    if (!self || !targetOf(in, arg(args, 0), target) || (!target.clip && target.level < 0))
        return false;
    return in.loads().movies().unload(target, self);
}

Value getProgress(Interpreter& in, Object* self, std::vector<Value>& args) {
    MovieLoads::Target target;
    if (!self || !targetOf(in, arg(args, 0), target))
        return Value();
    Object* result = in.makeObject();
    double loaded = 0, total = 0;
    // The progress is asked for only when the target names a clip or a level above 0. Otherwise
    // both counts read undefined, so the zeros set above are not mistaken for a load of no bytes.
    bool known = (target.clip || target.level > 0) && in.loads().movies().progress(target, loaded, total);
    in.set(result, "bytesLoaded", known ? Value(loaded) : Value());
    in.set(result, "bytesTotal", known ? Value(total) : Value());
    return result;
}

constexpr NativeMethod kMethods[] = {
    {"loadClip", loadClip},
    {"unloadClip", unloadClip},
    {"getProgress", getProgress},
};

} // namespace

void installMovieClipLoaderClass(Interpreter& in) {
    defineClass(in, {.name = "MovieClipLoader", .constructor = mclCtor, .methods = kMethods});
}

} // namespace swf::avm1
