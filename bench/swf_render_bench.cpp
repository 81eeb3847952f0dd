// Frames of corpus movies drawn by the renderer at their own size and at
// 1920 x 1080: steady state, caches warm, one core. The corpus folder comes
// from REELDECK_CORPUS; without it every benchmark is skipped.
#include <swf/Player.h>
#include <swf/render/Renderer.h>

#include <benchmark/benchmark.h>

#include <QGuiApplication>

#include <algorithm>
#include <cstdlib>
#include <string>

namespace {

const char* const kMovies[] = {
    "visual/blend_modes/darken",
    "visual/simple_shapes/masks",
    "visual/gradient_issue_9892",
    "visual/filters/drop_shadow",
    "visual/cache_as_bitmap/nested_rotation",
    "visual/edittext/edittext_border_basic",
};

void renderMovie(benchmark::State& state, const char* movie, bool fullHd) {
    const char* corpus = std::getenv("REELDECK_CORPUS");
    if (!corpus) {
        state.SkipWithError("REELDECK_CORPUS is not set");
        return;
    }
    swf::Player player;
    if (!player.loadFile(std::string(corpus) + "/" + movie + "/test.swf")) {
        state.SkipWithError("the movie does not load");
        return;
    }
    const swf::Rect stage = player.stageRect();
    const int width = fullHd ? 1920 : std::max(1, stage.width() / 20);
    const int height = fullHd ? 1080 : std::max(1, stage.height() / 20);
    swf::render::Renderer renderer;
    for (auto _ : state) {
        QImage image = swf::render::renderFrame(renderer, player, width, height);
        benchmark::DoNotOptimize(image.constBits());
    }
    state.counters["fps"] =
        benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}

} // namespace

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    for (const char* movie : kMovies) {
        // Real time: Qt blends large images on its own worker threads too.
        benchmark::RegisterBenchmark((std::string(movie) + "/native").c_str(), renderMovie, movie, false)
            ->UseRealTime();
        benchmark::RegisterBenchmark((std::string(movie) + "/1920x1080").c_str(), renderMovie, movie, true)
            ->UseRealTime();
    }
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
