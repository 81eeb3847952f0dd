// The drawing methods of MovieClip: scripts draw fills and lines into a
// clip's own geometry, under its children.
#include <swf/DisplayList.h>

#include <algorithm>
#include <cmath>
#include <numbers>

#include "../Args.h"
#include "../ClipBridge.h"
#include "../Interpreter.h"
#include "Builtins.h"
#include "ClassBuilder.h"
#include "ColorObjects.h"

namespace swf::avm1 {
namespace {

using geometry::FillStyle;
using geometry::Gradient;
using geometry::LineStyle;
using geometry::Point;

// Gradient stops a fill keeps, as the newest shape records allow.
constexpr size_t kMaxGradientStops = 15;
// Twips beyond this from the origin are held there: far outside any stage,
// and small enough that the geometry's arithmetic stays exact.
constexpr double kMaxCoordinate = 1e8;
// The gradient square is 32768 twips across, 1638.4 pixels.
constexpr double kGradientSquare = 1638.4;

geometry::Drawing* drawingOf(Interpreter& in, Object* self) {
    ClipRef ref;
    if (!self || !self->isClip() || !in.clips().resolve(self, ref))
        return nullptr;
    return &ref.list->draw();
}

double twips(Interpreter& in, const Value& v) {
    const double pixels = in.toNumber(v);
    // Coordinates that are not numbers draw at 0, as in arithmetic on clips.
    if (std::isnan(pixels))
        return 0;
    return std::clamp(pixels * 20, -kMaxCoordinate, kMaxCoordinate);
}

Point pointOf(Interpreter& in, const Value& x, const Value& y) {
    return Point{twips(in, x), twips(in, y)};
}

// An alpha in percent (0..100, 100 when not given) as 0..255.
uint8_t alphaOf(Interpreter& in, const Value& v) {
    if (v.isUndefined())
        return 255;
    const double percent = in.toNumber(v);
    if (std::isnan(percent))
        return 0;
    return static_cast<uint8_t>(std::lround(std::clamp(percent, 0.0, 100.0) * 255 / 100));
}

Rgba colorOf(Interpreter& in, const Value& rgb, uint8_t alpha) {
    return rgbaOf(static_cast<uint32_t>(in.toInt32(rgb)), alpha);
}

Value moveTo(Interpreter& in, Object* self, std::vector<Value>& args) {
    if (geometry::Drawing* d = drawingOf(in, self); d && args.size() >= 2)
        d->moveTo(pointOf(in, args[0], args[1]));
    return Value();
}

Value lineTo(Interpreter& in, Object* self, std::vector<Value>& args) {
    if (geometry::Drawing* d = drawingOf(in, self); d && args.size() >= 2)
        d->lineTo(pointOf(in, args[0], args[1]));
    return Value();
}

Value curveTo(Interpreter& in, Object* self, std::vector<Value>& args) {
    if (geometry::Drawing* d = drawingOf(in, self); d && args.size() >= 4)
        d->curveTo(pointOf(in, args[0], args[1]), pointOf(in, args[2], args[3]));
    return Value();
}

Value beginFill(Interpreter& in, Object* self, std::vector<Value>& args) {
    geometry::Drawing* d = drawingOf(in, self);
    if (!d)
        return Value();
    if (arg(args, 0).isUndefined()) {
        // No colour: the fill in progress ends and nothing new is filled.
        d->endFill();
        return Value();
    }
    FillStyle fill;
    fill.type = FillStyle::Solid;
    fill.color = colorOf(in, args[0], alphaOf(in, arg(args, 1)));
    d->beginFill(fill);
    return Value();
}

Value endFill(Interpreter& in, Object* self, std::vector<Value>&) {
    if (geometry::Drawing* d = drawingOf(in, self))
        d->endFill();
    return Value();
}

Value clear(Interpreter& in, Object* self, std::vector<Value>&) {
    if (geometry::Drawing* d = drawingOf(in, self))
        d->clear();
    return Value();
}

LineStyle::Cap capOf(const std::string& name) {
    if (name == "none")
        return LineStyle::Cap::None;
    if (name == "square")
        return LineStyle::Cap::Square;
    return LineStyle::Cap::Round;
}

LineStyle::Join joinOf(const std::string& name) {
    if (name == "miter")
        return LineStyle::Join::Miter;
    if (name == "bevel")
        return LineStyle::Join::Bevel;
    return LineStyle::Join::Round;
}

// lineStyle(thickness, rgb, alpha, pixelHinting, noScale, capsStyle,
// jointStyle, miterLimit): no thickness, no lines.
Value lineStyle(Interpreter& in, Object* self, std::vector<Value>& args) {
    geometry::Drawing* d = drawingOf(in, self);
    if (!d)
        return Value();
    if (arg(args, 0).isUndefined()) {
        d->setLineStyle(std::nullopt);
        return Value();
    }
    LineStyle line;
    double thickness = in.toNumber(args[0]);
    // Thickness 0 (or nonsense) is a hairline, one device pixel whatever the scale.
    thickness = std::isnan(thickness) ? 0 : std::clamp(thickness, 0.0, 255.0);
    line.width = thickness * 20;
    line.color = colorOf(in, arg(args, 1), alphaOf(in, arg(args, 2)));
    const std::string scaleMode = arg(args, 4).isUndefined() ? "normal" : in.toString(args[4]);
    line.noHScale = scaleMode == "none" || scaleMode == "vertical";
    line.noVScale = scaleMode == "none" || scaleMode == "horizontal";
    if (!arg(args, 5).isUndefined())
        line.startCap = line.endCap = capOf(in.toString(args[5]));
    if (!arg(args, 6).isUndefined())
        line.join = joinOf(in.toString(args[6]));
    if (!arg(args, 7).isUndefined()) {
        const double limit = in.toNumber(args[7]);
        line.miterLimit = std::isnan(limit) ? 3 : std::clamp(limit, 1.0, 255.0);
    }
    if (thickness == 0)
        line.noHScale = line.noVScale = true;
    d->setLineStyle(line);
    return Value();
}

double numberAt(Interpreter& in, Object* o, const char* name) {
    const double v = in.toNumber(in.get(o, name));
    return std::isfinite(v) ? v : 0;
}

// A gradient's or bitmap's matrix as scripts give it (pixels), for the
// fill's square (gradient units, pixels for bitmaps). Three forms: a box
// {matrixType: "box", x, y, w, h, r}, a 3 x 3 {a, b, d, e, g, h} and an
// affine {a, b, c, d, tx, ty}.
Matrix fillMatrix(Interpreter& in, const Value& v, double unit) {
    Matrix m;
    Object* o = v.objectOrNull();
    if (!o)
        return m;
    if (in.toString(in.get(o, "matrixType")) == "box") {
        const double w = numberAt(in, o, "w"), h = numberAt(in, o, "h"), r = numberAt(in, o, "r");
        const double x = numberAt(in, o, "x"), y = numberAt(in, o, "y");
        m.a = std::cos(r) * w / unit;
        m.b = std::sin(r) * h / unit;
        m.c = -std::sin(r) * w / unit;
        m.d = std::cos(r) * h / unit;
        m.tx = (x + w / 2) * 20;
        m.ty = (y + h / 2) * 20;
        return m;
    }
    if (in.has(o, "tx") || in.has(o, "ty")) {
        m.a = numberAt(in, o, "a");
        m.b = numberAt(in, o, "b");
        m.c = numberAt(in, o, "c");
        m.d = numberAt(in, o, "d");
        m.tx = numberAt(in, o, "tx") * 20;
        m.ty = numberAt(in, o, "ty") * 20;
        return m;
    }
    // The 3 x 3 form maps a square one pixel across onto the shape.
    m.a = numberAt(in, o, "a") / unit;
    m.b = numberAt(in, o, "b") / unit;
    m.c = numberAt(in, o, "d") / unit;
    m.d = numberAt(in, o, "e") / unit;
    m.tx = numberAt(in, o, "g") * 20;
    m.ty = numberAt(in, o, "h") * 20;
    return m;
}

// The item of an array-like object, undefined past its length.
Value itemOf(Interpreter& in, Object* list, size_t i) {
    return in.get(list, std::to_string(i));
}

size_t lengthOf(Interpreter& in, Object* list) {
    const double n = in.toNumber(in.get(list, "length"));
    return std::isfinite(n) && n > 0 ? static_cast<size_t>(std::min(n, 1e6)) : 0;
}

// (type, colors, alphas, ratios, matrix, spreadMethod, interpolationMethod,
// focalPointRatio) as a fill; false when the arguments make no gradient.
bool gradientFill(Interpreter& in, const std::vector<Value>& args, FillStyle& out) {
    const std::string type = in.toString(arg(args, 0));
    // The three lists must be arrays; other objects make no gradient.
    const auto arrayAt = [&](size_t i) {
        Object* o = arg(args, i).objectOrNull();
        return o && o->kind() == ObjectKind::Array ? o : nullptr;
    };
    Object* colors = arrayAt(1);
    Object* alphas = arrayAt(2);
    Object* ratios = arrayAt(3);
    // A call with arguments past the focal point is not one the method knows.
    if ((type != "linear" && type != "radial") || !colors || !alphas || !ratios || args.size() < 5 ||
        args.size() > 8)
        return false;
    const size_t count = lengthOf(in, colors);
    // Lists that disagree make no gradient.
    if (count == 0 || count != lengthOf(in, alphas) || count != lengthOf(in, ratios))
        return false;
    Gradient gradient;
    for (size_t i = 0; i < std::min(count, kMaxGradientStops); ++i) {
        // Ratios count in whole steps (fractions dropped); one outside
        // 0..255 makes no gradient.
        const double ratio = std::trunc(in.toNumber(itemOf(in, ratios, i)));
        if (ratio < 0 || ratio > 255)
            return false;
        geometry::GradientStop stop;
        stop.ratio = static_cast<uint8_t>(std::isnan(ratio) ? 0 : ratio);
        stop.color = colorOf(in, itemOf(in, colors, i), alphaOf(in, itemOf(in, alphas, i)));
        gradient.stops.push_back(stop);
    }
    const std::string spread = in.toString(arg(args, 5));
    gradient.spread = spread == "reflect"  ? Gradient::Spread::Reflect
                      : spread == "repeat" ? Gradient::Spread::Repeat
                                           : Gradient::Spread::Pad;
    gradient.linearRgb = in.toString(arg(args, 6)) == "linearRGB";
    out.type = type == "linear" ? FillStyle::Linear : FillStyle::Radial;
    if (type == "radial" && !arg(args, 7).isUndefined()) {
        const double focal = in.toNumber(args[7]);
        if (std::isfinite(focal) && focal != 0) {
            out.type = FillStyle::Focal;
            // Kept as the format keeps it, in 256ths cut towards zero.
            gradient.focal = std::trunc(std::clamp(focal, -1.0, 1.0) * 256) / 256;
        }
    }
    out.gradient = std::move(gradient);
    out.matrix = fillMatrix(in, args[4], kGradientSquare);
    return true;
}

Value beginGradientFill(Interpreter& in, Object* self, std::vector<Value>& args) {
    geometry::Drawing* d = drawingOf(in, self);
    // A null type leaves the fill in force as it was.
    if (!d || arg(args, 0).isNull())
        return Value();
    FillStyle fill;
    if (gradientFill(in, args, fill))
        d->beginFill(fill);
    else
        d->endFill();
    return Value();
}

// The line style in force takes a gradient for its colour.
Value lineGradientStyle(Interpreter& in, Object* self, std::vector<Value>& args) {
    geometry::Drawing* d = drawingOf(in, self);
    FillStyle fill;
    if (!d || !d->lineStyle() || !gradientFill(in, args, fill))
        return Value();
    LineStyle line = *d->lineStyle();
    line.hasFill = true;
    line.fill = std::move(fill);
    d->setLineStyle(line);
    return Value();
}

constexpr NativeMethod kMethods[] = {{"moveTo", moveTo},
                                     {"lineTo", lineTo},
                                     {"curveTo", curveTo},
                                     {"beginFill", beginFill},
                                     {"beginGradientFill", beginGradientFill},
                                     {"endFill", endFill},
                                     {"lineStyle", lineStyle},
                                     {"lineGradientStyle", lineGradientStyle},
                                     {"clear", clear}};

} // namespace

void installDrawingApi(Interpreter& in) {
    defineMethods(in, in.realm().clipProto, kMethods);
}

} // namespace swf::avm1
