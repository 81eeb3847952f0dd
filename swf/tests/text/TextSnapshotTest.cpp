// A clip's static text as scripts read it: ranges kept within the text,
// line ends between lines, searches with and without case, selection and
// the character nearest a point.
#include <gtest/gtest.h>
#include <swf/text/TextSnapshot.h>

#include <cmath>
#include <limits>
#include <string>

namespace {

using swf::text::TextSnapshot;

// "ABCDEF" then "GHIJK" on a second line, each character 100 twips wide on
// a baseline at y 200 (first line) or 500, 200 twips tall.
TextSnapshot twoLines() {
    TextSnapshot s;
    const std::u32string text = U"ABCDEFGHIJK";
    for (size_t i = 0; i < text.size(); ++i) {
        TextSnapshot::Char c;
        c.code = text[i];
        bool second = i >= 6;
        c.lineStart = i == 6;
        c.x = static_cast<double>(second ? i - 6 : i) * 100;
        c.y = second ? 500 : 200;
        c.advance = 100;
        c.height = 200;
        s.add(c);
    }
    return s;
}

std::string narrow(const std::u32string& s) {
    std::string out;
    for (char32_t c : s)
        out += static_cast<char>(c);
    return out;
}

TEST(TextSnapshot, RangesStayWithinTheText) {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    struct Case {
        double start, end;
        const char* text;
    } cases[] = {
        {1, 3, "BC"},     {100, 200, "K"},       {200, 1, "K"},  {3, 1, "D"},
        {0, 0, "A"},      {-5, -2, "A"},         {-5, 2, "AB"},  {5, -2, "F"},
        {-2, 5, "ABCDE"}, {2, 200, "CDEFGHIJK"}, {nan, 2, "AB"},
    };
    TextSnapshot s = twoLines();
    for (const Case& c : cases) {
        auto range = s.range(c.start, c.end);
        ASSERT_TRUE(range.has_value());
        EXPECT_EQ(narrow(s.text(range->first, range->second, false)), c.text) << c.start << ", " << c.end;
    }
    EXPECT_FALSE(TextSnapshot().range(0, 1).has_value());
}

TEST(TextSnapshot, LineEndsStandBetweenLinesOnly) {
    TextSnapshot s = twoLines();
    EXPECT_EQ(narrow(s.text(0, 11, true)), "ABCDEF\nGHIJK");
    EXPECT_EQ(narrow(s.text(0, 6, true)), "ABCDEF");
    EXPECT_EQ(narrow(s.text(6, 8, true)), "GH");
    EXPECT_EQ(narrow(s.text(1, 10, false)), "BCDEFGHIJ");
}

TEST(TextSnapshot, FindsTextWithAndWithoutCase) {
    struct Case {
        long from;
        const char32_t* what;
        bool caseSensitive;
        long found;
    } cases[] = {
        {0, U"A", true, 0},  {1, U"A", true, -1},  {0, U"a", true, -1},   {0, U"a", false, 0},
        {4, U"EF", true, 4}, {5, U"EF", true, -1}, {0, U"FG", true, 5},   {0, U"F\nG", false, -1},
        {0, U"", true, -1},  {-1, U"A", true, -1}, {100, U"A", true, -1}, {0, U"aBcdEfGHIjK", false, 0},
    };
    TextSnapshot s = twoLines();
    for (const Case& c : cases)
        EXPECT_EQ(s.find(c.from, c.what, c.caseSensitive), c.found) << narrow(c.what) << " from " << c.from;
}

TEST(TextSnapshot, SelectionAndTheNearestCharacter) {
    TextSnapshot s = twoLines();
    s.select(4, 8, true);
    s.select(7, 8, false);
    EXPECT_TRUE(s.anySelected(0, 5));
    EXPECT_FALSE(s.anySelected(7, 11));
    EXPECT_EQ(narrow(s.selectedText(true)), "EF\nG");
    EXPECT_EQ(s.nearest(250, 150, 0), 2);   // inside C
    EXPECT_EQ(s.nearest(150, 450, 0), 7);   // inside H
    EXPECT_EQ(s.nearest(1500, 150, 0), -1); // beyond the first line
    EXPECT_EQ(s.nearest(650, 150, 60), 5);  // 50 twips right of F
}

} // namespace
