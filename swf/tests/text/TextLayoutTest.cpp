// Laying out a field's text: lines, wrapping, alignment and the metrics
// scripts read.
#include <gtest/gtest.h>
#include <swf/text/TextLayout.h>

namespace {

using namespace swf::text;

TextLayout layout(const std::u32string& text, double width, bool wrap,
                  const TextFormat& f = TextFormat::fieldDefault()) {
    FormatMap formats;
    formats.assign(text.size(), f);
    LayoutParams params;
    params.width = width;
    params.wordWrap = wrap;
    return layoutText(text, formats, f, params);
}

TEST(TextLayout, LineBreaksMakeLines) {
    TextLayout l = layout(U"ab\rcd\n\r", 1000, false);
    ASSERT_EQ(l.lines.size(), 4u);
    EXPECT_EQ(l.lines[0].begin, 0u);
    EXPECT_EQ(l.lines[0].end, 2u);
    EXPECT_EQ(l.lines[1].begin, 3u);
    EXPECT_EQ(l.lines[1].end, 5u);
    EXPECT_EQ(l.lines[3].begin, l.lines[3].end); // the empty line after the last break
    EXPECT_GT(l.lines[1].top, l.lines[0].top);
}

TEST(TextLayout, WrapBreaksAtSpacesAndInsideLongWords) {
    TextFormat f = TextFormat::fieldDefault();
    double a = deviceAdvance(U'a', f);
    // Room for five letters a line.
    TextLayout words = layout(U"aaa aaa aaa", a * 5.5, true, f);
    ASSERT_EQ(words.lines.size(), 3u);
    EXPECT_EQ(words.lines[0].begin, 0u);
    EXPECT_EQ(words.lines[1].begin, 4u);
    EXPECT_EQ(words.lines[2].begin, 8u);
    TextLayout word = layout(U"aaaaaaaaaaaa", a * 5.5, true, f);
    ASSERT_EQ(word.lines.size(), 3u);
    EXPECT_EQ(word.lines[1].begin, 5u);
    TextLayout unwrapped = layout(U"aaa aaa aaa", a * 5.5, false, f);
    EXPECT_EQ(unwrapped.lines.size(), 1u);
    EXPECT_NEAR(unwrapped.textWidth, a * 9 + deviceAdvance(U' ', f) * 2, 1e-9);
}

TEST(TextLayout, AlignmentPlacesTheLine) {
    TextFormat f = TextFormat::fieldDefault();
    double width = deviceAdvance(U'x', f) * 2;
    const std::pair<const char*, double> cases[] = {
        {"left", 0}, {"right", 100 - width}, {"center", (100 - width) / 2}};
    for (const auto& [align, x] : cases) {
        f.align = align;
        TextLayout l = layout(U"xx", 100, false, f);
        EXPECT_NEAR(l.lines[0].x, x, 1e-9) << align;
        EXPECT_NEAR(l.charX[1], x + width / 2, 1e-9) << align;
    }
}

TEST(TextLayout, MarginsIndentAndLeading) {
    TextFormat f = TextFormat::fieldDefault();
    f.leftMargin = 5;
    f.indent = 7;
    f.leading = 3;
    TextLayout l = layout(U"a\rb", 100, false, f);
    EXPECT_NEAR(l.lines[0].x, 12, 1e-9); // the indent is the paragraph's first line's
    EXPECT_NEAR(l.lines[1].x, 12, 1e-9); // a new paragraph
    EXPECT_NEAR(l.lines[1].top - l.lines[0].top, deviceAscent(f) + deviceDescent(f) + 3, 1e-9);
    // The last line's leading is not part of the text's height.
    EXPECT_NEAR(l.textHeight, 2 * (deviceAscent(f) + deviceDescent(f)) + 3, 1e-9);
    // A text of one line keeps its leading.
    EXPECT_NEAR(layout(U"a", 100, false, f).textHeight, deviceAscent(f) + deviceDescent(f) + 3, 1e-9);
}

TEST(TextLayout, TextWidthLeavesMarginsOutWhileTheMarginWidthKeepsThem) {
    TextFormat f = TextFormat::fieldDefault();
    f.leftMargin = 5;
    f.rightMargin = 4;
    f.blockIndent = 3;
    f.indent = 7;
    const double a = deviceAdvance(U'a', f);
    TextLayout l = layout(U"aa\ra", 100, false, f);
    EXPECT_NEAR(l.textWidth, 2 * a, 1e-9);
    EXPECT_NEAR(l.marginWidth, 2 * a + 5 + 4 + 3 + 7, 1e-9);
}

TEST(TextLayout, EmptyTextHasOneLineOfTheFormatsHeightButNoTextHeight) {
    TextFormat f = TextFormat::fieldDefault();
    TextLayout l = layout(U"", 100, true, f);
    ASSERT_EQ(l.lines.size(), 1u);
    EXPECT_EQ(l.textWidth, 0);
    // The caret's line is as tall as the format; the text itself has no height.
    EXPECT_NEAR(l.lines[0].height(), deviceAscent(f) + deviceDescent(f), 1e-9);
    EXPECT_EQ(l.textHeight, 0);
    EXPECT_EQ(l.lineOf(0), 0u);
}

TEST(TextLayout, TrailingSpacesCountOnALineSetFromTheLeft) {
    TextFormat f = TextFormat::fieldDefault();
    const double a = deviceAdvance(U'a', f);
    const double space = deviceAdvance(U' ', f);
    struct Case {
        const char* align;
        std::u32string text;
        double roomInLetters; // 0: no wrap
        double firstLineWidth;
    } cases[] = {
        {"left", U"aa ", 0, 2 * a + space},
        {"left", U"aa  ", 0, 2 * a + 2 * space},
        {"right", U"aa ", 0, 2 * a},
        {"center", U"aa  ", 0, 2 * a},
        {"left", U" ", 0, space},
        {"right", U" ", 0, 0},
        {"justify", U"aa ", 0, 2 * a},
        // A wrapped line keeps the space it broke at, unless it is set from
        // the right.
        {"left", U"aaa aaa", 5.5, 3 * a + space},
        {"right", U"aaa aaa", 5.5, 3 * a},
    };
    for (const Case& c : cases) {
        TextFormat g = f;
        g.align = c.align;
        TextLayout l =
            layout(c.text, c.roomInLetters > 0 ? a * c.roomInLetters : 1000, c.roomInLetters > 0, g);
        EXPECT_NEAR(l.lines[0].width, c.firstLineWidth, 1e-9) << c.align << " " << c.text.size();
    }
}

TEST(TextLayout, TabsRunToTheNextStopAndPastTheLastTakeNoRoom) {
    TextFormat f = TextFormat::fieldDefault();
    const double a = deviceAdvance(U'a', f);
    f.tabStops = std::vector<double>{10, 15, 40};
    struct Case {
        std::u32string text;
        double leftMargin;
        double textWidth;
    } cases[] = {
        {U"a\ta", 0, 10 + a},
        {U"\t\ta", 0, 15 + a},
        {U"\t\t\t\ta", 0, 40 + a},  // the fourth tab finds no stop
        {U"a\ta", 12, 40 + a - 12}, // stops count from the text area's left edge
    };
    for (const Case& c : cases) {
        TextFormat g = f;
        g.leftMargin = c.leftMargin;
        TextLayout l = layout(c.text, 1000, false, g);
        EXPECT_NEAR(l.textWidth, c.textWidth, 1e-9) << c.text.size() << " " << c.leftMargin;
    }
    // A tab that runs past the room wraps and is measured again from the
    // start of its new line.
    TextLayout wrapped = layout(U"aaaaa \ta", a * 5 + 5, true, f);
    ASSERT_EQ(wrapped.lines.size(), 2u);
    EXPECT_EQ(wrapped.lines[1].begin, 6u);
    EXPECT_NEAR(wrapped.charX[7], 10, 1e-9);
}

TEST(TextLayout, BulletedParagraphsStandInToLeaveRoomForTheBullet) {
    struct Case {
        bool bullet;
        double leftMargin;
        double firstX;
    } cases[] = {{false, 0, 0}, {true, 0, 36}, {true, 10, 46}};
    for (const Case& c : cases) {
        TextFormat f = TextFormat::fieldDefault();
        f.bullet = c.bullet;
        f.leftMargin = c.leftMargin;
        TextLayout l = layout(U"ab\rcd", 1000, false, f);
        ASSERT_EQ(l.lines.size(), 2u);
        EXPECT_DOUBLE_EQ(l.charX[0], c.firstX) << c.bullet << " " << c.leftMargin;
        EXPECT_DOUBLE_EQ(l.charX[3], c.firstX) << c.bullet << " " << c.leftMargin; // every line of it
    }
    // The indent takes from the room a wrapped bulleted line has.
    TextFormat f = TextFormat::fieldDefault();
    const double a = deviceAdvance(U'a', f);
    f.bullet = true;
    EXPECT_EQ(layout(U"aaa", 36 + a * 2.5, true, f).lines.size(), 2u);
}

TEST(TextLayout, LetterSpacingWidensEveryCharacter) {
    TextFormat f = TextFormat::fieldDefault();
    double plain = layout(U"abc", 100, false, f).textWidth;
    f.letterSpacing = 2;
    EXPECT_NEAR(layout(U"abc", 100, false, f).textWidth, plain + 6, 1e-9);
}

// An embedded font of one glyph whose advance and metrics fall between
// twips, in the 20480 units an em of the newer font tag.
swf::geometry::Font fractionalFont() {
    swf::geometry::Font font;
    font.emSize = 20480;
    font.glyphs.resize(1);
    font.codes = {'a'};
    font.advances = {11111}; // 6.5103 px at 12 px
    font.ascent = 21900;     // 12.832 px
    font.descent = 6000;     // 3.5156 px
    return font;
}

TEST(TextLayout, EmbeddedGlyphsAdvanceAndStandInWholeTwips) {
    const swf::geometry::Font font = fractionalFont();
    TextFormat f = TextFormat::fieldDefault();
    f.size = 12;
    f.leading = 0;
    const std::u32string text = U"aaa\r\raa";
    FormatMap formats;
    formats.assign(text.size(), f);
    LayoutParams params;
    params.width = 1000;
    params.fontFor = [&](const TextFormat&) { return &font; };
    TextLayout l = layoutText(text, formats, f, params);
    EXPECT_DOUBLE_EQ(l.advances[0], 6.5); // 130.2 twips
    EXPECT_DOUBLE_EQ(l.textWidth, 19.5);
    ASSERT_EQ(l.lines.size(), 3u);
    for (const LayoutLine& line : l.lines) {
        // The empty line between the breaks is as tall as the font's lines.
        EXPECT_DOUBLE_EQ(line.ascent, 12.8);
        EXPECT_DOUBLE_EQ(line.descent, 3.5);
    }
    EXPECT_DOUBLE_EQ(l.textHeight, 3 * 16.3);
}

TEST(TextLayout, TabWithoutStopsInAFontWithoutATabGlyphRunsSixSpaces) {
    swf::geometry::Font font;
    font.emSize = 1024;
    font.glyphs.resize(2);
    font.codes = {' ', 'a'};
    font.advances = {256, 512}; // 3 px and 6 px at 12 px
    TextFormat f = TextFormat::fieldDefault();
    f.size = 12;
    struct Case {
        std::u32string text;
        double textWidth;
    } cases[] = {
        {U"a\ta", 6 + 18 + 6},
        {U"\t\t", 36},
        {U"a a", 15},
    };
    for (const Case& c : cases) {
        FormatMap formats;
        formats.assign(c.text.size(), f);
        LayoutParams params;
        params.width = 1000;
        params.fontFor = [&](const TextFormat&) { return &font; };
        EXPECT_DOUBLE_EQ(layoutText(c.text, formats, f, params).textWidth, c.textWidth) << c.text.size();
    }
}

} // namespace
