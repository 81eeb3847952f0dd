#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include <swf/testing/Sounds.h>

namespace swf::testing {

// A sine tone as 16-bit mono samples.
std::vector<int16_t> sineTone(double frequency, int rate, size_t samples, double amplitude = 0.5);

// Mono samples encoded with the library's encoders, as a movie would carry
// them. Packets are kept apart for streams; delay is what a decoder puts in
// front of the first sample (the seek samples an authoring tool writes).
struct Encoded {
    std::vector<std::vector<uint8_t>> packets;
    std::vector<int> packetSamples;
    int delay = 0;
    bool available = false; // the library has the encoder
};
enum class ToneCodec { Adpcm, Mp3, Nellymoser };
Encoded encodeTone(ToneCodec codec, const std::vector<int16_t>& samples, int rate);

// The ADPCM packets joined into one DefineSound bitstream: its two-bit code
// size appears once, each packet's copy is dropped.
std::vector<uint8_t> joinAdpcm(const Encoded& encoded);
std::vector<uint8_t> joinPackets(const Encoded& encoded);

// A movie of `frames` frames at fps whose stream sound is encoded MP3 (mono
// at rate): each frame's block holds whole MP3 frames until it covers that
// movie frame, the first one saying how many samples the encoder put first.
std::vector<uint8_t> mp3StreamMovie(const Encoded& encoded, int rate, int frames, double fps);

// What tests read from a stereo mix (interleaved values).
struct Mix {
    std::vector<int16_t> values;
    size_t frames() const { return values.size() / 2; }
    int16_t left(size_t f) const { return values[f * 2]; }
    int16_t right(size_t f) const { return values[f * 2 + 1]; }
    // Largest absolute value of a channel (0 left, 1 right) over [from, to).
    int peak(size_t from, size_t to, int channel = 0) const;
    // First frame at or after from whose absolute left value exceeds threshold; frames() if none.
    size_t onset(size_t from, int threshold) const;
    // Rising zero crossings of the left channel per second over [from, to).
    double frequency(size_t from, size_t to, int rate) const;
};

} // namespace swf::testing
