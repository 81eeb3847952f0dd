/*
 * Pins down the address tests and the caption shortening with tables of literal inputs. Short
 * texts get most of the attention, because they are compared by rules of their own.
 */
#include "app/Addresses.h"

#include <gtest/gtest.h>

namespace {

// A text under four characters passes when it is a piece of ".swf": "wf" does, "fw" does not.
// Longer texts are judged by their end alone, so the last case fails on " mor".
TEST(Addresses, IsSwfAddressComparesTheLastFourCharactersCaseExactly) {
    struct Case {
        const char* text;
        bool expected;
    };
    const Case cases[] = {
        {"C:/movies/intro.swf", true}, {"intro.SWF", false}, {"http://example.test/", false},
        {"", true},  {".", true},  {"s", true},  {"w", true},   {"f", true},   {".s", true},
        {"sw", true}, {"wf", true}, {".sw", true}, {"swf", true}, {"x", false}, {"fw", false},
        {"\"a b.swf\" mor", false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(IsSwfAddress(QString::fromUtf8(c.text)), c.expected) << c.text;
}

TEST(Addresses, IsFileAddressComparesTheFirstSevenCharacters) {
    struct Case {
        const char* text;
        bool expected;
    };
    const Case cases[] = {{"file:///tmp/a.swf", true}, {"FILE:///tmp/a.swf", false}, {"", true},
                          {"file", true},              {"ile:/", true},             {"http://x", false}};
    for (const Case& c : cases)
        EXPECT_EQ(IsFileAddress(QString::fromUtf8(c.text)), c.expected) << c.text;
}

TEST(Addresses, CaptionRuleCutsAfterThirtyCharacters) {
    const QString thirty(30, QLatin1Char('a'));
    EXPECT_EQ(captionRule(thirty), thirty);
    EXPECT_EQ(captionRule(thirty + "b"), thirty + "...");
    EXPECT_EQ(captionRule(thirty + "b").size(), 33);
    // The fixed part is 11 characters and the bracket one more, so 18 letters make exactly 30 and
    // stay whole. With 19 the text has 31, and the closing bracket gives way to the dots.
    EXPECT_EQ(captionRule("Reel Deck (" + QString(18, 'p') + ")").size(), 30);
    EXPECT_EQ(captionRule("Reel Deck (" + QString(19, 'p') + ")"), "Reel Deck (" + QString(19, 'p') + "...");
}

} // namespace
