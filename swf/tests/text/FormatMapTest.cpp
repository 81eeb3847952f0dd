// Formats of ranges of a field's text.
#include <gtest/gtest.h>
#include <swf/text/FormatMap.h>

namespace {

using swf::text::FormatMap;
using swf::text::TextFormat;

// Bold is set to false and not left unset, because an unset optional does not compare equal to
// false in the checks below.
TextFormat sized(double size) {
    TextFormat f;
    f.size = size;
    f.bold = false;
    return f;
}

TEST(FormatMap, ApplyChangesOnlyTheRangeAndTheMembersSet) {
    FormatMap map;
    map.assign(5, sized(10));
    TextFormat bold;
    bold.bold = true;
    // The range is half open: 1 to 3 changes characters 1 and 2. The format passed sets only bold,
    // so each character keeps its size.
    map.apply(1, 3, bold);
    EXPECT_EQ(map.at(0).bold, false);
    EXPECT_EQ(map.at(1).bold, true);
    EXPECT_EQ(map.at(2).bold, true);
    EXPECT_EQ(map.at(3).bold, false);
    EXPECT_EQ(map.at(2).size, 10); // untouched members stay
    map.apply(3, 99, bold);        // past the end: cut to the text
    EXPECT_EQ(map.size(), 5u);
    EXPECT_EQ(map.at(4).bold, true);
}

TEST(FormatMap, CommonFormatOfAMixedRangeLeavesDifferencesUnset) {
    FormatMap map;
    map.assign(4, sized(10));
    map.apply(2, 4, sized(20));
    // The sizes 10 and 20 disagree, so size comes back unset, while bold is false throughout and
    // is kept.
    TextFormat all = map.common(0, 4, TextFormat());
    EXPECT_FALSE(all.size.has_value());
    EXPECT_EQ(all.bold, false);
    EXPECT_EQ(map.common(2, 4, TextFormat()).size, 20);
    TextFormat fallback = sized(7);
    EXPECT_EQ(map.common(3, 3, fallback).size, 7); // an empty range
}

TEST(FormatMap, FitFollowsTheTextLength) {
    FormatMap map;
    // An empty map has no last character to copy, so the format passed in fills both entries.
    map.fit(2, sized(10));
    map.apply(1, 2, sized(30));
    map.fit(4, sized(99)); // typed characters take the last one's format
    EXPECT_EQ(map.at(3).size, 30);
    map.fit(1, sized(99));
    EXPECT_EQ(map.size(), 1u);
    EXPECT_EQ(map.at(0).size, 10);
}

TEST(FormatMap, ReplaceInsertsInOneFormat) {
    FormatMap map;
    map.assign(4, sized(10));
    // Characters 1 and 2 go and five come in, so the size is 4 - 2 + 5 = 7. The new format covers
    // 1 to 5, and the old character 3 moves to 6.
    map.replace(1, 3, 5, sized(40));
    ASSERT_EQ(map.size(), 7u);
    EXPECT_EQ(map.at(0).size, 10);
    EXPECT_EQ(map.at(1).size, 40);
    EXPECT_EQ(map.at(5).size, 40);
    EXPECT_EQ(map.at(6).size, 10);
}

TEST(FormatMap, ManyDistinctFormatsStayCorrect) {
    FormatMap map;
    map.assign(10, sized(1));
    // Every round brings a size not used before. Character i is last written in round 4990 + i, so
    // character 3 ends with size 4993.
    for (int round = 0; round < 5000; ++round)
        map.apply(static_cast<size_t>(round % 10), static_cast<size_t>(round % 10) + 1, sized(round));
    for (size_t i = 0; i < 10; ++i)
        EXPECT_EQ(map.at(i).size, 4990 + static_cast<double>(i));
}

} // namespace
