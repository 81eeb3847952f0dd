// The global functions: number parsing, escapes, intervals, property flags.
#include <swf/avm1/NumberFormat.h>
#include <swf/loading/UrlEncoding.h>

#include <cmath>
#include <limits>
#include <numbers>

#include "../Args.h"
#include "../Interpreter.h"
#include "../Text.h"
#include "Builtins.h"
#include "ClassBuilder.h"

namespace swf::avm1 {
namespace {

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

Value parseIntFn(Interpreter& in, Object*, std::vector<Value>& args) {
    std::string s = in.toString(arg(args, 0));
    size_t i = 0;
    while (i < s.size() && (s[i] == ' ' || s[i] == '\t' || s[i] == '\n' || s[i] == '\r'))
        ++i;
    bool negative = false;
    if (i < s.size() && (s[i] == '-' || s[i] == '+'))
        negative = s[i++] == '-';
    int radix = arg(args, 1).isUndefined() ? 0 : static_cast<int>(in.toInteger(arg(args, 1)));
    if (radix == 0) {
        radix = 10;
        if (i + 1 < s.size() && s[i] == '0' && (s[i + 1] == 'x' || s[i + 1] == 'X')) {
            radix = 16;
            i += 2;
        } else if (i + 1 < s.size() && s[i] == '0') {
            radix = 8;
        }
    } else if (radix == 16 && i + 1 < s.size() && s[i] == '0' && (s[i + 1] == 'x' || s[i + 1] == 'X')) {
        i += 2;
    }
    if (radix < 2 || radix > 36)
        return kNaN;
    double v = 0;
    size_t digits = 0;
    for (; i < s.size(); ++i) {
        char c = s[i];
        int d = (c >= '0' && c <= '9')   ? c - '0'
                : (c >= 'a' && c <= 'z') ? c - 'a' + 10
                : (c >= 'A' && c <= 'Z') ? c - 'A' + 10
                                         : 99;
        if (d >= radix)
            break;
        v = v * radix + d;
        ++digits;
    }
    if (digits == 0)
        return kNaN;
    return negative ? -v : v;
}

Value parseFloatFn(Interpreter& in, Object*, std::vector<Value>& args) {
    std::string s = in.toString(arg(args, 0));
    size_t i = 0;
    while (i < s.size() && (s[i] == ' ' || s[i] == '\t' || s[i] == '\n' || s[i] == '\r'))
        ++i;
    // The longest prefix that reads as a decimal number.
    size_t end = i;
    if (end < s.size() && (s[end] == '-' || s[end] == '+'))
        ++end;
    size_t digits = 0;
    while (end < s.size() && std::isdigit(static_cast<unsigned char>(s[end])))
        ++end, ++digits;
    if (end < s.size() && s[end] == '.') {
        ++end;
        while (end < s.size() && std::isdigit(static_cast<unsigned char>(s[end])))
            ++end, ++digits;
    }
    if (digits == 0)
        return kNaN;
    if (end < s.size() && (s[end] == 'e' || s[end] == 'E')) {
        size_t e = end + 1;
        if (e < s.size() && (s[e] == '-' || s[e] == '+'))
            ++e;
        if (e < s.size() && std::isdigit(static_cast<unsigned char>(s[e]))) {
            while (e < s.size() && std::isdigit(static_cast<unsigned char>(s[e])))
                ++e;
            end = e;
        }
    }
    return std::strtod(s.substr(i, end - i).c_str(), nullptr);
}

Value isNaNFn(Interpreter& in, Object*, std::vector<Value>& args) {
    return std::isnan(in.toNumber(arg(args, 0)));
}

Value isFiniteFn(Interpreter& in, Object*, std::vector<Value>& args) {
    return std::isfinite(in.toNumber(arg(args, 0)));
}

Value escapeFn(Interpreter& in, Object*, std::vector<Value>& args) {
    return loading::percentEncode(in.toString(arg(args, 0)));
}

Value unescapeFn(Interpreter& in, Object*, std::vector<Value>& args) {
    return loading::percentDecode(in.toString(arg(args, 0)));
}

Value setIntervalLike(Interpreter& in, std::vector<Value>& args, bool once) {
    Object* first = arg(args, 0).objectOrNull();
    if (!first)
        return Value();
    if (first->isFunction()) {
        double ms = in.toNumber(arg(args, 1));
        std::vector<Value> rest(args.size() > 2 ? args.begin() + 2 : args.end(), args.end());
        int id = in.addInterval(first, nullptr, {}, std::move(rest), std::isnan(ms) ? 0 : ms, once);
        return id ? Value(static_cast<double>(id)) : Value();
    }
    std::string name = in.toString(arg(args, 1));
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
        slot.flags = static_cast<uint8_t>(flags & 7);
    };
    const Value& names = arg(args, 1);
    if (names.isNull()) {
        for (const auto& slot : o->slots())
            if (auto* s = o->findOwn(slot.name))
                apply(*s);
        return Value();
    }
    std::vector<std::string> list;
    if (Object* a = names.objectOrNull()) {
        uint32_t n = a->kind() == ObjectKind::Array ? a->length : 0;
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
    for (const auto& name : list)
        if (auto* s = o->findOwn(name))
            apply(*s);
    return Value();
}

} // namespace

void installGlobalFunctions(Interpreter& in) {
    static constexpr NativeMethod kFunctions[] = {
        {"parseInt", parseIntFn},          {"parseFloat", parseFloatFn}, {"isNaN", isNaNFn},
        {"isFinite", isFiniteFn},          {"escape", escapeFn},         {"unescape", unescapeFn},
        {"setInterval", setIntervalFn},    {"setTimeout", setTimeoutFn}, {"clearInterval", clearIntervalFn},
        {"clearTimeout", clearIntervalFn}, {"getTimer", getTimerFn},     {"updateAfterEvent", nothing},
        {"ASSetPropFlags", asSetPropFlags}};
    Object* g = in.global();
    defineMethods(in, g, kFunctions);
    g->define("NaN", kNaN, PropFlag::DontEnum);
    g->define("Infinity", std::numeric_limits<double>::infinity(), PropFlag::DontEnum);
}

} // namespace swf::avm1
