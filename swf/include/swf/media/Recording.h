#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include <swf/Player.h>

namespace swf::media {

// The rate of every recording: what files and checks use.
inline constexpr int kRecordingRate = 44100;

// What the mixer played while a movie ran headless: the stereo frames of the
// whole run, and where each movie frame's share ends (frame k covers
// [ends[k-2], ends[k-1]) with ends[-1] = 0).
struct AudioRun {
    std::vector<int16_t> samples;  // interleaved left, right
    std::vector<size_t> frameEnds; // in stereo frames
};

// Runs a player whose movie is loaded with sound at kRecordingRate (set it
// before loading) for frames frames, the first being the frame shown on
// loading, mixing each frame's duration after the frame is shown. A movie
// with no frame rate is timed as the player's clock times it, one frame a
// second. beforeFrame, when set, runs before each tick (input replay).
AudioRun recordAudio(Player& player, long frames, const std::function<void(long)>& beforeFrame = {});

// A 16-bit stereo WAV file; false when it cannot be written.
bool writeWav(const std::string& path, const std::vector<int16_t>& samples, int rate);

} // namespace swf::media
