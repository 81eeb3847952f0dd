// The flash.filters classes: the ranges their properties clamp to, and
// `filters` on a clip handing copies to the display object the renderer draws.
#include <gtest/gtest.h>
#include <swf/DisplayList.h>
#include <swf/Player.h>
#include <swf/testing/SwfWriter.h>

#include <functional>
#include <string>
#include <vector>

#include "ClipScriptRun.h"

namespace {

using swf::Filter;
using swf::avm1::ActionCode;
using swf::tests::ActionAssembler;
using swf::tests::ClipScriptRun;
using swf::tests::playOnClip;

// Pushes `new flash.filters.<name>(...)` with the arguments already pushed in reverse.
void newFilter(ActionAssembler& a, const std::string& name, int argCount) {
    // NewMethod pops the method name, the object, the argument count and then the arguments, so
    // the count goes on above the arguments and the name last. The new filter is left on the
    // stack, for a caller's SetVariable or InitArray to take.
    a.i32(argCount).str("flash").op(ActionCode::GetVariable).str("filters").op(ActionCode::GetMember);
    a.str(name).op(ActionCode::NewMethod);
}

// One row sets one property of a default-constructed filter and reads it back. The value must push
// exactly one stack entry; it is a function so that each row can choose the script type it pushes.
struct ClampCase {
    const char* filter;
    const char* property;
    std::function<void(ActionAssembler&)> value;
    const char* expected;
};

// Each row builds a filter named f, assigns the property and traces what the getter returns, so
// the expected text is the stored value after conversion, not the value assigned.
TEST(FilterScript, PropertiesKeepToTheFormatsRanges) {
    // Some results need working out. Alpha 0.5 is 127.5 of 255, cut to 127, and 127/255 reads back
    // as 0.498039215686275. Colour -305419896 is 0xEDCBA988 in 32 bits; its low 24 bits, 0xCBA988,
    // are 13347208. Angles keep the remainder of 360 with its sign, so 366 gives 6 and -1 stays.
    // Mode names match by exact case: "INNER" and "Color" are not recognised and read back as
    // "full" and "wrap".
    const ClampCase cases[] = {
        {"BlurFilter", "blurX", [](ActionAssembler& a) { a.i32(300); }, "255"},
        {"BlurFilter", "blurY", [](ActionAssembler& a) { a.num(-1); }, "0"},
        {"BlurFilter", "quality", [](ActionAssembler& a) { a.num(2.5); }, "2"},
        {"BlurFilter", "quality", [](ActionAssembler& a) { a.i32(100); }, "15"},
        {"GlowFilter", "alpha", [](ActionAssembler& a) { a.num(0.5); }, "0.498039215686275"},
        {"GlowFilter", "alpha", [](ActionAssembler& a) { a.num(1.5); }, "1"},
        {"GlowFilter", "color", [](ActionAssembler& a) { a.i32(-305419896); }, "13347208"},
        {"GlowFilter", "strength", [](ActionAssembler& a) { a.i32(256); }, "255"},
        {"DropShadowFilter", "angle", [](ActionAssembler& a) { a.i32(366); }, "6"},
        {"DropShadowFilter", "angle", [](ActionAssembler& a) { a.i32(-1); }, "-1"},
        {"DropShadowFilter", "hideObject", [](ActionAssembler& a) { a.null(); }, "false"},
        {"BevelFilter", "type", [](ActionAssembler& a) { a.str("outer"); }, "outer"},
        {"BevelFilter", "type", [](ActionAssembler& a) { a.str("INNER"); }, "full"},
        {"ConvolutionFilter", "matrixX", [](ActionAssembler& a) { a.i32(100); }, "15"},
        {"DisplacementMapFilter", "mode", [](ActionAssembler& a) { a.str("Color"); }, "wrap"},
        {"DisplacementMapFilter", "scaleX", [](ActionAssembler& a) { a.i32(-65536); }, "-65535"},
    };
    for (const ClampCase& c : cases) {
        SCOPED_TRACE(std::string(c.filter) + "." + c.property);
        ActionAssembler a;
        // The variable name goes on before the constructor's operands and waits beneath them until
        // SetVariable takes it together with the new filter.
        a.str("f");
        newFilter(a, c.filter, 0);
        a.op(ActionCode::SetVariable);
        a.str("f").op(ActionCode::GetVariable).str(c.property);
        // SetMember pops value, name and object, so the value has to be pushed after the other
        // two.
        c.value(a);
        a.op(ActionCode::SetMember);
        a.str("f").op(ActionCode::GetVariable).str(c.property).op(ActionCode::GetMember).trace();
        // A fresh run for each row, because lines only grows and the player keeps its state. The
        // trace handler refers to this object, so it must stay in place while the player is in
        // use.
        ClipScriptRun run;
        playOnClip(run, a);
        // The whole list is compared, so a missing or extra trace fails too. An ASSERT that fails
        // inside playOnClip leaves only that helper, and this check still runs.
        EXPECT_EQ(run.lines, std::vector<std::string>{c.expected});
    }
}

TEST(FilterScript, ConvolutionMatrixGrowsWithItsSize) {
    ActionAssembler a;
    a.str("f");
    newFilter(a, "ConvolutionFilter", 0);
    a.op(ActionCode::SetVariable);
    // f.matrix = [7]; f.matrixX = 2; f.matrixY = 2; trace(f.matrix)
    a.str("f").op(ActionCode::GetVariable).str("matrix").i32(7).i32(1).op(ActionCode::InitArray);
    // The matrix is assigned before either size, so the later size changes have to extend values
    // already stored.
    a.op(ActionCode::SetMember);
    a.str("f").op(ActionCode::GetVariable).str("matrixX").i32(2).op(ActionCode::SetMember);
    a.str("f").op(ActionCode::GetVariable).str("matrixY").i32(2).op(ActionCode::SetMember);
    a.str("f").op(ActionCode::GetVariable).str("matrix").op(ActionCode::GetMember).trace();
    ClipScriptRun run;
    playOnClip(run, a);
    // Two by two needs four entries: the 7 stays first and three zeros fill the rest.
    EXPECT_EQ(run.lines, std::vector<std::string>{"7,0,0,0"});
}

// A convolution's alpha: 0 unless given, but whole once its colour is given alone.
TEST(FilterScript, ConvolutionAlphaFollowsTheArgumentsGiven) {
    struct Case {
        int argCount; // of (3, 3, [], 1, 0, true, true, 0x80, 0.5)
        const char* alpha;
    };
    // Seven arguments stop before the colour and eight include it, which moves alpha from 0 to 1.
    // The ninth gives alpha itself, and 0.5 is stored as 127/255.
    const Case cases[] = {{0, "0"}, {7, "0"}, {8, "1"}, {9, "0.498039215686275"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.argCount);
        ActionAssembler a;
        a.str("f");
        std::vector<std::function<void()>> pushes = {
            [&] { a.i32(3); },        [&] { a.i32(3); },    [&] { a.i32(0).op(ActionCode::InitArray); },
            [&] { a.i32(1); },        [&] { a.i32(0); },    [&] { a.boolean(true); },
            [&] { a.boolean(true); }, [&] { a.i32(0x80); }, [&] { a.num(0.5); },
        };
        // Walks down from the last argument given, so the first one ends up on top, just under the
        // count. With 8 it starts at 0x80 and ends at the first 3; with 0 it pushes nothing.
        for (int i = c.argCount - 1; i >= 0; --i)
            pushes[static_cast<size_t>(i)]();
        newFilter(a, "ConvolutionFilter", c.argCount);
        a.op(ActionCode::SetVariable);
        a.str("f").op(ActionCode::GetVariable).str("alpha").op(ActionCode::GetMember).trace();
        ClipScriptRun run;
        playOnClip(run, a);
        EXPECT_EQ(run.lines, std::vector<std::string>{c.alpha});
    }
}

TEST(FilterScript, ClipFiltersAreCopiesTheRendererDraws) {
    ActionAssembler a;
    // f = new GlowFilter(0x00ff00, 0.5, 8, 8); clip.filters = [f]
    a.str("f").i32(8).i32(8).num(0.5).i32(0x00ff00);
    // Only colour, alpha, blurX and blurY are passed, so the strength checked at the end is the
    // default.
    newFilter(a, "GlowFilter", 4);
    a.op(ActionCode::SetVariable);
    a.str("clip").op(ActionCode::GetVariable).str("filters");
    a.str("f").op(ActionCode::GetVariable).i32(1).op(ActionCode::InitArray).op(ActionCode::SetMember);
    // Changing f afterwards leaves the clip's copy.
    a.str("f").op(ActionCode::GetVariable).str("blurX").i32(99).op(ActionCode::SetMember);
    a.str("clip").op(ActionCode::GetVariable).str("filters").op(ActionCode::GetMember);
    a.i32(0).op(ActionCode::GetMember).str("blurX").op(ActionCode::GetMember).trace();
    // A filter read back is a new object each time.
    a.str("clip")
        .op(ActionCode::GetVariable)
        .str("filters")
        .op(ActionCode::GetMember)
        .i32(0)
        .op(ActionCode::GetMember);
    // The getter is walked a second time instead of duplicating the first result; Equals2 compares
    // objects by identity, so one object pushed twice would give true.
    a.str("clip")
        .op(ActionCode::GetVariable)
        .str("filters")
        .op(ActionCode::GetMember)
        .i32(0)
        .op(ActionCode::GetMember);
    a.op(ActionCode::Equals2).trace();
    ClipScriptRun run;
    playOnClip(run, a);
    // The 8 is the blurX at the time of assignment, untouched by the later 99.
    EXPECT_EQ(run.lines, (std::vector<std::string>{"8", "false"}));
    // The key is the depth at which playOnClip places the clip. The reference points into the
    // player's list, so run has to outlive it.
    const auto& filters = run.player.displayList().objects().at(1).filters;
    // Fatal on a mismatch, because the checks below index the first element.
    ASSERT_EQ(filters.size(), 1u);
    EXPECT_EQ(filters[0].kind, Filter::Kind::Glow);
    EXPECT_EQ(filters[0].color, (swf::Rgba{0, 255, 0, 127}));
    EXPECT_DOUBLE_EQ(filters[0].blurX, 8);
    EXPECT_DOUBLE_EQ(filters[0].strength, 2);
}

TEST(FilterScript, NonFiltersInTheListAreLeftOut) {
    ActionAssembler a;
    // clip.filters = [new BlurFilter(), 5, {}]
    a.str("clip").op(ActionCode::GetVariable).str("filters");
    // InitArray takes element 0 from the top of the stack, so the elements are pushed last to
    // first: the empty object, 5, then the filter.
    a.i32(0).op(ActionCode::InitObject).i32(5);
    newFilter(a, "BlurFilter", 0);
    a.i32(3).op(ActionCode::InitArray).op(ActionCode::SetMember);
    a.str("clip").op(ActionCode::GetVariable).str("filters").op(ActionCode::GetMember);
    a.str("length").op(ActionCode::GetMember).trace();
    ClipScriptRun run;
    playOnClip(run, a);
    EXPECT_EQ(run.lines, std::vector<std::string>{"1"});
    // The script's view and the display object must agree on the one filter left.
    EXPECT_EQ(run.player.displayList().objects().at(1).filters.size(), 1u);
}

TEST(FilterScript, CallingTheConstructorOnAFilterReadsItsArgumentsButKeepsTheFilter) {
    ActionAssembler valueOf;
    // The trace shows that the argument was converted; the 7 would turn up as the quality if the
    // call stored it.
    valueOf.str("read").trace().i32(7).op(ActionCode::Return);
    ActionAssembler a;
    // f = new BlurFilter(10, 20, 3); n = {valueOf: ...}; BlurFilter.call(f, 1, 2, n);
    a.str("f").i32(3).i32(20).i32(10);
    newFilter(a, "BlurFilter", 3);
    a.op(ActionCode::SetVariable);
    a.str("n").i32(0).op(ActionCode::InitObject).op(ActionCode::SetVariable);
    a.str("n").op(ActionCode::GetVariable).str("valueOf").defineFunction("", {}, valueOf.bytes());
    a.op(ActionCode::SetMember);
    // Pushed in reverse, f is the first of the four arguments and so becomes the call's this
    // value, leaving 1, 2 and n for the constructor.
    a.str("n").op(ActionCode::GetVariable).i32(2).i32(1).str("f").op(ActionCode::GetVariable).i32(4);
    a.str("flash").op(ActionCode::GetVariable).str("filters").op(ActionCode::GetMember);
    a.str("BlurFilter").op(ActionCode::GetMember).str("call").op(ActionCode::CallMethod).op(ActionCode::Pop);
    for (const char* p : {"blurX", "blurY", "quality"})
        a.str("f").op(ActionCode::GetVariable).str(p).op(ActionCode::GetMember).trace();
    ClipScriptRun run;
    playOnClip(run, a);
    // "read" comes first because n is converted during the call, before the loop's traces. The
    // values 10, 20 and 3 are those of the first construction, not 1, 2 and 7.
    EXPECT_EQ(run.lines, (std::vector<std::string>{"read", "10", "20", "3"}));
}

} // namespace
