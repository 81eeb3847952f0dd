// The global functions: number parsing, escapes, intervals, property flags.
#include <swf/avm1/NumberFormat.h>
#include <swf/loading/UrlEncoding.h>

#include <cmath>
#include <limits>
#include <numbers>
#include <string_view>

#include "../Args.h"
#include "../Interpreter.h"
#include "../Text.h"
#include "Builtins.h"
#include "ClassBuilder.h"

namespace swf::avm1 {
namespace {

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

bool isBlank(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f' || c == '\v';
}

int digitValue(char c) {
    return (c >= '0' && c <= '9')   ? c - '0'
           : (c >= 'a' && c <= 'z') ? c - 'a' + 10
           : (c >= 'A' && c <= 'Z') ? c - 'A' + 10
                                    : 99;
}

// A sign then digits of the radix, after leading white space; NaN without digits.
double parseDigits(std::string_view s, int radix) {
    size_t i = 0;
    while (i < s.size() && isBlank(s[i]))
        ++i;
    bool negative = false;
    if (i < s.size() && (s[i] == '-' || s[i] == '+'))
        negative = s[i++] == '-';
    double v = 0;
    size_t digits = 0;
    for (; i < s.size() && digitValue(s[i]) < radix; ++i, ++digits)
        v = v * radix + digitValue(s[i]);
    if (digits == 0)
        return kNaN;
    return negative ? -v : v;
}

// Movies rely on the old reader's quirks: a hex prefix counts only at the very
// start (where "-0x" drops two characters and the sign with them), octal only
// when the whole text is a signed run of octal digits, and a radix given but
// outside 2..36 gives NaN.
Value parseIntFn(Interpreter& in, Object*, std::vector<Value>& args) {
    if (args.empty())
        return Value();
    std::string s = in.toString(args[0]);
    int radix = 0;
    if (args.size() > 1) {
        double r = in.toNumber(args[1]);
        if (!(r >= 2 && r < 37))
            return kNaN;
        radix = static_cast<int>(r);
    }
    std::string_view text = s;
    auto isX = [](char c) { return c == 'x' || c == 'X'; };
    bool hex = text.size() >= 2 && text[0] == '0' && isX(text[1]);
    bool signedHex = text.size() >= 3 && (text[0] == '-' || text[0] == '+') && text[1] == '0' && isX(text[2]);
    if (hex || signedHex) {
        text.remove_prefix(2);
        return parseDigits(text, radix ? radix : 16);
    }
    if (radix == 0) {
        std::string_view body = text;
        if (!body.empty() && (body[0] == '-' || body[0] == '+'))
            body.remove_prefix(1);
        bool octal = body.size() > 1 && body[0] == '0';
        for (char c : body)
            octal = octal && c >= '0' && c <= '7';
        radix = octal ? 8 : 10;
    }
    return parseDigits(text, radix);
}

// The old reader adds fraction digits one scaled step at a time and keeps
// going over a second point (which ends any exponent); movies compare its
// results exactly.
Value parseFloatFn(Interpreter& in, Object*, std::vector<Value>& args) {
    if (args.empty())
        return Value();
    std::string s = in.toString(args[0]);
    size_t i = 0;
    while (i < s.size() && isBlank(s[i]))
        ++i;
    bool negative = false;
    if (i < s.size() && (s[i] == '-' || s[i] == '+'))
        negative = s[i++] == '-';
    double v = 0;
    double scale = 0; // 0 until the point
    bool secondPoint = false;
    size_t digits = 0;
    for (; i < s.size(); ++i) {
        char c = s[i];
        if (c >= '0' && c <= '9') {
            ++digits;
            if (scale == 0) {
                v = v * 10 + (c - '0');
            } else {
                scale /= 10;
                v += (c - '0') * scale;
            }
        } else if (c == '.') {
            if (scale == 0)
                scale = 1;
            else
                secondPoint = true;
        } else {
            break;
        }
    }
    if (digits == 0)
        return kNaN;
    if (!secondPoint && i < s.size() && (s[i] == 'e' || s[i] == 'E')) {
        size_t e = i + 1;
        bool negativeExponent = false;
        if (e < s.size() && (s[e] == '-' || s[e] == '+'))
            negativeExponent = s[e++] == '-';
        // The exponent is a 32-bit integer: longer ones keep their low bits.
        uint32_t exponent = 0;
        for (; e < s.size() && s[e] >= '0' && s[e] <= '9'; ++e)
            exponent = exponent * 10 + static_cast<uint32_t>(s[e] - '0');
        double power = static_cast<double>(static_cast<int32_t>(exponent));
        v *= std::pow(10.0, negativeExponent ? -power : power);
    }
    return negative ? -v : v;
}

// Called without an argument both see NaN, whatever undefined converts to.
Value isNaNFn(Interpreter& in, Object*, std::vector<Value>& args) {
    return args.empty() || std::isnan(in.toNumber(args[0]));
}

Value isFiniteFn(Interpreter& in, Object*, std::vector<Value>& args) {
    return !args.empty() && std::isfinite(in.toNumber(args[0]));
}

Value escapeFn(Interpreter& in, Object*, std::vector<Value>& args) {
    return loading::percentEncode(in.toString(arg(args, 0)));
}

Value unescapeFn(Interpreter& in, Object*, std::vector<Value>& args) {
    return loading::unescapeText(in.toString(arg(args, 0)));
}

Value setIntervalLike(Interpreter& in, std::vector<Value>& args, bool once) {
    Object* first = arg(args, 0).objectOrNull();
    if (!first)
        return Value();
    // Without an interval (or, for a method, without its name as a text)
    // nothing is set up; an interval that is no number counts as 0.
    if (first->isFunction()) {
        if (args.size() < 2)
            return Value();
        double ms = in.toNumber(arg(args, 1));
        std::vector<Value> rest(args.size() > 2 ? args.begin() + 2 : args.end(), args.end());
        int id = in.addInterval(first, nullptr, {}, std::move(rest), std::isnan(ms) ? 0 : ms, once);
        return id ? Value(static_cast<double>(id)) : Value();
    }
    if (args.size() < 3 || !args[1].isString())
        return Value();
    std::string name = args[1].asString();
    double ms = in.toNumber(arg(args, 2));
    std::vector<Value> rest(args.size() > 3 ? args.begin() + 3 : args.end(), args.end());
    int id = in.addInterval(nullptr, first, name, std::move(rest), std::isnan(ms) ? 0 : ms, once);
    return id ? Value(static_cast<double>(id)) : Value();
}

Value setIntervalFn(Interpreter& in, Object*, std::vector<Value>& args) {
    return setIntervalLike(in, args, false);
}

Value setTimeoutFn(Interpreter& in, Object*, std::vector<Value>& args) {
    return setIntervalLike(in, args, true);
}

Value clearIntervalFn(Interpreter& in, Object*, std::vector<Value>& args) {
    in.clearInterval(static_cast<int>(in.toInteger(arg(args, 0))));
    return Value();
}

Value getTimerFn(Interpreter& in, Object*, std::vector<Value>&) {
    return std::floor(in.clock());
}

Value nothing(Interpreter&, Object*, std::vector<Value>&) {
    return Value();
}

Value asSetPropFlags(Interpreter& in, Object*, std::vector<Value>& args) {
    Object* o = arg(args, 0).objectOrNull();
    if (!o)
        return Value();
    auto setBits = static_cast<uint32_t>(in.toInt32(arg(args, 2)));
    auto clearBits = static_cast<uint32_t>(in.toInt32(arg(args, 3)));
    auto apply = [&](Object::Slot& slot) {
        uint32_t flags = (slot.flags & ~clearBits) | setBits;
        slot.flags = static_cast<uint16_t>(flags & PropFlag::All);
    };
    const Value& names = arg(args, 1);
    if (names.isNull()) {
        for (const auto& slot : o->slots())
            if (auto* s = o->findOwn(slot.name))
                apply(*s);
        return Value();
    }
    std::vector<std::string> list;
    // An array lists the names; anything else is a text of names and commas
    // (an object gives its toString).
    if (Object* a = names.objectOrNull(); a && a->kind() == ObjectKind::Array) {
        uint32_t n = a->elementCount();
        for (uint32_t i = 0; i < n && i < 65536; ++i)
            list.push_back(in.toString(in.get(a, std::to_string(i))));
    } else {
        std::string s = in.toString(names);
        size_t start = 0;
        for (;;) {
            size_t comma = s.find(',', start);
            list.push_back(s.substr(start, comma == std::string::npos ? std::string::npos : comma - start));
            if (comma == std::string::npos)
                break;
            start = comma + 1;
        }
    }
    for (const auto& name : list) {
        if (auto* s = o->findOwn(name)) {
            apply(*s);
        } else if (o->isProtoName(name)) {
            uint32_t flags = (o->protoFlags & ~clearBits) | setBits;
            o->protoFlags = static_cast<uint16_t>(flags & PropFlag::All);
        }
    }
    return Value();
}

// trace() called as a function writes its argument as the trace action does.
Value traceFn(Interpreter& in, Object*, std::vector<Value>& args) {
    const Value& v = arg(args, 0);
    in.trace(v.isUndefined() ? std::string("undefined") : in.toString(v));
    return Value();
}

} // namespace

void installGlobalFunctions(Interpreter& in) {
    // showRedrawRegions draws nothing: redraw regions are a debugging view.
    static constexpr NativeMethod kFunctions[] = {
        {"parseInt", parseIntFn},           {"parseFloat", parseFloatFn}, {"isNaN", isNaNFn},
        {"isFinite", isFiniteFn},           {"escape", escapeFn},         {"unescape", unescapeFn},
        {"setInterval", setIntervalFn},     {"setTimeout", setTimeoutFn}, {"clearInterval", clearIntervalFn},
        {"clearTimeout", clearIntervalFn},  {"getTimer", getTimerFn},     {"updateAfterEvent", nothing},
        {"ASSetPropFlags", asSetPropFlags}, {"trace", traceFn},           {"showRedrawRegions", nothing}};
    Object* g = in.global();
    defineMethods(in, g, kFunctions);
    g->define("NaN", kNaN, PropFlag::DontEnum);
    g->define("Infinity", std::numeric_limits<double>::infinity(), PropFlag::DontEnum);
    // A hidden global the player has always carried: `o` reads as null.
    g->define("o", Value::null(), PropFlag::DontEnum);
}

} // namespace swf::avm1
