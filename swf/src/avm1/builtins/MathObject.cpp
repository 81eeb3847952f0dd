// Math: one native per function, picked by its tag.
#include <algorithm>
#include <cmath>
#include <limits>
#include <numbers>

#include "../Args.h"
#include "../Interpreter.h"
#include "Builtins.h"
#include "ClassBuilder.h"

namespace swf::avm1 {
namespace {

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

enum MathOp {
    Abs,
    Acos,
    Asin,
    Atan,
    Atan2,
    Ceil,
    Cos,
    Exp,
    Floor,
    Log,
    Max,
    Min,
    Pow,
    Random,
    Round,
    Sin,
    Sqrt,
    Tan
};

// Shared body of the functions in kFunctions: it converts the arguments once, then picks the
// calculation by tag.
Value mathDispatch(Interpreter& in, std::vector<Value>& args, MathOp op) {
    // The first two arguments convert, in order, even where the function
    // takes one; a missing one is NaN whatever undefined converts to.
    std::vector<double> numbers;
    // Arguments past the second are neither converted nor used, so max(1, 2, 9) is 2.
    for (size_t i = 0; i < std::min<size_t>(args.size(), 2); ++i) {
        numbers.push_back(in.toNumber(args[i]));
        // A conversion can leave the interpreter unwinding. The next argument must not be
        // converted then, and no result is worked out.
        if (in.unwinding())
            return Value();
    }
    // Reads an argument that may be missing: with one argument given, n(1) is NaN, so pow(2) is
    // NaN too.
    auto n = [&](size_t i) { return i < numbers.size() ? numbers[i] : kNaN; };
    switch (op) {
    case Abs:
        return std::fabs(n(0));
    case Acos:
        return std::acos(n(0));
    case Asin:
        return std::asin(n(0));
    case Atan:
        return std::atan(n(0));
    case Atan2:
        return std::atan2(n(0), n(1));
    case Ceil:
        return std::ceil(n(0));
    case Cos:
        return std::cos(n(0));
    case Exp:
        return std::exp(n(0));
    case Floor:
        return std::floor(n(0));
    case Log:
        return std::log(n(0));
    case Max:
    case Min: {
        // With no arguments the result is the identity of the operation: minus infinity for max,
        // plus infinity for min. A single argument does not get this treatment: n(1) is NaN, so
        // max(5) is NaN.
        if (args.empty())
            return op == Max ? -std::numeric_limits<double>::infinity()
                             : std::numeric_limits<double>::infinity();
        double a = n(0), b = n(1);
        // NaN is tested by hand because std::max and std::min compare with <, which is false for
        // NaN: std::max(3, NaN) would give 3.
        double best = std::isnan(a) || std::isnan(b) ? kNaN : op == Max ? std::max(a, b) : std::min(a, b);
        return best;
    }
    case Pow:
        return std::pow(n(0), n(1));
    case Random:
        // Takes no argument, yet the ones passed have already been converted above, with whatever
        // effects that had.
        return in.random();
    case Round:
        // Halves go towards plus infinity: 2.5 gives floor(3.0) = 3 and -2.5 gives floor(-2.0) =
        // -2, where std::round would give -3.
        return std::floor(n(0) + 0.5);
    case Sin:
        return std::sin(n(0));
    case Sqrt:
        return std::sqrt(n(0));
    case Tan:
        return std::tan(n(0));
    }
    // Each tag returns from its own case, so this only serves a value outside the enumeration.
    return kNaN;
}

// The tag is a constant, so the lambda captures nothing and converts to the plain function pointer
// the constexpr table needs.
#define REELDECK_MATH(OP)                                                                                    \
    [](Interpreter& in, Object*, std::vector<Value>& args) -> Value { return mathDispatch(in, args, OP); }

constexpr NativeMethod kFunctions[] = {
    {"abs", REELDECK_MATH(Abs)},   {"acos", REELDECK_MATH(Acos)},     {"asin", REELDECK_MATH(Asin)},
    {"atan", REELDECK_MATH(Atan)}, {"atan2", REELDECK_MATH(Atan2)},   {"ceil", REELDECK_MATH(Ceil)},
    {"cos", REELDECK_MATH(Cos)},   {"exp", REELDECK_MATH(Exp)},       {"floor", REELDECK_MATH(Floor)},
    {"log", REELDECK_MATH(Log)},   {"max", REELDECK_MATH(Max)},       {"min", REELDECK_MATH(Min)},
    {"pow", REELDECK_MATH(Pow)},   {"random", REELDECK_MATH(Random)}, {"round", REELDECK_MATH(Round)},
    {"sin", REELDECK_MATH(Sin)},   {"sqrt", REELDECK_MATH(Sqrt)},     {"tan", REELDECK_MATH(Tan)}};

#undef REELDECK_MATH

constexpr NativeConstant kConstants[] = {{"E", std::numbers::e},
                                         {"LN10", std::numbers::ln10},
                                         {"LN2", std::numbers::ln2},
                                         {"LOG10E", std::numbers::log10e},
                                         {"LOG2E", std::numbers::log2e},
                                         {"PI", std::numbers::pi},
                                         {"SQRT1_2", 1 / std::numbers::sqrt2},
                                         {"SQRT2", std::numbers::sqrt2}};

} // namespace

// Functions and constants go on the Math object itself, and no constructor is given.
void installMathObject(Interpreter& in) {
    defineClass(in, {.name = "Math", .statics = kFunctions, .constants = kConstants});
}

} // namespace swf::avm1
