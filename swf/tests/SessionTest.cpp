// The playback session on a stepped clock: commands wait for the next
// advance, frames come at the movie's rate, scripts read the session's time.
#include <gtest/gtest.h>
#include <swf/Session.h>
#include <swf/SteppedRun.h>
#include <swf/testing/SwfWriter.h>

#include <string>
#include <vector>

#include "ActionAssembler.h"

namespace {

using swf::Session;
using swf::SteppedClock;
using swf::testing::SwfWriter;
using swf::tests::ActionAssembler;

using Op = swf::avm1::ActionCode;

// A movie of `frames` frames at `rate` whose frame n traces "frame n".
std::vector<uint8_t> countingMovie(int frames, double rate) {
    // Bounds are in twips, 20 to a pixel, so 2000 is a 100 pixel side.
    SwfWriter w(10, {0, 2000, 0, 2000}, rate);
    for (int f = 1; f <= frames; ++f) {
        ActionAssembler a;
        // Each frame carries its own number in its script, so the trace output records which
        // frames ran, in what order and how often.
        a.str("frame " + std::to_string(f)).trace();
        w.doAction(a.end());
        w.showFrame();
    }
    return w.build();
}

// A session on its own stepped clock with the trace output collected. Clock must stay declared
// before session, which is constructed from it. The trace handler captures this, so a copied or
// moved SessionRun would still write to the original's lines.
struct SessionRun {
    // The argument is the date scripts see at movie time 0, in milliseconds: after 35 ms, Date
    // reads 1000000000035 while getTimer() reads 35.
    SteppedClock clock{1.0e12};
    Session session{clock};
    std::vector<std::string> lines;

