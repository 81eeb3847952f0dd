// flash.display.BitmapData: a script's own bitmap, kept in the core as plain
// pixels. A disposed bitmap answers -1 to every question.
// Methods check their arguments in order and answer a small negative number
// naming the first one that failed: -1 too few arguments (or a disposed
// bitmap), then -2, -3, ... for the source bitmap, its disposal, the rectangle.
// FIXME: perlinNoise fills its lattice tables in an order of its own, so a
// seed does not give the picture movies were made with; applyFilter and
// generateFilterRect only check their arguments, and draw takes bitmaps, not
// clips.
#include <cmath>
#include <variant>

#include "../../bitmap/LibraryBitmap.h"
#include "../../bitmap/PerlinNoise.h"
#include "../../bitmap/Pixels.h"
#include "../Args.h"
#include "../ClipBridge.h"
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

// The native side of a BitmapData object, kept in Object::host. The object owns its host alone,
// but the pixels sit one step further away behind a shared pointer, so a clip can go on holding
// them. The host stays in place after dispose; that is how a disposed bitmap is still told apart
// from an object that never was one.
class BitmapDataHost : public HostData {
  public:
    // Shared with the clips showing it; its pixels are empty once disposed.
    std::shared_ptr<bitmap::SharedPixels> shared = std::make_shared<bitmap::SharedPixels>();
};

// Script can call these methods on any object, so the cast is checked: an object with no host, or
// with another class's host, gives null just as a null self does.
BitmapDataHost* hostOf(Object* self) {
    return self ? dynamic_cast<BitmapDataHost*>(self->host.get()) : nullptr;
}

// Null for a null self, for an object that is no bitmap and for a disposed one; a method that must
// tell these apart asks hostOf as well. The pointer is borrowed from the shared holder and dangles
// once dispose has run.
Pixels* pixelsOf(Object* self) {
    BitmapDataHost* host = hostOf(self);
    return host && host->shared->pixels ? &*host->shared->pixels : nullptr;
}

int toInt(Interpreter& in, const Value& v) {
    return in.toInt32(v);
}

// Goes through the signed conversion and keeps the bits, so 4278190080 and -16777216 both give
// 0xff000000.
uint32_t toArgb(Interpreter& in, const Value& v) {
    return static_cast<uint32_t>(in.toInt32(v));
}

// Reads the members without checking them; rectArg is the way in for a value that comes from a
// script.
PixelRect rectOf(Interpreter& in, const Value& r) {
    return {toInt(in, in.getOf(r, "x")), toInt(in, in.getOf(r, "y")), toInt(in, in.getOf(r, "width")),
            toInt(in, in.getOf(r, "height"))};
}

// A rectangle argument: any object with all four members (a plain object will do).
std::optional<PixelRect> rectArg(Interpreter& in, const Value& r) {
    if (!r.isObject())
        return std::nullopt;
    // Only undefined counts as missing, so a member holding null passes and is converted later. A
    // getter on the object runs twice, once for this check and once in rectOf.
    for (const char* name : {"x", "y", "width", "height"})
        if (in.getOf(r, name).isUndefined())
            return std::nullopt;
    return rectOf(in, r);
}

struct PixelPoint {
    int x = 0;
    int y = 0;
};

// A point argument: any object with both members.
std::optional<PixelPoint> pointArg(Interpreter& in, const Value& p) {
    if (!p.isObject())
        return std::nullopt;
    Value x = in.getOf(p, "x"), y = in.getOf(p, "y");
    if (x.isUndefined() || y.isUndefined())
        return std::nullopt;
    return PixelPoint{toInt(in, x), toInt(in, y)};
}

// Where a copy lands: a missing or broken point means the top left corner.
PixelPoint destinationArg(Interpreter& in, const Value& p) {
    return pointArg(in, p).value_or(PixelPoint{});
}

// The bitmap a copying method works on, and the source bitmap, rectangle and
// destination every copying method begins with.
struct CopyArgs {
    // Both pointers are borrowed from their bitmaps and are set whenever copyArgs hands out a
    // CopyArgs; they may point to the same pixels.
    Pixels* into = nullptr;
    Pixels* from = nullptr;
    PixelRect rect;
    PixelPoint to;
};

