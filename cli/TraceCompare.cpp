// Expected trace output against what a movie traced, line by line.
#include "TraceCompare.h"

#include <cmath>
#include <cstdlib>
#include <sstream>

namespace cli {
namespace {

// The whole text as a number; none when anything else is in it.
std::optional<double> wholeNumber(const std::string& text) {
    // strtod would skip leading white space, so it is refused here. Empty text needs its own test
    // because strtod would stop at its end and look successful.
    if (text.empty() || std::isspace(static_cast<unsigned char>(text.front())))
        return std::nullopt;
    char* end = nullptr;
    double v = std::strtod(text.c_str(), &end);
    if (end != text.c_str() + text.size())
        return std::nullopt;
    return v;
}

// Identical text matches first, so a captured part that is not a number can still agree.
bool textOrNumberMatch(const Approximations& approx, const std::string& expected, const std::string& actual) {
    if (expected == actual)
        return true;
    auto x = wholeNumber(expected);
    auto y = wholeNumber(actual);
    return x && y && approx.numbersMatch(*x, *y);
}

// Both lines hold the pattern the same number of times, the captured parts
// match as numbers and everything around them exactly.
bool patternMatch(const Approximations& approx, const std::regex& pattern, const std::string& expected,
                  const std::string& actual) {
    std::sregex_iterator xi(expected.begin(), expected.end(), pattern),
        yi(actual.begin(), actual.end(), pattern);
    const std::sregex_iterator done;
    if (xi == done || yi == done)
        return false;
    // The ends of the parts already compared, one for each line, since matching numbers may differ
    // in length (9.99 against 10).
    size_t xAt = 0, yAt = 0;
    for (; xi != done && yi != done; ++xi, ++yi) {
        const std::smatch& x = *xi;
        const std::smatch& y = *yi;
        if (x.size() != y.size())
            return false;
        for (size_t g = 0; g < x.size(); ++g) {
            // Group 0 is the whole match and is compared as a number only when the pattern has no
            // groups. Otherwise just the captured parts may differ: with x=(\d+), the x= is
            // compared exactly as text between captures.
            if (g == 0 && x.size() > 1)
                continue;
            // An optional group that took part in neither match is skipped; one that took part in
            // only one is a difference.
            if (!x[g].matched || !y[g].matched) {
                if (x[g].matched != y[g].matched)
                    return false;
                continue;
            }
            auto xStart = static_cast<size_t>(x.position(g));
            auto yStart = static_cast<size_t>(y.position(g));
            if (xStart < xAt || yStart < yAt) // nested groups: compared with their outer group
                continue;
            if (expected.compare(xAt, xStart - xAt, actual, yAt, yStart - yAt) != 0)
                return false;
            if (!textOrNumberMatch(approx, x[g].str(), y[g].str()))
                return false;
            xAt = xStart + static_cast<size_t>(x.length(g));
            yAt = yStart + static_cast<size_t>(y.length(g));
        }
    }
    // One line has matches left over, so the pattern does not occur equally often in both.
    if ((xi == done) != (yi == done))
        return false;
    return expected.compare(xAt, std::string::npos, actual, yAt, std::string::npos) == 0;
}

} // namespace

bool Approximations::numbersMatch(double expected, double actual) const {
    // Equality comes first because the difference of two equal infinities is NaN, which would fail
    // both limits. NaN equals nothing, so a pair of them is accepted explicitly.
    if (expected == actual || (std::isnan(expected) && std::isnan(actual)))
        return true;
    double diff = std::fabs(expected - actual);
    if (epsilon && diff <= *epsilon)
        return true;
    // Either limit is enough. The relative one scales with the larger magnitude: at 0.01, 100
    // against 101 differs by 1 and may differ by 1.01.
    return maxRelative && diff <= *maxRelative * std::max(std::fabs(expected), std::fabs(actual));
}

bool Approximations::linesMatch(const std::string& expected, const std::string& actual) const {
    if (expected == actual)
        return true;
    if (bareNumbers) {
        auto x = wholeNumber(expected);
        auto y = wholeNumber(actual);
        if (x && y && numbersMatch(*x, *y))
            return true;
    }
    // Patterns are tried one at a time and not combined, so a single pattern has to account for
    // all the differences in the line.
    for (const auto& pattern : patterns)
        if (patternMatch(*this, pattern, expected, actual))
            return true;
    return false;
}

// Returns an empty string when the texts agree. Lines are read in step and counted from 1, and a
// final newline makes no difference, because getline yields no extra line after it.
std::string firstDifference(const std::string& expected, const std::string& actual,
                            const Approximations& approx) {
    std::istringstream a(expected), b(actual);
    std::string x, y;
    for (int line = 1;; ++line) {
        bool hasX = static_cast<bool>(std::getline(a, x));
        bool hasY = static_cast<bool>(std::getline(b, y));
        if (!hasX && !hasY)
            return {};
        // When one text ends first, the missing line is itself the difference and is shown as
        // nothing.
        if (!hasX || !hasY || !approx.linesMatch(x, y)) {
            auto show = [](bool has, const std::string& s) {
                // Each line is cut to its first 60 characters, so two long lines that differ later
                // look the same in the message.
                return has ? "\"" + s.substr(0, 60) + "\"" : std::string("nothing");
            };
            return ": line " + std::to_string(line) + ": expected " + show(hasX, x) + ", got " +
                   show(hasY, y);
        }
    }
}

} // namespace cli
