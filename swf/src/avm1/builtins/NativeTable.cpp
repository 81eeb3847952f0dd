// ASnative(category, index): the built-in functions by the numbers the
// player files them under, and ASSetNative / ASconstructor, which movies and
// class libraries use to put them on their own objects.
#include <cmath>

#include "../Args.h"
#include "../Interpreter.h"
#include "Builtins.h"
#include "ClassBuilder.h"

namespace swf::avm1 {
namespace {

// A run of numbers in one category: index first + i names members[i] of the
// object at `holder` (a dotted path below _global).
struct NativeRun {
    uint16_t category;
    uint16_t first;
    const char* holder;
    std::initializer_list<const char*> members;
};

const NativeRun kRuns[] = {
    {100, 0, "", {"escape", "unescape", "parseInt", "parseFloat"}},
    {101,
     0,
     "Object.prototype",
     {"watch", "unwatch", "addProperty", "valueOf", "toString", "hasOwnProperty", "isPrototypeOf",
      "isPropertyEnumerable"}},
    {103, 0, "Date.prototype", {"getFullYear",     "getYear",     "getMonth",          "getDate",
                                "getDay",          "getHours",    "getMinutes",        "getSeconds",
                                "getMilliseconds", "setFullYear", "setMonth",          "setDate",
                                "setHours",        "setMinutes",  "setSeconds",        "setMilliseconds",
                                "getTime",         "setTime",     "getTimezoneOffset", "toString",
                                "setYear"}},
    {103,
     128,
     "Date.prototype",
     {"getUTCFullYear", "getUTCYear", "getUTCMonth", "getUTCDate", "getUTCDay", "getUTCHours",
      "getUTCMinutes", "getUTCSeconds", "getUTCMilliseconds", "setUTCFullYear", "setUTCMonth", "setUTCDate",
      "setUTCHours", "setUTCMinutes", "setUTCSeconds", "setUTCMilliseconds"}},
    {103, 257, "Date", {"UTC"}},
    {106, 0, "Number.prototype", {"valueOf", "toString"}},
    {107, 0, "Boolean.prototype", {"valueOf", "toString"}},
    {200,
     0,
     "Math",
     {"abs", "min", "max", "sin", "cos", "atan2", "tan", "exp", "log", "sqrt", "round", "random", "floor",
      "ceil", "atan", "asin", "acos", "pow"}},
    {251,
     1,
     "String.prototype",
     {"valueOf", "toString", "toUpperCase", "toLowerCase", "charAt", "charCodeAt", "concat", "indexOf",
      "lastIndexOf", "slice", "substring", "split", "substr"}},
    {251, 14, "String", {"fromCharCode"}},
    {252,
     1,
     "Array.prototype",
     {"push", "pop", "concat", "shift", "unshift", "slice", "join", "splice", "toString", "sort", "reverse",
      "sortOn"}},
};

constexpr uint16_t kMathCategory = 200;

uint32_t nativeKey(uint32_t category, uint32_t index) {
    return category << 16 | (index & 0xffff);
}

// The Math functions share one entry: it reads two numbers before it looks
// at the index, and a number it does not know answers NaN.
Value unknownMath(Interpreter& in, Object*, std::vector<Value>& args) {
    for (size_t i = 0; i < 2 && i < args.size() && !in.unwinding(); ++i)
        in.toNumber(args[i]);
    return std::nan("");
}

Value unknownNative(Interpreter&, Object*, std::vector<Value>&) {
    return Value();
}

// A category and index as numbers below 65536; false when either is not one.
bool readId(Interpreter& in, const Value& category, const Value& index, uint32_t& key) {
    double c = in.toNumber(category);
    if (in.unwinding())
        return false;
    double i = in.toNumber(index);
    if (in.unwinding() || !std::isfinite(c) || !std::isfinite(i) || c < 0 || i < 0 || c >= 65536 ||
        i >= 65536)
        return false;
    key = nativeKey(static_cast<uint32_t>(c), static_cast<uint32_t>(i));
    return true;
}

Object* nativeFunction(Interpreter& in, uint32_t key) {
    auto it = in.realm().natives.find(key);
    if (it != in.realm().natives.end())
        return in.makeNative(it->second->native, it->second->nativeTag);
    return in.makeNative((key >> 16) == kMathCategory ? unknownMath : unknownNative);
}

Value asNative(Interpreter& in, Object*, std::vector<Value>& args) {
    uint32_t key = 0;
    if (!readId(in, arg(args, 0), arg(args, 1), key))
        return Value();
    return nativeFunction(in, key);
}

// The same function as a class: it comes with a prototype of its own.
Value asConstructor(Interpreter& in, Object*, std::vector<Value>& args) {
    uint32_t key = 0;
    if (!readId(in, arg(args, 0), arg(args, 1), key))
        return Value();
    Object* fn = nativeFunction(in, key);
    Object* proto = in.makeObject();
    proto->define("constructor", fn, PropFlag::DontEnum);
    fn->define("prototype", proto, PropFlag::DontEnum);
    return fn;
}

// ASSetNative(object, category, "a,b,c", index): the names take the numbers
// from index on; an empty name keeps its number unused.
Value asSetNative(Interpreter& in, Object*, std::vector<Value>& args) {
    Object* target = arg(args, 0).objectOrNull();
    if (!target)
        return Value();
    double category = in.toNumber(arg(args, 1));
    if (in.unwinding())
        return Value();
    std::string names = in.toString(arg(args, 2));
    if (in.unwinding())
        return Value();
    double index = args.size() > 3 ? in.toNumber(args[3]) : 0.0;
    // Numbers past the table's range name nothing (and would not convert).
    if (in.unwinding() || !(std::fabs(category) < 65536) || !(std::fabs(index) < 65536))
        return Value();
    auto cat = static_cast<int64_t>(category);
    auto at = static_cast<int64_t>(index);
    size_t start = 0;
    for (;; ++at) {
        size_t comma = names.find(',', start);
        std::string name =
            names.substr(start, comma == std::string::npos ? std::string::npos : comma - start);
        if (!name.empty() && cat >= 0 && cat < 65536 && at >= 0 && at < 65536)
            in.set(target, name,
                   nativeFunction(in, nativeKey(static_cast<uint32_t>(cat), static_cast<uint32_t>(at))));
        if (comma == std::string::npos || in.unwinding())
            break;
        start = comma + 1;
    }
    return Value();
}

Object* objectAt(Interpreter& in, std::string_view path) {
    Object* at = in.global();
    while (at && !path.empty()) {
        size_t dot = path.find('.');
        at = in.get(at, std::string(path.substr(0, dot))).objectOrNull();
        path = dot == std::string_view::npos ? std::string_view() : path.substr(dot + 1);
    }
    return at;
}

constexpr NativeMethod kFunctions[] = {
    {"ASnative", asNative}, {"ASconstructor", asConstructor}, {"ASSetNative", asSetNative}};

} // namespace

void installNativeTable(Interpreter& in) {
    // Taken from the finished built-ins, before any script can replace them.
    for (const NativeRun& run : kRuns) {
        Object* holder = objectAt(in, run.holder);
        if (!holder)
            continue;
        uint32_t index = run.first;
        for (const char* name : run.members) {
            Object* fn = in.get(holder, name).objectOrNull();
            if (fn && fn->native)
                in.realm().natives[nativeKey(run.category, index)] = fn;
            ++index;
        }
    }
    defineMethods(in, in.global(), kFunctions);
}

} // namespace swf::avm1