// The copy arguments, or the code of the first check that failed: this
// bitmap disposed or fewer than `minimum` arguments, then the arguments in order.
std::variant<CopyArgs, double> copyArgs(Interpreter& in, Object* self, const std::vector<Value>& args,
                                        size_t minimum) {
    // Callers pass as `minimum` the number of arguments they index directly, so args[3] and beyond
    // need no size check up to that count. The optional ones are read through arg() or behind a
    // size test.
    Pixels* into = pixelsOf(self);
    if (!into || args.size() < minimum)
        return -1.0;
    Object* source = arg(args, 0).objectOrNull();
    // The host is asked before the pixels: without a host the source is no bitmap (-2), with a
    // host but no pixels it is a disposed one (-3). Asking pixelsOf alone would merge the two
    // codes.
    if (!hostOf(source))
        return -2.0;
    Pixels* from = pixelsOf(source);
    if (!from)
        return -3.0;
    std::optional<PixelRect> rect = rectArg(in, arg(args, 1));
    if (!rect)
        return -4.0;
    // The destination has no failure code, because destinationArg turns a bad point into 0, 0.
    return CopyArgs{into, from, *rect, destinationArg(in, arg(args, 2))};
}

Value rectangleValue(Interpreter& in, const PixelRect& r) {
    return makeRectangle(in, double(r.x), double(r.y), double(r.width), double(r.height));
}

// Builds the object straight from the class's prototype, so the script constructor with its
// argument and size checks does not run. The pixels are taken by value and belong to the new
// object alone.
Object* makeBitmapObject(Interpreter& in, Pixels pixels) {
    Object* o = in.make(ObjectKind::Plain, in.realm().prototype("flash.display.BitmapData"));
    auto host = std::make_unique<BitmapDataHost>();
    host->shared->pixels = std::move(pixels);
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
    // The defaults go by the number of arguments, not by undefined: with two arguments the bitmap
    // is transparent, while an explicit undefined in third place converts to false and makes it
    // opaque. A missing fill is opaque white.
    bool transparent = args.size() < 3 || in.toBoolean(args[2]);
    uint32_t fill = args.size() < 4 ? 0xffffffffu : toArgb(in, args[3]);
    // The limit on a side depends on the movie's version: version 9 gets the old one, version 10
    // the other.
    int maxSide = in.version() < 10 ? Pixels::kOldMaxSide : Pixels::kMaxSide;
    std::optional<Pixels> pixels = Pixels::create(width, height, transparent, fill, maxSide);
    // When the size is refused the construction is called off and no host is attached, so nothing
    // half made can reach the other methods.
    if (!pixels) {
        in.refuseConstruction();
        return Value();
    }
    auto host = std::make_unique<BitmapDataHost>();
    host->shared->pixels = std::move(pixels);
    self->host = std::move(host);
    return self;
}

Value getWidth(Interpreter&, Object* self, std::vector<Value>&) {
    Pixels* p = pixelsOf(self);
    // The number is wrapped in a Value by hand because both branches of the conditional must have
    // one type.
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
    // The colour goes back as a signed number, so opaque black, 0xff000000, reads as -16777216.
    // Opaque white reads as -1, the same number a disposed bitmap answers, so a caller can't tell
    // the two by the result.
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
    // One test covers everything: a disposed bitmap, too few arguments and a broken rectangle all
    // end as nullopt and answer -1. There is no separate code for the rectangle as in copyArgs.
    std::optional<PixelRect> rect = p && args.size() >= 2 ? rectArg(in, args[0]) : std::nullopt;
    if (!rect)
        return kDisposed;
    p->fillRect(*rect, toArgb(in, args[1]));
    return kDone;
}

