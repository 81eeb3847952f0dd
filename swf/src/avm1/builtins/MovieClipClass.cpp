// MovieClip methods.
#include <swf/DisplayList.h>
#include <swf/geometry/Box.h>

#include <cmath>
#include <optional>

#include "../../input/InputDispatcher.h"
#include "../Args.h"
#include "../Interpreter.h"
#include "Builtins.h"
#include "ClassBuilder.h"
#include "TabIndexProperty.h"

namespace swf::avm1 {
namespace {

// A display list depth is the script's depth plus this offset; it is subtracted wherever a list
// depth is shown to a script.
constexpr int kDepthOffset = ClipBridge::kDepthOffset;

// Filters the object a method was called on, as a script can call these natives on something that
// is not a clip. Methods either return early on the null or pass it on to the clip bridge.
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
    // The frame argument is passed on unconverted, so gotoClip can still tell a number from a
    // string.
    if (clipOf(self))
        in.clips().gotoClip(self, arg(args, 0), true);
    return Value();
}

Value gotoAndStop(Interpreter& in, Object* self, std::vector<Value>& args) {
    if (clipOf(self))
        in.clips().gotoClip(self, arg(args, 0), false);
    return Value();
}

// Shared by nextFrame and prevFrame: moves by delta from the frame the clip is on now. The clip is
// left stopped, even if it was playing before.
Value stepFrame(Interpreter& in, Object* self, int delta) {
    ClipRef ref;
    // ref.frame is read only after resolve has succeeded, since that call is what fills ref in.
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
    // A clip that resolves without a display object has no place in a list to read a depth from,
    // and answers the fixed -16384. For the others a list depth of kDepthOffset + 3 reads as 3.
    return ref.object ? static_cast<double>(ref.object->depth) - kDepthOffset : -16384.0;
}

// A depth wraps to 32 bits, as a number does for the player's integers.
int scriptDepth(Interpreter& in, const Value& v) {
    return in.toInt32(v);
}

Value createEmptyMovieClip(Interpreter& in, Object* self, std::vector<Value>& args) {
    if (!clipOf(self) || args.size() < 2)
        return Value();
    std::string name = in.toString(args[0]);
    Object* clip = in.clips().createEmptyClip(self, name, scriptDepth(in, args[1]));
    if (!clip)
        return Value();
    // The new clip's onConstruct (MovieClip.prototype's, as a rule) runs at
    // once, as a script of its own: what it throws ends it alone.
    if (in.has(clip, "onConstruct")) {
        in.callMethod(clip, "onConstruct", {});
        if (std::optional<Value> thrown = in.takeThrown())
            in.trace("Warning: Uncaught exception, " + in.toString(*thrown));
    }
    return clip;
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

// Passes the object on without clipOf, which would turn a text field into null.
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
    // Starting from -1 makes an empty list answer 0, and depths below zero cannot pull the answer
    // under that. Objects at -5 and 3 give 4, and a lone object at -5 gives 0.
    int64_t highest = -1;
    for (const auto& [depth, object] : ref.list->objects())
        highest = std::max<int64_t>(highest, int64_t{depth} - kDepthOffset);
    return static_cast<double>(highest + 1);
}

Value getInstanceAtDepth(Interpreter& in, Object* self, std::vector<Value>& args) {
    ClipRef ref;
    if (!in.clips().resolve(clipOf(self), ref) || !ref.list)
        return Value();
    // listDepth turns the script's depth into a list depth, or gives nothing when it has none to
    // offer. Undefined is then returned, the same answer as for an empty depth.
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
    // Five arguments are the flag and all four sides. The braces make the sides convert from left
    // to right, and the flag converts after them.
    if (args.size() >= 5)
        bounds = std::array<double, 4>{in.toNumber(args[1]), in.toNumber(args[2]), in.toNumber(args[3]),
                                       in.toNumber(args[4])};
    in.startDrag(self, in.toBoolean(arg(args, 0)), bounds);
    return Value();
}

// Ignores the object it is called on: calling it on one clip ends a drag that another clip
// started.
Value stopDrag(Interpreter& in, Object*, std::vector<Value>&) {
    if (in.input())
        in.input()->stopDrag();
    return Value();
}

// Names a clip to the input side by its serial. Anything that is not a clip gives 0, the value
// hitTest also passes as the space to mean the stage.
uint64_t serialOf(Object* clip) {
    return clip && clip->isClip() ? clip->clipSerial : 0;
}

// getBounds(targetCoordinateSpace): the box of the clip and its children by
// their shapes, in pixels of the target (the clip itself when none is given).
Value getBounds(Interpreter& in, Object* self, std::vector<Value>& args) {
    Object* clip = clipOf(self);
    if (!clip)
        return Value();
    // A clip, or a path to one from this clip (anything else is read as a
    // path's text; an empty one names nothing).
    Object* target = clip;
    if (!args.empty()) {
        target = args[0].objectOrNull();
        if (!target || !target->isClip()) {
            const std::string path = in.toString(args[0]);
            target = path.empty() ? nullptr : in.resolveTargetPath(clip, path);
        }
        if (!target || !target->isClip())
            return Value();
    }
    std::optional<geometry::Box> box = in.clips().boundsIn(clip, target);
    if (!box)
        return Value();
    // Nothing to measure reads as the largest coordinate a twip field holds,
    // or, in another clip's space, maybe as the float nearest it.
    constexpr int32_t kNoTwips = 0x7ffffff;
    const bool floated = in.clips().floatBounds(in.runningVersion()) && target && target != clip;
    const double kNoBounds = (floated ? static_cast<double>(static_cast<float>(kNoTwips)) : kNoTwips) / 20.0;
    Object* out = in.makeObject();
    in.set(out, "xMin", box->empty ? kNoBounds : box->xMin / 20.0);
    in.set(out, "xMax", box->empty ? kNoBounds : box->xMax / 20.0);
    in.set(out, "yMin", box->empty ? kNoBounds : box->yMin / 20.0);
    in.set(out, "yMax", box->empty ? kNoBounds : box->yMax / 20.0);
    return out;
}

// A clip's box on the stage, through the root's own place, scale and turn.
std::optional<geometry::Box> stageBox(Interpreter& in, Object* clip) {
    std::optional<geometry::Box> box = in.input()->boundsIn(serialOf(clip), 0);
    if (!box || box->empty)
        return box;
    geometry::Box out;
    out.add(*box, in.clips().rootObject().matrix);
    return out;
}

// hitTest(x, y, shapeFlag) with a stage point in pixels, or hitTest(clip):
// whether the two clips' stage boxes overlap.
Value hitTest(Interpreter& in, Object* self, std::vector<Value>& args) {
    Object* clip = clipOf(self);
    input::InputDispatcher* input = in.input();
    if (!clip || !input || args.empty())
        return false;
    // A clip, or alone a path to one from this clip, is hit by box.
    Object* other = arg(args, 0).objectOrNull();
    if (!other && args.size() == 1 && args[0].isString() && !args[0].asString().empty())
        other = in.resolveTargetPath(clip, args[0].asString());
    if (other || args.size() == 1) {
        if (!other || !other->isClip())
            return false;
        std::optional<geometry::Box> a = stageBox(in, clip), b = stageBox(in, other);
        return a && b && !a->empty && !b->empty && a->xMin <= b->xMax && b->xMin <= a->xMax &&
               a->yMin <= b->yMax && b->yMin <= a->yMax;
    }
    const double x = in.toNumber(arg(args, 0)) * 20, y = in.toNumber(arg(args, 1)) * 20;
    if (!std::isfinite(x) || !std::isfinite(y))
        return false;
    const geometry::Point point{x, y}; // in the root's coordinates
    if (in.toBoolean(arg(args, 2)))
        return input->covers(serialOf(clip), point, true);
    // The point and the clip's box both on the stage: a turned root makes
    // the box larger than the clip's own.
    std::optional<geometry::Box> box = stageBox(in, clip);
    if (!box || box->empty)
        return false;
    const geometry::Point p = geometry::apply(in.clips().rootObject().matrix, point);
    return p.x >= box->xMin && p.x <= box->xMax && p.y >= box->yMin && p.y <= box->yMax;
}

// localToGlobal(point) and globalToLocal(point): the point's own x and y,
// both numbers, moved between the clip's space and the stage's, in whole
// twips. Anything else leaves the point as it is.
Value convertPoint(Interpreter& in, Object* self, std::vector<Value>& args, bool toStage) {
    Object* clip = clipOf(self);
    Object* point = arg(args, 0).objectOrNull();
    if (!clip || !point)
        return Value();
    auto own = [&](const char* name) -> std::optional<double> {
        Object::Slot* slot = point->findOwn(name);
        if (!slot)
            return std::nullopt;
        Value v = slot->getter ? in.get(point, name) : slot->value;
        return v.isNumber() ? std::optional<double>(v.asNumber()) : std::nullopt;
    };
    std::optional<double> x = own("x"), y = own("y");
    if (!x || !y)
        return Value();
    Matrix m = in.clipToStage(clip);
    if (!toStage) {
        Matrix inverse;
        if (!geometry::invert(m, inverse))
            return Value();
        m = inverse;
    }
    const geometry::Point p = geometry::apply(m, geometry::Point{*x * 20, *y * 20});
    in.set(point, "x", std::round(p.x) / 20);
    in.set(point, "y", std::round(p.y) / 20);
    return Value();
}

Value localToGlobal(Interpreter& in, Object* self, std::vector<Value>& args) {
    return convertPoint(in, self, args, true);
}

Value globalToLocal(Interpreter& in, Object* self, std::vector<Value>& args) {
    return convertPoint(in, self, args, false);
}

// The result of takeConstructing() is dropped, so the object comes back whether or not the call
// was made with new.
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
                                     // FIXME: strokes count here too; getRect should leave them out.
                                     {"getRect", getBounds},
                                     {"hitTest", hitTest},
                                     {"localToGlobal", localToGlobal},
                                     {"globalToLocal", globalToLocal},
                                     {"startDrag", startDrag},
                                     {"stopDrag", stopDrag}};

} // namespace

void installMovieClipClass(Interpreter& in) {
    in.realm().clipProto =
        defineClass(in, {.name = "MovieClip", .constructor = clipCtor, .methods = kMethods}).prototype;
    defineTabIndex(in, in.realm().clipProto, false);
    // A clip with button events acts as a button: on, with the hand, until a script says otherwise.
    in.realm().clipProto->define("enabled", true, PropFlag::DontEnum);
    in.realm().clipProto->define("useHandCursor", true, PropFlag::DontEnum);
}

} // namespace swf::avm1
