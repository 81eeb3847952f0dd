#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include <swf/Result.h>

namespace swf::media {

// The codec numbers a movie's sound tags use.
enum class SoundCodec : uint8_t {
    PcmNative = 0, // uncompressed in the writer's byte order; movies come from little-endian machines
    Adpcm = 1,
    Mp3 = 2,
    PcmLittleEndian = 3,
    Nellymoser16k = 4,
    Nellymoser8k = 5,
    Nellymoser = 6,
    G711ALaw = 7,
    G711MuLaw = 8,
    Speex = 11,
};

// How a sound's samples are stored: the bits of the format byte that
// DefineSound and the stream heads share.
struct SoundFormat {
    SoundCodec codec = SoundCodec::PcmLittleEndian;
    int sampleRate = 5512; // 5512, 11025, 22050 or 44100 as stored
    bool sixteenBit = false;
    bool stereo = false;

    // Codec (4 bits), rate (2), size (1), type (1), high bits first.
    static SoundFormat fromByte(uint8_t byte);
    // The rate the decoder really runs at: some codecs fix their own.
    int codecRate() const;
    int channels() const { return stereo ? 2 : 1; }
};

// DefineSound: one event sound's definition.
struct SoundDefinition {
    uint16_t id = 0;
    SoundFormat format;
    uint32_t sampleCount = 0;      // per channel, at the format's rate
    std::span<const uint8_t> data; // codec data; for MP3 the frames after the seek count
    int mp3SeekSamples = 0;        // MP3 only: samples to drop from the start

    static Result<SoundDefinition> parse(std::span<const uint8_t> body);
};

// The sound info record of StartSound, StartSound2 and button sounds. In and
// out points and envelope positions count samples at 44.1 kHz.
struct SoundEnvelopePoint {
    uint32_t position = 0;
    uint16_t left = 32768; // 0..32768
    uint16_t right = 32768;
};

struct SoundInfo {
    bool stop = false;       // stop every instance of the sound instead of starting one
    bool noMultiple = false; // don't start when the sound already plays
    std::optional<uint32_t> inPoint;
    std::optional<uint32_t> outPoint;
    uint16_t loops = 1;
    std::vector<SoundEnvelopePoint> envelope;

    static Result<SoundInfo> parse(std::span<const uint8_t> bytes, size_t* used = nullptr);
};

// StartSound (by character id) or StartSound2 (by exported class name).
struct StartSoundRecord {
    uint16_t soundId = 0;
    std::string className; // StartSound2 only
    SoundInfo info;

    static Result<StartSoundRecord> parse(uint16_t tagCode, std::span<const uint8_t> body);
};

// SoundStreamHead and SoundStreamHead2.
struct SoundStreamHead {
    SoundFormat playback;
    SoundFormat stream;
    uint16_t samplesPerBlock = 0;
    int latencySeek = 0; // MP3 only

    static Result<SoundStreamHead> parse(std::span<const uint8_t> body);
};

// One SoundStreamBlock's codec data. MP3 blocks start with their sample count
// and the samples to drop from the first frame.
struct SoundStreamBlock {
    std::span<const uint8_t> data;
    int seekSamples = 0;
    uint32_t sampleCount = 0; // MP3 only; 0 when unknown

    static Result<SoundStreamBlock> parse(SoundCodec codec, std::span<const uint8_t> body);
};

// DefineButtonSound: the sounds of the four button transitions, by state
// (idle from over, over from idle, down, up). A sound id of 0 means none.
struct ButtonSounds {
    struct Entry {
        uint16_t soundId = 0;
        SoundInfo info;
    };
    uint16_t buttonId = 0;
    Entry overUpToIdle;
    Entry idleToOverUp;
    Entry overUpToOverDown;
    Entry overDownToOverUp;

    static Result<ButtonSounds> parse(std::span<const uint8_t> body);
};

} // namespace swf::media
