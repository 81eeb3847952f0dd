// TextFormat: a character and paragraph format as scripts see it. Each
// member is null until set; setting converts the value as the member's type
// asks (whole pixels rounded half to even, colours as 32-bit numbers).
#include <algorithm>
#include <climits>
#include <cmath>
#include <optional>
#include <type_traits>
#include <utility>

#include <swf/text/TextLayout.h>

#include "../Args.h"
#include "../Interpreter.h"
#include "../Text.h"
#include "Builtins.h"
#include "ClassBuilder.h"
#include "TextFormatObject.h"

namespace swf::avm1 {
namespace {

using text::TextFormat;

TextFormat* formatOf(Object* self) {
    auto* host = self ? dynamic_cast<TextFormatHost*>(self->host.get()) : nullptr;
    return host ? &host->format : nullptr;
}

// Whole pixels: from version 8 on half-way values go to the even
// neighbour, before it fractions are cut off; what does not fit 32 bits (NaN
// and the infinities too) becomes the lowest 32-bit number.
double wholePixels(double v, int version) {
    if (!(v >= static_cast<double>(INT_MIN) && v <= static_cast<double>(INT_MAX)))
        return INT_MIN;
    return version >= 8 ? std::nearbyint(v) : std::trunc(v);
}

// Fonts are named by at most this many characters; longer names are cut.
constexpr size_t kMaxFontName = 64;

// Each member reads as its value or null; setting null or undefined unsets
// it, anything else is converted by the member's own rule.
template <auto M> Value getMember(Interpreter&, Object* self, std::vector<Value>&) {
    TextFormat* f = formatOf(self);
    if (!f)
        return {};
    const auto& v = f->*M;
    if (!v)
        return Value::null();
    if constexpr (std::is_same_v<std::decay_t<decltype(*v)>, uint32_t>)
        return static_cast<double>(*v);
    else
        return *v;
}

template <auto M, auto Convert> Value setMember(Interpreter& in, Object* self, std::vector<Value>& args) {
    TextFormat* f = formatOf(self);
    if (!f)
        return {};
    const Value& v = arg(args, 0);
    if (v.isNullish())
        (f->*M).reset();
    else
        f->*M = Convert(in, v);
    return {};
}

std::string asText(Interpreter& in, const Value& v) {
    return in.toString(v);
}
std::string asFontName(Interpreter& in, const Value& v) {
    auto chars = decodeUtf8(in.toString(v));
    if (chars.size() > kMaxFontName)
        chars.resize(kMaxFontName);
    return encodeUtf8(chars);
}
bool asFlag(Interpreter& in, const Value& v) {
    return in.toBoolean(v);
}
double asNumber(Interpreter& in, const Value& v) {
    return in.toNumber(v);
}
double asWholePixels(Interpreter& in, const Value& v) {
    return wholePixels(in.toNumber(v), in.version());
}
// Margins are never negative, indents and leading not before version 8:
// what is not above zero (NaN too) becomes 0 before the 32-bit cut.
double asMargin(Interpreter& in, const Value& v) {
    double n = in.toNumber(v);
    return wholePixels(n > 0 ? n : 0, in.version());
}
double asIndent(Interpreter& in, const Value& v) {
    return in.version() >= 8 ? asWholePixels(in, v) : asMargin(in, v);
}
// Colours keep all 32 bits of the number, as scripts read them back.
uint32_t asColour(Interpreter& in, const Value& v) {
    return static_cast<uint32_t>(in.toInt32(v));
}

// Only the four alignments are taken; any other value, null too, leaves the
// member as it was.
Value setAlign(Interpreter& in, Object* self, std::vector<Value>& args) {
    TextFormat* f = formatOf(self);
    if (!f)
        return {};
    const Value& v = arg(args, 0);
    if (v.isNullish())
        return {};
    std::string s = in.toString(v);
    for (char& c : s)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    if (s == "left" || s == "right" || s == "center" || s == "justify")
        f->align = s;
    return {};
}

Value getTabStops(Interpreter& in, Object* self, std::vector<Value>&) {
    TextFormat* f = formatOf(self);
    if (!f)
        return {};
    if (!f->tabStops)
        return Value::null();
    std::vector<Value> items(f->tabStops->begin(), f->tabStops->end());
    return in.makeArray(items);
}
Value setTabStops(Interpreter& in, Object* self, std::vector<Value>& args) {
    TextFormat* f = formatOf(self);
    if (!f)
        return {};
    Object* list = arg(args, 0).objectOrNull();
    if (!list) {
        f->tabStops = std::nullopt;
        return {};
    }
    // Any object with a length serves as the list.
    std::vector<double> stops;
    double length = in.toInteger(in.get(list, "length"));
    for (double i = 0; i < length && in.charge(1); ++i)
        stops.push_back(
            wholePixels(in.toNumber(in.get(list, std::to_string(static_cast<uint32_t>(i)))), in.version()));
    f->tabStops = stops;
    return {};
}

// "inline" and "none" are taken; anything else, null too, makes the text a block.
Value setDisplay(Interpreter& in, Object* self, std::vector<Value>& args) {
    TextFormat* f = formatOf(self);
    if (!f)
        return {};
    const Value& v = arg(args, 0);
    std::string s = v.isNullish() ? std::string() : in.toString(v);
    f->display = s == "inline" || s == "none" ? s : "block";
    return {};
}

// new TextFormat(font, size, color, bold, italic, underline, url, target,
// align, leftMargin, rightMargin, indent, leading)
Value textFormatCtor(Interpreter& in, Object* self, std::vector<Value>& args) {
    bool constructing = in.takeConstructing();
    if (!constructing || !self)
        return {};
    auto host = std::make_unique<TextFormatHost>();
    host->format.display = "block";
    self->host = std::move(host);
    // The constructor's numbers are cut to 32-bit integers as they are, with
    // none of the setters' rounding or limits; the rest go through the setters.
    static const char* const kOrder[] = {"font",        "size",   "color",  "bold",  "italic",
                                         "underline",   "url",    "target", "align", "leftMargin",
                                         "rightMargin", "indent", "leading"};
    static const std::pair<size_t, std::optional<double> TextFormat::*> kNumbers[] = {
        {1, &TextFormat::size},
        {9, &TextFormat::leftMargin},
        {10, &TextFormat::rightMargin},
        {11, &TextFormat::indent},
        {12, &TextFormat::leading}};
    for (size_t i = 0; i < args.size() && i < std::size(kOrder); ++i) {
        if (args[i].isUndefined())
            continue;
        auto number = std::find_if(std::begin(kNumbers), std::end(kNumbers),
                                   [i](const auto& n) { return n.first == i; });
        if (number == std::end(kNumbers))
            in.set(self, kOrder[i], args[i]);
        else if (TextFormat* format = formatOf(self); format && !args[i].isNull())
            format->*(number->second) = static_cast<double>(in.toInt32(args[i]));
    }
    return {};
}

// The size a text would take in this format: on one line, or wrapped to a
// field of the given width.
Value getTextExtent(Interpreter& in, Object* self, std::vector<Value>& args) {
    TextFormat* own = formatOf(self);
    if (!own || args.empty())
        return {};
    TextFormat f = TextFormat::fieldDefault();
    f.apply(*own);
    auto chars = decodeUtf8(in.toString(args[0]));
    std::u32string s(chars.begin(), chars.end());
    text::FormatMap formats;
    formats.assign(s.size(), f);
    text::LayoutParams params;
    const Value& width = arg(args, 1);
    // The width is converted once: a valueOf is called once.
    const double fieldWidth = width.isNullish() ? 0 : in.toNumber(width);
    if (!width.isNullish()) {
        params.wordWrap = true;
        params.width = std::max(0.0, fieldWidth - 4);
    }
    text::TextLayout layout = text::layoutText(s, formats, f, params);
    Object* out = in.makeObject();
    const text::LayoutLine& first = layout.lines.front();
    in.set(out, "ascent", std::round(first.ascent));
    in.set(out, "descent", std::round(first.descent));
    in.set(out, "width", std::round(layout.textWidth));
    in.set(out, "height", std::round(layout.textHeight));
    in.set(out, "textFieldWidth", params.wordWrap ? fieldWidth : std::round(layout.textWidth) + 4);
    in.set(out, "textFieldHeight", std::round(layout.textHeight) + 4);
    return out;
}

constexpr NativeProperty kProperties[] = {
    {"font", getMember<&TextFormat::font>, setMember<&TextFormat::font, asFontName>},
    {"size", getMember<&TextFormat::size>, setMember<&TextFormat::size, asWholePixels>},
    {"color", getMember<&TextFormat::color>, setMember<&TextFormat::color, asColour>},
    {"url", getMember<&TextFormat::url>, setMember<&TextFormat::url, asText>},
    {"target", getMember<&TextFormat::target>, setMember<&TextFormat::target, asText>},
    {"bold", getMember<&TextFormat::bold>, setMember<&TextFormat::bold, asFlag>},
    {"italic", getMember<&TextFormat::italic>, setMember<&TextFormat::italic, asFlag>},
    {"underline", getMember<&TextFormat::underline>, setMember<&TextFormat::underline, asFlag>},
    {"align", getMember<&TextFormat::align>, setAlign},
    {"leftMargin", getMember<&TextFormat::leftMargin>, setMember<&TextFormat::leftMargin, asMargin>},
    {"rightMargin", getMember<&TextFormat::rightMargin>, setMember<&TextFormat::rightMargin, asMargin>},
    {"indent", getMember<&TextFormat::indent>, setMember<&TextFormat::indent, asIndent>},
    {"leading", getMember<&TextFormat::leading>, setMember<&TextFormat::leading, asIndent>},
    {"blockIndent", getMember<&TextFormat::blockIndent>, setMember<&TextFormat::blockIndent, asIndent>},
    {"tabStops", getTabStops, setTabStops},
    {"bullet", getMember<&TextFormat::bullet>, setMember<&TextFormat::bullet, asFlag>},
    {"kerning", getMember<&TextFormat::kerning>, setMember<&TextFormat::kerning, asFlag>},
    {"letterSpacing", getMember<&TextFormat::letterSpacing>, setMember<&TextFormat::letterSpacing, asNumber>},
    {"display", getMember<&TextFormat::display>, setDisplay},
};

constexpr NativeMethod kMethods[] = {{"getTextExtent", getTextExtent}};

} // namespace

const text::TextFormat* textFormatOf(const Value& v) {
    return formatOf(v.objectOrNull());
}

Object* makeTextFormat(Interpreter& in, const text::TextFormat& f) {
    Object* o = in.make(ObjectKind::Plain, in.realm().prototype("TextFormat"));
    auto host = std::make_unique<TextFormatHost>();
    host->format = f;
    o->host = std::move(host);
    if (Object* ctor = in.get(in.global(), "TextFormat").objectOrNull())
        o->define("__constructor__", ctor, PropFlag::DontEnum);
    return o;
}

void installTextFormatClass(Interpreter& in) {
    defineClass(in, ClassSpec{"TextFormat", textFormatCtor, kMethods, kProperties});
}

} // namespace swf::avm1
