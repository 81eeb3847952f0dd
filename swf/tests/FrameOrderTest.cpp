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
