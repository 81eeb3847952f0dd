// MovieClip methods.
#include <swf/DisplayList.h>

#include <cmath>

#include "../../input/InputDispatcher.h"
#include "../Args.h"
#include "../Interpreter.h"
#include "Builtins.h"
#include "ClassBuilder.h"
#include "TabIndexProperty.h"

namespace swf::avm1 {
namespace {

constexpr int kDepthOffset = ClipBridge::kDepthOffset;

Object* clipOf(Object* self) {
    return self && self->isClip() ? self : nullptr;
}

Value play(Interpreter& in, Object* self, std::vector<Value>&) {
    in.clips().setPlaying(clipOf(self), true);
    return Value();
}

Value stop(Interpreter& in, Object* self, std::vector<Value>&) {
    in.clips().setPlaying(clipOf(self), false);
    return Value();
}

Value gotoAndPlay(Interpreter& in, Object* self, std::vector<Value>& args) {
    if (clipOf(self))
        in.clips().gotoClip(self, arg(args, 0), true);
    return Value();
}

Value gotoAndStop(Interpreter& in, Object* self, std::vector<Value>& args) {
    if (clipOf(self))
        in.clips().gotoClip(self, arg(args, 0), false);
    return Value();
}

Value stepFrame(Interpreter& in, Object* self, int delta) {
    ClipRef ref;
    if (!in.clips().resolve(clipOf(self), ref))
        return Value();
    in.clips().gotoClipFrame(self, *ref.frame + delta);
    in.clips().setPlaying(self, false);
    return Value();
}

Value nextFrame(Interpreter& in, Object* self, std::vector<Value>&) {
    return stepFrame(in, self, 1);
}

Value prevFrame(Interpreter& in, Object* self, std::vector<Value>&) {
    return stepFrame(in, self, -1);
}

Value getDepth(Interpreter& in, Object* self, std::vector<Value>&) {
    ClipRef ref;
    if (!in.clips().resolve(clipOf(self), ref))
        return Value();
    return ref.object ? static_cast<double>(ref.object->depth) - kDepthOffset : -16384.0;
}

int scriptDepth(Interpreter& in, const Value& v) {
    double d = in.toInteger(v);
    return static_cast<int>(std::clamp(d, -2147483648.0, 2147483647.0));
}

Value createEmptyMovieClip(Interpreter& in, Object* self, std::vector<Value>& args) {
    if (!clipOf(self) || args.size() < 2)
        return Value();
    std::string name = in.toString(args[0]);
    Object* clip = in.clips().createEmptyClip(self, name, scriptDepth(in, args[1]));
    return clip ? Value(clip) : Value();
}

Value attachMovie(Interpreter& in, Object* self, std::vector<Value>& args) {
    if (!clipOf(self) || args.size() < 3)
        return Value();
    // The symbol is one the clip's own movie exports.
    ClipRef ref;
    uint16_t movie = in.clips().resolve(self, ref) ? ref.movie : 0;
    uint16_t id = in.clips().exportedCharacter(in.toString(args[0]), movie);
    if (id == 0)
        return Value();
    std::string name = in.toString(args[1]);
    Object* clip = in.clips().placeClip(self, id, name, scriptDepth(in, args[2]));
    if (!clip)
        return Value();
    // An imported symbol is placed as the exporting movie's character.
    ClipRef placed;
    if (in.clips().resolve(clip, placed) && placed.object) {
        id = placed.object->characterId;
        movie = placed.movie;
    }
    in.clips().startScriptClip(clip, id, arg(args, 3).objectOrNull(), movie);
    return clip;
}

Value duplicateMovieClip(Interpreter& in, Object* self, std::vector<Value>& args) {
    if (!clipOf(self) || args.size() < 2)
        return Value();
    // The name is read before the depth.
    std::string name = in.toString(args[0]);
    Object* clip =
        in.clips().duplicateClip(self, name, scriptDepth(in, args[1]), arg(args, 2).objectOrNull());
    return clip ? Value(clip) : Value();
}

Value removeMovieClip(Interpreter& in, Object* self, std::vector<Value>&) {
    // Text fields are taken away as clips are.
    in.clips().removeClip(self);
    return Value();
}

Value swapDepths(Interpreter& in, Object* self, std::vector<Value>& args) {
    if (clipOf(self))
        in.clips().swapDepths(self, arg(args, 0));
    return Value();
}

Value getNextHighestDepth(Interpreter& in, Object* self, std::vector<Value>&) {
    ClipRef ref;
    if (!in.clips().resolve(clipOf(self), ref) || !ref.list)
        return Value();
    int64_t highest = -1;
    for (const auto& [depth, object] : ref.list->objects())
        highest = std::max<int64_t>(highest, int64_t{depth} - kDepthOffset);
    return static_cast<double>(highest + 1);
}

Value getInstanceAtDepth(Interpreter& in, Object* self, std::vector<Value>& args) {
    ClipRef ref;
    if (!in.clips().resolve(clipOf(self), ref) || !ref.list)
        return Value();
    std::optional<int32_t> depth = ClipBridge::listDepth(in.toInt32(arg(args, 0)));
    if (!depth)
        return Value();
    DisplayObject* object = ref.list->at(*depth);
    if (!object)
        return Value();
    // A shape or static text has no object of its own: the clip stands for it.
    return in.clips().scriptable(*object) ? in.clips().clipObject(self, *object) : self;
}

// startDrag(lockCenter, left, top, right, bottom): the bounds only when all four are given.
Value startDrag(Interpreter& in, Object* self, std::vector<Value>& args) {
    if (!clipOf(self))
        return Value();
    std::optional<std::array<double, 4>> bounds;
    if (args.size() >= 5)
        bounds = std::array<double, 4>{in.toNumber(args[1]), in.toNumber(args[2]), in.toNumber(args[3]),
                                       in.toNumber(args[4])};
    in.startDrag(self, in.toBoolean(arg(args, 0)), bounds);
    return Value();
}

Value stopDrag(Interpreter& in, Object*, std::vector<Value>&) {
    if (in.input())
        in.input()->stopDrag();
    return Value();
}

uint64_t serialOf(Object* clip) {
    return clip && clip->isClip() ? clip->clipSerial : 0;
}

// getBounds(targetCoordinateSpace): the box of the clip and its children by
// their shapes, in pixels of the target (the clip itself when none is given).
Value getBounds(Interpreter& in, Object* self, std::vector<Value>& args) {
    Object* clip = clipOf(self);
    if (!clip || !in.input())
        return Value();
    Object* target = arg(args, 0).objectOrNull();
    if (target && !target->isClip())
        return Value();
    std::optional<geometry::Box> box = in.input()->boundsIn(serialOf(clip), serialOf(target ? target : clip));
    if (!box)
        return Value();
    // Nothing to measure reads as the largest coordinate a twip field holds,
    // or, in another clip's space, maybe as the float nearest it.
    constexpr int32_t kNoTwips = 0x7ffffff;
    const bool floated = in.clips().floatBounds(in.codeVersion()) && target && target != clip;
    const double kNoBounds = (floated ? static_cast<double>(static_cast<float>(kNoTwips)) : kNoTwips) / 20.0;
    Object* out = in.makeObject();
    in.set(out, "xMin", box->empty ? kNoBounds : box->xMin / 20.0);
    in.set(out, "xMax", box->empty ? kNoBounds : box->xMax / 20.0);
    in.set(out, "yMin", box->empty ? kNoBounds : box->yMin / 20.0);
    in.set(out, "yMax", box->empty ? kNoBounds : box->yMax / 20.0);
    return out;
}

// hitTest(x, y, shapeFlag) with a stage point in pixels, or hitTest(clip):
// whether the two clips' stage boxes overlap.
Value hitTest(Interpreter& in, Object* self, std::vector<Value>& args) {
    Object* clip = clipOf(self);
    input::InputDispatcher* input = in.input();
    if (!clip || !input || args.empty())
        return false;
    if (Object* other = arg(args, 0).objectOrNull()) {
        if (!other->isClip())
            return false;
        std::optional<geometry::Box> a = input->boundsIn(serialOf(clip), 0);
        std::optional<geometry::Box> b = input->boundsIn(serialOf(other), 0);
        return a && b && !a->empty && !b->empty && a->xMin <= b->xMax && b->xMin <= a->xMax &&
               a->yMin <= b->yMax && b->yMin <= a->yMax;
    }
    const double x = in.toNumber(arg(args, 0)) * 20, y = in.toNumber(arg(args, 1)) * 20;
    if (!std::isfinite(x) || !std::isfinite(y))
        return false;
    return input->covers(serialOf(clip), geometry::Point{x, y}, in.toBoolean(arg(args, 2)));
}

Value clipCtor(Interpreter& in, Object* self, std::vector<Value>&) {
    in.takeConstructing();
    return self ? Value(self) : Value();
}

constexpr NativeMethod kMethods[] = {{"play", play},
                                     {"stop", stop},
                                     {"gotoAndPlay", gotoAndPlay},
                                     {"gotoAndStop", gotoAndStop},
                                     {"nextFrame", nextFrame},
                                     {"prevFrame", prevFrame},
                                     {"getDepth", getDepth},
                                     {"createEmptyMovieClip", createEmptyMovieClip},
                                     {"attachMovie", attachMovie},
                                     {"duplicateMovieClip", duplicateMovieClip},
                                     {"removeMovieClip", removeMovieClip},
                                     {"swapDepths", swapDepths},
                                     {"getNextHighestDepth", getNextHighestDepth},
                                     {"getInstanceAtDepth", getInstanceAtDepth},
                                     {"getBounds", getBounds},
                                     {"hitTest", hitTest},
                                     {"startDrag", startDrag},
                                     {"stopDrag", stopDrag}};

} // namespace

void installMovieClipClass(Interpreter& in) {
    in.realm().clipProto =
        defineClass(in, {.name = "MovieClip", .constructor = clipCtor, .methods = kMethods}).prototype;
    defineTabIndex(in, in.realm().clipProto, false);
}

} // namespace swf::avm1
