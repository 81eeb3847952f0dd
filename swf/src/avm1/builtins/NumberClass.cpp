// Number: boxed numbers, toString in other bases, the limits.
#include <swf/avm1/NumberFormat.h>

#include <cmath>
#include <limits>

#include "../Args.h"
#include "../Interpreter.h"
#include "Builtins.h"
#include "ClassBuilder.h"

namespace swf::avm1 {
namespace {

Value numberCtor(Interpreter& in, Object* self, std::vector<Value>& args) {
    bool constructing = in.takeConstructing();
    double n = args.empty() ? 0.0 : in.toNumber(args[0]);
    // Only a plain object under construction is turned into a number box. In the other cases the
    // bare number is returned, so Number("12") gives 12 and not an object.
    if (constructing && self && self->kind() == ObjectKind::Plain) {
        self->setKind(ObjectKind::Number);
        self->primitive = n;
        return self;
    }
    return n;
}

double thisNumber(Interpreter& in, Object* self) {
    if (self && self->kind() == ObjectKind::Number)
        return in.toNumber(self->primitive);
    // Any object that is not a number box reads as NaN, so valueOf gives NaN for it and toString
    // formats NaN.
    return std::numeric_limits<double>::quiet_NaN();
}

Value numberToString(Interpreter& in, Object* self, std::vector<Value>& args) {
    double n = thisNumber(in, self);
    double radix = arg(args, 0).isUndefined() ? 10 : in.toInteger(arg(args, 0));
    // A radix outside 2 to 36 falls back to decimal instead of failing. NaN and the infinities go
    // the same way, as they have no integer digits to divide out.
    if (radix < 2 || radix > 36 || radix == 10 || !std::isfinite(n))
        return formatNumber(n);
    // Other bases show the integer part.
    double whole = std::trunc(std::fabs(n));
    // Above 2^53 a double no longer holds every integer, so such values are written in decimal.
    // The limit also keeps the cast to uint64_t in range.
    if (whole > 9007199254740992.0)
        return formatNumber(n);
    auto u = static_cast<uint64_t>(whole);
    std::string digits;
    auto base = static_cast<uint64_t>(radix);
    // Digits come out lowest first and are put in front: 255 in base 16 gives 15, then 15, so
    // "ff". Testing at the end lets zero still yield "0".
    do {
        digits.insert(digits.begin(), "0123456789abcdefghijklmnopqrstuvwxyz"[u % base]);
        u /= base;
    } while (u);
    // A fraction that truncates to zero loses its sign: -0.5 in base 2 reads "0", while -5.5 reads
    // "-101".
    if (n < 0 && whole != 0)
        digits.insert(digits.begin(), '-');
    return digits;
}

Value numberValueOf(Interpreter& in, Object* self, std::vector<Value>&) {
    return thisNumber(in, self);
}

constexpr NativeMethod kMethods[] = {{"toString", numberToString}, {"valueOf", numberValueOf}};
constexpr NativeConstant kConstants[] = {{"MAX_VALUE", std::numeric_limits<double>::max()},
                                         {"MIN_VALUE", std::numeric_limits<double>::denorm_min()},
                                         {"NaN", std::numeric_limits<double>::quiet_NaN()},
                                         {"POSITIVE_INFINITY", std::numeric_limits<double>::infinity()},
                                         {"NEGATIVE_INFINITY", -std::numeric_limits<double>::infinity()}};

} // namespace

void installNumberClass(Interpreter& in) {
    Realm& realm = in.realm();
    // The prototype is itself a number box holding 0, so thisNumber called on it gives 0 and not
    // NaN.
    realm.numberProto = in.make(ObjectKind::Number, realm.objectProto);
    realm.numberProto->primitive = 0.0;
    defineClass(in,
                {.name = "Number", .constructor = numberCtor, .methods = kMethods, .constants = kConstants},
                realm.numberProto);
}

} // namespace swf::avm1
