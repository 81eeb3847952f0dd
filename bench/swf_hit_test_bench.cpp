// Hit testing a pointer move: the topmost shape under the pointer on a stage
// of 1,000 shapes, by their outlines. Reported per event; run with
// --benchmark_repetitions=9 for the median.
#include <benchmark/benchmark.h>

#include <cmath>

#include <swf/Player.h>
#include <swf/geometry/GeometryCache.h>
#include <swf/geometry/StageGeometry.h>
#include <swf/testing/SwfWriter.h>

namespace {

using swf::testing::Place;
using swf::testing::ShapeBuilder;
using swf::testing::SpriteWriter;
using swf::testing::SwfWriter;

constexpr int kShapes = 1000;
constexpr swf::Rect kStage{0, 11000, 0, 8000};

// A concave outline with a curved side and an outline stroke, about 600
// twips across: what a real movie's shapes cost, not a rectangle's.
ShapeBuilder arrowShape(int variant) {
    ShapeBuilder b;
    const int fill = b.addSolidFill({static_cast<uint8_t>(variant * 37), 80, 160});
    const int line = b.addLineStyle(40, {0, 0, 0});
    b.setStyles(0, fill, line)
        .moveTo(0, 0)
        .lineTo(600, 0)
        .lineTo(300 + variant % 50, 250)
        .curveTo(600, 400, 600, 600)
        .lineTo(0, 600)
        .lineTo(150, 300)
        .lineTo(0, 0);
    return b;
}

// Shapes in a grid over the stage, turned a little each; in groupsOf > 1
// they sit in sprites of that many, as clips of a scene would.
std::vector<uint8_t> crowdedMovie(int groupsOf) {
    SwfWriter w(8, kStage);
    for (uint16_t id = 1; id <= 20; ++id)
        w.defineShape(id, arrowShape(id), 3);
    auto place = [](int i) {
        const double angle = (i % 12) * 0.5;
        const int col = i % 40;
        const int row = i / 40;
        return Place{.depth = static_cast<uint16_t>(i + 1),
                     .characterId = static_cast<uint16_t>(i % 20 + 1),
                     .matrix = swf::Matrix{std::cos(angle), std::sin(angle), -std::sin(angle),
                                           std::cos(angle), col * 270.0 + 100, row * 310.0 + 100}};
    };
    if (groupsOf <= 1) {
        for (int i = 0; i < kShapes; ++i)
            w.placeObject(place(i));
    } else {
        SpriteWriter sprite;
        for (int i = 0; i < groupsOf; ++i)
            sprite.placeObject(place(i));
        sprite.showFrame();
        w.defineSprite(100, sprite);
        for (int g = 0; g < kShapes / groupsOf; ++g)
            w.placeObject({.depth = static_cast<uint16_t>(g + 1),
                           .characterId = 100,
                           .matrix = swf::Matrix{1, 0, 0, 1, 0, g * 310.0 * groupsOf / 40}});
    }
    w.showFrame();
    return w.build();
}

// One event: the pointer moves on along a slanted sweep over the stage.
void pointerMove(benchmark::State& state) {
    swf::Player player;
    if (!player.load(crowdedMovie(static_cast<int>(state.range(0))))) {
        state.SkipWithError("the movie did not load");
        return;
    }
    const swf::geometry::StageGeometry stage(player.dictionary(), player.geometry());
    size_t step = 0;
    size_t hits = 0;
    for (auto _ : state) {
        ++step;
        const swf::geometry::Point p{static_cast<double>((step * 37) % 11000),
                                     static_cast<double>((step * 23) % 8000)};
        hits += stage.topmostAt(player.displayList(), p).empty() ? 0 : 1;
    }
    state.counters["hit share"] = state.iterations() ? static_cast<double>(hits) / state.iterations() : 0;
    state.SetItemsProcessed(state.iterations());
}
// 1: all 1,000 shapes on the root; 100: in ten sprites of a hundred.
BENCHMARK(pointerMove)->Arg(1)->Arg(100)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
