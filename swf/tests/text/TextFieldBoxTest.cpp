// A field's box: an auto-sized field takes its text's size and keeps the
// side it is anchored to by moving as a whole; scrolling stays inside it.
#include <gtest/gtest.h>

#include <string>
#include <vector>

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

} // namespace
