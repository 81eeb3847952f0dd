// TextFormat: a character and paragraph format as scripts see it. Each
// member is null until set; setting converts the value as the member's type
// asks (whole pixels rounded half to even, colours as 32-bit numbers).
#include <climits>
#include <cmath>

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

// Whole pixels: half-way values go to the even neighbour; what does not fit
// 32 bits (NaN and the infinities too) becomes the lowest 32-bit number.
double wholePixels(double v) {
    if (!(v >= static_cast<double>(INT_MIN) && v <= static_cast<double>(INT_MAX)))
        return INT_MIN;
    return std::nearbyint(v);
}

// Margins are never negative.
double marginPixels(double v) {
    return wholePixels(v > 0 ? v : 0);
}

template <typename T> Value orNull(const std::optional<T>& v) {
    return v ? Value(*v) : Value::null();
}

using NumberMember = std::optional<double> TextFormat::*;
using TextMember = std::optional<std::string> TextFormat::*;
using FlagMember = std::optional<bool> TextFormat::*;

template <NumberMember M> Value getNumber(Interpreter&, Object* self, std::vector<Value>&) {
    TextFormat* f = formatOf(self);
    return f ? orNull(f->*M) : Value();
}
template <NumberMember M, double (*Convert)(double)>
Value setNumber(Interpreter& in, Object* self, std::vector<Value>& args) {
    TextFormat* f = formatOf(self);
    if (!f)
        return {};
    const Value& v = arg(args, 0);
    if (v.isNullish())
        f->*M = std::nullopt;
    else
        f->*M = Convert(in.toNumber(v));
    return {};
}
double asIs(double v) {
    return v;
}

template <TextMember M> Value getText(Interpreter&, Object* self, std::vector<Value>&) {
    TextFormat* f = formatOf(self);
    return f ? orNull(f->*M) : Value();
}
template <TextMember M> Value setText(Interpreter& in, Object* self, std::vector<Value>& args) {
    TextFormat* f = formatOf(self);
    if (!f)
        return {};
    const Value& v = arg(args, 0);
    if (v.isNullish())
        f->*M = std::nullopt;
    else
        f->*M = in.toString(v);
    return {};
}

template <FlagMember M> Value getFlag(Interpreter&, Object* self, std::vector<Value>&) {
    TextFormat* f = formatOf(self);
    return f ? orNull(f->*M) : Value();
}
template <FlagMember M> Value setFlag(Interpreter& in, Object* self, std::vector<Value>& args) {
    TextFormat* f = formatOf(self);
    if (!f)
        return {};
    const Value& v = arg(args, 0);
    if (v.isNullish())
        f->*M = std::nullopt;
    else
        f->*M = in.toBoolean(v);
    return {};
}

Value getColor(Interpreter&, Object* self, std::vector<Value>&) {
    TextFormat* f = formatOf(self);
    return !f ? Value() : f->color ? Value(static_cast<double>(*f->color)) : Value::null();
}
Value setColor(Interpreter& in, Object* self, std::vector<Value>& args) {
    TextFormat* f = formatOf(self);
    if (!f)
        return {};
    const Value& v = arg(args, 0);
    if (v.isNullish())
        f->color = std::nullopt;
    else
        f->color = static_cast<uint32_t>(in.toInt32(v));
    return {};
}

// Only the four alignments are taken; any other text leaves the member as it was.
Value setAlign(Interpreter& in, Object* self, std::vector<Value>& args) {
    TextFormat* f = formatOf(self);
    if (!f)
        return {};
    const Value& v = arg(args, 0);
    if (v.isNullish()) {
        f->align = std::nullopt;
        return {};
    }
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
    if (list->kind() != ObjectKind::Array)
        return {};
    std::vector<double> stops;
    for (uint32_t i = 0; i < list->length && in.charge(1); ++i)
        stops.push_back(wholePixels(in.toNumber(in.get(list, std::to_string(i)))));
    f->tabStops = stops;
    return {};
}

Value setDisplay(Interpreter& in, Object* self, std::vector<Value>& args) {
    TextFormat* f = formatOf(self);
    if (!f)
        return {};
    const Value& v = arg(args, 0);
    if (v.isNullish())
        return {};
    std::string s = in.toString(v);
    if (s == "block" || s == "inline" || s == "none")
        f->display = s;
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
    static const char* const kOrder[] = {"font",        "size",   "color",  "bold",  "italic",
                                         "underline",   "url",    "target", "align", "leftMargin",
                                         "rightMargin", "indent", "leading"};
    for (size_t i = 0; i < args.size() && i < std::size(kOrder); ++i)
        if (!args[i].isUndefined())
            in.set(self, kOrder[i], args[i]);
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
    if (!width.isNullish()) {
        params.wordWrap = true;
        params.width = std::max(0.0, in.toNumber(width) - 4);
    }
    text::TextLayout layout = text::layoutText(s, formats, f, params);
    Object* out = in.makeObject();
    const text::LayoutLine& first = layout.lines.front();
    in.set(out, "ascent", std::round(first.ascent));
    in.set(out, "descent", std::round(first.descent));
    in.set(out, "width", std::round(layout.textWidth));
    in.set(out, "height", std::round(layout.textHeight));
    in.set(out, "textFieldWidth", params.wordWrap ? in.toNumber(width) : std::round(layout.textWidth) + 4);
    in.set(out, "textFieldHeight", std::round(layout.textHeight) + 4);
    return out;
}

constexpr NativeProperty kProperties[] = {
    {"font", getText<&TextFormat::font>, setText<&TextFormat::font>},
    {"size", getNumber<&TextFormat::size>, setNumber<&TextFormat::size, wholePixels>},
    {"color", getColor, setColor},
    {"url", getText<&TextFormat::url>, setText<&TextFormat::url>},
    {"target", getText<&TextFormat::target>, setText<&TextFormat::target>},
    {"bold", getFlag<&TextFormat::bold>, setFlag<&TextFormat::bold>},
    {"italic", getFlag<&TextFormat::italic>, setFlag<&TextFormat::italic>},
    {"underline", getFlag<&TextFormat::underline>, setFlag<&TextFormat::underline>},
    {"align", getText<&TextFormat::align>, setAlign},
    {"leftMargin", getNumber<&TextFormat::leftMargin>, setNumber<&TextFormat::leftMargin, marginPixels>},
    {"rightMargin", getNumber<&TextFormat::rightMargin>, setNumber<&TextFormat::rightMargin, marginPixels>},
    {"indent", getNumber<&TextFormat::indent>, setNumber<&TextFormat::indent, wholePixels>},
    {"leading", getNumber<&TextFormat::leading>, setNumber<&TextFormat::leading, wholePixels>},
    {"blockIndent", getNumber<&TextFormat::blockIndent>, setNumber<&TextFormat::blockIndent, wholePixels>},
    {"tabStops", getTabStops, setTabStops},
    {"bullet", getFlag<&TextFormat::bullet>, setFlag<&TextFormat::bullet>},
    {"kerning", getFlag<&TextFormat::kerning>, setFlag<&TextFormat::kerning>},
    {"letterSpacing", getNumber<&TextFormat::letterSpacing>, setNumber<&TextFormat::letterSpacing, asIs>},
    {"display", getText<&TextFormat::display>, setDisplay},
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
