// Sound: a 60-second MP3 stream decoded and mixed as the player does while a
// movie plays, frame by frame. The figure is the real-time factor: seconds of
// sound per second of work, on one core (aim: 200 or more).
#include <benchmark/benchmark.h>

#include <swf/Player.h>

#include <vector>

#include "media/ToneEncoder.h"

namespace {

constexpr int kRate = 44100;
constexpr double kFps = 24;
constexpr int kSeconds = 60;

const std::vector<uint8_t>& streamMovie() {
    static const std::vector<uint8_t> movie = [] {
        using namespace swf::testing;
        auto tone = sineTone(440, kRate, static_cast<size_t>(kRate) * kSeconds, 0.5);
        return mp3StreamMovie(encodeTone(ToneCodec::Mp3, tone, kRate), kRate,
                              static_cast<int>(kSeconds * kFps), kFps);
    }();
    return movie;
}

void BM_Mp3StreamDecodeAndMix(benchmark::State& state) {
    const auto& movie = streamMovie();
    const int frames = static_cast<int>(kSeconds * kFps);
    std::vector<int16_t> mix(static_cast<size_t>(kRate / kFps) * 2);
    for (auto _ : state) {
        swf::Player player;
        player.setAudioRate(kRate);
        if (!player.load(movie).ok()) {
            state.SkipWithError("the movie did not load");
            return;
        }
        for (int f = 1; f < frames; ++f) {
            player.mixAudio(mix);
            player.tick();
        }
        player.mixAudio(mix);
        benchmark::DoNotOptimize(mix.data());
    }
    // Seconds of sound per second of time measured: the real-time factor.
    state.counters["realtime_factor"] = benchmark::Counter(
        static_cast<double>(kSeconds) * static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_Mp3StreamDecodeAndMix)->Unit(benchmark::kMillisecond)->MinTime(2.0);

} // namespace

BENCHMARK_MAIN();
