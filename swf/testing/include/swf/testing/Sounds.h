#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <vector>

namespace swf::testing {

// The sound tags' bodies, for TagWriter::tag().
struct SoundFormatSpec {
    uint8_t codec = 3;     // little-endian PCM
    uint8_t rateIndex = 3; // 0 5.5k, 1 11k, 2 22k, 3 44k
    bool sixteenBit = true;
    bool stereo = false;

    uint8_t byte() const;
};

struct EnvelopeSpec {
    uint32_t position; // samples at 44.1 kHz
    uint16_t left;     // 0..32768
    uint16_t right;
};

struct SoundInfoSpec {
    bool stop = false;
    bool noMultiple = false;
    std::optional<uint32_t> inPoint{};
    std::optional<uint32_t> outPoint{};
    std::optional<uint16_t> loops{};
    std::vector<EnvelopeSpec> envelope{};

    std::vector<uint8_t> bytes() const;
};

// DefineSound; mp3SeekSamples is written only for MP3 (codec 2).
std::vector<uint8_t> defineSoundBody(uint16_t id, SoundFormatSpec format, uint32_t sampleCount,
                                     std::span<const uint8_t> data, int16_t mp3SeekSamples = 0);
std::vector<uint8_t> startSoundBody(uint16_t id, const SoundInfoSpec& info = {});
// SoundStreamHead2 with the same playback and stream format.
std::vector<uint8_t> streamHeadBody(SoundFormatSpec format, uint16_t samplesPerBlock,
                                    int16_t latencySeek = 0);
// SoundStreamBlock; MP3 blocks carry their sample count and seek samples first.
std::vector<uint8_t> streamBlockBody(std::span<const uint8_t> data, bool mp3 = false,
                                     uint16_t sampleCount = 0, int16_t seekSamples = 0);

// 16-bit samples as little-endian bytes (uncompressed sound data).
std::vector<uint8_t> pcm16Bytes(const std::vector<int16_t>& samples);

// A 24 fps movie with a 44.1 kHz PCM stream whose blocks each carry one
// frame's worth of a constant level naming the frame (frame f is f * 100), so
// any sample of the mix tells which frame's sound it is.
std::vector<uint8_t> levelStreamMovie(int frames);

} // namespace swf::testing