Value copyPixels(Interpreter& in, Object* self, std::vector<Value>& args) {
    auto checked = copyArgs(in, self, args, 3);
    // The variant holds a double only when a check failed, and that number goes to the script
    // unchanged.
    if (const double* code = std::get_if<double>(&checked))
        return *code;
    const CopyArgs& c = std::get<CopyArgs>(checked);
    // The alpha bitmap counts only together with its point.
    bitmap::AlphaSource alpha;
    // With only four arguments the alpha bitmap is ignored and `alpha` keeps its defaults. With
    // five, an args[3] that is no live bitmap puts a null pointer in it, and a broken point
    // becomes 0, 0.
    if (args.size() > 4) {
        PixelPoint at = destinationArg(in, args[4]);
        alpha = {pixelsOf(args[3].objectOrNull()), at.x, at.y};
    }
    c.into->copyPixels(*c.from, c.rect, c.to.x, c.to.y, in.toBoolean(arg(args, 5)), alpha);
    return kDone;
}

Value clone(Interpreter& in, Object* self, std::vector<Value>&) {
    Pixels* p = pixelsOf(self);
    // Dereferencing copies the pixels, so later changes to either bitmap do not show in the other.
    return p ? Value(makeBitmapObject(in, *p)) : kDisposed;
}

Value dispose(Interpreter&, Object* self, std::vector<Value>&) {
    BitmapDataHost* host = hostOf(self);
    if (!host || !host->shared->pixels)
        return kDisposed;
    // Empties the holder rather than letting go of it, so every clip and object sharing these
    // pixels sees them gone at once. A second call finds them empty and answers -1, while the
    // first answers undefined and not 0.
    host->shared->pixels.reset();
    return Value();
}

// MovieClip.attachBitmap(bitmap, depth, pixelSnapping, smoothing): the clip
// shows the bitmap at that depth, and every later change to it.
Value attachBitmap(Interpreter& in, Object* self, std::vector<Value>& args) {
    BitmapDataHost* host = hostOf(arg(args, 0).objectOrNull());
    if (!self || !self->isClip() || !host || !host->shared->pixels || args.size() < 2)
        return Value();
    double depth = in.toInteger(args[1]);
    // Written as a negated range so that NaN, which fails both comparisons, is turned away too.
    // The bounds keep the cast below in range, as 1e9 is less than the largest int, 2147483647.
    if (!(depth >= -1e9 && depth <= 1e9))
        return Value();
    // Hands over the shared holder and not the pixels, which is what lets the clip follow later
    // changes and a dispose.
    in.clips().attachBitmap(self, static_cast<int>(depth), host->shared, in.toBoolean(arg(args, 3)));
    return Value();
}

constexpr NativeMethod kClipMethods[] = {{"attachBitmap", attachBitmap}};

Value colorTransform(Interpreter& in, Object* self, std::vector<Value>& args) {
    Pixels* p = pixelsOf(self);
    if (!p || args.size() < 2)
        return kDisposed;
    std::optional<PixelRect> rect = rectArg(in, args[0]);
    // These codes are this method's own: the rectangle is its first argument, so it gets -2 here
    // and not the -4 it has in copyArgs.
    if (!rect)
        return -2.0;
    const ColorValues* ct = colorValuesOf(args[1]);
    if (!ct)
        return -3.0;
    p->colorTransform(*rect, ct->multiplier, ct->offset);
    return kDisposed; // what movies read back from it, done or not
}

Value floodFill(Interpreter& in, Object* self, std::vector<Value>& args) {
    Pixels* p = pixelsOf(self);
    if (!p || args.size() < 3)
        return kDisposed;
    // Answers the numbers 1 and 0, not a boolean.
    return p->floodFill(toInt(in, args[0]), toInt(in, args[1]), toArgb(in, args[2])) ? 1.0 : 0.0;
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
    // Left out, the third argument counts as true; given as undefined it converts to false.
    bool findColor = args.size() < 3 || in.toBoolean(args[2]);
    return rectangleValue(in, p->colorBounds(toArgb(in, args[0]), toArgb(in, args[1]), findColor));
}

Value copyChannel(Interpreter& in, Object* self, std::vector<Value>& args) {
    // Five arguments are demanded so that args[3] and args[4], the source and destination
    // channels, can be read directly.
    auto checked = copyArgs(in, self, args, 5);
    if (const double* code = std::get_if<double>(&checked))
        return *code;
    const CopyArgs& c = std::get<CopyArgs>(checked);
    c.into->copyChannel(*c.from, c.rect, c.to.x, c.to.y, toInt(in, args[3]), toInt(in, args[4]));
    return kDisposed; // what movies read back from it, done or not
}