    explicit SessionRun(const std::vector<uint8_t>& movie) {
        // The handler goes in before load because loading already runs frame 1's script; set
        // later, it would miss "frame 1".
        session.player().setTraceHandler([this](const std::string& l) { lines.push_back(l); });
        auto loaded = session.load(movie);
        // EXPECT and not ASSERT: gtest's fatal checks return from the function and cannot be used
        // in a constructor. The error is only read when the check fails.
        EXPECT_TRUE(loaded.ok()) << loaded.error().message;
    }
    // Time moves before the advance, so the advance sees exactly ms of new time. Without the
    // advance, nothing due in that time would run.
    void step(double ms) {
        clock.step(ms);
        session.advance();
    }
};

// Two views are compared throughout: the session's queries include queued commands, while the
// player's show only what an advance has applied.
TEST(Session, CommandsTakeEffectAtTheNextAdvanceNotBefore) {
    SessionRun run(countingMovie(10, 10));
    ASSERT_EQ(run.lines, (std::vector<std::string>{"frame 1"}));
    run.session.stop();
    run.session.gotoFrame(7);
    // Queued: the engine has not moved, the queries answer as it will stand.
    EXPECT_TRUE(run.session.player().playing());
    EXPECT_EQ(run.session.player().currentFrame(), 1);
    EXPECT_FALSE(run.session.playing());
    EXPECT_EQ(run.session.currentFrame(), 7);
    EXPECT_EQ(run.lines.size(), 1u);
    run.session.advance(); // no time passed: commands only, no frame
    EXPECT_FALSE(run.session.player().playing());
    EXPECT_EQ(run.session.player().currentFrame(), 7);
    // Landing on a frame by a goto runs that frame's script.
    EXPECT_EQ(run.lines.back(), "frame 7");
    EXPECT_EQ(run.session.queuedCommands(), 0u);

    struct Case {
        const char* name;
        // A plain function pointer, so the lambdas in the table cannot capture anything.
        void (*command)(Session&);
        int frameAfter;
        bool playingAfter;
    };
    // The cases share one session and build on each other, so their order matters. The first two
    // stay stopped because of the stop() above: a goto moves the playhead without starting it.
    // "rewind keeps playing" needs the play before it. The clock never steps, so a playing movie
    // stays on frame 1.
    const Case cases[] = {
        {"goto past the end", [](Session& s) { s.gotoFrame(1000); }, 10, false},
        {"goto before the start", [](Session& s) { s.gotoFrame(-3); }, 1, false},
        {"play", [](Session& s) { s.play(); }, 1, true},
        {"rewind keeps playing", [](Session& s) { s.rewind(); }, 1, true},
        {"stop", [](Session& s) { s.stop(); }, 1, false},
    };
    for (const auto& c : cases) {
        c.command(run.session);
        // The predicted answer, clamped to the movie's 1 to 10, must already match what the engine
        // reports after the advance.
        EXPECT_EQ(run.session.currentFrame(), c.frameAfter) << c.name;
        EXPECT_EQ(run.session.playing(), c.playingAfter) << c.name;
        run.session.advance();
        EXPECT_EQ(run.session.player().currentFrame(), c.frameAfter) << c.name;
        EXPECT_EQ(run.session.player().playing(), c.playingAfter) << c.name;
    }
}

TEST(Session, FramesRunAtTheMovieRateWithCatchUpCapped) {
    // The movie must be longer than the frames reached below: if it looped, the numbers would wrap
    // and the closing check of line i against frame i + 1 would fail.
    SessionRun run(countingMovie(100, 10)); // a frame every 100 ms
    run.step(99);
    EXPECT_EQ(run.session.currentFrame(), 1);
    run.step(1);
    EXPECT_EQ(run.session.currentFrame(), 2);
    run.step(250); // t = 350: frames due at 200 and 300
    EXPECT_EQ(run.session.currentFrame(), 4);
    // The 50 ms left over at t = 350 counts toward this frame; 50 ms alone would be half an
    // interval.
    run.step(50); // t = 400
    EXPECT_EQ(run.session.currentFrame(), 5);
    // 10000 ms is worth 100 frames at this rate.
    run.step(10000); // a stall: only the cap's worth of frames
    EXPECT_EQ(run.session.currentFrame(), 5 + Session::kMaxCatchUpFrames);
    run.step(50); // the backlog is dropped, not run later in a burst
    EXPECT_EQ(run.session.currentFrame(), 5 + Session::kMaxCatchUpFrames);
    // Dropping the backlog keeps the frame grid: the stall ended at t = 10400, so the next frame
    // is due at 10500 and not at 10450.
    run.step(50);
    EXPECT_EQ(run.session.currentFrame(), 6 + Session::kMaxCatchUpFrames);
    // Every frame's script ran once, in order.
    for (size_t i = 0; i < run.lines.size(); ++i)
        EXPECT_EQ(run.lines[i], "frame " + std::to_string(i + 1));
}

TEST(Session, SteppingByTheFrameIntervalGivesOneFrameEachStep) {
    // Rates such as 24, 30 and 7 give intervals with no exact binary value (1000 / 7 =
    // 142.857...), so summed steps can land a hair short of a frame's due time. A session without
    // tolerance for that would show a frame late.
    for (double rate : {24.0, 30.0, 12.5, 7.0}) {
        SessionRun run(countingMovie(200, rate));
        EXPECT_DOUBLE_EQ(run.session.frameInterval(), 1000.0 / rate);
        for (int i = 0; i < 150; ++i)
            run.step(run.session.frameInterval());
        // Loading shows frame 1, so 150 steps end on 151, within the 200 frames and before any
        // loop.
        EXPECT_EQ(run.session.currentFrame(), 151) << rate;
    }
}

// A rate of 0 has no finite interval, so a fallback rate stands in for it; a rate above the cap is
// lowered to the cap.
TEST(Session, RatesOfZeroOrBeyondTheCapRunAtABoundedRate) {
    SessionRun zero(countingMovie(10, 0));
    EXPECT_DOUBLE_EQ(zero.session.frameInterval(), 1000.0 / Session::kFallbackFrameRate);
    SessionRun fast(countingMovie(10, 250));
    EXPECT_DOUBLE_EQ(fast.session.frameInterval(), 1000.0 / Session::kMaxFrameRate);
    // This 4 ms is a whole frame at the declared 250 but less than one at the capped rate, so the
    // movie stays on frame 1.
    fast.step(1000.0 / 250);
    EXPECT_EQ(fast.session.currentFrame(), 1);
}

TEST(Session, ScriptsReadTheSessionClock) {
    // setInterval(function () { trace(getTimer()); trace(new Date().getTime()) }, 30); stop()
    ActionAssembler body;
    // Calls take their argument count from under the name: 0 arguments, then "getTimer".
    body.i32(0).str("getTimer").op(Op::CallFunction).trace();
    // The upper 0 is the argument count for Date's constructor, the lower one waits on the stack
    // for getTime. NewObject uses up the first and leaves the date above the second, just where
    // CallMethod looks for them.
    body.i32(0).i32(0).str("Date").op(Op::NewObject).str("getTime").op(Op::CallMethod).trace();
    ActionAssembler a;
    // Arguments are pushed last first: the 30 goes below the function, so setInterval receives
    // (function, 30).
    a.num(30);
    a.defineFunction("", {}, body.bytes());
    // Pop discards the interval id that setInterval returns, and Stop holds the movie on this
    // frame.
    a.i32(2).str("setInterval").op(Op::CallFunction).op(Op::Pop).op(Op::Stop);
    SwfWriter w(10, {0, 2000, 0, 2000}, 1); // one frame a second: intervals fire between frames
    w.doAction(a.end());
    w.showFrame();
    w.showFrame();
    SessionRun run(w.build());
    EXPECT_TRUE(run.lines.empty());
    run.session.advance(); // no time passed: nothing due
    EXPECT_TRUE(run.lines.empty());
    // The interval was due at 30, but the script reads 35: the time of the advance that runs it,
    // not the time it was due.
    run.step(35);
    EXPECT_EQ(run.lines, (std::vector<std::string>{"35", "1000000000035"}));
    run.lines.clear();
    run.step(30); // t = 65: the second period ended at 60
    EXPECT_EQ(run.lines, (std::vector<std::string>{"65", "1000000000065"}));
}

TEST(Session, ASwappedClockCarriesTheMovieTimeOn) {
    SessionRun run(countingMovie(100, 10));
    // One frame at 100, and 50 ms already gone toward the next.
    run.step(150);
    EXPECT_EQ(run.session.currentFrame(), 2);
    SteppedClock other;
    other.step(5'000'000); // a reading far from the first clock's
    run.session.setClock(other);
    // The swap alone adds no time: the new clock's reading becomes the base to measure from.
    // Taking the difference between the two clocks would throw movie time far off 150.
    run.session.advance();
    EXPECT_EQ(run.session.currentFrame(), 2);
    EXPECT_DOUBLE_EQ(run.session.movieTime(), 150);
    // These 50 ms complete the frame begun on the first clock: 150 + 50 = 200, when frame 3 is
    // due.
    other.step(50);
    run.session.advance();
    EXPECT_EQ(run.session.currentFrame(), 3);
    EXPECT_DOUBLE_EQ(run.session.movieTime(), 200);
}

TEST(Session, LoadingDropsQueuedCommandsAndRestartsTheClock) {
    SessionRun run(countingMovie(10, 10));
    run.step(250);
    // Both commands are still queued when the next movie loads. They were meant for the old one
    // and must not stop or move the new one.
    run.session.stop();
    run.session.gotoFrame(9);
    ASSERT_TRUE(run.session.load(countingMovie(5, 10)).ok());
    EXPECT_EQ(run.session.queuedCommands(), 0u);
    EXPECT_DOUBLE_EQ(run.session.movieTime(), 0);
    run.session.setLoop(false); // a setting: at once, and it holds across loads
    EXPECT_FALSE(run.session.player().loop());
    ASSERT_TRUE(run.session.load(countingMovie(5, 10)).ok());
    EXPECT_FALSE(run.session.loop());
    EXPECT_TRUE(run.session.playing());
    // Counted from the restart at 0: one 100 ms interval, so frame 2.
    run.step(100);
    EXPECT_EQ(run.session.currentFrame(), 2);
    // Only the three signature bytes, with no header after them. A failed load also drops the
    // movie that was there, so the session ends up empty.
    EXPECT_FALSE(run.session.load(std::vector<uint8_t>{'F', 'W', 'S'}).ok());
    EXPECT_FALSE(run.session.hasMovie());
    run.session.play();
    run.session.gotoFrame(3);
    run.step(1000); // nothing loaded: harmless
    // Frames count from 1, so 0 says there is none.
    EXPECT_EQ(run.session.currentFrame(), 0);
    EXPECT_FALSE(run.session.playing());
}

TEST(Session, InputReachesThePlayerAtTheNextAdvanceAndFloodsAreCapped) {
    SessionRun run(countingMovie(10, 10));
    using Kind = swf::InputEvent::Kind;
    // Coordinates given here are twips and reach the player unchanged.
    run.session.input(swf::InputEvent::mouse(Kind::MouseMove, 400, 600));
    EXPECT_EQ(run.session.player().pointerX(), 0);
    run.session.advance();
    EXPECT_EQ(run.session.player().pointerX(), 400);
    EXPECT_EQ(run.session.player().pointerY(), 600);
    for (size_t i = 0; i < Session::kMaxQueuedCommands + 100; ++i)
        run.session.input(swf::InputEvent::mouse(Kind::MouseMove, 1, 1));
    // The 100 events beyond the cap are not kept; the queue stops growing at the limit.
    EXPECT_EQ(run.session.queuedCommands(), Session::kMaxQueuedCommands);
    // The queue is full at this point. If stop() fell under the same cap, a flood of mouse moves
    // could leave the movie impossible to stop.
    run.session.stop(); // transport commands still get through
    EXPECT_FALSE(run.session.playing());
    run.session.advance();
    EXPECT_FALSE(run.session.player().playing());
}

} // namespace

