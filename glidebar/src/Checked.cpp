/*
 * Implements the arithmetic that layout and value conversion rely on, returning failures as error
 * values so that callers can pass them on. Each function tests for the failing case before it
 * yields a number, and none keeps any state.
 */
#include "Checked.h"

#include <cmath>
#include <limits>

namespace glidebar::detail {

Result<std::int32_t> roundToInt32(double value) {
    // Anything outside this band cannot round into 32 bits (and NaN fails
    // both comparisons), so the conversions below are defined.
    if (!(value > -2147483649.0 && value < 2147483648.0))
        return platformError(kErrOverflow);
    // floor goes towards minus infinity, so the fraction is never negative and one rule serves
    // both signs: -2.5 gives floor -3 and fraction 0.5, and since -3 is odd it moves up to -2.
    const double floor = std::floor(value);
    const double fraction = value - floor;
    // Held in 64 bits because the step up can pass the 32-bit limit: 2147483647.5 becomes
    // 2147483648, which the range check below then rejects.
    auto rounded = static_cast<std::int64_t>(floor);
    if (fraction > 0.5 || (fraction == 0.5 && (rounded & 1) != 0))
        ++rounded;
    if (rounded < std::numeric_limits<std::int32_t>::min() ||
        rounded > std::numeric_limits<std::int32_t>::max())
        return platformError(kErrOverflow);
    return static_cast<std::int32_t>(rounded);
}

Result<std::int32_t> checkedAdd(std::int32_t a, std::int32_t b) {
    std::int32_t sum = 0;
    if (__builtin_add_overflow(a, b, &sum))
        return platformError(kErrOverflow);
    return sum;
}

Result<std::int32_t> checkedSub(std::int32_t a, std::int32_t b) {
    std::int32_t difference = 0;
    if (__builtin_sub_overflow(a, b, &difference))
        return platformError(kErrOverflow);
    return difference;
}

Result<std::int32_t> checkedMul(std::int32_t a, std::int32_t b) {
    std::int32_t product = 0;
    if (__builtin_mul_overflow(a, b, &product))
        return platformError(kErrOverflow);
    return product;
}

Result<std::int32_t> checkedDiv(std::int32_t a, std::int32_t b) {
    if (b == 0)
        return platformError(kErrDivisionByZero);
    // The one quotient that does not fit: -2147483648 / -1 would be 2147483648, which is undefined
    // behaviour in C++.
    if (a == std::numeric_limits<std::int32_t>::min() && b == -1)
        return platformError(kErrOverflow);
    return a / b;
}

Result<double> checkedDivide(double a, double b) {
    // Negative zero compares equal to 0.0 and is refused as well.
    if (b == 0.0)
        return platformError(kErrDivisionByZero);
    return a / b;
}

} // namespace glidebar::detail
