#pragma once

#include <optional>
#include <regex>
#include <string>
#include <vector>

namespace cli {

// How loosely a test's numbers may match: a line that is only a number
// (bareNumbers), and the capture groups of each pattern, compare as numbers
// within epsilon (absolute) or maxRelative; all other text exactly.
struct Approximations {
    std::optional<double> epsilon;
    std::optional<double> maxRelative;
    bool bareNumbers = false;
    std::vector<std::regex> patterns;

    bool any() const { return bareNumbers || !patterns.empty(); }
    bool numbersMatch(double expected, double actual) const;
    bool linesMatch(const std::string& expected, const std::string& actual) const;
};

// ": line N: expected "...", got "..."" for the first line that does not
// match; empty when every line does.
std::string firstDifference(const std::string& expected, const std::string& actual,
                            const Approximations& approx = {});

} // namespace cli
