// Writes the welcome movie that plays on the first run: a film strip running
// under a turning reel, drawn in the program's colours. Built with the
// engine's own movie writer at build time.
#include <cmath>
#include <cstdio>
#include <numbers>
#include <vector>

#include <swf/testing/SwfWriter.h>

using namespace swf::testing;

namespace {

// At 24 frames a second this is a two second loop. The reel makes one full turn and the strip two
// full cycles in it, so the last frame leads back into the first.
constexpr int kFrames = 48;
constexpr int kWidth = 8000; // twips: 400 x 300 pixels
constexpr int kHeight = 6000;

const swf::Rgba kOrange{0xff, 0x80, 0x00};
const swf::Rgba kLightOrange{0xff, 0xc0, 0x80};
const swf::Rgba kDark{0x40, 0x30, 0x28};
const swf::Rgba kWhite{0xff, 0xff, 0xff};

// A circle of eight quadratic curves, centred on (cx, cy).
void circle(ShapeBuilder& shape, int cx, int cy, int r, int fill) {
    const double step = std::numbers::pi / 4;
    // The control point of each 45 degree arc lies where the tangents at its two ends meet, at r /
    // cos(22.5 degrees) from the centre: 1515 twips for the reel's radius of 1400.
    const double control = r / std::cos(step / 2);
    shape.setStyles(0, fill, 0).moveTo(cx + r, cy);
    // At i = 8 the end angle is a full turn and rounds to (cx + r, cy), the starting point, so the
    // outline closes exactly.
    for (int i = 1; i <= 8; ++i) {
        const double mid = (i - 0.5) * step;
        const double end = i * step;
        shape.curveTo(cx + static_cast<int>(std::lround(control * std::cos(mid))),
                      cy + static_cast<int>(std::lround(control * std::sin(mid))),
                      cx + static_cast<int>(std::lround(r * std::cos(end))),
                      cy + static_cast<int>(std::lround(r * std::sin(end))));
    }
}

// Drawn around the origin so that the rotation in main() turns it about its own centre. The five
// holes span 470 to 1130 twips from there, clear of the hub at 160 and the rim at 1400.
ShapeBuilder reel() {
    ShapeBuilder shape;
    const int orange = shape.addSolidFill(kOrange);
    const int white = shape.addSolidFill(kWhite);
    circle(shape, 0, 0, 1400, orange);
    for (int i = 0; i < 5; ++i) {
        const double angle = i * 2 * std::numbers::pi / 5;
        circle(shape, static_cast<int>(std::lround(800 * std::cos(angle))),
               static_cast<int>(std::lround(800 * std::sin(angle))), 330, white);
    }
    circle(shape, 0, 0, 160, white);
    return shape;
}

// The strip is 800 twips wider than the stage because main() slides it left by up to 383; its
// right end then still lies beyond the stage's edge at 8000.
ShapeBuilder filmStrip() {
    ShapeBuilder shape;
    const int dark = shape.addSolidFill(kDark);
    const int light = shape.addSolidFill(kLightOrange);
    shape.rectangle({0, kWidth + 800, 0, 900}, dark);
    for (int x = 100; x < kWidth + 800; x += 400) {
        shape.rectangle({x, x + 200, 80, 240}, light);
        shape.rectangle({x, x + 200, 660, 820}, light);
    }
    return shape;
}

} // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s OUT.swf\n", argv[0]);
        return 1;
    }
    SwfWriter writer(8, swf::Rect{0, kWidth, 0, kHeight}, 24);
    writer.setBackgroundColor(kWhite);
    writer.defineShape(1, filmStrip(), 1);
    writer.defineShape(2, reel(), 1);
    for (int frame = 0; frame < kFrames; ++frame) {
        swf::Matrix strip;
        // The slide covers one hole spacing of 400 twips in 24 frames. Frame 23 stands at about
        // -383 and frame 24 at 0 again, where the holes line up as before, so the jump cannot be
        // seen.
        strip.tx = -(frame % 24) * 400.0 / 24 * 1;
        strip.ty = 4600;
        const double angle = frame * 2 * std::numbers::pi / kFrames;
        swf::Matrix turn{std::cos(angle), std::sin(angle), -std::sin(angle), std::cos(angle), kWidth / 2.0, 2500};
        const bool first = frame == 0;
        // The first frame puts the character at its depth; later frames name no character and only
        // give the object already there a new matrix.
        writer.placeObject({.depth = 1, .characterId = first ? std::optional<uint16_t>(1) : std::nullopt,
                            .move = !first, .matrix = strip});
        writer.placeObject({.depth = 2, .characterId = first ? std::optional<uint16_t>(2) : std::nullopt,
                            .move = !first, .matrix = turn});
        writer.showFrame();
    }
    const std::vector<uint8_t> bytes = writer.build(SwfWriter::Container::Cws);
    std::FILE* out = std::fopen(argv[1], "wb");
    if (!out || std::fwrite(bytes.data(), 1, bytes.size(), out) != bytes.size()) {
        std::fprintf(stderr, "%s: cannot write %s\n", argv[0], argv[1]);
        if (out)
            std::fclose(out);
        return 1;
    }
    // Buffered bytes may reach the disk only on closing, so a failure here also counts as a failed
    // write.
    return std::fclose(out) == 0 ? 0 : 1;
}
