// Lattice gradient noise summed over octaves, as BitmapData.perlinNoise
// draws it: each channel asked for takes a noise field of its own, in red,
// green, blue, alpha order, all from tables the seeded generator fills.
#include "PerlinNoise.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <tuple>

#include "Pixels.h"
#include "SeededRandom.h"

namespace swf::bitmap {
namespace {

constexpr int kSize = 256;
constexpr int kMask = kSize - 1;

// One noise field: a permutation of the lattice and a unit gradient per entry.
struct Lattice {
    std::array<int, kSize * 2> permutation{};
    std::array<std::array<double, 2>, kSize> gradient{};

    explicit Lattice(SeededRandom& random) {
        for (int i = 0; i < kSize; ++i) {
            permutation[static_cast<size_t>(i)] = i;
            double gx = static_cast<double>(static_cast<int>(random.next() % (2 * kSize)) - kSize) / kSize;
            double gy = static_cast<double>(static_cast<int>(random.next() % (2 * kSize)) - kSize) / kSize;
            const double length = std::hypot(gx, gy);
            if (length > 0) {
                gx /= length;
                gy /= length;
            }
            gradient[static_cast<size_t>(i)] = {gx, gy};
        }
        for (int i = kSize - 1; i > 0; --i)
            std::swap(permutation[static_cast<size_t>(i)],
                      permutation[static_cast<size_t>(random.next() % static_cast<uint32_t>(kSize))]);
        for (int i = 0; i < kSize; ++i)
            permutation[static_cast<size_t>(kSize + i)] = permutation[static_cast<size_t>(i)];
    }

    // -1 .. 1, 0 on every lattice point. Lattice indices wrap at periodX
    // and periodY when they are given (stitching), else at the table's size.
    double at(double x, double y, int periodX, int periodY) const {
        if (!std::isfinite(x) || !std::isfinite(y))
            return 0;
        const double fx = std::floor(x), fy = std::floor(y);
        const double rx = x - fx, ry = y - fy;
        auto wrap = [](double cell, int period) {
            const double p = period > 0 ? period : kSize;
            const double m = std::fmod(cell, p);
            return static_cast<int>(m < 0 ? m + p : m);
        };
        const int x0 = wrap(fx, periodX), y0 = wrap(fy, periodY);
        const int x1 = wrap(fx + 1, periodX), y1 = wrap(fy + 1, periodY);
        auto corner = [&](int cx, int cy, double dx, double dy) {
            const int i = permutation[static_cast<size_t>(permutation[static_cast<size_t>(cx & kMask)] +
                                                          (cy & kMask))] &
                          kMask;
            const auto& g = gradient[static_cast<size_t>(i)];
            return g[0] * dx + g[1] * dy;
        };
        auto ease = [](double t) { return t * t * (3 - 2 * t); };
        const double sx = ease(rx), sy = ease(ry);
        const double top = std::lerp(corner(x0, y0, rx, ry), corner(x1, y0, rx - 1, ry), sx);
        const double bottom = std::lerp(corner(x0, y1, rx, ry - 1), corner(x1, y1, rx - 1, ry - 1), sx);
        return std::lerp(top, bottom, sy);
    }
};

} // namespace

void Pixels::perlinNoise(const PerlinOptions& o) {
    // The fields in the order the channels take them: a grey takes one
    // whatever colour channels are asked for.
    const bool alpha = (o.channels & 8) && m_transparent;
    int fields = o.grayscale ? 1 : (o.channels & 1) + (o.channels >> 1 & 1) + (o.channels >> 2 & 1);
    if (alpha)
        ++fields;
    SeededRandom random(o.seed);
    std::vector<Lattice> lattices;
    lattices.reserve(static_cast<size_t>(fields));
    for (int i = 0; i < fields; ++i)
        lattices.emplace_back(random);
    // Each octave counts half the one before: past 16 together they add less
    // than a hundredth of a step, so more would only cost time.
    const int octaves = std::clamp(o.octaves, 0, 16);
    const double fx = o.baseX != 0 ? 1 / std::fabs(o.baseX) : 0;
    const double fy = o.baseY != 0 ? 1 / std::fabs(o.baseY) : 0;
    auto value = [&](const Lattice& lattice, int px, int py) {
        double sum = 0, amplitude = 1, frequencyX = fx, frequencyY = fy;
        for (int octave = 0; octave < octaves; ++octave) {
            double ox = 0, oy = 0;
            if (static_cast<size_t>(octave) < o.offsets.size())
                std::tie(ox, oy) = o.offsets[static_cast<size_t>(octave)];
            int periodX = 0, periodY = 0;
            if (o.stitch) {
                // Cells across the bitmap, whole; past the table's size it wraps anyway.
                auto period = [](double cells) {
                    return cells < kSize ? std::max(1, static_cast<int>(std::lround(cells))) : 0;
                };
                periodX = period(m_width * frequencyX);
                periodY = period(m_height * frequencyY);
            }
            const double n = lattice.at((px + ox) * frequencyX, (py + oy) * frequencyY, periodX, periodY);
            sum += (o.fractal ? n : std::fabs(n)) * amplitude;
            amplitude /= 2;
            frequencyX *= 2;
            frequencyY *= 2;
        }
        const double byte = o.fractal ? (sum + 1) * 127.5 : sum * 255;
        return static_cast<uint32_t>(std::clamp(std::floor(byte), 0.0, 255.0));
    };
    for (int y = 0; y < m_height; ++y)
        for (int x = 0; x < m_width; ++x) {
            std::array<uint32_t, 3> colour{};
            size_t field = 0;
            if (o.grayscale) {
                colour.fill(value(lattices[field++], x, y));
            } else {
                for (size_t c = 0; c < 3; ++c)
                    if (o.channels & (1 << c))
                        colour[c] = value(lattices[field++], x, y);
            }
            const uint32_t a = alpha ? value(lattices[field], x, y) : 255;
            // The values are laid in as the stored (premultiplied) pixel, a
            // colour never above its alpha.
            m_pixels[static_cast<size_t>(y) * m_width + x] =
                a << 24 | std::min(colour[0], a) << 16 | std::min(colour[1], a) << 8 | std::min(colour[2], a);
        }
}

} // namespace swf::bitmap
