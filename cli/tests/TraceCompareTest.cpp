/*
 * Checks the two halves of trace comparison: reading tolerance settings from TOML text, and
 * applying such settings to pairs of trace lines. The tests build their Approximations by hand, so
 * the parser and the comparison are proved separately. Line matching is driven by a table of
 * cases, and firstDifference is then tested on whole texts, where success is an empty string and
 * failure is a message with a line number counted from 1.
 */
#include <gtest/gtest.h>

#include "Toml.h"
#include "TraceCompare.h"

namespace {

TEST(Toml, ReadsNumbersAndArraysOfStrings) {
    cli::Toml toml;
    // The raw string needs its own delimiter because the first pattern contains a parenthesis
    // followed by a quote, which would end a plain raw literal. A failed parse stops the test,
    // since the lookups below depend on it.
    ASSERT_TRUE(toml.parse(R"toml([approximations]
epsilon = 1e-14 # roughly
max_relative = 0.5
number_patterns = ["angle=([\\d.]+)", 'x (.+)']
)toml")) << toml.error();
    EXPECT_EQ(toml.number({"approximations", "epsilon"}), 1e-14);
    EXPECT_EQ(toml.number({"approximations", "max_relative"}), 0.5);
    EXPECT_EQ(toml.strings({"approximations", "number_patterns"}),
              (std::vector<std::string>{"angle=([\\d.]+)", "x (.+)"}));
    // Asking for strings where a number is stored yields an empty list.
    EXPECT_TRUE(toml.strings({"approximations", "epsilon"}).empty());
}

TEST(TraceCompare, NumbersMatchWithinTheTestsTolerance) {
    cli::Approximations bare;
    bare.bareNumbers = true;
    bare.epsilon = 3.0;
    cli::Approximations patterned;
    patterned.epsilon = 0.001;
    patterned.patterns.emplace_back(R"(angle=([\d.]+))");
    cli::Approximations relative;
    relative.bareNumbers = true;
    relative.maxRelative = 0.01;
    cli::Approximations none;

    struct Case {
        // Held by reference, so the Approximations above must outlive the table.
        const cli::Approximations& approx;
        const char* expected;
        const char* actual;
        bool match;
    };
    // Worked limits: with epsilon 3, 158 to 160 differs by 2 and passes, while 161.5 differs by
    // 3.5 and fails. With maxRelative 0.01, a gap of 9 from 1000 is within about 10, and 11 is
    // not.
    const Case cases[] = {
        {bare, "158", "160", true},
        {bare, "158", "161.5", false},
        {bare, "-3", "-0.5", true},
        {bare, "NaN", "NaN", true},
        {bare, "W: 15", "W: 16", false}, // not a bare number: exact
        {bare, "158", " 158", false},
        {bare, "158", "158abc", false},
        {patterned, "angle=45 and angle=1.5", "angle=45.0004 and angle=1.5", true},
        {patterned, "angle=45 and angle=1.5", "angle=45 and angle=1.6", false},
        {patterned, "angle=45 x", "angle=45 y", false},     // text around the number is exact
        {patterned, "angle=45 angle=2", "angle=45", false}, // as many numbers on both sides
        {patterned, "no numbers", "no numbers!", false},
        {relative, "1000", "1009", true},
        {relative, "1000", "1011", false},
        {none, "158", "159", false},
        {none, "same", "same", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.expected) + " / " + c.actual);
        EXPECT_EQ(c.approx.linesMatch(c.expected, c.actual), c.match);
    }
}

TEST(TraceCompare, FirstDifferenceNamesTheLineThatFails) {
    cli::Approximations bare;
    bare.bareNumbers = true;
    bare.epsilon = 1;
    // The tolerance is inclusive: 10 and 11 differ by exactly epsilon and still match.
    EXPECT_EQ(cli::firstDifference("a\n10\nb\n", "a\n11\nb\n", bare), "");
    EXPECT_EQ(cli::firstDifference("a\n10\nb\n", "a\n12\nb\n", bare),
              ": line 2: expected \"10\", got \"12\"");
    EXPECT_EQ(cli::firstDifference("a\n10\n", "a\n10\nmore\n", bare),
              ": line 3: expected nothing, got \"more\"");
}

} // namespace