Value merge(Interpreter& in, Object* self, std::vector<Value>& args) {
    // Six arguments cover the red, green and blue multipliers in args[3] to args[5]; only the
    // alpha multiplier may be missing.
    auto checked = copyArgs(in, self, args, 6);
    if (const double* code = std::get_if<double>(&checked))
        return *code;
    const CopyArgs& c = std::get<CopyArgs>(checked);
    // A missing alpha multiplier takes the source's alpha whole.
    int alpha = args.size() > 6 ? toInt(in, args[6]) : 256;
    c.into->merge(*c.from, c.rect, c.to.x, c.to.y,
                  {toInt(in, args[3]), toInt(in, args[4]), toInt(in, args[5]), alpha});
    return kDisposed; // what movies read back from it, done or not
}

// The operator must match a table entry exactly; a string with a space in it, or "=", gives
// nullopt.
std::optional<Pixels::Compare> compareOf(const std::string& op) {
    static const std::pair<const char*, Pixels::Compare> kOps[] = {
        {"<", Pixels::Compare::Less},    {"<=", Pixels::Compare::LessOrEqual},
        {">", Pixels::Compare::Greater}, {">=", Pixels::Compare::GreaterOrEqual},
        {"==", Pixels::Compare::Equal},  {"!=", Pixels::Compare::NotEqual},
    };
    for (const auto& [name, value] : kOps)
        if (op == name)
            return value;
    return std::nullopt;
}

Value threshold(Interpreter& in, Object* self, std::vector<Value>& args) {
    auto checked = copyArgs(in, self, args, 5);
    if (const double* code = std::get_if<double>(&checked))
        return *code;
    const CopyArgs& c = std::get<CopyArgs>(checked);
    std::optional<Pixels::Compare> op = compareOf(in.toString(args[3]));
    // An unknown operator is no error: nothing is changed and the answer is 0.
    if (!op)
        return kDone;
    // Without these arguments the colour is 0, fully transparent black, and the mask has all its
    // bits set, so the whole pixel value takes part in the comparison.
    uint32_t color = args.size() > 5 ? toArgb(in, args[5]) : 0;
    uint32_t mask = args.size() > 6 ? toArgb(in, args[6]) : 0xffffffffu;
    return double(c.into->threshold(*c.from, c.rect, c.to.x, c.to.y, *op, toArgb(in, args[4]), color, mask,
                                    in.toBoolean(arg(args, 7))));
}

// A channel's table from a script array of 256 numbers; anything else is none.
std::vector<uint32_t> paletteOf(Interpreter& in, const Value& v) {
    std::vector<uint32_t> table;
    // An array of 255 entries is refused whole and gives an empty table; of one with 300, the
    // first 256 are read.
    if (!v.isObject() || in.toInt32(in.getOf(v, "length")) < 256)
        return table;
    table.reserve(256);
    for (int i = 0; i < 256; ++i)
        table.push_back(toArgb(in, in.getOf(v, std::to_string(i))));
    return table;
}

Value paletteMap(Interpreter& in, Object* self, std::vector<Value>& args) {
    auto checked = copyArgs(in, self, args, 3);
    if (const double* code = std::get_if<double>(&checked))
        return *code;
    const CopyArgs& c = std::get<CopyArgs>(checked);
    // One table for each of the arguments 3 to 6. All four may be missing, which is why copyArgs
    // asks for three arguments only. Braces evaluate from left to right, so script arrays are read
    // in argument order.
    std::array<std::vector<uint32_t>, 4> tables = {paletteOf(in, arg(args, 3)), paletteOf(in, arg(args, 4)),
                                                   paletteOf(in, arg(args, 5)), paletteOf(in, arg(args, 6))};
    c.into->paletteMap(*c.from, c.rect, c.to.x, c.to.y, tables);
    return kDone;
}

