/*
 * Checks the option parser: it is built with the names of the options that take a value and the
 * names of the flags, then parse() must run before anything is looked up.
 */
#include <gtest/gtest.h>

#include "Args.h"

namespace {

TEST(Args, ReadsPositionalsValuesAndFlags) {
    cli::Args args({"frames", "out"}, {"json"});
    ASSERT_TRUE(args.parse({"movie.swf", "--frames", "3", "--out=a.png", "--json"}));
    EXPECT_EQ(args.positionals(), std::vector<std::string>{"movie.swf"});
    EXPECT_EQ(args.value("out"), "a.png");
    EXPECT_TRUE(args.flag("json"));
    // The arguments after the name are the fallback, the lowest and the highest value allowed.
    EXPECT_EQ(args.number("frames", 1, 1, 10), 3);
    EXPECT_EQ(args.number("width", 7, 1, 10), 7); // absent: the fallback
}

TEST(Args, RefusesWhatItDoesNotKnow) {
    const std::vector<std::vector<std::string>> cases{
        {"--bogus"},  // unknown option
        {"--frames"}, // value missing
        {"--json=1"}, // a flag takes no value
    };
    for (const auto& words : cases) {
        cli::Args args({"frames"}, {"json"});
        // A refusal must also leave a message in error() for the command to print.
        EXPECT_FALSE(args.parse(words)) << words[0];
        EXPECT_FALSE(args.error().empty());
    }
}

TEST(Args, NumbersMustBeWholeAndInRange) {
    // parse() accepts these texts, as it stores values unread; number() refuses them. 0 and 11 sit
    // just outside 1 to 10, and the last text is too large for 64 bits.
    for (const char* text : {"x", "3x", "0", "11", "-1", "", "99999999999999999999"}) {
        cli::Args args({"frames"}, {});
        ASSERT_TRUE(args.parse({"--frames", text}));
        EXPECT_FALSE(args.number("frames", 1, 1, 10).has_value()) << text;
    }
}

} // namespace
