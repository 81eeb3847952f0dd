/*
 * Turns numbers into the text scripts see and text back into numbers, the latter by the rules of
 * the movie's SWF version. formatNumber settles special values first, then prints whole numbers
 * plainly and the rest with up to 15 significant digits. parseNumber tries hex and octal from
 * version 6 on, then reads a decimal: leniently, by its prefix, below version 5, and strictly,
 * with NaN for leftovers, from there on.
 */
#include <swf/avm1/NumberFormat.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <limits>
#include <optional>

namespace swf::avm1 {

std::string formatNumber(double value) {
    if (std::isnan(value))
        return "NaN";
    if (std::isinf(value))
        return value > 0 ? "Infinity" : "-Infinity";
    if (value == 0)
        return "0"; // negative zero too
    char buffer[64];
    // Whole numbers below 1e15 are printed without an exponent; 1e15 itself falls to the next
    // format and gives "1e+15".
    if (std::fabs(value) < 1e15 && value == std::trunc(value)) {
        std::snprintf(buffer, sizeof buffer, "%.0f", value);
        return buffer;
    }
    std::snprintf(buffer, sizeof buffer, "%.15g", value);
    std::string text = buffer;
    // The C library pads the exponent to two digits; scripts show "1e-7".
    auto e = text.find('e');
    if (e != std::string::npos && e + 2 < text.size()) {
        size_t digits = e + 2;
        // Starts after the "e" and its sign and stops at the last digit: "1e-07" becomes "1e-7",
        // while "1e+15" has no zero to drop.
        while (digits + 1 < text.size() && text[digits] == '0')
            text.erase(digits, 1);
    }
    return text;
}

namespace {

bool isSpace(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f' || c == '\v';
}

} // namespace

namespace {

int hexDigit(char c) {
    return (c >= '0' && c <= '9')   ? c - '0'
           : (c >= 'a' && c <= 'f') ? c - 'a' + 10
           : (c >= 'A' && c <= 'F') ? c - 'A' + 10
                                    : -1;
}

// Hex and octal texts name 32-bit integers: longer ones keep their low bits.
double wrapInt32(double v, bool negative) {
    // "0xFFFFFFFF" is 4294967295 and comes out as -1; "-0x1" gives -1, then 4294967295 after the
    // addition, and again -1. The addition is needed because casting a negative double to uint32_t
    // is undefined.
    double m = std::fmod(negative ? -v : v, 4294967296.0);
    if (m < 0)
        m += 4294967296.0;
    return static_cast<double>(static_cast<int32_t>(static_cast<uint32_t>(m)));
}

// "0x1F", "-0x1F", "0x-1F": NaN when anything but hex digits follows.
std::optional<double> parseHex(std::string_view text) {
    bool negative = false;
    if (!text.empty() && (text[0] == '-' || text[0] == '+')) {
        negative = text[0] == '-';
        text.remove_prefix(1);
    }
    // An empty result means "not hex" and lets parseNumber try the next form, while NaN ends the
    // attempt. A bare "0x" is too short and becomes NaN in the decimal reading.
    if (text.size() < 3 || text[0] != '0' || (text[1] != 'x' && text[1] != 'X'))
        return std::nullopt;
    text.remove_prefix(2);
    if (text[0] == '-' || text[0] == '+') {
        negative = negative != (text[0] == '-');
        text.remove_prefix(1);
    }
    if (text.empty())
        return std::numeric_limits<double>::quiet_NaN();
    double v = 0;
    for (char c : text) {
        int d = hexDigit(c);
        if (d < 0)
            return std::numeric_limits<double>::quiet_NaN();
        // Reducing at each digit keeps the value exact in a double however long the text is:
        // "0x1FFFFFFFF" ends as 4294967295, hence -1.
        v = std::fmod(v * 16 + d, 4294967296.0);
    }
    return wrapInt32(v, negative);
}

// "017", "-017": only octal digits after a leading zero.
std::optional<double> parseOctal(std::string_view text) {
    bool negative = false;
    if (!text.empty() && (text[0] == '-' || text[0] == '+')) {
        negative = text[0] == '-';
        text.remove_prefix(1);
    }
    if (text.size() < 2 || text[0] != '0')
        return std::nullopt;
    double v = 0;
    for (char c : text) {
        // An 8, a 9 or a dot hands the text on to the decimal reading: "08" is 8 and "0.5" stays
        // 0.5, while "017" is 1 * 8 + 7 = 15.
        if (c < '0' || c > '7')
            return std::nullopt;
        v = std::fmod(v * 8 + (c - '0'), 4294967296.0);
    }
    return wrapInt32(v, negative);
}

// SWF 4 reads the number at the start of the text and 0 when there is none.
double parseNumberPrefix(std::string_view text) {
    size_t p = 0;
    if (p < text.size() && (text[p] == '-' || text[p] == '+'))
        ++p;
    size_t digits = 0;
    while (p < text.size() && text[p] >= '0' && text[p] <= '9')
        ++p, ++digits;
    if (p < text.size() && text[p] == '.') {
        ++p;
        while (p < text.size() && text[p] >= '0' && text[p] <= '9')
            ++p, ++digits;
    }
    if (digits == 0)
        return 0.0;
    if (p < text.size() && (text[p] == 'e' || text[p] == 'E')) {
        size_t q = p + 1;
        if (q < text.size() && (text[q] == '-' || text[q] == '+'))
            ++q;
        size_t expDigits = 0;
        while (q < text.size() && text[q] >= '0' && text[q] <= '9')
            ++q, ++expDigits;
        // An "e" without digits is left out of the prefix: "2em" reads as 2, "1.5e3px" as 1500.
        if (expDigits > 0)
            p = q;
    }
    std::string copy(text.substr(0, p));
    return std::strtod(copy.c_str(), nullptr);
}

} // namespace

double parseNumber(std::string_view text, int version) {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    // Hex and octal texts count from SWF 6 on, and only with nothing before them.
    if (version >= 6) {
        if (auto hex = parseHex(text))
            return *hex;
        if (auto octal = parseOctal(text))
            return *octal;
    }
    size_t i = 0;
    // Only leading space is skipped: from version 5 on, "5 " fails the end test below and is NaN.
    while (i < text.size() && isSpace(text[i]))
        ++i;
    text.remove_prefix(i);
    if (version < 5)
        return parseNumberPrefix(text);
    if (text.empty())
        return nan;
    bool negative = false;
    std::string_view body = text;
    if (body[0] == '-' || body[0] == '+') {
        negative = body[0] == '-';
        body.remove_prefix(1);
    }
    // Decimal: digits, an optional fraction and exponent, nothing after.
    size_t p = 0;
    size_t digits = 0;
    while (p < body.size() && body[p] >= '0' && body[p] <= '9')
        ++p, ++digits;
    if (p < body.size() && body[p] == '.') {
        ++p;
        while (p < body.size() && body[p] >= '0' && body[p] <= '9')
            ++p, ++digits;
    }
    if (digits == 0)
        return nan;
    if (p < body.size() && (body[p] == 'e' || body[p] == 'E')) {
        size_t q = p + 1;
        if (q < body.size() && (body[q] == '-' || body[q] == '+'))
            ++q;
        size_t expDigits = 0;
        while (q < body.size() && body[q] >= '0' && body[q] <= '9')
            ++q, ++expDigits;
        // Unlike in the prefix reading, an exponent without digits spoils the text: "1e" is NaN
        // here.
        if (expDigits == 0)
            return nan;
        p = q;
    }
    if (p != body.size())
        return nan;
    std::string copy(body);
    double v = std::strtod(copy.c_str(), nullptr);
    return negative ? -v : v;
}

} // namespace swf::avm1
