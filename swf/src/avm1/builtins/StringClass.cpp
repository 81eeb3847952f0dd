// String and its methods; positions count UTF-16 units.
#include <algorithm>
#include <cmath>

#include "../Args.h"
#include "../CaseTable.h"
#include "../Interpreter.h"
#include "../Text.h"
#include "Builtins.h"
#include "ClassBuilder.h"

namespace swf::avm1 {
namespace {

// Builds the script String class: a constructor that converts or boxes, methods that read text,
// and the prototype they hang on. The methods fetch their text through this function, which takes
// a boxed string's primitive directly and converts other receivers with the interpreter; a null
// receiver reads as empty text. Methods that deal in positions expand the UTF-8 text to UTF-16
// units, do their range arithmetic in doubles so that negative values survive until they are
// clamped, and encode the result again. Boxed text is left unchanged: results are new values.
std::string thisString(Interpreter& in, Object* self) {
    if (!self)
        return {};
    if (self->kind() == ObjectKind::String && self->primitive.isString())
        return self->primitive.asString();
    return in.toString(self);
}

Value stringCtor(Interpreter& in, Object* self, std::vector<Value>& args) {
    // Taken before the argument is converted, since that conversion can run script code.
    bool constructing = in.takeConstructing();
    std::string s = args.empty() ? std::string() : in.toString(args[0]);
    // Only a fresh plain object becomes a boxed string. A call without new, or on an object of
    // another kind, falls through and returns the converted text as a primitive.
    if (constructing && self && self->kind() == ObjectKind::Plain) {
        self->setKind(ObjectKind::String);
        self->define("length", static_cast<double>(utf16Length(s)),
                     PropFlag::DontEnum | PropFlag::DontDelete);
        // Moved last, because the length above is still measured from s.
        self->primitive = std::move(s);
        return self;
    }
    return s;
}

Value toStringMethod(Interpreter& in, Object* self, std::vector<Value>&) {
    return thisString(in, self);
}

// Positions are 32-bit integers: 4294967297 is 1.
double position(Interpreter& in, const Value& v) {
    return static_cast<double>(in.toInt32(v));
}

Value charAt(Interpreter& in, Object* self, std::vector<Value>& args) {
    auto units = toUtf16Units(thisString(in, self));
    // A missing index converts to 0, so charAt() gives the first unit. The index stays a double
    // for the test below; cast to size_t first, -1 would become a huge value.
    double i = position(in, arg(args, 0));
    if (i < 0 || i >= static_cast<double>(units.size()))
        return std::string();
    return fromUtf16Units(units, static_cast<size_t>(i), 1);
}

Value charCodeAt(Interpreter& in, Object* self, std::vector<Value>& args) {
    auto units = toUtf16Units(thisString(in, self));
    double i = position(in, arg(args, 0));
    if (i < 0)
        return std::nan("");
    // SWF 5 movies read past the end as the text's closing zero.
    if (i >= static_cast<double>(units.size()))
        return in.version() < 6 ? 0.0 : std::nan("");
    return static_cast<double>(units[static_cast<size_t>(i)]);
}

Value concat(Interpreter& in, Object* self, std::vector<Value>& args) {
    std::string s = thisString(in, self);
    for (const auto& a : args) {
        appendText(s, in.toString(a));
        // Checked after each piece, so an oversized result stops growing at the argument that
        // crossed the limit, and the call gives undefined.
        if (!in.checkLength(s.size()))
            return Value();
    }
    return s;
}

// The caller must ensure i + needle.size() <= hay.size(): std::equal takes its length from the
// needle alone and would read past the end of hay. An empty needle matches at any such i.
bool matchesAt(const std::vector<uint32_t>& hay, const std::vector<uint32_t>& needle, size_t i) {
    return std::equal(needle.begin(), needle.end(), hay.begin() + static_cast<std::ptrdiff_t>(i));
}

Value indexOf(Interpreter& in, Object* self, std::vector<Value>& args) {
    if (args.empty())
        return Value();
    auto hay = toUtf16Units(thisString(in, self));
    auto needle = toUtf16Units(in.toString(args[0]));
    double from = std::max(0.0, position(in, arg(args, 1)));
    // A start equal to the length is let through, so an empty needle is found there: in "abc" from
    // 3 gives 3, from 4 gives -1. The scan is charged to the interpreter beforehand, and a refused
    // charge reads as not found.
    if (from > static_cast<double>(hay.size()) || needle.size() > hay.size() || !in.charge(hay.size()))
        return -1.0;
    for (auto i = static_cast<size_t>(from); i + needle.size() <= hay.size(); ++i)
        if (matchesAt(hay, needle, i))
            return static_cast<double>(i);
    return -1.0;
}

Value lastIndexOf(Interpreter& in, Object* self, std::vector<Value>& args) {
    if (args.empty())
        return Value();
    auto hay = toUtf16Units(thisString(in, self));
    auto needle = toUtf16Units(in.toString(args[0]));
    double start = arg(args, 1).isUndefined() ? static_cast<double>(hay.size()) : position(in, args[1]);
    if (start < 0 || needle.size() > hay.size() || !in.charge(hay.size()))
        return -1.0;
    // The last place the needle can fit caps the start: "abc" in "abcabc" from 4 begins at min(4,
    // 6 - 3) = 3 and matches. The size test above keeps this unsigned subtraction from wrapping.
    size_t i = static_cast<size_t>(std::min(start, static_cast<double>(hay.size() - needle.size())));
    for (;; --i) {
        if (matchesAt(hay, needle, i))
            return static_cast<double>(i);
        // Tested before the decrement, as an unsigned i would wrap below 0 and never end the loop.
        if (i == 0)
            break;
    }
    return -1.0;
}

// The methods that cut a piece: without arguments they give undefined; an
// undefined end means the end of the text.
Value slice(Interpreter& in, Object* self, std::vector<Value>& args) {
    if (args.empty())
        return Value();
    auto units = toUtf16Units(thisString(in, self));
    double n = static_cast<double>(units.size());
    // Resolves one bound to 0..n, counting negative ones from the end. For "abcdef", slice(-3, -1)
    // becomes 3 and 5 and gives "de".
    auto rel = [&](const Value& v, double fallback) {
        if (v.isUndefined())
            return fallback;
        double i = position(in, v);
        return i < 0 ? std::max(0.0, n + i) : std::min(i, n);
    };
    double from = rel(arg(args, 0), 0), to = rel(arg(args, 1), n);
    // Crossed bounds give empty text here, whereas substring swaps them. It also keeps the length
    // below from going negative.
    if (to <= from)
        return std::string();
    return fromUtf16Units(units, static_cast<size_t>(from), static_cast<size_t>(to - from));
}

Value substring(Interpreter& in, Object* self, std::vector<Value>& args) {
    if (args.empty())
        return Value();
    auto units = toUtf16Units(thisString(in, self));
    double n = static_cast<double>(units.size());
    // Negative positions become 0 instead of counting from the end. For "abcdef", substring(4, 1)
    // is swapped to 1 and 4 and gives "bcd".
    double from = std::clamp(position(in, args[0]), 0.0, n);
    double to = arg(args, 1).isUndefined() ? n : std::clamp(position(in, args[1]), 0.0, n);
    if (to < from)
        std::swap(from, to);
    return fromUtf16Units(units, static_cast<size_t>(from), static_cast<size_t>(to - from));
}

Value substr(Interpreter& in, Object* self, std::vector<Value>& args) {
    if (args.empty())
        return Value();
    auto units = toUtf16Units(thisString(in, self));
    double n = static_cast<double>(units.size());
    double from = position(in, args[0]);
    if (from < 0)
        from = std::max(0.0, n + from);
    // Keeps n - from at 0 or more, which the clamp of count below needs as a valid upper bound.
    from = std::min(from, n);
    double count = arg(args, 1).isUndefined() ? n - from : position(in, args[1]);
    // A negative count leaves that many units off the end: substr(1, -2) of "abcdef" takes 6 - 1 -
    // 2 = 3 units, "bcd".
    if (count < 0)
        count = std::max(0.0, n - from + count);
    count = std::clamp(count, 0.0, n - from);
    return fromUtf16Units(units, static_cast<size_t>(from), static_cast<size_t>(count));
}

Value split(Interpreter& in, Object* self, std::vector<Value>& args) {
    std::string s = thisString(in, self);
    std::vector<Value> parts;
    // Without a separator the text is the one part, whatever the limit; SWF 5
    // movies split at commas then, and keep an empty separator's text whole.
    bool old = in.version() < 6;
    if (arg(args, 0).isUndefined() && !old)
        return in.makeArray({Value(s)});
    // A negative limit becomes 0 and yields an empty array.
    double limit = arg(args, 1).isUndefined() ? 4294967295.0 : std::max(0.0, position(in, args[1]));
    std::string sep = arg(args, 0).isUndefined() ? std::string(",") : in.toString(arg(args, 0));
    if (sep.empty() && old)
        return in.makeArray({Value(s)});
    if (!in.charge(s.size()))
        return Value();
    // One part per UTF-16 unit, so empty text gives no parts at all, while with a real separator
    // it gives one empty part.
    if (sep.empty()) {
        auto units = toUtf16Units(s);
        for (size_t i = 0; i < units.size() && static_cast<double>(i) < limit; ++i)
            parts.push_back(fromUtf16Units(units, i, 1));
    } else if (!s.empty() || in.version() < 6) {
        size_t start = 0;
        for (;;) {
            // Searching bytes is sound because a valid UTF-8 sequence cannot match in the middle
            // of another character. A trailing separator leaves start at s.size(), where substr
            // still works: "a,b," gives "a", "b" and "".
            size_t at = s.find(sep, start);
            parts.push_back(s.substr(start, at == std::string::npos ? std::string::npos : at - start));
            if (at == std::string::npos)
                break;
            start = at + sep.size();
        }
    } else {
        parts.push_back(std::string());
    }
    if (static_cast<double>(parts.size()) > limit)
        parts.resize(static_cast<size_t>(limit));
    return in.makeArray(parts);
}

// Works on whole code points, not UTF-16 units, and maps one character to one, so the number of
// characters stays the same.
Value changeCase(Interpreter& in, Object* self, bool upper) {
    auto chars = decodeUtf8(thisString(in, self));
    for (auto& c : chars)
        c = upper ? toUpperChar(c) : toLowerChar(c);
    return encodeUtf8(chars);
}

Value toUpperCase(Interpreter& in, Object* self, std::vector<Value>&) {
    return changeCase(in, self, true);
}

Value toLowerCase(Interpreter& in, Object* self, std::vector<Value>&) {
    return changeCase(in, self, false);
}

Value fromCharCode(Interpreter& in, Object*, std::vector<Value>& args) {
    std::vector<uint32_t> units;
    for (const auto& a : args) {
        // Codes wrap at 16 bits: 65601 is 65, "A", and 65536 counts as the closing NUL. Units are
        // gathered before encoding so that the two halves of a surrogate pair, passed as separate
        // arguments, meet.
        auto code = static_cast<uint32_t>(in.toInt32(a)) & 0xffff;
        if (code == 0)
            break; // the text ends at a NUL
        units.push_back(code);
    }
    return fromUtf16Units(units);
}

constexpr NativeMethod kMethods[] = {{"toString", toStringMethod},
                                     {"valueOf", toStringMethod},
                                     {"charAt", charAt},
                                     {"charCodeAt", charCodeAt},
                                     {"concat", concat},
                                     {"indexOf", indexOf},
                                     {"lastIndexOf", lastIndexOf},
                                     {"slice", slice},
                                     {"substring", substring},
                                     {"substr", substr},
                                     {"split", split},
                                     {"toUpperCase", toUpperCase},
                                     {"toLowerCase", toLowerCase}};
constexpr NativeMethod kStatics[] = {{"fromCharCode", fromCharCode}};

} // namespace

void installStringClass(Interpreter& in) {
    Realm& realm = in.realm();
    // String.prototype is itself a (boxed, empty) string.
    realm.stringProto = in.make(ObjectKind::String, realm.objectProto);
    realm.stringProto->primitive = std::string();
    defineClass(in, {.name = "String", .constructor = stringCtor, .methods = kMethods, .statics = kStatics},
                realm.stringProto);
}

} // namespace swf::avm1
