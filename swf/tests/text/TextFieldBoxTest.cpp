// A field's box: an auto-sized field takes its text's size and keeps the
// side it is anchored to by moving its box; scrolling stays inside it.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include <swf/text/TextLayout.h>

#include "../ScriptHarness.h"

namespace {

using swf::avm1::ActionCode;
using swf::tests::ActionAssembler;
using swf::tests::traceFrameScript;

// createTextField("t", 1, 0, 0, 1, 1); t.autoSize = anchor; t.text = text;
// trace(t._x); trace(t._width); trace(t._height)
std::vector<std::string> autoSized(const char* anchor, const char* text) {
    ActionAssembler a;
    a.i32(1).i32(1).i32(0).i32(0).i32(1).str("t").i32(6).str("_root").op(ActionCode::GetVariable);
    a.str("createTextField").op(ActionCode::CallMethod).op(ActionCode::Pop);
    a.str("t").op(ActionCode::GetVariable).str("autoSize").str(anchor).op(ActionCode::SetMember);
    a.str("t").op(ActionCode::GetVariable).str("text").str(text).op(ActionCode::SetMember);
    for (const char* p : {"_x", "_width", "_height"})
        a.str("t").op(ActionCode::GetVariable).str(p).op(ActionCode::GetMember).trace();
    return traceFrameScript(a);
}

TEST(TextFieldBox, AnEmptyFieldShrinksToItsGutterAndKeepsItsAnchor) {
    struct Case {
        const char* anchor;
        std::vector<std::string> traced;
    } cases[] = {
        {"none", {"0", "1", "1"}},
        {"left", {"0", "4", "4"}},
        {"right", {"-3", "4", "4"}},
        {"center", {"-1.5", "4", "4"}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(autoSized(c.anchor, ""), c.traced) << c.anchor;
}

TEST(TextFieldBox, AFieldAnchoredRightGrowsToTheLeft) {
    auto left = autoSized("left", "text");
    auto right = autoSized("right", "text");
    ASSERT_EQ(left.size(), 3u);
    ASSERT_EQ(right.size(), 3u);
    EXPECT_EQ(left[0], "0");
    EXPECT_EQ(right[1], left[1]);
    // Its right edge stays where the one-pixel box's was.
    EXPECT_DOUBLE_EQ(std::stod(right[0]) + std::stod(right[1]), 1);
}

TEST(TextFieldBox, AnAutoSizedFieldIsAsTallAsItsTextToTheTwip) {
    auto traced = autoSized("left", "text");
    ASSERT_EQ(traced.size(), 3u);
    swf::text::TextFormat f = swf::text::TextFormat::fieldDefault();
    const double line = swf::text::deviceAscent(f) + swf::text::deviceDescent(f) + f.leading.value_or(0);
    EXPECT_DOUBLE_EQ(std::stod(traced[2]), std::round(line * 20) / 20 + 4);
}

// createTextField("t", 1, 10, 0, 1, 1); t.autoSize = "right"; then a copy
// of it at another depth, and where each stands before and after t._x = 20.
TEST(TextFieldBox, ACopyStandsWhereTheFieldWasPlacedAndStartsEmpty) {
    ActionAssembler a;
    a.i32(1).i32(1).i32(0).i32(10).i32(1).str("t").i32(6).str("_root").op(ActionCode::GetVariable);
    a.str("createTextField").op(ActionCode::CallMethod).op(ActionCode::Pop);
    a.str("t").op(ActionCode::GetVariable).str("autoSize").str("right").op(ActionCode::SetMember);
    a.str("t").op(ActionCode::GetVariable).str("text").str("words").op(ActionCode::SetMember);
    a.str("t").op(ActionCode::GetVariable).str("_alpha").i32(50).op(ActionCode::SetMember);
    a.str("t").op(ActionCode::GetVariable).str("c").i32(16384 + 2).op(ActionCode::CloneSprite);
    a.str("t").op(ActionCode::GetVariable).str("_x").op(ActionCode::GetMember);
    a.str("t").op(ActionCode::GetVariable).str("_width").op(ActionCode::GetMember).op(ActionCode::Add2);
    a.trace();
    for (const char* p : {"_x", "_width", "text", "autoSize", "_alpha"})
        a.str("c").op(ActionCode::GetVariable).str(p).op(ActionCode::GetMember).trace();
    a.str("t").op(ActionCode::GetVariable).str("_x").i32(20).op(ActionCode::SetMember);
    a.str("t").op(ActionCode::GetVariable).str("_x").op(ActionCode::GetMember).trace();
    // The right edge stays at 11, the copy at the placed 10 with nothing in it.
    std::vector<std::string> expected = {"11", "10", "0", "", "none", "50", "20"};
    EXPECT_EQ(traceFrameScript(a), expected);
}

// A field that only draws embedded fonts shows nothing of a font the movie
// does not embed, so its text takes no room.
TEST(TextFieldBox, TextInAFontNotEmbeddedTakesNoRoom) {
    ActionAssembler a;
    a.i32(1).i32(1).i32(0).i32(0).i32(1).str("t").i32(6).str("_root").op(ActionCode::GetVariable);
    a.str("createTextField").op(ActionCode::CallMethod).op(ActionCode::Pop);
    a.str("t").op(ActionCode::GetVariable).str("embedFonts").boolean(true).op(ActionCode::SetMember);
    a.str("t").op(ActionCode::GetVariable).str("autoSize").str("left").op(ActionCode::SetMember);
    a.str("t").op(ActionCode::GetVariable).str("text").str("words").op(ActionCode::SetMember);
    for (const char* p : {"textWidth", "textHeight", "_width", "_height"})
        a.str("t").op(ActionCode::GetVariable).str(p).op(ActionCode::GetMember).trace();
    std::vector<std::string> expected = {"0", "0", "4", "4"};
    EXPECT_EQ(traceFrameScript(a), expected);
}

// Three lines and the empty one after a closing break, two lines high.
TEST(TextFieldBox, OnlyAWrappedFieldScrollsToTheEmptyLineAfterAClosingBreak) {
    struct Case {
        bool wordWrap;
        const char* maxscroll;
    } cases[] = {{false, "2"}, {true, "3"}};
    for (const Case& c : cases) {
        ActionAssembler a;
        a.i32(32).i32(100).i32(0).i32(0).i32(1).str("t").i32(6).str("_root").op(ActionCode::GetVariable);
        a.str("createTextField").op(ActionCode::CallMethod).op(ActionCode::Pop);
        a.str("t").op(ActionCode::GetVariable).str("multiline").boolean(true).op(ActionCode::SetMember);
        a.str("t").op(ActionCode::GetVariable).str("wordWrap").boolean(c.wordWrap).op(ActionCode::SetMember);
        a.str("t").op(ActionCode::GetVariable).str("text").str("a\rb\rc\r").op(ActionCode::SetMember);
        a.str("t").op(ActionCode::GetVariable).str("maxscroll").op(ActionCode::GetMember).trace();
        EXPECT_EQ(traceFrameScript(a), std::vector<std::string>{c.maxscroll}) << c.wordWrap;
    }
}

// A long unwrapped text in a narrow field, then t.hscroll = value; trace(t.hscroll).
std::string hscrollAfter(const ActionAssembler& value) {
    ActionAssembler a;
    a.i32(20).i32(10).i32(0).i32(0).i32(1).str("t").i32(6).str("_root").op(ActionCode::GetVariable);
    a.str("createTextField").op(ActionCode::CallMethod).op(ActionCode::Pop);
    a.str("t").op(ActionCode::GetVariable).str("text").str("a long line of text").op(ActionCode::SetMember);
    a.str("t").op(ActionCode::GetVariable).str("hscroll");
    a.raw(value.bytes());
    a.op(ActionCode::SetMember);
    a.str("t").op(ActionCode::GetVariable).str("hscroll").op(ActionCode::GetMember).trace();
    auto lines = traceFrameScript(a);
    return lines.empty() ? std::string("(nothing)") : lines[0];
}

TEST(TextFieldBox, HScrollTakesA32BitWholeNumberWithinItsRange) {
    struct Case {
        ActionAssembler value;
        const char* expected;
    } cases[] = {
        {ActionAssembler().num(3.9), "3"},
        {ActionAssembler().num(-10), "0"},
        {ActionAssembler().undef(), "0"},
        {ActionAssembler().num(2147483648.0), "0"}, // wraps negative
    };
    for (const Case& c : cases)
        EXPECT_EQ(hscrollAfter(c.value), c.expected);
}

// Six lines in a field that shows about one, then t.scroll = value;
// trace(t.maxscroll); trace(t.scroll).
std::vector<std::string> scrollAfter(double value) {
    ActionAssembler a;
    a.i32(20).i32(100).i32(0).i32(0).i32(1).str("t").i32(6).str("_root").op(ActionCode::GetVariable);
    a.str("createTextField").op(ActionCode::CallMethod).op(ActionCode::Pop);
    a.str("t").op(ActionCode::GetVariable).str("multiline").boolean(true).op(ActionCode::SetMember);
    a.str("t").op(ActionCode::GetVariable).str("text").str("a\rb\rc\rd\re\rf").op(ActionCode::SetMember);
    a.str("t").op(ActionCode::GetVariable).str("scroll").num(value).op(ActionCode::SetMember);
    for (const char* p : {"maxscroll", "scroll"})
        a.str("t").op(ActionCode::GetVariable).str(p).op(ActionCode::GetMember).trace();
    return traceFrameScript(a);
}

TEST(TextFieldBox, ScrollTakesA32BitLineCountedFromZeroWithWrapping) {
    const std::string last = scrollAfter(1)[0];
    struct Case {
        double value;
        std::string expected;
    } cases[] = {
        {2, "2"},
        {2.9, "2"},
        {-10, "1"},
        {1e6, last},
        {4294967298.0, "2"},   // the number wraps to 32 bits
        {-2147483648.0, last}, // the lowest, less one, wraps round to the highest
        {-2147483647.0, "1"},
    };
    for (const Case& c : cases) {
        auto traced = scrollAfter(c.value);
        ASSERT_EQ(traced.size(), 2u);
        EXPECT_EQ(traced[1], c.expected) << c.value;
    }
    EXPECT_NE(last, "1");
}

// createTextField("t", 1, 0, 0, 100, 30), then each t[name] = value in turn;
// trace(t._width); trace(t._height).
std::vector<std::string> sizeAfter(const std::vector<std::pair<const char*, double>>& sets) {
    ActionAssembler a;
    a.i32(30).i32(100).i32(0).i32(0).i32(1).str("t").i32(6).str("_root").op(ActionCode::GetVariable);
    a.str("createTextField").op(ActionCode::CallMethod).op(ActionCode::Pop);
    for (const auto& [name, value] : sets)
        a.str("t").op(ActionCode::GetVariable).str(name).num(value).op(ActionCode::SetMember);
    for (const char* p : {"_width", "_height"})
        a.str("t").op(ActionCode::GetVariable).str(p).op(ActionCode::GetMember).trace();
    return traceFrameScript(a);
}

TEST(TextFieldBox, WidthAndHeightReadThePlacedBoxAndSizeTheFieldsOwn) {
    struct Case {
        std::vector<std::pair<const char*, double>> sets;
        std::vector<std::string> traced;
    } cases[] = {
        {{}, {"100", "30"}},
        // The bounding box of the turned field, its corners on whole twips.
        {{{"_rotation", 20}}, {"104.2", "62.4"}},
        // A size set is the box's own; the scale still applies to it.
        {{{"_xscale", 200}, {"_width", 20}}, {"40", "30"}},
        {{{"_yscale", 200}, {"_height", 20}}, {"100", "40"}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(sizeAfter(c.sets), c.traced) << c.sets.size();
}

} // namespace
