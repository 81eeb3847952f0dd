// Depths as scripts see them: the whole range from -16384 up to 2130690044
// for clips made, moved and looked up by scripts, and the part of it that
// removeMovieClip may take away.
#include <gtest/gtest.h>
#include <swf/Player.h>
#include <swf/testing/SwfWriter.h>

#include <functional>
#include <string>
#include <vector>

#include "ActionAssembler.h"
#include "ScriptHarness.h"

namespace swf::tests {
namespace {

using swf::testing::SpriteWriter;
using swf::testing::SwfWriter;
using Code = swf::avm1::ActionCode;

// target.method(args pushed by `pushArgs`, count of them), its result left on the stack.
void call(ActionAssembler& a, const std::string& target, const std::string& method, int count,
          const std::function<void(ActionAssembler&)>& pushArgs = {}) {
    if (pushArgs)
        pushArgs(a);
    a.i32(count).str(target).op(Code::GetVariable).str(method).op(Code::CallMethod);
}

TEST(ClipDepth, SwapDepthsTakesEveryScriptDepthAndIgnoresTheRest) {
    struct Case {
        const char* what;
        std::function<void(ActionAssembler&)> push;
        const char* depth; // clip.getDepth() afterwards
    };
    const Case cases[] = {
        {"zero", [](ActionAssembler& a) { a.i32(0); }, "0"},
        {"a fraction is cut", [](ActionAssembler& a) { a.num(999.75); }, "999"},
        {"a negative fraction is cut", [](ActionAssembler& a) { a.num(-1.5); }, "-1"},
        {"wraps to 32 bits", [](ActionAssembler& a) { a.num(4294967297.1); }, "1"},
        {"the highest depth", [](ActionAssembler& a) { a.i32(2130690044); }, "2130690044"},
        {"above the highest", [](ActionAssembler& a) { a.i32(2130690045); }, "-16383"},
        {"the lowest depth", [](ActionAssembler& a) { a.i32(-16384); }, "-16384"},
        {"below the lowest", [](ActionAssembler& a) { a.i32(-16385); }, "-16383"},
        {"undefined changes nothing", [](ActionAssembler& a) { a.undef(); }, "-16383"},
        {"text that is no path is depth 0", [](ActionAssembler& a) { a.str("nowhere"); }, "0"},
    };
    for (const Case& c : cases) {
        ActionAssembler a;
        call(a, "clip", "swapDepths", 1, c.push);
        a.op(Code::Pop);
        call(a, "clip", "getDepth", 0);
        a.trace();
        EXPECT_EQ(traceWithClip(a), std::vector<std::string>{c.depth}) << c.what;
    }
}

TEST(ClipDepth, SwapDepthsWithASiblingByReferenceOrPath) {
    ActionAssembler a;
    // other = createEmptyMovieClip("other", 40); then swap by path, then back by reference.
    call(a, "this", "createEmptyMovieClip", 2, [](ActionAssembler& x) { x.i32(40).str("other"); });
    a.op(Code::Pop);
    call(a, "clip", "swapDepths", 1, [](ActionAssembler& x) { x.str("../other"); });
    a.op(Code::Pop);
    call(a, "clip", "getDepth", 0);
    a.trace();
    call(a, "other", "getDepth", 0);
    a.trace();
    call(a, "other", "swapDepths", 1, [](ActionAssembler& x) { x.str("clip").op(Code::GetVariable); });
    a.op(Code::Pop);
    call(a, "clip", "getDepth", 0);
    a.trace();
    EXPECT_EQ(traceWithClip(a), (std::vector<std::string>{"40", "-16383", "-16383"}));
}

// createEmptyMovieClip("c", depth); what getDepth and getNextHighestDepth
// say; then c.removeMovieClip() and whether c is still there.
TEST(ClipDepth, ScriptClipsLiveAtEveryDepthButOnlyPartOfThemCanBeRemoved) {
    struct Case {
        int32_t depth;
        std::vector<std::string> traced; // c's depth, the next highest depth, typeof c after removal
    };
    const Case cases[] = {
        {-16384, {"-16384", "0", "movieclip"}},
        {-1, {"-1", "0", "movieclip"}},
        {0, {"0", "1", "undefined"}},
        {49152, {"49152", "49153", "undefined"}},
        {2130690031, {"2130690031", "2130690032", "undefined"}},
        {2130690032, {"2130690032", "2130690033", "movieclip"}},
        {2130690044, {"2130690044", "2130690045", "movieclip"}},
        {2130690045, {"undefined", "0", "undefined"}},
    };
    for (const Case& c : cases) {
        ActionAssembler a;
        call(a, "this", "createEmptyMovieClip", 2, [&](ActionAssembler& x) { x.i32(c.depth).str("c"); });
        a.op(Code::Pop);
        call(a, "c", "getDepth", 0);
        a.trace();
        call(a, "this", "getNextHighestDepth", 0);
        a.trace();
        call(a, "c", "removeMovieClip", 0);
        a.op(Code::Pop);
        a.str("c").op(Code::GetVariable).op(Code::TypeOf).trace();
        EXPECT_EQ(traceWithClip(a), c.traced) << c.depth;
    }
}

TEST(ClipDepth, InstanceAtDepthFindsClipsAtEveryDepth) {
    ActionAssembler a;
    call(a, "this", "createEmptyMovieClip", 2, [](ActionAssembler& x) { x.i32(2000000000).str("high"); });
    a.op(Code::Pop);
    for (int32_t depth : {2000000000, -16383, 5}) {
        call(a, "this", "getInstanceAtDepth", 1, [&](ActionAssembler& x) { x.i32(depth); });
        a.op(Code::TargetPath).trace();
    }
    EXPECT_EQ(traceWithClip(a), (std::vector<std::string>{"_level0.high", "_level0.clip", "undefined"}));
}

// A depth given as any number wraps to 32 bits, for clips made and copied alike.
TEST(ClipDepth, MadeAndCopiedClipsTakeTheirDepthWrappedTo32Bits) {
    struct Case {
        const char* method;
        double depth;
        const char* traced; // the new clip's depth
    };
    const Case cases[] = {
        {"createEmptyMovieClip", 4294967296.0 + 7, "7"},
        {"createEmptyMovieClip", -2.9, "-2"},
        {"duplicateMovieClip", 4294967296.0 * 3 + 12, "12"},
        {"createEmptyMovieClip", -4294967296.0 + 3, "3"},
    };
    for (const Case& c : cases) {
        ActionAssembler a;
        const std::string target = std::string(c.method) == "duplicateMovieClip" ? "clip" : "this";
        a.str("made");
        call(a, target, c.method, 2, [&](ActionAssembler& x) { x.num(c.depth).str("made"); });
        a.op(Code::SetVariable);
        call(a, "made", "getDepth", 0);
        a.trace();
        EXPECT_EQ(traceWithClip(a), std::vector<std::string>{c.traced}) << c.method << " " << c.depth;
    }
}

// A clip a script makes with an empty name keeps it: it is not given one.
TEST(ClipDepth, AClipMadeWithAnEmptyNameHasNone) {
    ActionAssembler a;
    for (const char* method : {"createEmptyMovieClip", "duplicateMovieClip"}) {
        a.str("made");
        call(a, std::string(method) == "duplicateMovieClip" ? "clip" : "this", method, 2,
             [](ActionAssembler& x) { x.i32(30).str(""); });
        a.op(Code::SetVariable);
        a.str("made").op(Code::GetVariable).str("_name").op(Code::GetMember).str("").op(Code::StrictEquals);
        a.trace();
    }
    EXPECT_EQ(traceWithClip(a), (std::vector<std::string>{"true", "true"}));
}

// Frame 1 places "a" at depth 1; frame 2 makes "kept" at depth 5 and "low"
// at -50, and moves "a" to depth 10; frame 3 goes back to frame 1.
TEST(ClipDepth, AGotoBackKeepsWhatScriptsPutAtTheirOwnDepths) {
    SwfWriter w;
    SpriteWriter empty;
    empty.showFrame();
    w.defineSprite(1, empty);
    w.placeObject({.depth = 1, .characterId = 1, .name = "a"});
    w.showFrame();
    ActionAssembler second;
    call(second, "this", "createEmptyMovieClip", 2, [](ActionAssembler& x) { x.i32(5).str("kept"); });
    second.op(Code::Pop);
    call(second, "this", "createEmptyMovieClip", 2, [](ActionAssembler& x) { x.i32(-50).str("low"); });
    second.op(Code::Pop);
    call(second, "a", "swapDepths", 1, [](ActionAssembler& x) { x.i32(10); });
    second.op(Code::Pop);
    w.doAction(second.end());
    w.showFrame();
    ActionAssembler third;
    third.record(Code::GotoFrame, {0, 0}).op(Code::Stop);
    for (const char* name : {"kept", "low"})
        third.str(name).op(Code::GetVariable).op(Code::TypeOf).trace();
    for (int depth : {10, -16383}) {
        call(third, "this", "getInstanceAtDepth", 1, [&](ActionAssembler& x) { x.i32(depth); });
        third.op(Code::TargetPath).trace();
    }
    w.doAction(third.end());
    w.showFrame();
    // The moved "a" stays at 10; the timeline places a new "a" at its depth.
    EXPECT_EQ(traceFrames(w, 3), (std::vector<std::string>{"movieclip", "undefined", "_level0.a", "_level0.a"}));
}

} // namespace
} // namespace swf::tests
