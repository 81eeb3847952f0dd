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

// Marks an object made by the StyleSheet constructor. Its styles live in
// two plain members scripts can read: _css holds each style as set (a copy
// of the object, or null), _styles what transform made of it.
class StyleSheetHost : public HostData {};

std::string lower(std::string s) {
    for (char& c : s)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return s;
}

bool isBlank(char c) {
    return c == ' ' || c == '\t' || c == '\r' || c == '\n';
}

std::string trim(const std::string& s) {
    size_t b = s.find_first_not_of(" \t\r\n");
    if (b == std::string::npos)
        return {};
    size_t e = s.find_last_not_of(" \t\r\n");
    return s.substr(b, e - b + 1);
}

StyleSheetHost* sheetOf(Object* self) {
    // Gives null for a missing object, one without a host and one whose host is of another kind,
    // so callers need only one test.
    return self ? dynamic_cast<StyleSheetHost*>(self->host.get()) : nullptr;
}

constexpr const char* kCss = "_css";
constexpr const char* kStyles = "_styles";

// One of the sheet's two tables; made on first use when asked to.
Object* tableOf(Interpreter& in, Object* sheet, const char* name, bool make) {
    if (Object* table = in.get(sheet, name).objectOrNull())
        return table;
    if (!make)
        return nullptr;
    Object* table = in.makeObject();
    sheet->define(name, Value(table), PropFlag::DontEnum);
    return table;
}

// A copy, so that changing what getStyle gave changes nothing in the sheet;
// the members' values are shared.
Object* copyOf(Interpreter& in, Object* from) {
    Object* copy = in.makeObject();
    // One level deep: a member that is itself an object stays shared between the two.
    for (const std::string& name : in.enumerate(from))
        in.set(copy, name, in.get(from, name));
    return copy;
}

// Keeps a style as given and what the sheet's transform (a script may
// replace it) makes of it.
void putStyle(Interpreter& in, Object* sheet, const std::string& name, Object* style) {
    Object* css = tableOf(in, sheet, kCss, true);
    Object* styles = tableOf(in, sheet, kStyles, true);
    Value given = style ? Value(style) : Value::null();
    in.set(css, name, given);
    // Fields find the made formats whatever the case of their tags and classes.
    in.set(styles, lower(name), in.callMethod(sheet, "transform", {given}));
}

// "font-family" -> "fontFamily": a dash goes and the character after it,
// whatever it is, is upper-cased ("a--b" -> "a-b").
std::string camelCase(const std::string& css) {
    std::string out;
    bool up = false;
    for (char c : css) {
        if (up) {
            out += static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
            up = false;
        } else if (c == '-') {
            up = true;
        } else {
            out += c;
        }
    }
    return out;
}

// "a, b" -> {"a", "b"}; false for an empty name or one with blanks inside.
bool splitSelectors(const std::string& text, std::vector<std::string>& out) {
    out.clear();
    size_t start = 0;
    while (start <= text.size()) {
        size_t comma = std::min(text.find(',', start), text.size());
        std::string name = trim(text.substr(start, comma - start));
        if (name.empty() || std::any_of(name.begin(), name.end(), isBlank))
            return false;
        out.push_back(std::move(name));
        start = comma + 1;
    }
    return true;
}

using Declarations = std::vector<std::pair<std::string, std::string>>;
using CssRules = std::vector<std::pair<std::string, Declarations>>;

