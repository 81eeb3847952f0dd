// flash.filters: BitmapFilter and its nine kinds. Each object keeps its
// numbers as the format holds them (colours as 24 bits, alphas as bytes,
// matrices as 32-bit floats) and clamps what scripts write to the ranges the
// format allows. `filters` on clips hands copies in and out, as display
// filters the renderer draws.
#include <algorithm>
#include <cmath>
#include <string>

#include "../Args.h"
#include "../Interpreter.h"
#include "BitmapDataObjects.h"
#include "Builtins.h"
#include "ClassBuilder.h"
#include "ColorObjects.h"
#include "FilterObjects.h"
#include "GeometryObjects.h"

namespace swf::avm1 {
namespace {

// Gives scripts the filter classes and a clip's `filters` property, on top of one record type that
// every kind shares. A filter object owns its record through its host pointer, and each property
// is a getter and setter pair stamped out from a template that finds the record again from the
// object. Constructors push their arguments through those same setters, so clamping lives in one
// place. Two converters at the end turn a record into the renderer's Filter and back, and both
// copy, so a changed filter object reaches a clip only when the list is assigned again.
enum class FilterClass {
    Base,
    Bevel,
    Blur,
    ColorMatrix,
    Convolution,
    DisplacementMap,
    DropShadow,
    Glow,
    GradientBevel,
    GradientGlow
};

// Every field any kind has; each kind uses its own.
struct FilterState {
    // Decides which store the `matrix` property reads and writes, and which renderer kind
    // displayFilterOf picks. Base has no row in kKinds, so a state left at Base never becomes a
    // filter object.
    FilterClass cls = FilterClass::Base;
    double distance = 4;
    // Degrees; the default is the 0.785398163 radians movies were given.
    double angle = 0.785398163 * 180.0 / 3.14159265358979323846;
    double blurX = 4, blurY = 4;
    double strength = 1;
    // 0 to 15 when written by a script; the renderer's form calls it passes.
    int quality = 1;
    // `color` also serves the `shadowColor` property, and for convolution and displacement it
    // travels as the renderer's default colour.
    uint32_t color = 0, highlightColor = 0xffffff;
    // Held as bytes, so fractions lose precision: 0.5 is stored as 127 and reads back as 127 /
    // 255, about 0.498.
    uint8_t alpha = 255, highlightAlpha = 255;
    bool inner = false, knockout = false, hideObject = false;
    // One of "inner", "outer" or "full". Only the bevel and the two gradient kinds expose it;
    // displayFilterOf must not look at it for the others, since this default would make them all
    // inner.
    std::string type = "inner";
    // Gradient stops: room for 16, of which `stops` are in use; what lies
    // beyond comes back into use when the colours grow again.
    static constexpr size_t kMaxStops = 16;
    std::array<uint32_t, kMaxStops> colors{};
    std::array<uint8_t, kMaxStops> alphas{};
    std::array<uint8_t, kMaxStops> ratios{};
    // Never above kMaxStops: each place that sets it takes a minimum first, and the loops over the
    // three arrays rely on that.
    size_t stops = 0;
    // Four rows of five, the identity: the ones sit at indexes 0, 6, 12 and 18.
    std::array<float, 20> colorMatrix{1, 0, 0, 0, 0, 0, 1, 0, 0, 0, 0, 0, 1, 0, 0, 0, 0, 0, 1, 0};
    int matrixX = 0, matrixY = 0;
    // A flat list. After a script's write it holds at least matrixX * matrixY numbers, but it may
    // hold more, since a smaller grid does not cut it.
    std::vector<float> convolution;
    double divisor = 1, bias = 0;
    bool preserveAlpha = true, clamp = true;
    Object* mapBitmap = nullptr;
    // Whole numbers within the signed 32-bit range, although held as doubles; the casts to int in
    // displayFilterOf depend on it.
    double mapX = 0, mapY = 0;
    int componentX = 0, componentY = 0;
    double scaleX = 0, scaleY = 0;
    std::string mode = "wrap";
};

// Hangs the state on a script object's host pointer. Its dynamic type is also how stateOf tells a
// filter from an object with some other host data.
class FilterData : public HostData {
  public:
    FilterState state;
    // mapBitmap is the one script object the state points to, and it is held by raw pointer, so
    // this is where it gets reported.
    void visitReferences(const std::function<void(Object*)>& visit) const override {
        if (state.mapBitmap)
            visit(state.mapBitmap);
    }
};

// Null for a null object, one without host data, or one whose host data is of another class. A
// plain BitmapFilter has no state either, so accessors called on it return undefined.
FilterState* stateOf(Object* self) {
    auto* data = self ? dynamic_cast<FilterData*>(self->host.get()) : nullptr;
    return data ? &data->state : nullptr;
}

// ---- the clamping rules ----

double clampNumber(double v, double lo, double hi) {
    // NaN has to be caught first: std::clamp would hand it back unchanged, and the integer casts
    // in the callers are undefined for it. It becomes the low bound, which is 0 for most callers
    // but -65535 for the displacement scales.
    return std::isnan(v) ? lo : std::clamp(v, lo, hi);
}
// Out-of-range colours lose their high bits instead of being clamped: 0x1ff0000 becomes 0xff0000,
// and -1 becomes 0xffffff.
uint32_t toColor(Interpreter& in, const Value& v) {
    return static_cast<uint32_t>(in.toInt32(v)) & 0xffffff;
}
uint8_t toAlpha(Interpreter& in, const Value& v) {
    return static_cast<uint8_t>(clampNumber(in.toNumber(v), 0, 1) * 255);
}
// The fraction is dropped before clamping: 2.9 gives 2, 20 gives 15, and NaN gives 0.
int toQuality(Interpreter& in, const Value& v) {
    return static_cast<int>(clampNumber(std::trunc(in.toNumber(v)), 0, 15));
}
double toBlur(Interpreter& in, const Value& v) {
    return clampNumber(in.toNumber(v), 0, 255);
}
// fmod keeps the sign, so 725 becomes 5 and -450 becomes -90, not 270. An infinite angle makes
// fmod return NaN, which is stored as 0.
double toAngle(Interpreter& in, const Value& v) {
    double a = std::fmod(in.toNumber(v), 360.0);
    return std::isnan(a) ? 0 : a;
}
// Case counts, and every other text, "Inner" included, falls to "full".
std::string toType(Interpreter& in, const Value& v) {
    std::string t = in.toString(v);
    return t == "inner" || t == "outer" ? t : "full";
}

// The elements of an array-like value (`length` and indexes), as numbers.
std::vector<double> numbersOf(Interpreter& in, const Value& v) {
    // A filter's matrices hold at most 15 x 15 values; longer lists are cut.
    constexpr double kMaxValues = 4096;
    // A NaN, infinite, zero or negative length yields an empty list, and a fractional one is cut
    // down, 2.7 to 2. The count is fixed before the first element is read.
    double length = in.toNumber(in.getOf(v, "length"));
    size_t n = std::isfinite(length) && length > 0 ? static_cast<size_t>(std::min(length, kMaxValues)) : 0;
    std::vector<double> out(n);
    for (size_t i = 0; i < n; ++i)
        out[i] = in.toNumber(in.getOf(v, std::to_string(i)));
    return out;
}

// Builds a new array at each call, so a script that changes an element of `filter.matrix` or
// `filter.colors` changes only its copy and has to assign the array back.
Object* numberArray(Interpreter& in, const auto& values) {
    std::vector<Value> items;
    for (auto v : values)
        items.emplace_back(static_cast<double>(v));
    return in.makeArray(items);
}

// Only ever grows the list. A 3 x 3 grid with 4 numbers gets 5 zeros; shrinking the grid
// afterwards keeps all 9, so they are there again if it grows back.
void padConvolution(FilterState& s) {
    size_t cells = static_cast<size_t>(s.matrixX) * static_cast<size_t>(s.matrixY);
    if (s.convolution.size() < cells)
        s.convolution.resize(cells, 0.0f);
}

// ---- properties, one getter and setter per field ----

enum class Field {
    // Each value is a template argument of getField and setField, which gives every property its
    // own pair of plain function pointers for the tables below.
    Distance,
    Angle,
    BlurX,
    BlurY,
    Strength,
    Quality,
    Color,
    Alpha,
    HighlightColor,
    HighlightAlpha,
    // Second names for Color and Alpha: both pairs read and write the same two fields.
    ShadowColor,
    ShadowAlpha,
    Inner,
    Knockout,
    HideObject,
    Type,
    Colors,
    Alphas,
    Ratios,
    // Shared by the colour matrix and convolution kinds; the state's cls tells which store is
    // meant.
    Matrix,
    MatrixX,
    MatrixY,
    Divisor,
    Bias,
    PreserveAlpha,
    Clamp,
    MapBitmap,
    MapPoint,
    ComponentX,
    ComponentY,
    ScaleX,
    ScaleY,
    Mode,
};

// F is fixed at compile time, so each instance answers through a single case. An object without
// filter state reads as undefined and raises no error.
template <Field F> Value getField(Interpreter& in, Object* self, std::vector<Value>&) {
    FilterState* s = stateOf(self);
    if (!s)
        return Value();
    switch (F) {
    case Field::Distance:
        return s->distance;
    case Field::Angle:
        return s->angle;
    case Field::BlurX:
        return s->blurX;
    case Field::BlurY:
        return s->blurY;
    case Field::Strength:
        return s->strength;
    case Field::Quality:
        return static_cast<double>(s->quality);
    case Field::Color:
    case Field::ShadowColor:
        return static_cast<double>(s->color);
    case Field::Alpha:
    case Field::ShadowAlpha:
        return s->alpha / 255.0;
    case Field::HighlightColor:
        return static_cast<double>(s->highlightColor);
    case Field::HighlightAlpha:
        return s->highlightAlpha / 255.0;
    case Field::Inner:
        return s->inner;
    case Field::Knockout:
        return s->knockout;
    case Field::HideObject:
        return s->hideObject;
    case Field::Type:
        return s->type;
    case Field::Colors:
        // Shows only the stops in use; the values kept beyond them stay hidden.
        return numberArray(in, std::span(s->colors).first(s->stops));
    // The bytes are turned into fractions here because numberArray passes numbers through as they
    // are.
    case Field::Alphas: {
        std::vector<double> a;
        for (size_t i = 0; i < s->stops; ++i)
            a.push_back(s->alphas[i] / 255.0);
        return numberArray(in, a);
    }
    case Field::Ratios:
        return numberArray(in, std::span(s->ratios).first(s->stops));
    case Field::Matrix:
        // The convolution list comes back whole, even where it is longer than the grid;
        // displayFilterOf cuts it for drawing.
        return s->cls == FilterClass::ColorMatrix ? numberArray(in, s->colorMatrix)
                                                  : numberArray(in, s->convolution);
    case Field::MatrixX:
        return static_cast<double>(s->matrixX);
    case Field::MatrixY:
        return static_cast<double>(s->matrixY);
    case Field::Divisor:
        return s->divisor;
    case Field::Bias:
        return s->bias;
    case Field::PreserveAlpha:
        return s->preserveAlpha;
    case Field::Clamp:
        return s->clamp;
    case Field::MapBitmap:
        // With no bitmap set this reads as undefined, not null.
        return s->mapBitmap ? Value(s->mapBitmap) : Value();
    case Field::MapPoint:
        // A new point for each read, so writing to its x or y leaves the filter alone.
        return makePoint(in, s->mapX, s->mapY);
    case Field::ComponentX:
        return static_cast<double>(s->componentX);
    case Field::ComponentY:
        return static_cast<double>(s->componentY);
    case Field::ScaleX:
        return s->scaleX;
    case Field::ScaleY:
        return s->scaleY;
    case Field::Mode:
        return s->mode;
    }
    return Value();
}

// The colours set how many stops there are; the alphas fill every stop in
// use (1 where none is given); the ratios may only shorten the list.
void setGradient(Interpreter& in, FilterState& s, Field field, const Value& v) {
    // null and undefined change nothing, but an empty list does: it sets the stop count to 0
    // through colours or ratios, and makes every alpha 255 through alphas.
    if (v.isNullish())
        return;
    std::vector<double> values = numbersOf(in, v);
    if (field == Field::Colors) {
        // 20 colours are cut to 16. The alphas and ratios are not touched here, so stops that come
        // into use carry whatever was stored for them before, or 0 if nothing was.
        s.stops = std::min(values.size(), FilterState::kMaxStops);
        for (size_t i = 0; i < s.stops; ++i)
            s.colors[i] = toColor(in, values[i]);
    } else if (field == Field::Alphas) {
        // With 4 stops and the alphas 0.5 and 1, the bytes become 128, 255, 255, 255. Values past
        // the last stop are ignored, and with no colours set nothing is stored.
        for (size_t i = 0; i < s.stops; ++i)
            s.alphas[i] = i < values.size()
                              ? static_cast<uint8_t>(std::round(clampNumber(values[i], 0, 1) * 255))
                              : 255;
    } else {
        // With 4 stops, 2 ratios leave 2 stops while 6 ratios leave 4. Each ratio is cut to a
        // whole byte: 300 becomes 255, and NaN becomes 0.
        s.stops = std::min(values.size(), s.stops);
        for (size_t i = 0; i < s.stops; ++i)
            s.ratios[i] = static_cast<uint8_t>(clampNumber(std::trunc(values[i]), 0, 255));
    }
}

// Serves script assignments and filterCtor alike, so a rule changed here changes what constructors
// accept too. The new value is the first argument, and the result is always undefined.
template <Field F> Value setField(Interpreter& in, Object* self, std::vector<Value>& args) {
    FilterState* s = stateOf(self);
    if (!s)
        return Value();
    const Value& v = arg(args, 0);
    switch (F) {
    case Field::Distance:
        // No limits here: negative, infinite and NaN distances are stored as they come.
        s->distance = in.toNumber(v);
        break;
    case Field::Angle:
        s->angle = toAngle(in, v);
        break;
    case Field::BlurX:
        s->blurX = toBlur(in, v);
        break;
    case Field::BlurY:
        s->blurY = toBlur(in, v);
        break;
    case Field::Strength:
        // 300 becomes 255; negative values and NaN become 0.
        s->strength = clampNumber(in.toNumber(v), 0, 255);
        break;
    case Field::Quality:
        s->quality = toQuality(in, v);
        break;
    case Field::Color:
    case Field::ShadowColor:
        s->color = toColor(in, v);
        break;
    case Field::Alpha:
    case Field::ShadowAlpha:
        s->alpha = toAlpha(in, v);
        break;
    case Field::HighlightColor:
        s->highlightColor = toColor(in, v);
        break;
    case Field::HighlightAlpha:
        s->highlightAlpha = toAlpha(in, v);
        break;
    case Field::Inner:
        s->inner = in.toBoolean(v);
        break;
    case Field::Knockout:
        s->knockout = in.toBoolean(v);
        break;
    case Field::HideObject:
        s->hideObject = in.toBoolean(v);
        break;
    case Field::Type:
        s->type = toType(in, v);
        break;
    case Field::Colors:
    case Field::Alphas:
    case Field::Ratios:
        setGradient(in, *s, F, v);
        break;
    case Field::Matrix:
        // The two kinds treat short lists differently: a colour matrix gets NaN in the gaps, a
        // convolution gets zeros.
        if (s->cls == FilterClass::ColorMatrix) {
            // null and undefined leave the matrix; anything else fills it,
            // NaN where the value has no element.
            if (v.isNullish())
                break;
            // A value that is not an object, such as a number or a string, counts as an empty list
            // and turns all 20 entries into NaN. A three-element array fills three and leaves 17
            // NaN; elements past the twentieth are ignored.
            std::vector<double> values = v.isObject() ? numbersOf(in, v) : std::vector<double>{};
            for (size_t i = 0; i < 20; ++i)
                s->colorMatrix[i] = static_cast<float>(i < values.size() ? values[i] : NAN);
        } else {
            // The old numbers go completely, so a shorter list leaves none of them behind: on a 2
            // x 2 grid, three new numbers are followed by a zero. A longer list is kept in full.
            s->convolution.clear();
            for (double x : numbersOf(in, v))
                s->convolution.push_back(static_cast<float>(x));
            padConvolution(*s);
        }
        break;
    case Field::MatrixX:
    case Field::MatrixY:
        (F == Field::MatrixX ? s->matrixX : s->matrixY) =
            static_cast<int>(clampNumber(std::trunc(in.toNumber(v)), 0, 15));
        // The flat list is not rearranged for the new width: going from 2 x 2 to 3 x 2, the four
        // numbers stay at indexes 0 to 3 and two zeros follow.
        padConvolution(*s);
        break;
    case Field::Divisor:
        // Narrowed to a 32-bit float and back, so 0.1 reads as roughly 0.1000000015. Zero is
        // stored like any other number.
        s->divisor = static_cast<float>(in.toNumber(v));
        break;
    case Field::Bias:
        s->bias = static_cast<float>(in.toNumber(v));
        break;
    case Field::PreserveAlpha:
        s->preserveAlpha = in.toBoolean(v);
        break;
    case Field::Clamp:
        s->clamp = in.toBoolean(v);
        break;
    case Field::MapBitmap:
        // A value that is not a bitmap leaves the earlier map in place. The object itself is
        // stored, not its pixels; those are fetched when displayFilterOf runs.
        if (isBitmapData(v))
            s->mapBitmap = v.asObject();
        break;
    case Field::MapPoint: {
        // Kept as 32-bit integers. Both members are read even when one
        // conversion throws; that one keeps the lowest integer, and the first
        // error then goes on its way. Anything short of both members is the
        // origin.
        std::optional<Value> thrown;
        // Reads one axis and reports through `missing` whether it was undefined. A value that is
        // not an object has both axes missing, so the point becomes the origin.
        auto whole = [&](const char* axis, bool& missing) {
            Value member = v.isObject() ? in.getOf(v, axis) : Value();
            missing = member.isUndefined();
            double n = std::trunc(in.toNumber(member));
            // Taking the error clears it from the interpreter, which lets the other axis be read
            // normally. Only the first one is remembered.
            if (std::optional<Value> error = in.takeThrown()) {
                if (!thrown)
                    thrown = std::move(error);
                return -2147483648.0;
            }
            // Out-of-range numbers become 0 and are not clamped: 3000000000 gives 0, while -2.7
            // gives -2. NaN fails both comparisons and gives 0 as well.
            return n >= -2147483648.0 && n <= 2147483647.0 ? n : 0.0;
        };
        bool noX = true, noY = true;
        // x is read before y, so when both throw, the script sees the error from x.
        double x = whole("x", noX), y = whole("y", noY);
        s->mapX = noX || noY ? 0 : x;
        s->mapY = noX || noY ? 0 : y;
        // Raised again only after the point is stored: if x throws and y is 5, the filter holds
        // (-2147483648, 5) and the script still gets the error.
        if (thrown)
            in.throwValue(std::move(*thrown));
        break;
    }
    // Any 32-bit integer is accepted; the value is not checked against a set of channels.
    case Field::ComponentX:
    case Field::ComponentY:
        (F == Field::ComponentX ? s->componentX : s->componentY) = in.toInt32(v);
        break;
    // NaN ends up as -65535 here, not 0, because clampNumber answers it with the low bound.
    case Field::ScaleX:
    case Field::ScaleY:
        (F == Field::ScaleX ? s->scaleX : s->scaleY) = clampNumber(in.toNumber(v), -65535, 65535);
        break;
    case Field::Mode: {
        std::string m = in.toString(v);
        // Case counts here too: "Clamp" is stored as "wrap".
        s->mode = m == "clamp" || m == "ignore" || m == "color" ? m : "wrap";
        break;
    }
    }
    return Value();
}

// Ties a script name to the getter and setter of one Field, so a table row cannot pair the getter
// of one field with the setter of another.
#define FILTER_FIELD(name, field)                                                                            \
    NativeProperty {                                                                                         \
        name, getField<Field::field>, setField<Field::field>                                                 \
    }

// Each kind's properties in the order movies enumerate them, which is also
// its constructor's parameter order only where `params` says so.
constexpr NativeProperty kBevel[] = {
    FILTER_FIELD("distance", Distance),
    FILTER_FIELD("angle", Angle),
    FILTER_FIELD("highlightColor", HighlightColor),
    FILTER_FIELD("highlightAlpha", HighlightAlpha),
    FILTER_FIELD("shadowColor", ShadowColor),
    FILTER_FIELD("shadowAlpha", ShadowAlpha),
    FILTER_FIELD("quality", Quality),
    FILTER_FIELD("strength", Strength),
    FILTER_FIELD("knockout", Knockout),
    FILTER_FIELD("blurX", BlurX),
    FILTER_FIELD("blurY", BlurY),
    FILTER_FIELD("type", Type),
};
// Differs from the property order: blurX follows shadowAlpha here but knockout in kBevel. Each
// name has to match a row of the property table exactly, as filterCtor silently skips an argument
// whose name is not found.
constexpr const char* kBevelParams[] = {"distance",    "angle",       "highlightColor", "highlightAlpha",
                                        "shadowColor", "shadowAlpha", "blurX",          "blurY",
                                        "strength",    "quality",     "type",           "knockout"};
constexpr NativeProperty kBlur[] = {FILTER_FIELD("blurX", BlurX), FILTER_FIELD("blurY", BlurY),
                                    FILTER_FIELD("quality", Quality)};
constexpr const char* kBlurParams[] = {"blurX", "blurY", "quality"};
constexpr NativeProperty kColorMatrix[] = {FILTER_FIELD("matrix", Matrix)};
constexpr const char* kColorMatrixParams[] = {"matrix"};
constexpr NativeProperty kConvolution[] = {
    FILTER_FIELD("matrixX", MatrixX), FILTER_FIELD("matrixY", MatrixY),
    FILTER_FIELD("matrix", Matrix),   FILTER_FIELD("divisor", Divisor),
    FILTER_FIELD("bias", Bias),       FILTER_FIELD("preserveAlpha", PreserveAlpha),
    FILTER_FIELD("clamp", Clamp),     FILTER_FIELD("color", Color),
    FILTER_FIELD("alpha", Alpha),
};
// `color` is the eighth parameter and `alpha` the ninth, and filterCtor's test for exactly 8
// arguments relies on that. Moving or inserting a name means changing that test too.
constexpr const char* kConvolutionParams[] = {"matrixX",       "matrixY", "matrix", "divisor", "bias",
                                              "preserveAlpha", "clamp",   "color",  "alpha"};
constexpr NativeProperty kDisplacementMap[] = {
    FILTER_FIELD("mapBitmap", MapBitmap),
    FILTER_FIELD("mapPoint", MapPoint),
    FILTER_FIELD("componentX", ComponentX),
    FILTER_FIELD("componentY", ComponentY),
    FILTER_FIELD("scaleX", ScaleX),
    FILTER_FIELD("scaleY", ScaleY),
    FILTER_FIELD("mode", Mode),
    FILTER_FIELD("color", Color),
    FILTER_FIELD("alpha", Alpha),
};
// `color` and `alpha` come last and describe the default colour; defaults() starts that alpha at
// 0.
constexpr const char* kDisplacementMapParams[] = {
    "mapBitmap", "mapPoint", "componentX", "componentY", "scaleX", "scaleY", "mode", "color", "alpha"};
constexpr NativeProperty kDropShadow[] = {
    FILTER_FIELD("distance", Distance), FILTER_FIELD("angle", Angle),           FILTER_FIELD("color", Color),
    FILTER_FIELD("alpha", Alpha),       FILTER_FIELD("quality", Quality),       FILTER_FIELD("inner", Inner),
    FILTER_FIELD("knockout", Knockout), FILTER_FIELD("blurX", BlurX),           FILTER_FIELD("blurY", BlurY),
    FILTER_FIELD("strength", Strength), FILTER_FIELD("hideObject", HideObject),
};
constexpr const char* kDropShadowParams[] = {"distance", "angle",   "color", "alpha",    "blurX",     "blurY",
                                             "strength", "quality", "inner", "knockout", "hideObject"};
constexpr NativeProperty kGlow[] = {
    FILTER_FIELD("color", Color), FILTER_FIELD("alpha", Alpha),       FILTER_FIELD("quality", Quality),
    FILTER_FIELD("inner", Inner), FILTER_FIELD("knockout", Knockout), FILTER_FIELD("blurX", BlurX),
    FILTER_FIELD("blurY", BlurY), FILTER_FIELD("strength", Strength),
};
constexpr const char* kGlowParams[] = {"color",    "alpha",   "blurX", "blurY",
                                       "strength", "quality", "inner", "knockout"};
// Used by both gradient kinds, which differ only in the class stored in their state.
constexpr NativeProperty kGradient[] = {
    FILTER_FIELD("distance", Distance), FILTER_FIELD("angle", Angle),     FILTER_FIELD("colors", Colors),
    FILTER_FIELD("alphas", Alphas),     FILTER_FIELD("ratios", Ratios),   FILTER_FIELD("blurX", BlurX),
    FILTER_FIELD("blurY", BlurY),       FILTER_FIELD("quality", Quality), FILTER_FIELD("strength", Strength),
    FILTER_FIELD("knockout", Knockout), FILTER_FIELD("type", Type),
};
// `colors` has to come before `alphas` and `ratios`: it sets the stop count, and with the count
// still 0 the other two would store nothing.
constexpr const char* kGradientParams[] = {"distance", "angle",    "colors",  "alphas", "ratios",  "blurX",
                                           "blurY",    "strength", "quality", "type",   "knockout"};

#undef FILTER_FIELD

// One row per concrete filter class. The spans only point at the constexpr tables above, so
// copying a row copies no properties.
struct KindSpec {
    FilterClass cls;
    const char* name;
    std::span<const NativeProperty> properties;
    std::span<const char* const> params;
};

// The order must match kConstructors, because installFilterClasses pairs the two by index; a
// swapped row would give a class another kind's constructor.
const KindSpec kKinds[] = {
    {FilterClass::Bevel, "BevelFilter", kBevel, kBevelParams},
    {FilterClass::Blur, "BlurFilter", kBlur, kBlurParams},
    {FilterClass::ColorMatrix, "ColorMatrixFilter", kColorMatrix, kColorMatrixParams},
    {FilterClass::Convolution, "ConvolutionFilter", kConvolution, kConvolutionParams},
    {FilterClass::DisplacementMap, "DisplacementMapFilter", kDisplacementMap, kDisplacementMapParams},
    {FilterClass::DropShadow, "DropShadowFilter", kDropShadow, kDropShadowParams},
    {FilterClass::Glow, "GlowFilter", kGlow, kGlowParams},
    {FilterClass::GradientBevel, "GradientBevelFilter", kGradient, kGradientParams},
    {FilterClass::GradientGlow, "GradientGlowFilter", kGradient, kGradientParams},
};

// Null for Base, which has no row; makeWithState passes that null on to its callers.
const KindSpec* specOf(FilterClass cls) {
    for (const KindSpec& k : kKinds)
        if (k.cls == cls)
            return &k;
    return nullptr;
}

// What each kind holds before its constructor's arguments are applied.
FilterState defaults(FilterClass cls) {
    // The field initialisers already suit most kinds; the switch below holds only the exceptions.
    FilterState s;
    s.cls = cls;
    switch (cls) {
    case FilterClass::Glow:
        s.color = 0xff0000;
        s.blurX = s.blurY = 6;
        s.strength = 2;
        break;
    case FilterClass::Convolution:
    case FilterClass::DisplacementMap:
        // The default colour starts fully transparent, so a script that sets only `color` later
        // sees no change in alpha.
        s.alpha = 0;
        break;
    default:
        break;
    }
    return s;
}

// Compares the text, not the pointers, since the names in the two tables are separate literals.
const NativeProperty* propertyNamed(const KindSpec& spec, const char* name) {
    for (const NativeProperty& p : spec.properties)
        if (std::string_view(p.name) == name)
            return &p;
    return nullptr;
}

// The constructor of one kind: its defaults, then each argument given
// through the property's own setter, so that it is clamped the same way.
template <FilterClass Cls> Value filterCtor(Interpreter& in, Object* self, std::vector<Value>& args) {
    in.takeConstructing();
    if (!self)
        return Value();
    // Called again on a filter (a second super()), it reads its arguments
    // into a filter it then drops: the object keeps its own.
    std::unique_ptr<HostData> kept;
    // Moving the old state out lets the setters run as usual on a fresh one without touching it.
    // The argument conversions still happen, with any effect they have on the movie.
    if (self->host)
        kept = std::move(self->host);
    auto data = std::make_unique<FilterData>();
    data->state = defaults(Cls);
    // The new state has to be attached before the loop, because the setters look it up through the
    // object.
    self->host = std::move(data);
    const KindSpec* spec = specOf(Cls);
    // Surplus arguments are ignored. If a conversion throws, the loop stops and the arguments
    // already applied stay applied.
    for (size_t i = 0; spec && i < spec->params.size() && i < args.size() && !in.unwinding(); ++i) {
        // An undefined argument keeps the default, so a script can skip a position. null is not
        // skipped: as a strength, for example, it goes through the number conversion.
        if (args[i].isUndefined())
            continue;
        if (const NativeProperty* p = propertyNamed(*spec, spec->params[i])) {
            std::vector<Value> one{args[i]};
            p->set(in, self, one);
        }
    }
    // A convolution given its colour but no alpha shows that colour whole.
    if (Cls == FilterClass::Convolution && args.size() == 8)
        stateOf(self)->alpha = 255;
    if (kept) {
        // Drops the temporary state and puts the earlier one back; undefined is returned in place
        // of the object.
        self->host = std::move(kept);
        return Value();
    }
    return self;
}

// Attaches no state, which is why a bare BitmapFilter is left out when it appears in a clip's
// list.
Value baseCtor(Interpreter& in, Object* self, std::vector<Value>&) {
    in.takeConstructing();
    return self ? Value(self) : Value();
}

// Creates the object straight from the class's prototype without running a script constructor, so
// the state goes in as given, with no clamping. Lists and strings are duplicated, while mapBitmap
// still points at the same bitmap object. Null when the state's class is Base.
Object* makeWithState(Interpreter& in, const FilterState& state) {
    const KindSpec* spec = specOf(state.cls);
    if (!spec)
        return nullptr;
    Object* o = in.make(ObjectKind::Plain, in.realm().prototype(std::string("flash.filters.") + spec->name));
    auto data = std::make_unique<FilterData>();
    data->state = state;
    o->host = std::move(data);
    return o;
}

// clone(): a new filter of the same kind with the same numbers; the base
// class has nothing to copy.
Value clone(Interpreter& in, Object* self, std::vector<Value>&) {
    FilterState* s = stateOf(self);
    if (!s)
        return Value();
    Object* o = makeWithState(in, *s);
    return o ? Value(o) : Value();
}

// Must stay in the same order as kKinds.
constexpr NativeFunction kConstructors[] = {
    filterCtor<FilterClass::Bevel>,
    filterCtor<FilterClass::Blur>,
    filterCtor<FilterClass::ColorMatrix>,
    filterCtor<FilterClass::Convolution>,
    filterCtor<FilterClass::DisplacementMap>,
    filterCtor<FilterClass::DropShadow>,
    filterCtor<FilterClass::Glow>,
    filterCtor<FilterClass::GradientBevel>,
    filterCtor<FilterClass::GradientGlow>,
};

// Degrees in one radian. Scripts see degrees and the renderer's Filter holds radians, so
// makeFilterObject multiplies and displayFilterOf divides: 45 degrees is about 0.785.
constexpr double kDegrees = 180.0 / 3.14159265358979323846;

// ---- the clip's `filters` property ----

Value getFilters(Interpreter& in, Object* self, std::vector<Value>&) {
    // A receiver that is not a clip, or no longer resolves to a display object, reads as
    // undefined; a clip without filters gives an empty array.
    ClipRef ref;
    if (!self || !self->isClip() || !in.clips().resolve(self, ref) || !ref.object)
        return Value();
    std::vector<Value> items;
    for (const Filter& f : ref.object->filters)
        if (Object* o = makeFilterObject(in, f))
            items.emplace_back(o);
    return in.makeArray(items);
}

Value setFilters(Interpreter& in, Object* self, std::vector<Value>& args) {
    ClipRef ref;
    if (!self || !self->isClip() || !in.clips().resolve(self, ref) || !ref.object)
        return Value();
    // Assigning null, undefined or a plain number leaves the clip's filters as they were. To
    // remove them a script assigns an empty array.
    const Value& list = arg(args, 0);
    if (!list.isObject())
        return Value();
    // The renderer's filter list holds at most 255 entries, as the format's does.
    constexpr double kMaxFilters = 255;
    double length = in.toNumber(in.getOf(list, "length"));
    size_t n = std::isfinite(length) && length > 0 ? static_cast<size_t>(std::min(length, kMaxFilters)) : 0;
    // The new list is completed before the clip's own is replaced. Elements that are not filters
    // are dropped and leave no gap, so three elements with one bad one give two filters.
    std::vector<Filter> filters;
    for (size_t i = 0; i < n; ++i)
        if (std::optional<Filter> f = displayFilterOf(in.getOf(list, std::to_string(i))))
            filters.push_back(std::move(*f));
    ref.object->filters = std::move(filters);
    return Value();
}

constexpr NativeProperty kClipProperties[] = {{"filters", getFilters, setFilters}};

} // namespace

Object* makeFilterObject(Interpreter& in, const Filter& f) {
    // Starts as Base, so a kind that matches no case below yields null from makeWithState.
    FilterState s;
    switch (f.kind) {
    case Filter::Kind::Blur:
        s = defaults(FilterClass::Blur);
        break;
    case Filter::Kind::DropShadow:
        s = defaults(FilterClass::DropShadow);
        break;
    case Filter::Kind::Glow:
        s = defaults(FilterClass::Glow);
        break;
    case Filter::Kind::Bevel:
        s = defaults(FilterClass::Bevel);
        break;
    case Filter::Kind::GradientGlow:
        s = defaults(FilterClass::GradientGlow);
        break;
    case Filter::Kind::GradientBevel:
        s = defaults(FilterClass::GradientBevel);
        break;
    case Filter::Kind::ColorMatrix:
        s = defaults(FilterClass::ColorMatrix);
        break;
    case Filter::Kind::Convolution:
        s = defaults(FilterClass::Convolution);
        break;
    case Filter::Kind::DisplacementMap:
        s = defaults(FilterClass::DisplacementMap);
        break;
    }
    s.blurX = f.blurX;
    s.blurY = f.blurY;
    s.angle = f.angle * kDegrees;
    s.distance = f.distance;
    s.strength = f.strength;
    s.quality = f.passes;
    s.inner = f.inner;
    s.knockout = f.knockout;
    // The two flags have opposite senses: hiding the object means the source is not drawn with the
    // effect.
    s.hideObject = !f.compositeSource;
    s.color = rgbOf(f.color);
    s.alpha = f.color.a;
    s.highlightColor = rgbOf(f.highlightColor);
    s.highlightAlpha = f.highlightColor.a;
    // onTop wins over inner. The text is also filled in for kinds that have no `type` property,
    // where nothing reads it.
    s.type = f.onTop ? "full" : f.inner ? "inner" : "outer";
    s.stops = std::min(f.gradientColors.size(), FilterState::kMaxStops);
    for (size_t i = 0; i < s.stops; ++i) {
        s.colors[i] = rgbOf(f.gradientColors[i]);
        s.alphas[i] = f.gradientColors[i].a;
        // A stop without a ratio gets 0, so the three arrays agree up to `stops`.
        s.ratios[i] = i < f.gradientRatios.size() ? f.gradientRatios[i] : 0;
    }
    s.colorMatrix = f.colorMatrix;
    // Copied only for a convolution, whose script-visible colour is the renderer's defaultColor;
    // the colour taken from f.color above is replaced here.
    if (f.kind == Filter::Kind::Convolution) {
        s.matrixX = f.matrixX;
        s.matrixY = f.matrixY;
        s.convolution = f.convolution;
        s.divisor = f.divisor;
        s.bias = f.bias;
        s.color = rgbOf(f.defaultColor);
        s.alpha = f.defaultColor.a;
        s.clamp = f.clamp;
        s.preserveAlpha = f.preserveAlpha;
    }
    if (f.kind == Filter::Kind::DisplacementMap) {
        // Each read of a clip's filters wraps the pixels in another BitmapData object, so two
        // reads do not give the same `mapBitmap` object.
        s.mapBitmap = f.mapPixels ? makeBitmapDataSharing(in, f.mapPixels) : nullptr;
        s.mapX = f.mapX;
        s.mapY = f.mapY;
        s.componentX = f.componentX;
        s.componentY = f.componentY;
        s.scaleX = f.scaleX;
        s.scaleY = f.scaleY;
        static const char* const kModes[] = {"wrap", "clamp", "ignore", "color"};
        // The names have to follow the order of Filter::MapMode's values. The mask keeps the index
        // within the four entries.
        s.mode = kModes[static_cast<size_t>(f.mapMode) & 3];
    }
    return makeWithState(in, s);
}

// Takes a snapshot of a filter object for the renderer. Anything without filter state, including a
// value that is not an object, gives no filter, and setFilters then skips it.
std::optional<Filter> displayFilterOf(const Value& v) {
    const FilterState* s = stateOf(v.objectOrNull());
    if (!s)
        return std::nullopt;
    Filter f;
    switch (s->cls) {
    case FilterClass::Blur:
        f.kind = Filter::Kind::Blur;
        break;
    case FilterClass::DropShadow:
        f.kind = Filter::Kind::DropShadow;
        break;
    case FilterClass::Glow:
        f.kind = Filter::Kind::Glow;
        break;
    case FilterClass::Bevel:
        f.kind = Filter::Kind::Bevel;
        break;
    case FilterClass::GradientGlow:
        f.kind = Filter::Kind::GradientGlow;
        break;
    case FilterClass::GradientBevel:
        f.kind = Filter::Kind::GradientBevel;
        break;
    case FilterClass::ColorMatrix:
        f.kind = Filter::Kind::ColorMatrix;
        break;
    case FilterClass::Convolution:
        f.kind = Filter::Kind::Convolution;
        break;
    case FilterClass::DisplacementMap:
        f.kind = Filter::Kind::DisplacementMap;
        break;
    default:
        return std::nullopt;
    }
    f.blurX = s->blurX;
    f.blurY = s->blurY;
    f.angle = s->angle / kDegrees;
    f.distance = s->distance;
    f.strength = s->strength;
    f.passes = s->quality;
    f.knockout = s->knockout;
    f.compositeSource = !s->hideObject;
    // The same pair is also written to defaultColor further down, whatever the kind, so each kind
    // finds its colour where it looks for it.
    f.color = rgbaOf(s->color, s->alpha);
    f.highlightColor = rgbaOf(s->highlightColor, s->highlightAlpha);
    // These kinds express inner and outer through `type`, the others through the `inner` flag.
    // Reading `type` for a drop shadow would make it inner by default.
    bool typed = s->cls == FilterClass::Bevel || s->cls == FilterClass::GradientBevel ||
                 s->cls == FilterClass::GradientGlow;
    f.inner = typed ? s->type == "inner" : s->inner;
    // "full" gives onTop without inner, "inner" gives inner alone, and "outer" leaves both false.
    f.onTop = typed && s->type == "full";
    for (size_t i = 0; i < s->stops; ++i) {
        f.gradientColors.push_back(rgbaOf(s->colors[i], s->alphas[i]));
        f.gradientRatios.push_back(s->ratios[i]);
    }
    f.colorMatrix = s->colorMatrix;
    f.matrixX = s->matrixX;
    f.matrixY = s->matrixY;
    f.convolution = s->convolution;
    // Makes the length match the grid exactly, which the stored list need not do: 9 numbers kept
    // from a 3 x 3 grid become 4 once the grid is 2 x 2.
    f.convolution.resize(static_cast<size_t>(s->matrixX) * static_cast<size_t>(s->matrixY), 0.0f);
    f.divisor = static_cast<float>(s->divisor);
    f.bias = static_cast<float>(s->bias);
    f.defaultColor = rgbaOf(s->color, s->alpha);
    f.clamp = s->clamp;
    f.preserveAlpha = s->preserveAlpha;
    if (s->mapBitmap)
        f.mapPixels = bitmapSharedPixelsOf(s->mapBitmap);
    // The cast cannot overflow, since the mapPoint setter stores only whole numbers in the int
    // range.
    f.mapX = static_cast<int>(s->mapX);
    f.mapY = static_cast<int>(s->mapY);
    f.componentX = s->componentX;
    f.componentY = s->componentY;
    f.scaleX = s->scaleX;
    f.scaleY = s->scaleY;
    f.mapMode = s->mode == "clamp"    ? Filter::MapMode::Clamp
                : s->mode == "ignore" ? Filter::MapMode::Ignore
                : s->mode == "color"  ? Filter::MapMode::Color
                                      : Filter::MapMode::Wrap;
    return f;
}

void installFilterClasses(Interpreter& in) {
    constexpr NativeMethod kBaseMethods[] = {
        {"clone", [](Interpreter&, Object*, std::vector<Value>&) { return Value(); }}};
    // Installed first because every kind below needs its prototype as a parent.
    BuiltClass base = definePackageClass(in, "flash.filters", "BitmapFilter",
                                         {.constructor = baseCtor, .methods = kBaseMethods});
    for (size_t i = 0; i < std::size(kKinds); ++i) {
        const KindSpec& kind = kKinds[i];
        BuiltClass built =
            definePackageClass(in, "flash.filters", kind.name, {.constructor = kConstructors[i]});
        // Links the kind to BitmapFilter, so scripts find the base's members by inheritance; the
        // `clone` defined below hides the base's version, which returns undefined.
        built.prototype->setProto(base.prototype);
        // Enumerable, in the order movies list them, clone last.
        for (const NativeProperty& p : kind.properties) {
            // The properties are accessors on the prototype, and the values live in each object's
            // state, so an instance needs no slots of its own for them.
            Object::Slot& slot = built.prototype->define(p.name, Value(), 0);
            slot.getter = in.makeNative(p.get);
            slot.setter = in.makeNative(p.set);
        }
        built.prototype->define("clone", in.makeNative(clone), 0);
    }
    // Without a clip prototype in the realm, the filter classes are still installed but clips get
    // no `filters` property.
    if (Object* clipProto = in.realm().clipProto)
        defineProperties(in, clipProto, kClipProperties);
}

} // namespace swf::avm1
