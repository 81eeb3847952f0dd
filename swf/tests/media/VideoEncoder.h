#pragma once

#include <cstdint>
#include <vector>

#include <swf/Types.h>

namespace swf::testing {

// Solid-colour pictures encoded with the library's encoders, as a movie's
// VideoFrame tags carry them; empty when the library lacks the encoder.
// keyEvery: a key frame every so many frames (1 = every frame).
enum class VideoCodecUnderTest { SorensonH263, ScreenVideo, ScreenVideo2 };
std::vector<std::vector<uint8_t>> encodeSolidFrames(VideoCodecUnderTest codec,
                                                    const std::vector<Rgba>& colors, int width, int height,
                                                    int keyEvery);

// A movie (stage 200 x 150 px) whose character 1 is a video stream of the
// given packets declared as width x height; frame f of the movie carries
// VideoFrame f and moves the video (at matrix) to ratio f.
std::vector<uint8_t> videoMovie(uint8_t codec, const std::vector<std::vector<uint8_t>>& packets, int width,
                                int height, const Matrix& matrix, uint8_t flags = 0);

} // namespace swf::testing
