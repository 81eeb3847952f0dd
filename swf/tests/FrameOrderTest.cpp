// Which frame scripts run, in which order, as timelines step: the newest
// clips first, sprites whose tags break off waiting on their last frame, a
// movie that quits, and placements on a taken depth.
#include <gtest/gtest.h>
#include <swf/Player.h>
#include <swf/testing/SwfWriter.h>

#include <string>
#include <vector>

#include "ActionAssembler.h"

namespace swf::tests {
namespace {

using swf::testing::SpriteWriter;
using swf::testing::SwfWriter;
using Code = swf::avm1::ActionCode;

// trace(prefix + this._currentframe)
std::vector<uint8_t> traceFrame(const std::string& prefix) {
    ActionAssembler a;
    a.str(prefix).str("this").op(Code::GetVariable).str("_currentframe").op(Code::GetMember);
    a.op(Code::Add2).trace();
    return a.end();
}

std::vector<uint8_t> quitScript() {
    ActionAssembler a;
    std::vector<uint8_t> payload;
    for (char c : std::string("FSCommand:quit"))
        payload.push_back(static_cast<uint8_t>(c));
    payload.push_back(0);
    payload.push_back(0);
    a.record(Code::GetURL, payload);
    return a.end();
}

// A sprite of `frames` frames tracing "<name><frame>" on each; with or
// without the End tag that closes its tags.
void defineTracingSprite(SwfWriter& w, uint16_t id, const std::string& name, int frames, bool ended) {
    SpriteWriter s;
    for (int f = 0; f < frames; ++f)
        s.doAction(traceFrame(name)).showFrame();
    if (ended) {
        w.defineSprite(id, s);
        return;
    }
    std::vector<uint8_t> body{static_cast<uint8_t>(id), static_cast<uint8_t>(id >> 8),
                              static_cast<uint8_t>(frames), static_cast<uint8_t>(frames >> 8)};
    auto tags = s.streamBytes(false);
    body.insert(body.end(), tags.begin(), tags.end());
    w.tag(39, body, true);
}

std::vector<std::string> run(const SwfWriter& w, int ticks, int* lastFrame = nullptr) {
    Player player;
    std::vector<std::string> lines;
    player.setTraceHandler([&](const std::string& l) { lines.push_back(l); });
    auto loaded = player.load(w.build());
    EXPECT_TRUE(loaded.ok()) << loaded.error().message;
    for (int i = 1; i < ticks; ++i)
        player.tick();
    if (lastFrame)
        *lastFrame = player.currentFrame();
    return lines;
}

// Clips step in the reverse of the order they were placed, whatever their
// depths, before the root's own script; a clip the root places this frame
// runs its first frame after that.
TEST(FrameOrder, NewestClipsStepFirstThenTheRootThenNewPlacements) {
    SwfWriter w(8);
    defineTracingSprite(w, 1, "low", 3, true);
    defineTracingSprite(w, 2, "high", 3, true);
    defineTracingSprite(w, 3, "mid", 3, true);
    w.placeObject({.depth = 1, .characterId = 2}).showFrame(); // "high" is oldest, at the lowest depth
    w.placeObject({.depth = 9, .characterId = 1}).showFrame();
    w.doAction(traceFrame("root")).placeObject({.depth = 5, .characterId = 3}).showFrame();
    std::vector<std::string> expected{
        "high1",                           // frame 1
        "high2", "low1",                   // frame 2
        "low2",  "high3", "root3", "mid1", // frame 3
    };
    EXPECT_EQ(run(w, 3), expected);
}

// The order holds across nesting: a clip placed inside an older clip is
// newer than that clip's later siblings and steps before them.
TEST(FrameOrder, NestedClipsStepInTheOrderTheyWerePlaced) {
    SwfWriter w(8);
    defineTracingSprite(w, 1, "child", 3, true);
    SpriteWriter outer;
    outer.doAction(traceFrame("outer")).showFrame();
    outer.doAction(traceFrame("outer")).placeObject({.depth = 1, .characterId = 1}).showFrame();
    outer.doAction(traceFrame("outer")).showFrame();
    w.defineSprite(2, outer);
    defineTracingSprite(w, 3, "sibling", 3, true);
    w.placeObject({.depth = 1, .characterId = 2}).placeObject({.depth = 4, .characterId = 3}).showFrame();
    w.showFrame().showFrame();
    std::vector<std::string> expected{
        "outer1",   "sibling1",           // frame 1
        "sibling2", "outer2",   "child1", // frame 2
        "child2",   "sibling3", "outer3", // frame 3
    };
    EXPECT_EQ(run(w, 3), expected);
}

// A frame's scripts queue where their tags stand: a sprite placed between
// two of them runs its first frame between them.
TEST(FrameOrder, AFramesScriptsQueueWhereTheirTagsStandAmongPlacements) {
    SwfWriter w(8);
    defineTracingSprite(w, 1, "s", 2, true);
    w.doAction(traceFrame("before")).placeObject({.depth = 1, .characterId = 1});
    w.doAction(traceFrame("after")).showFrame();
    std::vector<std::string> expected{"before1", "s1", "after1"};
    EXPECT_EQ(run(w, 1), expected);
}

// A sprite whose tags end without the End tag is still loading: it stays on
// its last frame instead of going round; a complete one loops.
TEST(FrameOrder, ASpriteWithoutItsEndTagWaitsOnItsLastFrame) {
    struct Case {
        bool ended;
        std::vector<std::string> lines;
    };
    for (const Case& c : {Case{true, {"s1", "s2", "s1", "s2"}}, Case{false, {"s1", "s2"}}}) {
        SwfWriter w(8);
        defineTracingSprite(w, 1, "s", 2, c.ended);
        w.placeObject({.depth = 1, .characterId = 1}).showFrame();
        w.showFrame().showFrame().showFrame();
        EXPECT_EQ(run(w, 4), c.lines) << c.ended;
    }
}

// A sprite plays as many frames as its tags hold, whatever its header
// counts; one whose last frame has no ShowFrame reaches that frame once and
// waits there, as one still loading would.
TEST(FrameOrder, ASpritePlaysTheFramesItsTagsHold) {
    struct Case {
        uint16_t declared;
        bool lastFrameWhole;
        std::vector<std::string> lines;
    };
    const std::vector<Case> cases{
        {1, true, {"s1", "s2", "s1", "s2"}}, // header says fewer
        {5, true, {"s1", "s2", "s1", "s2"}}, // header says more: no empty frames
        {0, false, {"s1", "s2"}},            // trailing frame without ShowFrame
        {3, false, {"s1", "s2"}},
    };
    for (const Case& c : cases) {
        SwfWriter w(8);
        SpriteWriter s;
        s.doAction(traceFrame("s")).showFrame().doAction(traceFrame("s"));
        if (c.lastFrameWhole)
            s.showFrame();
        w.defineSprite(1, s, c.declared);
        w.placeObject({.depth = 1, .characterId = 1}).showFrame();
        w.showFrame().showFrame().showFrame();
        EXPECT_EQ(run(w, 4), c.lines) << c.declared << " " << c.lastFrameWhole;
    }
}

// An unnamed clip takes its default name before its first frame places the
// clips inside it, so the numbers follow the placements' order.
TEST(FrameOrder, DefaultNamesCountAClipBeforeTheClipsItHolds) {
    auto traceName = [] {
        ActionAssembler a;
        a.str("this").op(Code::GetVariable).op(Code::TargetPath).trace();
        return a.end();
    };
    SwfWriter w(8);
    SpriteWriter inner;
    inner.doAction(traceName()).showFrame();
    w.defineSprite(1, inner);
    SpriteWriter outer;
    outer.doAction(traceName()).placeObject({.depth = 1, .characterId = 1}).showFrame();
    w.defineSprite(2, outer);
    w.placeObject({.depth = 1, .characterId = 2}).placeObject({.depth = 2, .characterId = 1}).showFrame();
    std::vector<std::string> expected{"_level0.instance1", "_level0.instance1.instance2",
                                      "_level0.instance3"};
    EXPECT_EQ(run(w, 1), expected);
}

// gotoAndStop past the last frame shows the last frame without running its
// script; a goto onto that frame runs it.
TEST(FrameOrder, AGotoPastTheEndShowsTheLastFrameWithoutItsScript) {
    struct Case {
        int target;
        std::vector<std::string> lines;
    };
    for (const Case& c : {Case{3, {"at3", "root3"}}, Case{99, {"at3"}}, Case{4, {"at3"}}}) {
        SwfWriter w(8);
        ActionAssembler go;
        go.i32(c.target).record(Code::GotoFrame2, {0});
        go.str("at").str("").i32(4).op(Code::GetProperty); // _currentframe
        go.op(Code::Add2).trace();
        w.doAction(go.end()).showFrame();
        w.showFrame();
        w.doAction(traceFrame("root")).showFrame();
        EXPECT_EQ(run(w, 1), c.lines) << c.target;
    }
}

// A goto back rebuilds the timeline's depths; clips scripts made at depths
// from 0 up belong to no frame and stay, those made below 0 go.
TEST(FrameOrder, AGotoBackKeepsClipsAtScriptDepths) {
    auto make = [](ActionAssembler& a, const char* name, int depth) {
        a.i32(depth).str(name).i32(2).str("createEmptyMovieClip").op(Code::CallFunction).op(Code::Pop);
    };
    auto tracePath = [](ActionAssembler& a, const char* name) {
        a.str(name).op(Code::GetVariable).op(Code::TargetPath).trace();
    };
    SwfWriter w(8);
    defineTracingSprite(w, 1, "s", 1, true);
    w.placeObject({.depth = 1, .characterId = 1, .name = "t"}).showFrame();
    ActionAssembler second;
    make(second, "dyn", 5);
    make(second, "low", -100);
    w.doAction(second.end()).showFrame();
    ActionAssembler third; // gotoAndStop(1), then where each clip is
    third.i32(1).record(Code::GotoFrame2, {0});
    for (const char* name : {"t", "dyn", "low"})
        tracePath(third, name);
    w.doAction(third.end()).showFrame();
    std::vector<std::string> expected{"s1", "_level0.t", "_level0.dyn", "undefined"};
    EXPECT_EQ(run(w, 3), expected);
}

// The action blocks of one frame share one stack, the sprites' too: what
// one leaves the next pops. Each frame starts with an empty one.
TEST(FrameOrder, AFramesActionBlocksShareOneStack) {
    auto leave = [](const std::string& value) { return ActionAssembler().str(value).end(); };
    auto popAndTrace = [] { return ActionAssembler().trace().end(); };
    SwfWriter w(8);
    SpriteWriter sprite;
    sprite.doAction(popAndTrace()).doAction(leave("from the clip")).showFrame();
    w.defineSprite(1, sprite);
    w.doAction(leave("from the root")).placeObject({.depth = 1, .characterId = 1});
    w.doAction(popAndTrace()).showFrame();
    w.doAction(popAndTrace()).showFrame();
    std::vector<std::string> expected{"from the root", "from the clip", "undefined"};
    EXPECT_EQ(run(w, 2), expected);
}

// fscommand("quit"): the frame's scripts finish, every later frame is
// dropped; the movie stays on the frame it quit on.
TEST(FrameOrder, QuitEndsTheMovie) {
    SwfWriter w(8);
    defineTracingSprite(w, 1, "s", 5, true);
    w.placeObject({.depth = 1, .characterId = 1}).doAction(traceFrame("root")).showFrame();
    w.doAction(quitScript()).doAction(traceFrame("after")).showFrame();
    w.doAction(traceFrame("root")).showFrame();
    int last = 0;
    std::vector<std::string> expected{"s1", "root1", "s2", "after2"};
    EXPECT_EQ(run(w, 5, &last), expected);
    EXPECT_EQ(last, 2);
}

// The root timeline plays every frame its tags hold even when the header
// counts fewer; a new placement on a taken depth keeps the old object and
// says so in the output.
TEST(FrameOrder, TheRootPlaysPastAShortHeaderAndTakenDepthsWarn) {
    SwfWriter w(8);
    defineTracingSprite(w, 1, "s", 1, true);
    w.placeObject({.depth = 7, .characterId = 1}).showFrame();
    w.placeObject({.depth = 7, .characterId = 1}).doAction(traceFrame("root")).showFrame();
    w.doAction(traceFrame("root")).showFrame();
    Player player;
    std::vector<std::string> lines;
    player.setTraceHandler([&](const std::string& l) { lines.push_back(l); });
    ASSERT_TRUE(player.load(w.build(SwfWriter::Container::Fws, 1)).ok());
    player.tick();
    player.tick();
    std::vector<std::string> expected{"s1", "Warning: Failed to place object at depth 7.", "root2", "root3"};
    EXPECT_EQ(lines, expected);
    EXPECT_EQ(player.totalFrames(), 3);
}

} // namespace
} // namespace swf::tests
