// flash.geom.Transform: a live view of one clip's matrix and colour
// transform (reading makes new objects; writing changes the clip), plus the
// clip's `transform` property.
#include <swf/DisplayList.h>

#include "../../input/InputDispatcher.h"
#include "../Args.h"
#include "../Interpreter.h"
#include "Builtins.h"
#include "ClassBuilder.h"
#include "ColorObjects.h"
#include "GeometryObjects.h"

namespace swf::avm1 {
namespace {

// Gives scripts an object that reads and changes a clip's matrix and colour transform while
// holding nothing but a pointer to that clip. The getters and setters call viewed to find the
// display object afresh, so no transform is cached between calls and a clip that has gone reads as
// undefined. Reads build new script objects from the display object's values, and writes store
// into it and set scriptTransformed. The clip property at the end makes such an object without
// running the constructor, or copies the transform of the clip another one views.
class TransformData : public HostData {
  public:
    Object* clip = nullptr;
    void visitReferences(const std::function<void(Object*)>& visit) const override { visit(clip); }
};

// The display object of the clip a Transform views; null when it is gone or
// is the root (whose own transform is not kept).
DisplayObject* viewed(Interpreter& in, Object* self, Object** clip = nullptr) {
    // The cast fails for an object with other host data, so a getter borrowed by a foreign object
    // ends in undefined.
    auto* data = self ? dynamic_cast<TransformData*>(self->host.get()) : nullptr;
    ClipRef ref;
    if (!data || !data->clip || !in.clips().resolve(data->clip, ref))
        return nullptr;
    // Filled as soon as the clip resolves, even if ref.object is null; callers must test the
    // returned pointer, not this one.
    if (clip)
        *clip = data->clip;
    return ref.object;
}

bool isTransform(Object* o) {
    return o && dynamic_cast<TransformData*>(o->host.get());
}

Value ctor(Interpreter& in, Object* self, std::vector<Value>& args) {
    bool constructing = in.takeConstructing();
    // A plain call on an object that already carries host data must leave it alone, since the
    // assignment below would destroy it.
    if (!self || (!constructing && self->host))
        return Value();
    Object* clip = arg(args, 0).objectOrNull();
    // A transform views a clip; `new` without one makes nothing.
    if (constructing && !(clip && clip->isClip())) {
        in.refuseConstruction();
        return Value();
    }
    auto data = std::make_unique<TransformData>();
    // Null gets here only through a plain call; viewed then finds no clip and the properties read
    // as undefined.
    data->clip = clip && clip->isClip() ? clip : nullptr;
    self->host = std::move(data);
    return self;
}

Value getMatrix(Interpreter& in, Object* self, std::vector<Value>&) {
    DisplayObject* o = viewed(in, self);
    return o ? Value(makeMatrix(in, o->matrix)) : Value();
}

Value setMatrix(Interpreter& in, Object* self, std::vector<Value>& args) {
    DisplayObject* o = viewed(in, self);
    // isObject also shows that an argument was passed, so args[0] is in range; any other value
    // leaves the matrix as it was.
    if (o && arg(args, 0).isObject()) {
        o->matrix = matrixFrom(in, args[0]);
        o->scriptTransformed = true;
    }
    return Value();
}

Value getColorTransform(Interpreter& in, Object* self, std::vector<Value>&) {
    DisplayObject* o = viewed(in, self);
    return o ? Value(makeColorTransform(in, ColorValues::fromDisplay(o->colorTransform))) : Value();
}

Value setColorTransform(Interpreter& in, Object* self, std::vector<Value>& args) {
    DisplayObject* o = viewed(in, self);
    // Both are tested before the write: v is null for an argument with no colour values, o for a
    // clip that is gone.
    if (const ColorValues* v = colorValuesOf(arg(args, 0)); o && v) {
        o->colorTransform = v->toDisplay();
        o->scriptTransformed = true;
    }
    return Value();
}

Value getConcatenatedMatrix(Interpreter& in, Object* self, std::vector<Value>&) {
    Object* clip = nullptr;
    if (!viewed(in, self, &clip))
        return Value();
    return makeMatrix(in, in.clipToStage(clip));
}

Value getConcatenatedColorTransform(Interpreter& in, Object* self, std::vector<Value>&) {
    Object* clip = nullptr;
    if (!viewed(in, self, &clip))
        return Value();
    ColorValues values;
    int guard = 0;
    // Climbs from the clip outwards, applying each parent after what is gathered so far. If the
    // clip halves a channel and its parent adds 20, 100 becomes 50 and then 70; the other order
    // would give 60. The guard bounds the climb at 1024 levels.
    for (Object* cur = clip; cur && guard < 1024; cur = cur->clipParent, ++guard) {
        ClipRef ref;
        if (!in.clips().resolve(cur, ref) || !ref.object)
            break;
        values = ColorValues::fromDisplay(ref.object->colorTransform).after(values);
    }
    return makeColorTransform(in, values);
}

// The clip's box on the stage, in whole pixels.
Value getPixelBounds(Interpreter& in, Object* self, std::vector<Value>&) {
    Object* clip = nullptr;
    DisplayObject* o = viewed(in, self, &clip);
    if (!o)
        return Value();
    // With no input dispatcher there is no box, and the result is a zero rectangle rather than
    // undefined.
    std::optional<geometry::Box> box = in.input() ? in.input()->boundsIn(o->serial, 0) : std::nullopt;
    if (!box || box->empty)
        return makeRectangle(in, 0.0, 0.0, 0.0, 0.0);
    // Boxes are in twips, 20 to a pixel. Rounding the edges outwards makes the rectangle cover the
    // whole box: xMin 30 and xMax 90 give x 1 and width 5 - 1 = 4, where the bare width would give
    // 3.
    double x = std::floor(box->xMin / 20.0), y = std::floor(box->yMin / 20.0);
    return makeRectangle(in, x, y, std::ceil(box->xMax / 20.0) - x, std::ceil(box->yMax / 20.0) - y);
}

constexpr NativeProperty kProperties[] = {
    {"matrix", getMatrix, setMatrix},
    {"concatenatedMatrix", getConcatenatedMatrix},
    {"colorTransform", getColorTransform, setColorTransform},
    {"concatenatedColorTransform", getConcatenatedColorTransform},
    {"pixelBounds", getPixelBounds},
};

// MovieClip.transform: a new Transform of the clip on each read; writing
// one takes over its clip's matrix and colour transform.
Value clipTransform(Interpreter& in, Object* self, std::vector<Value>&) {
    if (!self || !self->isClip())
        return Value();
    // The prototype is found by the class's full name, which must match the package and name given
    // in installTransformClass.
    Object* t = in.make(ObjectKind::Plain, in.realm().prototype("flash.geom.Transform"));
    auto data = std::make_unique<TransformData>();
    data->clip = self;
    t->host = std::move(data);
    return t;
}

Value setClipTransform(Interpreter& in, Object* self, std::vector<Value>& args) {
    Object* source = arg(args, 0).objectOrNull();
    ClipRef ref;
    if (!self || !self->isClip() || !isTransform(source) || !in.clips().resolve(self, ref) || !ref.object)
        return Value();
    // Copies values only, so the two clips stay independent afterwards. Nothing changes when the
    // source's clip is gone or is the root.
    if (DisplayObject* from = viewed(in, source)) {
        ref.object->matrix = from->matrix;
        ref.object->colorTransform = from->colorTransform;
        ref.object->scriptTransformed = true;
    }
    return Value();
}

constexpr NativeProperty kClipProperties[] = {{"transform", clipTransform, setClipTransform}};

} // namespace

void installTransformClass(Interpreter& in) {
    definePackageClass(in, "flash.geom", "Transform", {.constructor = ctor, .properties = kProperties});
    if (Object* clipProto = in.realm().clipProto)
        defineProperties(in, clipProto, kClipProperties);
}

} // namespace swf::avm1
