// What clips load: variables from a file beside the movie, and movies and
// images into themselves; how much of their movie is loaded.
#include "../Args.h"
#include "../Interpreter.h"
#include "../ScriptLoads.h"
#include "Builtins.h"
#include "ClassBuilder.h"

namespace swf::avm1 {
namespace {

Object* clipOf(Object* self) {
    return self && self->isClip() ? self : nullptr;
}

// MovieClip.loadVariables(url [, method]): nothing is sent, the file is read.
Value loadVariables(Interpreter& in, Object* self, std::vector<Value>& args) {
    if (clipOf(self) && !arg(args, 0).isNullish())
        in.loads().loadVariables(self, in.toString(arg(args, 0)));
    return Value();
}

// MovieClip.loadMovie(url [, method]): nothing is sent, the file is read.
Value loadMovie(Interpreter& in, Object* self, std::vector<Value>& args) {
    if (clipOf(self) && !arg(args, 0).isNullish())
        in.loads().movies().load({self}, in.toString(arg(args, 0)));
    return Value();
}

Value unloadMovie(Interpreter& in, Object* self, std::vector<Value>&) {
    if (clipOf(self))
        in.loads().movies().unload({self});
    return Value();
}

Value bytesOf(Interpreter& in, Object* self, bool total) {
    double loaded = 0, all = 0;
    if (!clipOf(self) || !in.loads().movies().progress({self}, loaded, all))
        return Value();
    return total ? all : loaded;
}

Value getBytesLoaded(Interpreter& in, Object* self, std::vector<Value>&) {
    return bytesOf(in, self, false);
}

Value getBytesTotal(Interpreter& in, Object* self, std::vector<Value>&) {
    return bytesOf(in, self, true);
}

Value getSWFVersion(Interpreter& in, Object* self, std::vector<Value>&) {
    ClipRef ref;
    // A clip a load failed for, or one showing an image, has no movie version.
    const detail::TimelineRunner& runner = in.clips().stage().runner;
    if (!clipOf(self) || !in.clips().resolve(self, ref) || runner.loadFailed(ref.movie) ||
        runner.isImage(ref.movie))
        return Value(-1.0);
    return static_cast<double>(in.clips().versionOf(self));
}

// _lockroot: a flag any value sets by its truth.
Value getLockRoot(Interpreter&, Object* self, std::vector<Value>&) {
    return clipOf(self) ? Value(self->lockRoot) : Value();
}

Value setLockRoot(Interpreter& in, Object* self, std::vector<Value>& args) {
    if (clipOf(self))
        self->lockRoot = in.toBoolean(arg(args, 0));
    return Value();
}

constexpr NativeProperty kProperties[] = {{"_lockroot", getLockRoot, setLockRoot}};

constexpr NativeMethod kMethods[] = {
    {"loadVariables", loadVariables},   {"loadMovie", loadMovie},         {"unloadMovie", unloadMovie},
    {"getBytesLoaded", getBytesLoaded}, {"getBytesTotal", getBytesTotal}, {"getSWFVersion", getSWFVersion},
};

} // namespace

void installClipLoading(Interpreter& in) {
    defineMethods(in, in.realm().clipProto, kMethods);
    defineProperties(in, in.realm().clipProto, kProperties);
}

} // namespace swf::avm1
