#pragma once

#include <cstdint>
#include <vector>

namespace swf::bitmap {

// What BitmapData.perlinNoise asks for.
struct PerlinOptions {
    double baseX = 0; // pixels per lattice cell of the first octave
    double baseY = 0;
    int octaves = 0;
    int32_t seed = 0;
    bool stitch = false;  // tile the noise across the bitmap's size
    bool fractal = false; // signed sum (else the sum of absolute values)
    int channels = 7;     // the 1 red, 2 green, 4 blue, 8 alpha bits
    bool grayscale = false;
    std::vector<std::pair<double, double>> offsets; // per octave, in pixels
};

} // namespace swf::bitmap
