// flash.display.BitmapData: a script's own bitmap, kept in the core as plain
// pixels. A disposed bitmap answers -1 to every question.
// FIXME: draw, applyFilter, noise, perlinNoise, pixelDissolve, threshold,
// hitTest, compare, merge, paletteMap, copyChannel and loadBitmap are missing,
// and a bitmap cannot yet be shown (attachBitmap, beginBitmapFill).
#include <cmath>

#include "../../bitmap/Pixels.h"
#include "../Args.h"
#include "../Interpreter.h"
#include "BitmapDataObjects.h"
#include "Builtins.h"
#include "ClassBuilder.h"
#include "ColorObjects.h"
#include "GeometryObjects.h"

namespace swf::avm1 {
namespace {

using bitmap::PixelRect;
using bitmap::Pixels;

class BitmapDataHost : public HostData {
  public:
    std::optional<Pixels> pixels; // empty once disposed
};

BitmapDataHost* hostOf(Object* self) {
    return self ? dynamic_cast<BitmapDataHost*>(self->host.get()) : nullptr;
}

Pixels* pixelsOf(Object* self) {
    BitmapDataHost* host = hostOf(self);
    return host && host->pixels ? &*host->pixels : nullptr;
}

int toInt(Interpreter& in, const Value& v) {
    return in.toInt32(v);
}

uint32_t toArgb(Interpreter& in, const Value& v) {
    return static_cast<uint32_t>(in.toInt32(v));
}

PixelRect rectOf(Interpreter& in, const Value& r) {
    return {toInt(in, in.getOf(r, "x")), toInt(in, in.getOf(r, "y")), toInt(in, in.getOf(r, "width")),
            toInt(in, in.getOf(r, "height"))};
}

Value rectangleValue(Interpreter& in, const PixelRect& r) {
    return makeRectangle(in, double(r.x), double(r.y), double(r.width), double(r.height));
}

Object* makeBitmapObject(Interpreter& in, Pixels pixels) {
    Object* o = in.make(ObjectKind::Plain, in.realm().prototype("flash.display.BitmapData"));
    auto host = std::make_unique<BitmapDataHost>();
    host->pixels = std::move(pixels);
    o->host = std::move(host);
    return o;
}

// What the methods answer: -1 for a disposed bitmap or missing arguments, 0 when done.
const Value kDisposed = -1.0;
const Value kDone = 0.0;

Value ctor(Interpreter& in, Object* self, std::vector<Value>& args) {
    in.takeConstructing();
    if (!self)
        return Value();
    int width = toInt(in, arg(args, 0)), height = toInt(in, arg(args, 1));
    bool transparent = args.size() < 3 || in.toBoolean(args[2]);
    uint32_t fill = args.size() < 4 ? 0xffffffffu : toArgb(in, args[3]);
    int maxSide = in.version() < 10 ? Pixels::kOldMaxSide : Pixels::kMaxSide;
    std::optional<Pixels> pixels = Pixels::create(width, height, transparent, fill, maxSide);
    if (!pixels) {
        in.refuseConstruction();
        return Value();
    }
    auto host = std::make_unique<BitmapDataHost>();
    host->pixels = std::move(pixels);
    self->host = std::move(host);
    return self;
}

Value getWidth(Interpreter&, Object* self, std::vector<Value>&) {
    Pixels* p = pixelsOf(self);
    return p ? Value(double(p->width())) : kDisposed;
}

Value getHeight(Interpreter&, Object* self, std::vector<Value>&) {
    Pixels* p = pixelsOf(self);
    return p ? Value(double(p->height())) : kDisposed;
}

Value getTransparent(Interpreter&, Object* self, std::vector<Value>&) {
    Pixels* p = pixelsOf(self);
    return p ? Value(p->transparent()) : kDisposed;
}

Value getRectangle(Interpreter& in, Object* self, std::vector<Value>&) {
    Pixels* p = pixelsOf(self);
    return p ? rectangleValue(in, {0, 0, p->width(), p->height()}) : kDisposed;
}

Value getPixel(Interpreter& in, Object* self, std::vector<Value>& args) {
    Pixels* p = pixelsOf(self);
    if (!p || args.size() < 2)
        return kDisposed;
    return double(p->getPixel(toInt(in, args[0]), toInt(in, args[1])));
}

Value getPixel32(Interpreter& in, Object* self, std::vector<Value>& args) {
    Pixels* p = pixelsOf(self);
    if (!p || args.size() < 2)
        return kDisposed;
    return double(static_cast<int32_t>(p->getPixel32(toInt(in, args[0]), toInt(in, args[1]))));
}

Value setPixel(Interpreter& in, Object* self, std::vector<Value>& args) {
    Pixels* p = pixelsOf(self);
    if (!p || args.size() < 3)
        return kDisposed;
    p->setPixel(toInt(in, args[0]), toInt(in, args[1]), toArgb(in, args[2]));
    return kDone;
}

Value setPixel32(Interpreter& in, Object* self, std::vector<Value>& args) {
    Pixels* p = pixelsOf(self);
    if (!p || args.size() < 3)
        return kDisposed;
    p->setPixel32(toInt(in, args[0]), toInt(in, args[1]), toArgb(in, args[2]));
    return kDone;
}

Value fillRect(Interpreter& in, Object* self, std::vector<Value>& args) {
    Pixels* p = pixelsOf(self);
    if (!p || args.size() < 2 || !args[0].isObject())
        return kDisposed;
    p->fillRect(rectOf(in, args[0]), toArgb(in, args[1]));
    return kDone;
}

Value copyPixels(Interpreter& in, Object* self, std::vector<Value>& args) {
    Pixels* p = pixelsOf(self);
    Pixels* from = pixelsOf(arg(args, 0).objectOrNull());
    if (!p || !from || args.size() < 3 || !args[1].isObject() || !args[2].isObject())
        return kDisposed;
    // FIXME: the alpha bitmap (fourth and fifth arguments) is not applied.
    p->copyPixels(*from, rectOf(in, args[1]), toInt(in, in.getOf(args[2], "x")),
                  toInt(in, in.getOf(args[2], "y")), in.toBoolean(arg(args, 5)));
    return kDone;
}

Value clone(Interpreter& in, Object* self, std::vector<Value>&) {
    Pixels* p = pixelsOf(self);
    return p ? Value(makeBitmapObject(in, *p)) : kDisposed;
}

Value dispose(Interpreter&, Object* self, std::vector<Value>&) {
    if (BitmapDataHost* host = hostOf(self))
        host->pixels.reset();
    return Value();
}

Value colorTransform(Interpreter& in, Object* self, std::vector<Value>& args) {
    Pixels* p = pixelsOf(self);
    const ColorValues* ct = colorValuesOf(arg(args, 1));
    if (!p || !ct)
        return kDisposed;
    if (!args[0].isObject())
        return -2.0;
    p->colorTransform(rectOf(in, args[0]), ct->multiplier, ct->offset);
    return kDisposed; // what movies read back from it, done or not
}

Value floodFill(Interpreter& in, Object* self, std::vector<Value>& args) {
    Pixels* p = pixelsOf(self);
    if (!p || args.size() < 3)
        return kDisposed;
    p->floodFill(toInt(in, args[0]), toInt(in, args[1]), toArgb(in, args[2]));
    return 1.0;
}

Value scroll(Interpreter& in, Object* self, std::vector<Value>& args) {
    Pixels* p = pixelsOf(self);
    if (!p || args.size() < 2)
        return kDisposed;
    p->scroll(toInt(in, args[0]), toInt(in, args[1]));
    return kDone;
}

Value getColorBoundsRect(Interpreter& in, Object* self, std::vector<Value>& args) {
    Pixels* p = pixelsOf(self);
    if (!p || args.size() < 2)
        return kDisposed;
    bool findColor = args.size() < 3 || in.toBoolean(args[2]);
    return rectangleValue(in, p->colorBounds(toArgb(in, args[0]), toArgb(in, args[1]), findColor));
}

constexpr NativeProperty kProperties[] = {
    {"width", getWidth},
    {"height", getHeight},
    {"transparent", getTransparent},
    {"rectangle", getRectangle},
};

constexpr NativeMethod kMethods[] = {
    {"getPixel", getPixel},     {"getPixel32", getPixel32}, {"setPixel", setPixel},
    {"setPixel32", setPixel32}, {"fillRect", fillRect},     {"copyPixels", copyPixels},
    {"clone", clone},           {"dispose", dispose},       {"colorTransform", colorTransform},
    {"floodFill", floodFill},   {"scroll", scroll},         {"getColorBoundsRect", getColorBoundsRect},
};

} // namespace

const bitmap::Pixels* bitmapPixelsOf(const Value& v) {
    return pixelsOf(v.objectOrNull());
}

bool isBitmapData(const Value& v) {
    return hostOf(v.objectOrNull()) != nullptr;
}

void installBitmapDataClass(Interpreter& in) {
    BuiltClass built =
        definePackageClass(in, "flash.display", "BitmapData", {.constructor = ctor, .methods = kMethods});
    // Enumerable, as movies listing a bitmap's members see them.
    for (const NativeProperty& p : kProperties) {
        Object::Slot& slot = built.prototype->define(p.name, Value(), 0);
        slot.getter = in.makeNative(p.get);
    }
}

} // namespace swf::avm1
