#include <swf/avm1/NumberFormat.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <limits>

namespace swf::avm1 {

std::string formatNumber(double value) {
    if (std::isnan(value))
        return "NaN";
    if (std::isinf(value))
        return value > 0 ? "Infinity" : "-Infinity";
    if (value == 0)
        return "0"; // negative zero too
    char buffer[64];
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

double parseNumber(std::string_view text, int version) {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    size_t i = 0;
    while (i < text.size() && isSpace(text[i]))
        ++i;
    text.remove_prefix(i);
    if (text.empty())
        return version >= 5 ? nan : 0.0;
    bool negative = false;
    std::string_view body = text;
    if (body[0] == '-' || body[0] == '+') {
        negative = body[0] == '-';
        body.remove_prefix(1);
    }
    if (body.size() > 2 && body[0] == '0' && (body[1] == 'x' || body[1] == 'X')) {
        double v = 0;
        for (char c : body.substr(2)) {
            int d = (c >= '0' && c <= '9')   ? c - '0'
                    : (c >= 'a' && c <= 'f') ? c - 'a' + 10
                    : (c >= 'A' && c <= 'F') ? c - 'A' + 10
                                             : -1;
            if (d < 0)
                return nan;
            v = v * 16 + d;
        }
        return negative ? -v : v;
    }
    if (body.size() > 1 && body[0] == '0') {
        bool octal = true;
        for (char c : body)
            octal = octal && c >= '0' && c <= '7';
        if (octal) {
            double v = 0;
            for (char c : body)
                v = v * 8 + (c - '0');
            return negative ? -v : v;
        }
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