Value noise(Interpreter& in, Object* self, std::vector<Value>& args) {
    Pixels* p = pixelsOf(self);
    if (!p || args.empty())
        return kDisposed;
    // The defaults span the full range of a channel, 0 to 255, on channels 7, which is 1 + 2 + 4:
    // the red, green and blue flags defined at installation, without alpha.
    int low = args.size() > 1 ? toInt(in, args[1]) : 0;
    int high = args.size() > 2 ? toInt(in, args[2]) : 255;
    int channels = args.size() > 3 ? toInt(in, args[3]) : 7;
    p->noise(toInt(in, args[0]), low, high, channels, in.toBoolean(arg(args, 4)));
    return kDone;
}

Value hitTest(Interpreter& in, Object* self, std::vector<Value>& args) {
    Pixels* p = pixelsOf(self);
    if (!p || args.size() < 3)
        return kDisposed;
    std::optional<PixelPoint> at = pointArg(in, args[0]);
    if (!at)
        return -2.0;
    int alpha = toInt(in, args[1]);
    const Value& other = args[2];
    // The third argument's kind picks the test: bitmap, then rectangle, then point. The bitmap is
    // recognised by its host and not its pixels, so a disposed one answers -3 here and is never
    // read as a rectangle through its own width property.
    if (hostOf(other.objectOrNull())) {
        const Pixels* otherPixels = pixelsOf(other.objectOrNull());
        if (!otherPixels)
            return -3.0;
        PixelPoint otherAt;
        // A missing second point means 0, 0, but one that is given and broken is an error, unlike
        // the destination of a copy.
        if (args.size() > 3) {
            std::optional<PixelPoint> given = pointArg(in, args[3]);
            if (!given)
                return -4.0;
            otherAt = *given;
        }
        int otherAlpha = args.size() > 4 ? toInt(in, args[4]) : 1;
        return p->overlaps(at->x, at->y, alpha, *otherPixels, otherAt.x, otherAt.y, otherAlpha);
    }
    // A width marks a rectangle, since a point has none. From then on all four members are needed:
    // an object with x, y and width but no height answers -3 and is not tried as a point.
    if (other.isObject() && !in.getOf(other, "width").isUndefined()) {
        std::optional<PixelRect> rect = rectArg(in, other);
        if (!rect)
            return -3.0;
        // The rectangle is moved into this bitmap's own coordinates: with the bitmap placed at x
        // 10, a rectangle at x 15 starts at its column 5. The point below is moved the same way.
        return p->anyAlphaIn({rect->x - at->x, rect->y - at->y, rect->width, rect->height}, alpha);
    }
    std::optional<PixelPoint> point = pointArg(in, other);
    if (!point)
        return -3.0;
    return p->alphaAt(point->x - at->x, point->y - at->y) >= alpha;
}

Value compare(Interpreter& in, Object* self, std::vector<Value>& args) {
    Pixels* p = pixelsOf(self);
    if (!p)
        return kDisposed;
    Pixels* other = pixelsOf(arg(args, 0).objectOrNull());
    // Here one code stands for both a value that is no bitmap and a disposed one.
    if (!other)
        return -2.0;
    if (p->width() != other->width())
        return -3.0;
    if (p->height() != other->height())
        return -4.0;
    // Sizes are equal by now. The result is either a new bitmap object or, when no difference
    // comes back, the number 0, so a script must look at the type of the answer.
    std::optional<Pixels> difference = p->difference(*other);
    return difference ? Value(makeBitmapObject(in, std::move(*difference))) : kDone;
}

// The matrix a draw goes through, in pixels: the identity unless given.
Matrix pixelMatrixOf(Interpreter& in, const Value& v) {
    if (!v.isObject())
        return Matrix{};
    // The shift arrives in twips, 20 to a pixel, so a tx of 100 becomes 5 pixels. The other four
    // members are plain ratios and need no scaling.
    Matrix m = matrixFrom(in, v);
    m.tx /= 20;
    m.ty /= 20;
    return m;
}