namespace {

TEST(SteppedRun, DeliversEachFramesInputAfterThatFrameOnTheFrameClock) {
    // Each Wait ends one frame's input, which gives three groups: a move, nothing, a move.
    auto script = swf::InputScript::parse(R"([
      {"type": "MouseMove", "pos": [1, 2]}, {"type": "Wait"},
      {"type": "Wait"},
      {"type": "MouseMove", "pos": [3, 4]}
    ])");
    ASSERT_TRUE(script.ok());
    swf::SteppedRun run(0);
    run.setInput(std::move(script.value()));
    std::vector<std::string> lines;
    run.player().setTraceHandler([&](const std::string& l) { lines.push_back(l); });
    ASSERT_TRUE(run.session().load(countingMovie(10, 8)).ok());
    // Loading shows frame 1 but delivers no input; start() does that.
    EXPECT_EQ(run.player().pointerX(), 0);
    run.start();
    EXPECT_EQ(run.frame(), 1);
    // Script positions are in pixels and the player's in twips: [1, 2] becomes 20, 40.
    EXPECT_EQ(run.player().pointerX(), 20);
    EXPECT_EQ(run.player().pointerY(), 40);
    run.nextFrame();
    EXPECT_EQ(run.player().pointerX(), 20); // frame 2's input is empty
    run.nextFrame();
    EXPECT_EQ(run.frame(), 3);
    EXPECT_EQ(run.player().pointerX(), 60);
    // At 8 frames a second an interval is 125 ms, and reaching frame 3 takes two of them.
    EXPECT_DOUBLE_EQ(run.session().movieTime(), 2 * 125.0);
    EXPECT_EQ(lines, (std::vector<std::string>{"frame 1", "frame 2", "frame 3"}));
}

