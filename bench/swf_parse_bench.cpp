// Engine core: loading a movie and stepping its timeline, without rendering.
#include <benchmark/benchmark.h>

#include <swf/Movie.h>
#include <swf/Player.h>
#include <swf/testing/SwfWriter.h>

namespace {

using swf::testing::Place;
using swf::testing::SpriteWriter;
using swf::testing::SwfWriter;

// 200 frames, 50 shapes moving every frame, and 20 three-frame sprites.
std::vector<uint8_t> busyMovie(SwfWriter::Container container) {
    SwfWriter w;
    // The highest id gives a red of 50 * 5 = 250, which still fits the byte.
    for (uint16_t id = 1; id <= 50; ++id)
        w.defineRectangle(id, {0, 200, 0, 200}, {static_cast<uint8_t>(id * 5), 0, 0});
    SpriteWriter sprite;
    for (int f = 0; f < 3; ++f) {
        // The first frame places the shape; the later ones move what already sits at depth 1, to x
        // = 20 and then 40.
        sprite.placeObject(
            {.depth = 1, .characterId = 1, .move = f > 0, .matrix = swf::Matrix{1, 0, 0, 1, f * 20.0, 0}});
        sprite.showFrame();
    }
    w.defineSprite(100, sprite);
    for (int frame = 0; frame < 200; ++frame) {
        // Each shape keeps the depth equal to its id, so from the second frame on a record moves
        // the existing object instead of placing another.
        for (uint16_t id = 1; id <= 50; ++id)
            w.placeObject({.depth = id,
                           .characterId = id,
                           .move = frame > 0,
                           .matrix = swf::Matrix{1, 0, 0, 1, frame * 10.0, id * 100.0}});
        // Placed once, at depths 100 to 119, clear of the shapes at 1 to 50.
        if (frame == 0)
            for (uint16_t d = 0; d < 20; ++d)
                w.placeObject({.depth = static_cast<uint16_t>(100 + d), .characterId = 100});
        w.showFrame();
    }
    return w.build(container);
}

void loadMovie(benchmark::State& state) {
    // Argument 0 loads the uncompressed container, 1 the zlib-compressed one.
    auto bytes = busyMovie(state.range(0) ? SwfWriter::Container::Cws : SwfWriter::Container::Fws);
    for (auto _ : state) {
        auto movie = swf::Movie::load(bytes);
        benchmark::DoNotOptimize(movie);
    }
    // Counts the bytes of the file as stored, so the compressed case is rated by its compressed
    // size.
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * bytes.size()));
}
BENCHMARK(loadMovie)->Arg(0)->Arg(1);

void tickThroughTheMovie(benchmark::State& state) {
    auto bytes = busyMovie(SwfWriter::Container::Fws);
    swf::Player player;
    (void)player.load(bytes);
    // One player serves all iterations, so ticks carry on from where the last one stopped and can
    // outnumber the 200 frames.
    for (auto _ : state)
        player.tick();
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(tickThroughTheMovie);

// The worst goto: from the last frame back to the one before it, a rebuild of
// 199 frames.
void gotoBackwards(benchmark::State& state) {
    auto bytes = busyMovie(SwfWriter::Container::Fws);
    swf::Player player;
    (void)player.load(bytes);
    // The step forward to frame 200 is timed too, but after the first pass it is a single frame
    // from 199, small beside the rebuild.
    for (auto _ : state) {
        player.gotoFrame(200);
        player.gotoFrame(199);
    }
}
BENCHMARK(gotoBackwards);

} // namespace

BENCHMARK_MAIN();
