// MovieClip methods.
#include <swf/DisplayList.h>

#include <cmath>

#include "../../input/InputDispatcher.h"
#include "../Args.h"
#include "../Interpreter.h"
#include "Builtins.h"
#include "ClassBuilder.h"

namespace swf::avm1 {
namespace {

constexpr int kDepthOffset = 16384;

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
    return static_cast<int>(std::clamp(d, -1e9, 1e9));
}

Value createEmptyMovieClip(Interpreter& in, Object* self, std::vector<Value>& args) {
    if (!clipOf(self) || args.size() < 2)
        return Value();
    Object* clip = in.clips().createEmptyClip(self, in.toString(args[0]), scriptDepth(in, args[1]));
    return clip ? Value(clip) : Value();
}

// A clip a script placed takes its symbol's class (or just the initial
// members when it has none); its onLoad follows the running script.
void giveClass(Interpreter& in, Object* clip, uint16_t characterId, Object* init) {
    if (Object* ctor = in.clips().classOfCharacter(characterId)) {
        in.clips().applyClass(clip, ctor, init);
    } else if (init) {
        for (const auto& name : in.enumerate(init))
            in.set(clip, name, in.get(init, name));
    }
    in.scheduler().queueOnLoad(clip->clipSerial);
}

Value attachMovie(Interpreter& in, Object* self, std::vector<Value>& args) {
    if (!clipOf(self) || args.size() < 3)
        return Value();
    uint16_t id = in.clips().exportedCharacter(in.toString(args[0]));
    if (id == 0)
        return Value();
    Object* clip = in.clips().placeClip(self, id, in.toString(args[1]), scriptDepth(in, args[2]));
    if (!clip)
        return Value();
    giveClass(in, clip, id, arg(args, 3).objectOrNull());
    return clip;
}

Value duplicateMovieClip(Interpreter& in, Object* self, std::vector<Value>& args) {
    if (!clipOf(self) || args.size() < 2)
        return Value();
    Object* clip = in.clips().duplicateClip(self, in.toString(args[0]), scriptDepth(in, args[1]));
    if (!clip)
        return Value();
    ClipRef ref;
    if (in.clips().resolve(clip, ref))
        giveClass(in, clip, ref.object->characterId, arg(args, 2).objectOrNull());
    return clip;
}

Value removeMovieClip(Interpreter& in, Object* self, std::vector<Value>&) {
    if (clipOf(self))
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
    if (!in.clips().resolve(clipOf(self), ref))
        return Value();
    int highest = -1;
    for (const auto& [depth, object] : ref.list->objects())
        highest = std::max(highest, static_cast<int>(depth) - kDepthOffset);
    return static_cast<double>(highest + 1);
}

Value getInstanceAtDepth(Interpreter& in, Object* self, std::vector<Value>& args) {
    ClipRef ref;
    if (!in.clips().resolve(clipOf(self), ref))
        return Value();
    double d = in.toInteger(arg(args, 0)) + kDepthOffset;
    if (!(d >= 0 && d <= 65535))
        return Value();
    DisplayObject* object = ref.list->at(static_cast<uint16_t>(d));
    if (!object || !object->children)
        return Value();
    return in.clips().clipObject(self, *object);
}

Value getBytes(Interpreter& in, Object* self, std::vector<Value>&) {
    ClipRef ref;
    return in.clips().resolve(clipOf(self), ref) ? Value(1.0) : Value();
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

Value getBounds(Interpreter& in, Object* self, std::vector<Value>&) {
    // FIXME: bounds in the coordinates of another clip are not converted;
    // this gives the clip's own box in its parent's space.
    if (!clipOf(self))
        return Value();
    Object* box = in.makeObject();
    double x = in.toNumber(in.clips().clipProperty(self, 0)),
           y = in.toNumber(in.clips().clipProperty(self, 1));
    double w = in.toNumber(in.clips().clipProperty(self, 8)),
           h = in.toNumber(in.clips().clipProperty(self, 9));
    in.set(box, "xMin", x);
    in.set(box, "xMax", x + w);
    in.set(box, "yMin", y);
    in.set(box, "yMax", y + h);
    return box;
}

Value hitTest(Interpreter& in, Object* self, std::vector<Value>& args) {
    // Basic form: two clips' boxes overlap, or a point lies in the box.
    if (!clipOf(self))
        return false;
    auto box = [&](Object* c, double& x0, double& y0, double& x1, double& y1) {
        x0 = in.toNumber(in.clips().clipProperty(c, 0));
        y0 = in.toNumber(in.clips().clipProperty(c, 1));
        x1 = x0 + in.toNumber(in.clips().clipProperty(c, 8));
        y1 = y0 + in.toNumber(in.clips().clipProperty(c, 9));
    };
    double ax0, ay0, ax1, ay1;
    box(self, ax0, ay0, ax1, ay1);
    if (Object* other = arg(args, 0).objectOrNull()) {
        if (!other->isClip())
            return false;
        double bx0, by0, bx1, by1;
        box(other, bx0, by0, bx1, by1);
        return ax0 <= bx1 && bx0 <= ax1 && ay0 <= by1 && by0 <= ay1;
    }
    double px = in.toNumber(arg(args, 0)), py = in.toNumber(arg(args, 1));
    return px >= ax0 && px <= ax1 && py >= ay0 && py <= ay1;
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
                                     {"getBytesLoaded", getBytes},
                                     {"getBytesTotal", getBytes},
                                     {"getBounds", getBounds},
                                     {"hitTest", hitTest},
                                     {"startDrag", startDrag},
                                     {"stopDrag", stopDrag}};

} // namespace

void installMovieClipClass(Interpreter& in) {
    in.realm().clipProto =
        defineClass(in, {.name = "MovieClip", .constructor = clipCtor, .methods = kMethods}).prototype;
}

} // namespace swf::avm1
