// Color: the older way to tint a clip. Percent multipliers (ra..aa) and
// offsets (rb..ab) read and written straight into the clip's colour
// transform, in its 8.8 fixed-point form.
#include <swf/DisplayList.h>

#include "../Args.h"
#include "../Interpreter.h"
#include "Builtins.h"
#include "ClassBuilder.h"
#include "ColorObjects.h"

namespace swf::avm1 {
namespace {

class ColorData : public HostData {
  public:
    Object* clip = nullptr;
    void visitReferences(const std::function<void(Object*)>& visit) const override { visit(clip); }
    bool backsNatively() const override { return false; }
};

// The colour transform of the Color's clip; null when it has none (no
// target, a removed clip, the root).
ColorTransform* transformOf(Interpreter& in, Object* self, bool toChange = false) {
    auto* data = self ? dynamic_cast<ColorData*>(self->host.get()) : nullptr;
    ClipRef ref;
    if (!data || !data->clip || !in.clips().resolve(data->clip, ref) || !ref.object)
        return nullptr;
    // A colour a script gives stays: the timeline no longer sets it.
    if (toChange)
        ref.object->scriptTransformed = true;
    return &ref.object->colorTransform;
}

// A clip is taken as it is and any other object is refused. A string is a path starting at the
// root clip, and values of other types name no clip.
Object* targetClip(Interpreter& in, const Value& target) {
    if (Object* o = target.objectOrNull())
        return o->isClip() ? o : nullptr;
    if (!target.isString() || target.asString().empty())
        return nullptr;
    return in.resolveTargetPath(in.rootClip(), target.asString());
}

Value ctor(Interpreter& in, Object* self, std::vector<Value>& args) {
    in.takeConstructing();
    if (!self)
        return Value();
    auto data = std::make_unique<ColorData>();
    data->clip = targetClip(in, arg(args, 0));
    self->define("target", data->clip ? Value(data->clip) : arg(args, 0), PropFlag::DontEnum);
    self->host = std::move(data);
    // A Color keeps its link to Color.prototype.
    self->protoFlags |= PropFlag::ReadOnly;
    return self;
}

Value getRGB(Interpreter& in, Object* self, std::vector<Value>&) {
    const ColorTransform* ct = transformOf(in, self);
    if (!ct)
        return Value();
    // Offsets of 255, 128 and 0 give 0xFF8000. The fields are not masked, so they stay separate
    // bytes only while each is within 0 to 255.
    return static_cast<double>((ct->rAdd << 16) | (ct->gAdd << 8) | ct->bAdd);
}

Value setRGB(Interpreter& in, Object* self, std::vector<Value>& args) {
    ColorTransform* ct = transformOf(in, self, true);
    if (!ct)
        return Value();
    uint32_t rgb = static_cast<uint32_t>(in.toInt32(arg(args, 0)));
    ct->rMult = ct->gMult = ct->bMult = 0;
    ct->rAdd = static_cast<int16_t>((rgb >> 16) & 0xff);
    ct->gAdd = static_cast<int16_t>((rgb >> 8) & 0xff);
    ct->bAdd = static_cast<int16_t>(rgb & 0xff);
    return Value();
}

// One row per member of the transform object, shared by getTransform and setTransform so that both
// use the same names and scaling. `percent` marks the multipliers, where 256 in the field is 100
// for the script.
struct Field {
    const char* name;
    int16_t ColorTransform::*member;
    bool percent;
};
constexpr Field kFields[] = {
    {"ra", &ColorTransform::rMult, true}, {"ga", &ColorTransform::gMult, true},
    {"ba", &ColorTransform::bMult, true}, {"aa", &ColorTransform::aMult, true},
    {"rb", &ColorTransform::rAdd, false}, {"gb", &ColorTransform::gAdd, false},
    {"bb", &ColorTransform::bAdd, false}, {"ab", &ColorTransform::aAdd, false},
};

Value getTransform(Interpreter& in, Object* self, std::vector<Value>&) {
    const ColorTransform* ct = transformOf(in, self);
    if (!ct)
        return Value();
    Object* out = in.makeObject();
    // A multiplier field of 128 reads as 50; offsets are passed on unscaled.
    for (const Field& f : kFields)
        in.set(out, f.name, f.percent ? ct->*f.member / 256.0 * 100 : double(ct->*f.member));
    return out;
}

// Only the members the object itself holds change; inherited ones are not
// looked at. Values wrap to the 16-bit fields.
Value setTransform(Interpreter& in, Object* self, std::vector<Value>& args) {
    ColorTransform* ct = transformOf(in, self, true);
    Object* from = arg(args, 0).objectOrNull();
    if (!ct || !from)
        return Value();
    for (const Field& f : kFields) {
        if (!from->findOwn(f.name))
            continue;
        double n = in.toNumber(in.get(from, f.name));
        ct->*f.member = wrapToInt16(f.percent ? n * 256 / 100 : n);
    }
    return Value();
}

constexpr NativeMethod kMethods[] = {
    {"setRGB", setRGB},
    {"getRGB", getRGB},
    {"setTransform", setTransform},
    {"getTransform", getTransform},
};

} // namespace

void installColorClass(Interpreter& in) {
    defineClass(in, {.name = "Color", .constructor = ctor, .methods = kMethods});
}

} // namespace swf::avm1
