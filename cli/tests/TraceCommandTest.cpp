/*
 * Runs the trace command on a movie that prints its own clock, with and without a script of input
 * events. Time advances by a fixed step per frame, not by the real clock, so the output can be
 * compared exactly. The last test checks that an input script with an error, or one that doesn't
 * exist, is refused.
 */
#include <gtest/gtest.h>
#include <swf/testing/SwfWriter.h>

#include "CommandTestSupport.h"
#include "Commands.h"

namespace {

using cli::tests::capture;
using cli::tests::TempFile;

// Three frames at 10 a second, each tracing getTimer(): the stepped clock
// makes the numbers exact. A frame's scripts run before the clock moves on
// past that frame, so frame n reads (n - 2) intervals.
std::vector<uint8_t> timerMovie() {
    swf::testing::SwfWriter w(10, {0, 2000, 0, 2000}, 10);
    // push 0 (arguments), push "getTimer", CallFunction, Trace, End
    const std::vector<uint8_t> traceTimer{0x96, 0x05, 0x00, 0x07, 0x00, 0x00, 0x00, 0x00,
                                          0x96, 0x0A, 0x00, 0x00, 'g',  'e',  't',  'T',
                                          'i',  'm',  'e',  'r',  0x00, 0x3D, 0x26, 0x00};
    for (int f = 0; f < 3; ++f) {
        // The action has to come before showFrame() to belong to that frame.
        w.doAction(traceTimer);
        w.showFrame();
    }
    return w.build();
}

std::vector<uint8_t> bytesOf(const std::string& text) {
    return std::vector<uint8_t>(text.begin(), text.end());
}

TEST(TraceCommand, RunsOnASteppedClockAndTakesScriptedInput) {
    TempFile movie("trace_timer.swf", timerMovie());
    // The movie has no code that reacts to the mouse or keys, so a script that is accepted must
    // leave the trace unchanged.
    TempFile input("trace_input.json", bytesOf(R"([{"type": "MouseMove", "pos": [5, 5]}, {"type": "Wait"},
                                                   {"type": "KeyDown", "key": "Tab"}])"));
    auto plain = capture([&] { return cli::traceCommand({movie.path(), "--frames", "3"}); });
    EXPECT_EQ(plain.code, 0);
    // At 10 frames a second a step is 100 ms, so frame 3 reads (3 - 2) x 100 = 100. Frame 1 reads
    // 0, as the clock has not moved yet.
    EXPECT_EQ(plain.out, "0\n0\n100\n");
    auto scripted = capture([&] {
        return cli::traceCommand({movie.path(), "--frames", "3", "--input", input.path()});
    });
    EXPECT_EQ(scripted.code, 0) << scripted.err;
    EXPECT_EQ(scripted.out, "0\n0\n100\n");
}

TEST(TraceCommand, RefusesAnInputScriptItCannotRead) {
    TempFile movie("trace_timer2.swf", timerMovie());
    // The first event is valid and the second names an unknown key, so the message must point at
    // event 2, counting from 1.
    TempFile bad("trace_bad.json", bytesOf(R"([{"type": "Wait"}, {"type": "KeyDown", "key": "Hyper"}])"));
    auto result = capture([&] {
        return cli::traceCommand({movie.path(), "--frames", "3", "--input", bad.path()});
    });
    EXPECT_EQ(result.code, 2);
    // Not even the first frame's trace may appear, although the movie itself is fine.
    EXPECT_TRUE(result.out.empty());
    EXPECT_NE(result.err.find("event 2"), std::string::npos) << result.err;
    EXPECT_NE(result.err.find("Hyper"), std::string::npos) << result.err;
    auto missing = capture([&] {
        return cli::traceCommand({movie.path(), "--frames", "1", "--input", "/nonexistent.json"});
    });
    // A script that can't be opened gives the same exit code as one that can't be understood.
    EXPECT_EQ(missing.code, 2);
}

} // namespace