// Reads CSS text character by character; false when it does not read, and
// then nothing of it counts. A property's name runs to its ':' (a ';' or a
// brace in it is part of the name, blanks only at its end), its value from
// its first non-blank to the ';' or '}' that ends it. A '}' where a name
// would start closes the block, and so does the end of the text there.
bool parseCss(const std::string& css, CssRules& out) {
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
    enum class State { Selector, Name, AfterName, Value } state = State::Selector;
    std::string selector, name, value;
    std::vector<std::string> selectors;
    Declarations declarations;
    auto endDeclaration = [&] {
        if (!name.empty())
            declarations.emplace_back(camelCase(name), value);
        name.clear();
        value.clear();
    };
    auto closeBlock = [&] {
        for (const std::string& s : selectors)
            out.emplace_back(s, declarations);
        declarations.clear();
        selector.clear();
        state = State::Selector;
    };
    for (char c : text) {
        switch (state) {
        case State::Selector:
            if (c != '{') {
                selector += c;
            } else if (!splitSelectors(selector, selectors)) {
                return false;
            } else {
                state = State::Name;
            }
            break;
        case State::Name:
            if (name.empty() && isBlank(c))
                break;
            if (name.empty() && c == '}')
                closeBlock();
            else if (c == ':')
                state = State::Value;
            else
                name += c;
            if (isBlank(c))
                state = State::AfterName;
            break;
        case State::AfterName:
            if (c == ':')
                state = State::Value;
            else if (isBlank(c))
                name += c;
            else
                return false;
            break;
        case State::Value:
            if (value.empty() && isBlank(c))
                break;
            if (c == ';') {
                endDeclaration();
                state = State::Name;
            } else if (c == '}') {
                endDeclaration();
                closeBlock();
            } else {
                value += c;
            }
            break;
        }
    }
    if (state == State::Selector)
        return trim(selector).empty();
    if (state != State::Name || !name.empty())
        return false;
    closeBlock();
    return true;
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
    // Text after the number is ignored, so "12px" gives 12.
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
        // Quotes come off only as a matching pair, and the length test keeps a lone quote from
        // counting as both ends. This happens before the generic names are compared, so a quoted
        // "serif" is mapped too: "'My Font', serif" gives "My Font,_serif".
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
    // Values that are not strings read as an empty word, which matches none of the words tested
    // below.
    auto word = [&](const char* name) -> std::string {
        auto v = member(name);
        return v && v->isString() ? in.toString(*v) : std::string();
    };
    // Only "#" with exactly six hex digits sets a colour; "#f00" or "red" leaves it unset.
    if (std::string c = word("color");
        c.size() == 7 && c[0] == '#' && std::all_of(c.begin() + 1, c.end(), [](char ch) {
            return std::isxdigit(static_cast<unsigned char>(ch));
        }))
        f.color = text::hexColour(c);
    if (auto v = member("fontFamily"))
        f.font = fontFamilies(in.toString(*v));
    if (auto v = member("fontSize")) {
        // The size is cut before it is tested, so 0.5 becomes 0 and sets nothing, as a negative
        // size does.
        double n = wholePixels(styleNumber(in, *v));
        if (n > 0)
            f.size = n;
    }
    // The entries here and in kSwitchMembers belong together by index, so both must keep the same
    // order. The first word of a pair sets false and the second true.
    const std::pair<const char*, std::pair<const char*, const char*>> kSwitches[] = {
        {"fontStyle", {"normal", "italic"}},
        {"fontWeight", {"normal", "bold"}},
        {"textDecoration", {"none", "underline"}}};
    std::optional<bool> text::TextFormat::*const kSwitchMembers[] = {
        &text::TextFormat::italic, &text::TextFormat::bold, &text::TextFormat::underline};
    for (size_t i = 0; i < std::size(kSwitches); ++i) {
        std::string w = word(kSwitches[i].first);
        // Any other word leaves the member unset, which is not the same as false.
        if (w == kSwitches[i].second.first || w == kSwitches[i].second.second)
            f.*kSwitchMembers[i] = w == kSwitches[i].second.second;
    }
    // The alignment is the one word lowered before comparing: "Center" counts, while "Bold" as a
    // weight does not.
    if (std::string a = lower(word("textAlign"));
        a == "left" || a == "right" || a == "center" || a == "justify")
        f.align = a;
    if (auto v = member("marginLeft"))
        f.leftMargin = std::max(0.0, wholePixels(styleNumber(in, *v)));
    if (auto v = member("marginRight"))
        f.rightMargin = std::max(0.0, wholePixels(styleNumber(in, *v)));
    // Leading may be negative, unlike the margins, which stop at 0.
    if (auto v = member("leading"))
        f.leading = wholePixels(styleNumber(in, *v));
    if (auto v = member("letterSpacing")) {
        double n = styleNumber(in, *v);
        // NaN is kept here, where wholePixels would have made it 0.
        f.letterSpacing = std::isnan(n) ? n : std::trunc(n);
    }
    // A true Boolean is passed over and leaves kerning off. The text "true" turns it on, and so
    // does a number whose whole part is not 0: 1.5 does, 0.5 does not.
    if (auto v = member("kerning"); v && !v->isBool()) {
        double n = styleNumber(in, *v);
        f.kerning = in.toString(*v) == "true" || (!std::isnan(n) && std::trunc(n) != 0);
    }
    if (std::string d = word("display"); d == "inline" || d == "none")
        f.display = d;
    return f;
}

// Made by `new`, or by a subclass's constructor calling super(): its
// object then inherits from the sheets' prototype.
Value styleSheetCtor(Interpreter& in, Object* self, std::vector<Value>&) {
    bool constructing = in.takeConstructing();
    if (!self || self->host)
        return {};
    Object* sheets = in.realm().prototypes["TextField.StyleSheet"];
    bool inherits = false;
    // A script can make the chain a loop: it is walked only so far.
    int steps = 0;
    for (Object* p = self->proto(); p && !inherits && steps < 256; p = p->proto(), ++steps)
        inherits = p == sheets;
    if (constructing || inherits)
        self->host = std::make_unique<StyleSheetHost>();
    return {};
}

