// One full composition (layout, draw, publish) of the main program's seek bar,
// enabled and disabled, against a plain memcpy of as many pixels.
#include <glidebar/ComponentServer.h>

#include <benchmark/benchmark.h>

#include <cstring>
#include <vector>

namespace {

constexpr std::int32_t kWidth = 350;
constexpr std::int32_t kHeight = 18;
// 350 x 18 = 6300 pixels, the item count of every benchmark here, which makes their rates directly
// comparable.
constexpr std::size_t kPixels = static_cast<std::size_t>(kWidth) * kHeight;

// A host that ignores what the control reports, so that the time measured is the control's own
// work and not a window's.
class QuietHost : public glidebar::SliderHost {
  public:
    void propertyChanged(std::string_view) override {}
    void setMouseInput(bool) override {}
    void setBackStyle(std::int32_t) override {}
    void setMaskColor(glidebar::Colour) override {}
    void setOwnSize(std::int32_t, std::int32_t) override {}
    void showPicture(const glidebar::Picture& picture, const glidebar::Picture&) override {
        // Marks the published pixels as used, so the compiler cannot drop the work that made them.
        benchmark::DoNotOptimize(picture.pixels.data());
    }
    void processPendingEvents() override {}
};

// Fills the picture row by row. The 2 x 2 pixels in each corner get the see-through colour, the
// rest a slight diagonal ripple: with base 0x00404040, the pixel at x = 5, y = 4 gets 9 % 7 = 2
// added, so 0x00404042. At most 6 is added, which stays within the lowest byte for the bases used
// below.
glidebar::PictureRef pattern(std::int32_t width, std::int32_t height, glidebar::Colour see,
                             glidebar::Colour base) {
    auto picture = std::make_shared<glidebar::Picture>();
    picture->width = width;
    picture->height = height;
    for (std::int32_t y = 0; y < height; ++y)
        for (std::int32_t x = 0; x < width; ++x)
            // Rounded ends: the corners are see-through, as in the shipped artwork.
            picture->pixels.push_back((y < 2 || y >= height - 2) && (x < 2 || x >= width - 2)
                                          ? see
                                          : base + static_cast<glidebar::Colour>((x + y) % 7));
    return picture;
}

// restyle: every pass first changes the disabled strength, so the disabled
// look is recomputed for the pictures (the first redraw after a change).
void composeSeekBar(benchmark::State& state, bool enabled, bool restyle = false) {
    glidebar::ClassFactory* factory = nullptr;
    if (glidebarGetClassObject(glidebar::kSliderPicClassId, &factory) != glidebar::kServerOk) {
        state.SkipWithError("no class object");
        return;
    }
    // Declared before the control, so it is destroyed after it; the control is given its address.
    QuietHost host;
    auto control = factory->createControl();
    control->setHost(&host);
    // Defaults go in first, so they cannot overwrite the settings that follow.
    control->ApplyDefaults();
    const glidebar::Colour mask = 0x00C00000;
    // The chain stops at the first setter that fails. The pictures' corners use the same colour as
    // the mask, and the maximum is set before the position so that 437 lies within the range.
    bool ok = control->setImageSlider(pattern(320, 18, mask, 0x00404040)).ok() &&
              control->setImageLeft(pattern(320, 18, mask, 0x00806040)).ok() &&
              control->setImagePointer(pattern(30, 18, mask, 0x00E0E0E0)).ok() &&
              control->setBackStyle(glidebar::gbTransparent).ok() && control->setMaskColor(mask).ok() &&
              control->setMax(1000).ok() && control->setCurPosition(437).ok() &&
              control->setEnabled(enabled).ok();
    if (!ok) {
        state.SkipWithError("setup failed");
        return;
    }
    std::int32_t intense = 20;
    for (auto _ : state) {
        // The xor flips the lowest bit, so the strength goes 21, 20, 21 and each pass differs from
        // the one before. Without restyle the setter is not called at all.
        if (restyle && !control->setDisabledIntense(intense ^= 1).ok())
            state.SkipWithError("restyle failed");
        if (!control->Relayout().ok())
            state.SkipWithError("composition failed");
        // Makes the compiler treat memory as read and changed here, so writes cannot be carried
        // over or merged between passes.
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(kPixels));
}

void BM_SeekBarComposeEnabled(benchmark::State& state) {
    composeSeekBar(state, true);
}
// The strength stays the same over all passes, unlike in the restyled case below, so the two
// together show what a change of strength costs.
void BM_SeekBarComposeDisabled(benchmark::State& state) {
    composeSeekBar(state, false);
}
void BM_SeekBarComposeDisabledRestyled(benchmark::State& state) {
    composeSeekBar(state, false, true);
}

// The lower bound for comparison: one copy of 6300 four-byte pixels, 25,200 bytes, with no layout
// or blending.
void BM_MemcpySeekBarPixels(benchmark::State& state) {
    std::vector<std::uint32_t> from(kPixels, 0x00404040), to(kPixels);
    for (auto _ : state) {
        benchmark::DoNotOptimize(from.data());
        std::memcpy(to.data(), from.data(), kPixels * sizeof(std::uint32_t));
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(kPixels));
}

} // namespace

BENCHMARK(BM_SeekBarComposeEnabled);
BENCHMARK(BM_SeekBarComposeDisabled);
BENCHMARK(BM_SeekBarComposeDisabledRestyled);
BENCHMARK(BM_MemcpySeekBarPixels);

BENCHMARK_MAIN();