// draw(source, matrix, colorTransform, blendMode, clipRect, smoothing).
Value draw(Interpreter& in, Object* self, std::vector<Value>& args) {
    Pixels* p = pixelsOf(self);
    if (!p || args.empty())
        return kDisposed;
    Matrix m = pixelMatrixOf(in, arg(args, 1));
    ColorValues colour;
    if (const ColorValues* given = colorValuesOf(arg(args, 2)))
        colour = *given;
    // A missing or broken clip rectangle gives nullopt, which draws unclipped; this method has no
    // error code for it.
    std::optional<PixelRect> clip = rectArg(in, arg(args, 4));
    bool smoothing = in.toBoolean(arg(args, 5));
    if (const Pixels* from = pixelsOf(args[0].objectOrNull())) {
        // A bitmap drawn onto itself reads what it held before.
        if (from == p) {
            Pixels before = *from;
            p->draw(before, m, colour.multiplier, colour.offset, clip, smoothing);
        } else {
            p->draw(*from, m, colour.multiplier, colour.offset, clip, smoothing);
        }
    }
    // A draw answers undefined, not 0, whether or not the source was a bitmap.
    return Value();
}

// perlinNoise(baseX, baseY, numOctaves, randomSeed, stitch, fractalNoise,
// channelOptions = 7, grayScale = false, offsets = null).
Value perlinNoise(Interpreter& in, Object* self, std::vector<Value>& args) {
    Pixels* p = pixelsOf(self);
    if (!p || args.size() < 6)
        return kDisposed;
    bitmap::PerlinOptions o;
    o.baseX = in.toNumber(args[0]);
    o.baseY = in.toNumber(args[1]);
    o.octaves = toInt(in, args[2]);
    o.seed = toInt(in, args[3]);
    o.stitch = in.toBoolean(args[4]);
    o.fractal = in.toBoolean(args[5]);
    o.channels = args.size() > 6 ? toInt(in, args[6]) : 7;
    o.grayscale = in.toBoolean(arg(args, 7));
    if (args.size() > 8 && args[8].isObject()) {
        // One point a octave; what is missing counts as no offset.
        const int count = std::clamp(toInt(in, in.getOf(args[8], "length")), 0, 32);
        for (int i = 0; i < count; ++i) {
            const Value point = in.getOf(args[8], std::to_string(i));
            double x = point.isObject() ? in.toNumber(in.getOf(point, "x")) : 0;
            double y = point.isObject() ? in.toNumber(in.getOf(point, "y")) : 0;
            o.offsets.emplace_back(std::isfinite(x) ? x : 0, std::isfinite(y) ? y : 0);
        }
    }
    if (!std::isfinite(o.baseX))
        o.baseX = 0;
    if (!std::isfinite(o.baseY))
        o.baseY = 0;
    p->perlinNoise(o);
    return kDone;
}

// pixelDissolve(source, sourceRect, destPoint, randomSeed, numPixels, fillColor):
// the seed to go on from.
Value pixelDissolve(Interpreter& in, Object* self, std::vector<Value>& args) {
    auto checked = copyArgs(in, self, args, 5);
    if (const double* code = std::get_if<double>(&checked))
        return *code;
    const CopyArgs& c = std::get<CopyArgs>(checked);
    uint32_t count = static_cast<uint32_t>(in.toInt32(args[4]));
    uint32_t fill = toArgb(in, arg(args, 5));
    // The seed comes back as a number so that a script can pass it in again as args[3] and
    // continue the dissolve.
    return double(c.into->pixelDissolve(*c.from, c.rect, c.to.x, c.to.y, in.toInt32(args[3]), count, fill));
}

// BitmapData.loadBitmap(linkage name): a new bitmap holding a copy of the
// pixels of a bitmap the movie exports under that name; undefined when it
// exports no bitmap by that name.
// FIXME: only the main movie's exports are looked in, also for a script of a
// loaded movie.
Value loadBitmap(Interpreter& in, Object*, std::vector<Value>& args) {
    if (args.empty())
        return Value();
    std::string name = in.toString(args[0]);
    if (in.unwinding())
        return Value();
    detail::TimelineRunner& runner = in.clips().stage().runner;
    uint16_t id = runner.exported(name, 0);
    const CharacterDef* def = id ? runner.dictionary(0).find(id) : nullptr;
    std::optional<Pixels> pixels = def ? bitmap::libraryBitmap(def->tagCode, def->body) : std::nullopt;
    if (!pixels)
        return Value();
    return makeBitmapObject(in, std::move(*pixels));
}

