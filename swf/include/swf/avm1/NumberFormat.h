#pragma once

#include <string>
#include <string_view>

namespace swf::avm1 {

// A number as scripts see it in text: integers without a fraction, at most
// 15 significant digits, exponent form from 1e+15 up and below 1e-5 ("1e-7"),
// "NaN", "Infinity" and "-Infinity".
std::string formatNumber(double value);

// Text to number as scripts convert it: leading white space skipped, decimal
// with fraction and exponent; from version 6 on also "0x" hex and a leading 0
// before octal digits (as 32-bit integers). Anything else (trailing junk
// included) is NaN. Before version 5 the number at the start of the text counts
// and a text without one is 0.
double parseNumber(std::string_view text, int version);

} // namespace swf::avm1