Value getStyle(Interpreter& in, Object* self, std::vector<Value>& args) {
    if (!sheetOf(self))
        return {};
    Object* css = tableOf(in, self, kCss, false);
    Object* style = css ? in.get(css, in.toString(arg(args, 0))).objectOrNull() : nullptr;
    return style ? Value(copyOf(in, style)) : Value::null();
}

// Anything but an object is kept as null.
Value setStyle(Interpreter& in, Object* self, std::vector<Value>& args) {
    if (sheetOf(self) && !args.empty()) {
        Object* style = arg(args, 1).objectOrNull();
        putStyle(in, self, in.toString(args[0]), style ? copyOf(in, style) : nullptr);
    }
    return {};
}

Value getStyleNames(Interpreter& in, Object* self, std::vector<Value>&) {
    if (!sheetOf(self))
        return {};
    std::vector<Value> names;
    if (Object* css = tableOf(in, self, kCss, false))
        for (const std::string& name : in.enumerate(css))
            names.emplace_back(name);
    return in.makeArray(names);
}

// Both tables start again empty.
Value clearStyles(Interpreter& in, Object* self, std::vector<Value>&) {
    if (sheetOf(self))
        for (const char* table : {kCss, kStyles})
            self->define(table, Value(in.makeObject()), PropFlag::DontEnum);
    return {};
}

Value parseCSSMethod(Interpreter& in, Object* self, std::vector<Value>& args) {
    if (!sheetOf(self))
        return {};
    CssRules rules;
    if (!parseCss(in.toString(arg(args, 0)), rules))
        return false;
    // A selector the text names again takes the new style whole; the
    // others stay as they were.
    for (const auto& [selector, declarations] : rules) {
        Object* style = in.makeObject();
        for (const auto& [name, value] : declarations)
            in.set(style, name, value);
        putStyle(in, self, selector, style);
    }
    return true;
}

// A loaded file goes through the sheet's own parse; onLoad says whether it read.
Value onData(Interpreter& in, Object* self, std::vector<Value>& args) {
    if (!self)
        return {};
    const Value& text = arg(args, 0);
    // Called by name, so a script's own parse is used where it has one. Undefined data counts as a
    // failed load and is not parsed.
    bool ok = !text.isUndefined() && in.toBoolean(in.callMethod(self, "parse", {text}));
    // Set before onLoad runs, so the handler can already read it.
    if (ok)
        in.set(self, "loaded", true);
    in.callMethod(self, "onLoad", {Value(ok)});
    return {};
}

Value transform(Interpreter& in, Object*, std::vector<Value>& args) {
    if (arg(args, 0).isNullish())
        return Value::null();
    // A value that is no object, such as a number, gives the format of an empty style.
    return makeTextFormat(in, formatOfStyle(in, arg(args, 0).objectOrNull()));
}

// parse and parseCSS are the same function; onData goes through the first, so replacing parseCSS
// alone does not change loading.
constexpr NativeMethod kMethods[] = {
    {"getStyle", getStyle},          {"setStyle", setStyle},        {"getStyleNames", getStyleNames},
    {"clear", clearStyles},          {"parseCSS", parseCSSMethod},  {"transform", transform},
    {"parse", parseCSSMethod},       {"load", loadMethod},          {"onData", onData},
    {"getBytesLoaded", loadedBytes}, {"getBytesTotal", totalBytes},
};

} // namespace

std::optional<text::TextFormat> styleSheetFormat(Interpreter& in, Object* sheet,
                                                 const std::string& selector) {
    if (!sheetOf(sheet))
        return std::nullopt;
    // What transform made when the style was set; a style it made nothing
    // of reads by the built-in rules.
    if (Object* styles = tableOf(in, sheet, kStyles, false))
        if (const text::TextFormat* f = textFormatOf(in.get(styles, lower(selector))))
            return *f;
    Object* css = tableOf(in, sheet, kCss, false);
    Object* style = css ? in.get(css, selector).objectOrNull() : nullptr;
    if (!style)
        return std::nullopt;
    return formatOfStyle(in, style);
}

void installStyleSheetClass(Interpreter& in) {
    // Lives on TextField as TextField.StyleSheet, not on _global.
    BuiltClass built = defineClass(in, ClassSpec{nullptr, styleSheetCtor, kMethods});
    in.realm().prototypes["TextField.StyleSheet"] = built.prototype;
    if (Object* textField = in.get(in.global(), "TextField").objectOrNull())
        textField->define("StyleSheet", built.constructor, PropFlag::DontEnum | PropFlag::HiddenBelow7);
}

} // namespace swf::avm1
