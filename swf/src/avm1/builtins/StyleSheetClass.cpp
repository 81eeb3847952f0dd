// TextField.StyleSheet: named styles (plain objects of CSS properties in
// their script spelling, fontFamily, fontSize, ...), read from CSS text or
// set one by one, and the text formats they turn into for HTML fields.
#include <algorithm>
#include <cctype>
#include <cmath>

#include <swf/text/Html.h>

#include "../Args.h"
#include "../Interpreter.h"
#include "Builtins.h"
#include "ClassBuilder.h"
#include "LoadingSupport.h"
#include "TextFieldObject.h"
#include "TextFormatObject.h"

namespace swf::avm1 {
namespace {

class StyleSheetHost : public HostData {
  public:
    // Styles in the order they were first set; names keep and compare their case.
    std::vector<std::pair<std::string, Object*>> styles;
    void visitReferences(const std::function<void(Object*)>& visit) const override {
        for (const auto& [name, style] : styles)
            visit(style);
    }
};

std::string lower(std::string s) {
    for (char& c : s)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return s;
}

std::string trim(const std::string& s) {
    size_t b = s.find_first_not_of(" \t\r\n");
    if (b == std::string::npos)
        return {};
    size_t e = s.find_last_not_of(" \t\r\n");
    return s.substr(b, e - b + 1);
}

StyleSheetHost* sheetOf(Object* self) {
    return self ? dynamic_cast<StyleSheetHost*>(self->host.get()) : nullptr;
}

Object** findStyle(StyleSheetHost& sheet, const std::string& name) {
    for (auto& [n, style] : sheet.styles)
        if (n == name)
            return &style;
    return nullptr;
}

// A copy, so that changing what getStyle gave changes nothing in the sheet.
Object* copyOf(Interpreter& in, Object* from) {
    Object* copy = in.makeObject();
    for (const std::string& name : in.enumerate(from))
        in.set(copy, name, in.get(from, name));
    return copy;
}

void putStyle(Interpreter& in, StyleSheetHost& sheet, const std::string& name, Object* style) {
    Object** at = findStyle(sheet, name);
    if (!style) {
        if (at)
            std::erase_if(sheet.styles, [&](const auto& s) { return &s.second == at; });
        return;
    }
    Object* copy = copyOf(in, style);
    if (at)
        *at = copy;
    else
        sheet.styles.emplace_back(name, copy);
}

// "font-family" -> "fontFamily"
std::string camelCase(const std::string& css) {
    std::string out;
    bool up = false;
    for (char c : css) {
        if (c == '-') {
            up = true;
            continue;
        }
        out += up ? static_cast<char>(std::toupper(static_cast<unsigned char>(c))) : c;
        up = false;
    }
    return out;
}

// Parses CSS text into (selector, declarations) pairs; false when it does not read.
bool parseCss(const std::string& css,
              std::vector<std::pair<std::string, std::vector<std::pair<std::string, std::string>>>>& out) {
    std::string text;
    // Comments go first.
    for (size_t i = 0; i < css.size(); ++i) {
        if (css.compare(i, 2, "/*") == 0) {
            size_t end = css.find("*/", i + 2);
            if (end == std::string::npos)
                return false;
            i = end + 1;
            continue;
        }
        text += css[i];
    }
    size_t i = 0;
    while (true) {
        size_t open = text.find('{', i);
        if (open == std::string::npos)
            return trim(text.substr(i)).empty();
        size_t close = text.find('}', open);
        if (close == std::string::npos)
            return false;
        std::vector<std::pair<std::string, std::string>> declarations;
        std::string body = text.substr(open + 1, close - open - 1);
        size_t start = 0;
        while (start < body.size()) {
            size_t semi = body.find(';', start);
            if (semi == std::string::npos)
                semi = body.size();
            std::string decl = body.substr(start, semi - start);
            size_t colon = decl.find(':');
            if (colon != std::string::npos) {
                std::string name = trim(decl.substr(0, colon));
                if (!name.empty()) {
                    // A value keeps the blanks before the ';' or '}' that ends it.
                    std::string value = decl.substr(colon + 1);
                    value.erase(0, std::min(value.size(), value.find_first_not_of(" \t\r\n")));
                    declarations.emplace_back(camelCase(name), value);
                }
            } else if (!trim(decl).empty()) {
                return false;
            }
            start = semi + 1;
        }
        std::string selectors = text.substr(i, open - i);
        size_t s = 0;
        while (s <= selectors.size()) {
            size_t comma = selectors.find(',', s);
            if (comma == std::string::npos)
                comma = selectors.size();
            std::string name = trim(selectors.substr(s, comma - s));
            if (name.empty())
                return false;
            out.emplace_back(name, declarations);
            s = comma + 1;
        }
        i = close + 1;
    }
}

// A number as style values give it: the number a text starts with (blanks
// before it allowed), NaN when it starts with none.
double styleNumber(Interpreter& in, const Value& v) {
    if (v.isNumber())
        return v.asNumber();
    std::string text = in.toString(v);
    size_t start = text.find_first_not_of(" \t\r\n");
    if (start == std::string::npos)
        return std::nan("");
    return text::leadingNumber(text.substr(start)).value_or(std::nan(""));
}

// A length in whole pixels, cut toward zero; NaN reads as 0.
double wholePixels(double n) {
    return std::isnan(n) ? 0 : std::trunc(n);
}

// The family list: each name without the blanks before it, empty names dropped.
std::string fontFamilies(const std::string& list) {
    static const std::pair<const char*, const char*> kGeneric[] = {
        {"sans-serif", "_sans"}, {"serif", "_serif"}, {"mono", "_typewriter"}};
    std::string out;
    size_t start = 0;
    while (start <= list.size()) {
        size_t comma = std::min(list.find(',', start), list.size());
        std::string name = list.substr(start, comma - start);
        name.erase(0, std::min(name.size(), name.find_first_not_of(" \t\r\n")));
        if (name.size() >= 2 && (name.front() == '"' || name.front() == '\'') && name.back() == name.front())
            name = name.substr(1, name.size() - 2);
        for (const auto& [css, device] : kGeneric)
            if (name == css)
                name = device;
        if (!name.empty())
            out += (out.empty() ? "" : ",") + name;
        start = comma + 1;
    }
    return out;
}

// A style as the TextFormat a new one starts from (display block, no
// kerning) with what the style sets. A member that is unset, empty, false
// or 0 sets nothing; words (italic, bold, ...) count only as written.
text::TextFormat formatOfStyle(Interpreter& in, Object* style) {
    text::TextFormat f;
    f.display = "block";
    f.kerning = false;
    if (!style)
        return f;
    auto member = [&](const char* name) -> std::optional<Value> {
        Value v = in.get(style, name);
        if (!in.toBoolean(v))
            return std::nullopt;
        return v;
    };
    auto word = [&](const char* name) -> std::string {
        auto v = member(name);
        return v && v->isString() ? in.toString(*v) : std::string();
    };
    if (std::string c = word("color");
        c.size() == 7 && c[0] == '#' && std::all_of(c.begin() + 1, c.end(), [](char ch) {
            return std::isxdigit(static_cast<unsigned char>(ch));
        }))
        f.color = text::hexColour(c);
    if (auto v = member("fontFamily"))
        f.font = fontFamilies(in.toString(*v));
    if (auto v = member("fontSize")) {
        double n = wholePixels(styleNumber(in, *v));
        if (n > 0)
            f.size = n;
    }
    const std::pair<const char*, std::pair<const char*, const char*>> kSwitches[] = {
        {"fontStyle", {"normal", "italic"}},
        {"fontWeight", {"normal", "bold"}},
        {"textDecoration", {"none", "underline"}}};
    std::optional<bool> text::TextFormat::*const kSwitchMembers[] = {
        &text::TextFormat::italic, &text::TextFormat::bold, &text::TextFormat::underline};
    for (size_t i = 0; i < std::size(kSwitches); ++i) {
        std::string w = word(kSwitches[i].first);
        if (w == kSwitches[i].second.first || w == kSwitches[i].second.second)
            f.*kSwitchMembers[i] = w == kSwitches[i].second.second;
    }
    if (std::string a = lower(word("textAlign"));
        a == "left" || a == "right" || a == "center" || a == "justify")
        f.align = a;
    if (auto v = member("marginLeft"))
        f.leftMargin = std::max(0.0, wholePixels(styleNumber(in, *v)));
    if (auto v = member("marginRight"))
        f.rightMargin = std::max(0.0, wholePixels(styleNumber(in, *v)));
    if (auto v = member("leading"))
        f.leading = wholePixels(styleNumber(in, *v));
    if (auto v = member("letterSpacing")) {
        double n = styleNumber(in, *v);
        f.letterSpacing = std::isnan(n) ? n : std::trunc(n);
    }
    if (auto v = member("kerning"); v && !v->isBool()) {
        double n = styleNumber(in, *v);
        f.kerning = in.toString(*v) == "true" || (!std::isnan(n) && std::trunc(n) != 0);
    }
    if (std::string d = word("display"); d == "inline" || d == "none")
        f.display = d;
    return f;
}

Value styleSheetCtor(Interpreter& in, Object* self, std::vector<Value>&) {
    if (in.takeConstructing() && self)
        self->host = std::make_unique<StyleSheetHost>();
    return {};
}

Value getStyle(Interpreter& in, Object* self, std::vector<Value>& args) {
    StyleSheetHost* sheet = sheetOf(self);
    if (!sheet)
        return {};
    Object** style = findStyle(*sheet, in.toString(arg(args, 0)));
    return style ? Value(copyOf(in, *style)) : Value::null();
}

Value setStyle(Interpreter& in, Object* self, std::vector<Value>& args) {
    StyleSheetHost* sheet = sheetOf(self);
    if (sheet && !args.empty())
        putStyle(in, *sheet, in.toString(args[0]), arg(args, 1).objectOrNull());
    return {};
}

Value getStyleNames(Interpreter& in, Object* self, std::vector<Value>&) {
    StyleSheetHost* sheet = sheetOf(self);
    if (!sheet)
        return {};
    std::vector<Value> names;
    for (const auto& [name, style] : sheet->styles)
        names.emplace_back(name);
    return in.makeArray(names);
}

Value clearStyles(Interpreter&, Object* self, std::vector<Value>&) {
    if (StyleSheetHost* sheet = sheetOf(self))
        sheet->styles.clear();
    return {};
}

Value parseCSSMethod(Interpreter& in, Object* self, std::vector<Value>& args) {
    StyleSheetHost* sheet = sheetOf(self);
    if (!sheet)
        return {};
    std::vector<std::pair<std::string, std::vector<std::pair<std::string, std::string>>>> rules;
    if (!parseCss(in.toString(arg(args, 0)), rules))
        return false;
    // A selector the text names again takes the new style whole; the
    // others stay as they were.
    for (const auto& [selector, declarations] : rules) {
        Object* style = in.makeObject();
        for (const auto& [name, value] : declarations)
            in.set(style, name, value);
        if (Object** existing = findStyle(*sheet, selector))
            *existing = style;
        else
            sheet->styles.emplace_back(selector, style);
    }
    return true;
}

// A loaded file goes through the sheet's own parse; onLoad says whether it read.
Value onData(Interpreter& in, Object* self, std::vector<Value>& args) {
    if (!self)
        return {};
    const Value& text = arg(args, 0);
    bool ok = !text.isUndefined() && in.toBoolean(in.callMethod(self, "parse", {text}));
    if (ok)
        in.set(self, "loaded", true);
    in.callMethod(self, "onLoad", {Value(ok)});
    return {};
}

Value transform(Interpreter& in, Object*, std::vector<Value>& args) {
    if (arg(args, 0).isNullish())
        return Value::null();
    return makeTextFormat(in, formatOfStyle(in, arg(args, 0).objectOrNull()));
}

constexpr NativeMethod kMethods[] = {
    {"getStyle", getStyle},          {"setStyle", setStyle},        {"getStyleNames", getStyleNames},
    {"clear", clearStyles},          {"parseCSS", parseCSSMethod},  {"transform", transform},
    {"parse", parseCSSMethod},       {"load", loadMethod},          {"onData", onData},
    {"getBytesLoaded", loadedBytes}, {"getBytesTotal", totalBytes},
};

} // namespace

std::optional<text::TextFormat> styleSheetFormat(Interpreter& in, Object* sheet,
                                                 const std::string& selector) {
    StyleSheetHost* host = sheetOf(sheet);
    if (!host)
        return std::nullopt;
    Object** style = findStyle(*host, selector);
    if (!style)
        return std::nullopt;
    // A script may override transform to make its own formats.
    Value made = in.callMethod(sheet, "transform", {Value(*style)});
    if (const text::TextFormat* f = textFormatOf(made))
        return *f;
    return formatOfStyle(in, *style);
}

void installStyleSheetClass(Interpreter& in) {
    // Lives on TextField as TextField.StyleSheet, not on _global.
    BuiltClass built = defineClass(in, ClassSpec{nullptr, styleSheetCtor, kMethods});
    in.realm().prototypes["TextField.StyleSheet"] = built.prototype;
    if (Object* textField = in.get(in.global(), "TextField").objectOrNull())
        textField->define("StyleSheet", built.constructor, PropFlag::DontEnum | PropFlag::HiddenBelow7);
}

} // namespace swf::avm1
