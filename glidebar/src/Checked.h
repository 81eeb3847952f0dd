#pragma once

#include "PlatformError.h"

#include <glidebar/Result.h>

#include <cstdint>

// 32-bit integer arithmetic as the control's model defines it: an overflow is
// error 6 and a zero divisor error 11, never a wrapped or undefined result.
namespace glidebar::detail {

// Nearest integer, halves to the even neighbour (2.5 -> 2, 3.5 -> 4).
// Error 6 when the result does not fit in 32 bits or the value is not finite.
Result<std::int32_t> roundToInt32(double value);

Result<std::int32_t> checkedAdd(std::int32_t a, std::int32_t b);
Result<std::int32_t> checkedSub(std::int32_t a, std::int32_t b);
Result<std::int32_t> checkedMul(std::int32_t a, std::int32_t b);
// Integer division truncating towards zero.
Result<std::int32_t> checkedDiv(std::int32_t a, std::int32_t b);
// Floating-point division; error 11 for a zero divisor.
Result<double> checkedDivide(double a, double b);

} // namespace glidebar::detail