// finish() lets the last frame stay shown for its interval: an interval
// set on it fires as often as that time allows, and no frame follows.
TEST(SteppedRun, FinishRunsTheLastFramesIntervalWithoutShowingAnother) {
    SwfWriter w(10, {0, 2000, 0, 2000}, 10); // 100 ms frames
    ActionAssembler tick;                    // function () { trace("tick") }
    tick.str("tick").trace();
    ActionAssembler a; // setInterval(fn, 30); trace("frame")
    a.i32(30).defineFunction("", {}, tick.bytes()).i32(2).str("setInterval").op(Op::CallFunction);
    a.op(Op::Pop).str("frame").trace();
    w.doAction(a.end()).showFrame();
    // Frame 2 traces a line of its own, so its absence below shows that the movie never got there.
    w.doAction(ActionAssembler().str("frame 2").trace().end()).showFrame();
    swf::SteppedRun run(0);
    std::vector<std::string> lines;
    run.player().setTraceHandler([&](const std::string& l) { lines.push_back(l); });
    ASSERT_TRUE(run.session().load(w.build()).ok());
    run.start();
    run.finish();
    EXPECT_EQ(run.player().currentFrame(), 1);
    // The ticks fall at 30, 60 and 90 ms; the next would be at 120, past the frame's 100 ms.
    EXPECT_EQ(lines, (std::vector<std::string>{"frame", "tick", "tick", "tick"}));
}

TEST(SteppedRun, ALongFramesInputGoesInBatchesAndNothingIsLost) {
    std::string json = "[";
    // More than two full queues, so it takes at least three batches, the last one only partly
    // filled.
    const size_t count = Session::kMaxQueuedCommands * 2 + 7;
    // With no Wait, all the events belong to frame 1. Each has its own x, so the final pointer
    // position tells whether the last event arrived.
    for (size_t i = 0; i < count; ++i)
        json +=
            std::string(i ? "," : "") + "{\"type\": \"MouseMove\", \"pos\": [" + std::to_string(i) + ", 0]}";
    json += "]";
    auto script = swf::InputScript::parse(json);
    ASSERT_TRUE(script.ok());
    swf::SteppedRun run(0);
    run.setInput(std::move(script.value()));
    ASSERT_TRUE(run.session().load(countingMovie(2, 8)).ok());
    run.start();
    EXPECT_EQ(run.player().pointerX(), static_cast<int32_t>((count - 1) * 20));
    EXPECT_EQ(run.session().queuedCommands(), 0u);
}

