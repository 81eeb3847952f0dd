#pragma once

#include <string>
#include <string_view>

namespace swf::avm1 {

// A number as scripts see it in text: integers without a fraction, at most
// 15 significant digits, exponent form from 1e+15 up and below 1e-5 ("1e-7"),
// "NaN", "Infinity" and "-Infinity".
std::string formatNumber(double value);

// Text to number as scripts convert it: leading white space skipped, "0x" hex,
// a leading 0 before octal digits, decimal with fraction and exponent. Anything
// else (trailing junk included) is NaN; the empty text is NaN from version 5 on
// and 0 before.
double parseNumber(std::string_view text, int version);

} // namespace swf::avm1
