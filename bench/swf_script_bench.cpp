// The interpreter: frame scripts that loop, counted in action records run per
// second. Each movie's first frame runs one loop when the movie loads.
#include <benchmark/benchmark.h>

#include <swf/Player.h>
#include <swf/testing/SwfWriter.h>

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "ActionAssembler.h"

namespace {

using swf::avm1::ActionCode;
using swf::testing::SwfWriter;
using swf::tests::ActionAssembler;

// Iterations per run: the loops stay well inside one frame's instruction cap
// (calls also pay for the objects each one makes).
constexpr int kIterations = 20000;

// Ends a loop body: i = i + 1; if (i < kIterations) jump back to `start`.
// Returns the number of records the tail runs per iteration.
int loopTail(ActionAssembler& a, size_t start) {
    a.str("i").str("i").op(ActionCode::GetVariable).num(1).op(ActionCode::Add2).op(ActionCode::SetVariable);
    a.str("i").op(ActionCode::GetVariable).num(kIterations).op(ActionCode::Less2);
    auto back = static_cast<int16_t>(static_cast<int64_t>(start) - static_cast<int64_t>(a.size() + 5));
    a.record(ActionCode::If, {static_cast<uint8_t>(back & 0xff), static_cast<uint8_t>((back >> 8) & 0xff)});
    return 6 + 5;
}

struct LoopMovie {
    std::vector<uint8_t> bytes;
    int64_t recordsPerIteration;
};

LoopMovie movieOf(ActionAssembler& setup, const std::function<int(ActionAssembler&)>& body) {
    ActionAssembler a = setup;
    a.str("i").num(0).op(ActionCode::SetVariable);
    size_t start = a.size();
    int records = body(a);
    records += loopTail(a, start);
    a.str("i").op(ActionCode::GetVariable).trace(); // shows that the loop ran to its end
    SwfWriter w;
    w.doAction(a.end());
    w.showFrame();
    return {w.build(), records};
}

// o.x = o.x + i * 2: arithmetic and member access.
LoopMovie arithmeticMovie() {
    ActionAssembler setup; // o = {x: 0}
    setup.str("o").str("x").num(0).i32(1).op(ActionCode::InitObject).op(ActionCode::SetVariable);
    return movieOf(setup, [](ActionAssembler& a) {
        a.str("o").op(ActionCode::GetVariable).str("x");
        a.str("o").op(ActionCode::GetVariable).str("x").op(ActionCode::GetMember);
        a.str("i").op(ActionCode::GetVariable).num(2).op(ActionCode::Multiply).op(ActionCode::Add2);
        a.op(ActionCode::SetMember);
        return 13;
    });
}

// s = o.inc(s), where inc(a) returns a + 1: calls of a script method.
LoopMovie methodCallMovie() {
    ActionAssembler body; // return a + 1
    body.str("a").op(ActionCode::GetVariable).num(1).op(ActionCode::Add2).op(ActionCode::Return);
    std::vector<uint8_t> p{0, 1, 0, 'a', 0, static_cast<uint8_t>(body.size()), 0}; // anonymous, one parameter
    ActionAssembler setup; // o = {}; o.inc = function (a) { ... }; s = 0
    setup.str("o").i32(0).op(ActionCode::InitObject).op(ActionCode::SetVariable);
    setup.str("o").op(ActionCode::GetVariable).str("inc");
    setup.record(ActionCode::DefineFunction, p).raw(body.bytes()).op(ActionCode::SetMember);
    setup.str("s").num(0).op(ActionCode::SetVariable);
    return movieOf(setup, [](ActionAssembler& a) {
        a.str("s").str("s").op(ActionCode::GetVariable).i32(1);
        a.str("o").op(ActionCode::GetVariable).str("inc").op(ActionCode::CallMethod);
        a.op(ActionCode::SetVariable);
        return 9 + 5; // the caller's records and the method's
    });
}

void run(benchmark::State& state, const LoopMovie& movie) {
    for (auto _ : state) {
        swf::Player player;
        std::string last;
        player.setTraceHandler([&](const std::string& line) { last = line; });
        auto loaded = player.load(movie.bytes);
        if (!loaded.ok() || last != std::to_string(kIterations)) {
            state.SkipWithError("the loop did not run to its end");
            return;
        }
    }
    state.counters["records/s"] =
        benchmark::Counter(static_cast<double>(state.iterations() * kIterations * movie.recordsPerIteration),
                           benchmark::Counter::kIsRate);
}

void arithmeticAndMembers(benchmark::State& state) {
    static const LoopMovie movie = arithmeticMovie();
    run(state, movie);
}
BENCHMARK(arithmeticAndMembers)->Unit(benchmark::kMillisecond);

void methodCalls(benchmark::State& state) {
    static const LoopMovie movie = methodCallMovie();
    run(state, movie);
}
BENCHMARK(methodCalls)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
