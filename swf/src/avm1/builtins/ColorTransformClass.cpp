// flash.geom.ColorTransform: four multipliers and four offsets kept as plain
// numbers, `rgb` as the three colour offsets packed, concat and toString.
#include <cmath>

#include "../Args.h"
#include "../Interpreter.h"
#include "Builtins.h"
#include "ClassBuilder.h"
#include "ColorObjects.h"

namespace swf::avm1 {
namespace {

// The numbers behind a script's ColorTransform. It holds no object references, so it does not
// override visitReferences.
class ColorTransformData : public HostData {
  public:
    ColorValues values;
};

// Every native here reaches the numbers through this. Null means the object is not a
// ColorTransform, and the caller then returns undefined without changing anything.
ColorValues* valuesOf(Object* self) {
    auto* data = self ? dynamic_cast<ColorTransformData*>(self->host.get()) : nullptr;
    return data ? &data->values : nullptr;
}

constexpr const char* kChannelNames[4] = {"red", "green", "blue", "alpha"};

Value ctor(Interpreter& in, Object* self, std::vector<Value>& args) {
    // A subclass's super() call runs this on its instance without `new`.
    bool constructing = in.takeConstructing();
    // Without `new`, an object that already has host data is left alone, so calling the
    // constructor as a function cannot reset it. An instance without host data, as in the super()
    // case, still gets its own.
    if (!self || (!constructing && self->host))
        return Value();
    auto data = std::make_unique<ColorTransformData>();
    // All eight numbers or none: a partial list leaves the identity.
    if (args.size() >= 8)
        for (int i = 0; i < 4; ++i) {
            // The arguments are four multipliers and then four offsets, each in red, green, blue,
            // alpha order: pass 1 takes args[1] and args[5] for green.
            data->values.multiplier[i] = in.toNumber(args[i]);
            data->values.offset[i] = in.toNumber(args[4 + i]);
        }
    self->host = std::move(data);
    return self;
}

// The channel is a template argument, so each instance is a plain function that fits the property
// table without carrying any state.
template <bool Offset, int Channel> Value getChannel(Interpreter&, Object* self, std::vector<Value>&) {
    const ColorValues* v = valuesOf(self);
    if (!v)
        return Value();
    return Offset ? v->offset[Channel] : v->multiplier[Channel];
}

template <bool Offset, int Channel>
Value setChannel(Interpreter& in, Object* self, std::vector<Value>& args) {
    if (ColorValues* v = valuesOf(self))
        (Offset ? v->offset : v->multiplier)[Channel] = in.toNumber(arg(args, 0));
    return Value();
}

Value getRgb(Interpreter&, Object* self, std::vector<Value>&) {
    const ColorValues* v = valuesOf(self);
    if (!v)
        return Value();
    // Fractions are cut off before packing: offsets 18.9, 52 and 86 give 0x123456. The parts are
    // not masked to a byte, so a blue offset of -1 sets every bit and the result is -1.
    auto part = [&](int i) { return static_cast<uint32_t>(static_cast<int32_t>(v->offset[i])); };
    return static_cast<double>(static_cast<int32_t>((part(0) << 16) | (part(1) << 8) | part(2)));
}

// Setting rgb tints: the colour multipliers drop to 0 and the offsets take the colour.
Value setRgb(Interpreter& in, Object* self, std::vector<Value>& args) {
    ColorValues* v = valuesOf(self);
    if (!v)
        return Value();
    uint32_t rgb = static_cast<uint32_t>(in.toInt32(arg(args, 0)));
    for (int i = 0; i < 3; ++i) {
        v->multiplier[i] = 0;
        // The shifts are 16, 8 and 0, so 0x123456 gives 18, 52 and 86. The loop stops before index
        // 3, which leaves alpha as it was.
        v->offset[i] = (rgb >> (16 - 8 * i)) & 0xff;
    }
    return Value();
}

Value concat(Interpreter&, Object* self, std::vector<Value>& args) {
    ColorValues* v = valuesOf(self);
    const ColorValues* second = colorValuesOf(arg(args, 0));
    // The argument is applied first and this transform after it. The result is built in a new
    // value before the assignment, so an object can be concatenated with itself. An argument that
    // is no ColorTransform changes nothing.
    if (v && second)
        *v = v->after(*second);
    return Value();
}

Value toString(Interpreter& in, Object* self, std::vector<Value>&) {
    const ColorValues* v = valuesOf(self);
    if (!v)
        return Value();
    std::string out = "(";
    // Each multiplier ends with a comma because the offsets follow; only the last offset closes
    // the bracket.
    for (int i = 0; i < 4; ++i)
        out += std::string(kChannelNames[i]) + "Multiplier=" + in.toString(v->multiplier[i]) + ", ";
    for (int i = 0; i < 4; ++i)
        out += std::string(kChannelNames[i]) + "Offset=" + in.toString(v->offset[i]) + (i < 3 ? ", " : ")");
    return out;
}

// In the order movies enumerate them (newest first: toString, concat, rgb, ...).
constexpr NativeProperty kProperties[] = {
    {"alphaMultiplier", getChannel<false, 3>, setChannel<false, 3>},
    {"redMultiplier", getChannel<false, 0>, setChannel<false, 0>},
    {"greenMultiplier", getChannel<false, 1>, setChannel<false, 1>},
    {"blueMultiplier", getChannel<false, 2>, setChannel<false, 2>},
    {"alphaOffset", getChannel<true, 3>, setChannel<true, 3>},
    {"redOffset", getChannel<true, 0>, setChannel<true, 0>},
    {"greenOffset", getChannel<true, 1>, setChannel<true, 1>},
    {"blueOffset", getChannel<true, 2>, setChannel<true, 2>},
    {"rgb", getRgb, setRgb},
};
constexpr NativeMethod kMethods[] = {{"concat", concat}, {"toString", toString}};

} // namespace

ColorValues ColorValues::after(const ColorValues& inner) const {
    ColorValues out;
    for (int i = 0; i < 4; ++i) {
        out.multiplier[i] = multiplier[i] * inner.multiplier[i];
        // Outer applied to inner is m * (mi * x + oi) + o, so the inner offset is scaled by the
        // outer multiplier. With 0.5 and 10 after 2 and 100, the multiplier is 1 and the offset 10
        // + 0.5 * 100 = 60.
        out.offset[i] = offset[i] + multiplier[i] * inner.offset[i];
    }
    return out;
}

int16_t wrapToInt16(double v) {
    if (!std::isfinite(v))
        return 0;
    // The remainder is taken while still a double, so that large values fit the integer casts
    // below. It keeps the sign of v, so negatives are moved up by 65536 first: 40000 becomes
    // -25536 and -40000 becomes 25536.
    double t = std::fmod(std::trunc(v), 65536.0);
    return static_cast<int16_t>(static_cast<uint16_t>(static_cast<int32_t>(t < 0 ? t + 65536.0 : t)));
}

ColorTransform ColorValues::toDisplay() const {
    // The values are given by position and must follow the member order of ColorTransform. A
    // multiplier of 1 becomes 256; 128 becomes 32768 and wraps to -32768.
    return ColorTransform{wrapToInt16(multiplier[0] * 256), wrapToInt16(multiplier[1] * 256),
                          wrapToInt16(multiplier[2] * 256), wrapToInt16(multiplier[3] * 256),
                          wrapToInt16(offset[0]),           wrapToInt16(offset[1]),
                          wrapToInt16(offset[2]),           wrapToInt16(offset[3])};
}

ColorValues ColorValues::fromDisplay(const ColorTransform& ct) {
    ColorValues v;
    // Steps of 1/256 are exact in a double, so display values survive the trip here and back
    // through toDisplay. The other way loses precision: 0.3 is stored as 76 and returns as
    // 0.296875.
    v.multiplier = {ct.rMult / 256.0, ct.gMult / 256.0, ct.bMult / 256.0, ct.aMult / 256.0};
    v.offset = {double(ct.rAdd), double(ct.gAdd), double(ct.bAdd), double(ct.aAdd)};
    return v;
}

Object* makeColorTransform(Interpreter& in, const ColorValues& values) {
    // Builds the object without running the script constructor. The prototype is looked up by the
    // full name under which definePackageClass registers it, so the class must be installed first.
    Object* o = in.make(ObjectKind::Plain, in.realm().prototype("flash.geom.ColorTransform"));
    auto data = std::make_unique<ColorTransformData>();
    data->values = values;
    o->host = std::move(data);
    return o;
}

// The pointer leads into the object's host data and is good only as long as the object keeps it.
const ColorValues* colorValuesOf(const Value& v) {
    return valuesOf(v.objectOrNull());
}

void installColorTransformClass(Interpreter& in) {
    // Only the constructor goes through the builder, since defineClass would hide the members from
    // for-in. The loops below define them with no flags instead, properties before methods to give
    // the listing order.
    BuiltClass built = definePackageClass(in, "flash.geom", "ColorTransform", {.constructor = ctor});
    // Enumerable, as movies that walk the prototype see them.
    for (const auto& p : kProperties) {
        Object::Slot& slot = built.prototype->define(p.name, Value(), 0);
        slot.getter = in.makeNative(p.get);
        slot.setter = in.makeNative(p.set);
    }
    for (const auto& m : kMethods)
        built.prototype->define(m.name, in.makeNative(m.fn), 0);
}

} // namespace swf::avm1