constexpr NativeMethod kStaticMethods[] = {{"loadBitmap", loadBitmap}};

// The methods that only check the bitmap yet: -1 once it is disposed.
Value checkOnly(Interpreter&, Object* self, std::vector<Value>&) {
    return pixelsOf(self) ? Value() : kDisposed;
}

// Installed as getters without a setter, separately from the methods below.
constexpr NativeProperty kProperties[] = {
    {"width", getWidth},
    {"height", getHeight},
    {"transparent", getTransparent},
    {"rectangle", getRectangle},
};

constexpr NativeMethod kMethods[] = {
    {"getPixel", getPixel},
    {"getPixel32", getPixel32},
    {"setPixel", setPixel},
    {"setPixel32", setPixel32},
    {"fillRect", fillRect},
    {"copyPixels", copyPixels},
    {"clone", clone},
    {"dispose", dispose},
    {"colorTransform", colorTransform},
    {"floodFill", floodFill},
    {"scroll", scroll},
    {"getColorBoundsRect", getColorBoundsRect},
    {"copyChannel", copyChannel},
    {"merge", merge},
    {"threshold", threshold},
    {"paletteMap", paletteMap},
    {"noise", noise},
    {"hitTest", hitTest},
    {"compare", compare},
    {"draw", draw},
    {"pixelDissolve", pixelDissolve},
    {"applyFilter", checkOnly},
    {"generateFilterRect", checkOnly},
    {"perlinNoise", perlinNoise},
};

} // namespace

// The pointer is borrowed: use it at once, or take bitmapSharedPixelsOf to hold on to the pixels.
const bitmap::Pixels* bitmapPixelsOf(const Value& v) {
    return pixelsOf(v.objectOrNull());
}

bool isBitmapData(const Value& v) {
    return hostOf(v.objectOrNull()) != nullptr;
}

std::shared_ptr<bitmap::SharedPixels> bitmapSharedPixelsOf(const Value& v) {
    BitmapDataHost* host = hostOf(v.objectOrNull());
    // For a disposed bitmap this is a holder with empty pixels, not null, so whoever keeps it must
    // check the pixels each time.
    return host ? host->shared : nullptr;
}

Object* makeBitmapDataSharing(Interpreter& in, std::shared_ptr<bitmap::SharedPixels> pixels) {
    Object* o = in.make(ObjectKind::Plain, in.realm().prototype("flash.display.BitmapData"));
    auto host = std::make_unique<BitmapDataHost>();
    // Replaces the fresh holder made with the host. Both objects now change and dispose the same
    // pixels, unlike a clone. The pointer must not be null, because pixelsOf follows it unchecked.
    host->shared = std::move(pixels);
    o->host = std::move(host);
    return o;
}

void installBitmapDataClass(Interpreter& in) {
    BuiltClass built =
        definePackageClass(in, "flash.display", "BitmapData", {.constructor = ctor, .methods = kMethods});
    // Enumerable, as movies listing a bitmap's members see them.
    for (const NativeProperty& p : kProperties) {
        Object::Slot& slot = built.prototype->define(p.name, Value(), 0);
        slot.getter = in.makeNative(p.get);
    }
    // The channel flags copyChannel takes, as plain members of the class.
    const std::pair<const char*, double> kChannels[] = {
        {"RED_CHANNEL", 1}, {"GREEN_CHANNEL", 2}, {"BLUE_CHANNEL", 4}, {"ALPHA_CHANNEL", 8}};
    for (const auto& [name, value] : kChannels)
        built.constructor->define(name, value, 0);
    defineMethods(in, built.constructor, kStaticMethods);
    if (Object* clipProto = in.realm().clipProto)
        defineMethods(in, clipProto, kClipMethods);
}

} // namespace swf::avm1
