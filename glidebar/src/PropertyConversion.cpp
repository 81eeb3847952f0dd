/*
 * Converts loosely typed values from a property bag into the types the control stores. Booleans
 * and integers go through toNumber, which reduces the accepted kinds to a double; the public
 * functions then test, round or narrow that result. Pictures take their own path and are never
 * converted from numbers or text. Failures come back as error values.
 */
#include "PropertyConversion.h"

#include "Checked.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cmath>
#include <string>
#include <string_view>

namespace glidebar::detail {

namespace {

// The cast to unsigned char matters: isspace is undefined for negative char values.
std::string_view trim(std::string_view text) {
    while (!text.empty() && std::isspace(static_cast<unsigned char>(text.front())))
        text.remove_prefix(1);
    while (!text.empty() && std::isspace(static_cast<unsigned char>(text.back())))
        text.remove_suffix(1);
    return text;
}

bool equalsFolded(std::string_view a, std::string_view b) {
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               return std::tolower(static_cast<unsigned char>(x)) ==
                      std::tolower(static_cast<unsigned char>(y));
           });
}

// A number written as text: decimal, optionally with a fraction or exponent.
Result<double> parseNumber(const std::string& text) {
    std::string_view body = trim(text);
    double number = 0.0;
    auto [end, ec] = std::from_chars(body.data(), body.data() + body.size(), number);
    // Parsing must consume the whole trimmed text, so " 12 " gives 12 but "12px" is a type
    // mismatch. Blank text fails too, as do infinity and NaN.
    if (body.empty() || ec != std::errc() || end != body.data() + body.size() || !std::isfinite(number))
        return platformError(kErrTypeMismatch);
    return number;
}

// Every value as a number, or error 13.
Result<double> toNumber(const PropertyValue& value) {
    // An absent value counts as zero, which toBoolean then reads as false.
    if (std::holds_alternative<std::monostate>(value))
        return 0.0;
    // True is -1 rather than 1, so converting it to an integer gives -1; the word "True" below
    // follows the same rule.
    if (auto* b = std::get_if<bool>(&value))
        return *b ? -1.0 : 0.0;
    if (auto* i = std::get_if<std::int16_t>(&value))
        return static_cast<double>(*i);
    if (auto* i = std::get_if<std::int32_t>(&value))
        return static_cast<double>(*i);
    // Passed on unchecked, so NaN or infinity can reach the callers, which deal with them.
    if (auto* d = std::get_if<double>(&value))
        return *d;
    if (auto* s = std::get_if<std::string>(&value)) {
        std::string_view text = trim(*s);
        if (equalsFolded(text, "True"))
            return -1.0;
        if (equalsFolded(text, "False"))
            return 0.0;
        return parseNumber(*s);
    }
    // Reached by the remaining kinds, such as a picture.
    return platformError(kErrTypeMismatch);
}

} // namespace

Result<bool> toBoolean(const PropertyValue& value) {
    double number = GLIDEBAR_TRY(toNumber(value));
    // Needed because NaN compares unequal to zero and would otherwise count as true.
    if (std::isnan(number))
        return platformError(kErrTypeMismatch);
    // Tested without rounding: 0.4 is true here, although toInt32 turns it into 0.
    return number != 0.0;
}

Result<std::int32_t> toInt32(const PropertyValue& value) {
    // A value already of the target type needs no trip through double.
    if (auto* i = std::get_if<std::int32_t>(&value))
        return *i;
    double number = GLIDEBAR_TRY(toNumber(value));
    return roundToInt32(number);
}

Result<std::int16_t> toInt16(const PropertyValue& value) {
    // Rounding comes before the range test: 32767.4 is accepted as 32767, while 32767.5 rounds to
    // 32768 and overflows.
    std::int32_t wide = GLIDEBAR_TRY(toInt32(value));
    if (wide < -32768 || wide > 32767)
        return platformError(kErrOverflow);
    return static_cast<std::int16_t>(wide);
}

Result<PictureRef> toPicture(const PropertyValue& value) {
    // An absent value means no picture and is not an error.
    if (std::holds_alternative<std::monostate>(value))
        return PictureRef{};
    if (auto* picture = std::get_if<PictureRef>(&value))
        return *picture;
    return platformError(kErrTypeMismatch);
}

} // namespace glidebar::detail