// Frame 1 adds a Stage listener whose onResize traces the stage's size, sets
// the scale mode named, then traces the size itself.
std::vector<uint8_t> stageSizeMovie(const std::string& scaleMode) {
    ActionAssembler traceSize;
    // Builds "size" + Stage.width + "x" + Stage.height. The string comes first, so Add2 joins text
    // instead of adding numbers.
    traceSize.str("size").str("Stage").op(Op::GetVariable).str("width").op(Op::GetMember).op(Op::Add2);
    traceSize.str("x").op(Op::Add2).str("Stage").op(Op::GetVariable).str("height").op(Op::GetMember);
    traceSize.op(Op::Add2).trace();
    ActionAssembler onResize;
    // The same bytecode is copied into the handler, which therefore reads the size when it runs.
    // Each resize traces two lines: "resized " and the size.
    onResize.str("resized ").trace().raw(traceSize.bytes());
    ActionAssembler a;
    a.str("l").num(0).op(Op::InitObject).op(Op::SetVariable);
    a.str("l").op(Op::GetVariable).str("onResize").defineFunction("", {}, onResize.bytes()).op(Op::SetMember);
    // The stack for the call, from the bottom: the listener, the argument count 1, the Stage
    // object, the method name.
    a.str("l").op(Op::GetVariable).num(1).str("Stage").op(Op::GetVariable).str("addListener");
    a.op(Op::CallMethod).op(Op::Pop);
    // The listener is added before this line, so a mode change that alters the stage's size
    // already reports it during load.
    a.str("Stage").op(Op::GetVariable).str("scaleMode").str(scaleMode).op(Op::SetMember);
    a.raw(traceSize.bytes());
    // 2000 x 1000 twips is a stage of 100 x 50 pixels, the size the scaled modes go on reporting.
    SwfWriter w(8, {0, 2000, 0, 1000}, 10);
    w.doAction(a.end());
    w.showFrame();
    w.showFrame();
    return w.build();
}

TEST(Session, TheStageTakesTheViewsSizeOnlyWhenNotScaledAndSaysWhenItChanges) {
    struct Case {
        const char* scaleMode;
        std::vector<std::string> atLoad;      // the view is 300 x 200 from the start
        std::vector<std::string> afterResize; // the view becomes 400 x 250
    };
    // "NOSCALE" shows that case does not matter. An unknown name leaves the stage scaled, so it
    // behaves like showAll: the movie's own size and no resize event.
    const Case cases[] = {
        {"noScale", {"resized ", "size300x200", "size300x200"}, {"resized ", "size400x250"}},
        {"NOSCALE", {"resized ", "size300x200", "size300x200"}, {"resized ", "size400x250"}},
        {"showAll", {"size100x50"}, {}},
        {"exactFit", {"size100x50"}, {}},
        {"no such mode", {"size100x50"}, {}},
    };
    for (const auto& c : cases) {
        SteppedClock clock{1.0e12};
        Session session{clock};
        std::vector<std::string> lines;
        session.player().setTraceHandler([&](const std::string& l) { lines.push_back(l); });
        // Set on the player directly and before load, because frame 1's script reads the size
        // while loading.
        session.player().setViewSize(300, 200);
        ASSERT_TRUE(session.load(stageSizeMovie(c.scaleMode)).ok());
        EXPECT_EQ(lines, c.atLoad) << c.scaleMode;
        lines.clear();
        // Sizes wait for the next advance, and only the last of a burst counts.
        session.setViewSize(350, 240);
        session.setViewSize(400, 250);
        EXPECT_TRUE(lines.empty());
        // 1 ms is far below the 100 ms frame, so no frame script runs again and the lines hold
        // only what the resize traces.
        clock.step(1);
        session.advance();
        EXPECT_EQ(lines, c.afterResize) << c.scaleMode;
        // The same size again is no change.
        lines.clear();
        session.setViewSize(400, 250);
        clock.step(1);
        session.advance();
        EXPECT_TRUE(lines.empty()) << c.scaleMode;
    }
}

} // namespace
