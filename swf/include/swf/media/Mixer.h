#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <span>
#include <vector>

#include <swf/media/SoundFormat.h>

namespace swf::media {

// A decoded sound: interleaved 16-bit stereo frames at the mixer's rate.
using SampleBuffer = std::shared_ptr<const std::vector<int16_t>>;

// How a group of sounds is heard: a volume and the four channel gains, all in
// percent as scripts set them (left to left, left to right, ...).
struct SoundTransform {
    double volume = 100;
    double ll = 100, lr = 0, rr = 100, rl = 0;

    // Pan -100 (left) .. 100 (right) as scripts read and set it.
    double pan() const;
    void setPan(double pan);
};

// One mixer for every sound of a movie: event sounds (each a voice over a
// decoded buffer, with in and out points, loops and an envelope) and one
// stream per timeline (frames queued as the timeline shows them). Sounds
// belong to a group (the clip whose sounds a script controls); a group's
// transform and the global one apply on top of a voice's own envelope.
class Mixer {
  public:
    static constexpr uint64_t kGlobalGroup = ~uint64_t{0};
    // Voices playing at once; the oldest gives way beyond this, so a movie
    // that starts a sound every frame cannot pile up work.
    static constexpr size_t kMaxVoices = 64;

    explicit Mixer(int rate = 44100);

    int rate() const { return m_rate; }

    struct Start {
        uint16_t soundId = 0; // 0 for sounds that have no character (loaded files)
        uint64_t group = 0;
        SoundInfo info;
        uint64_t offsetFrames = 0; // start this far in (scripts' start(offset))
    };
    // Starts a voice and returns its id (never 0), or 0 when nothing started
    // (an empty sound, or noMultiple while the sound plays).
    uint64_t play(SampleBuffer samples, const Start& start);
    bool isPlaying(uint16_t soundId) const;
    bool voiceActive(uint64_t voice) const;
    // Frames played in the voice's current loop, 0 when it is not playing.
    uint64_t voicePosition(uint64_t voice) const;
    // Stops a sound's voices: everywhere, or within one group (and the groups inside it).
    void stopSound(uint16_t soundId, uint64_t within = kGlobalGroup);
    void stopVoice(uint64_t voice);
    void stopGroup(uint64_t group);
    void stopAll(); // voices and streams
    size_t voiceCount() const { return m_voices.size(); }

    // Streams, one per key (a timeline).
    void streamAppend(uint64_t key, uint64_t group, std::span<const int16_t> frames);
    void streamStop(uint64_t key);
    size_t streamQueuedFrames(uint64_t key) const;
    bool hasStream(uint64_t key) const { return m_streams.count(key) != 0; }

    // A group inside another (a clip inside its parent): the outer group's
    // transform applies to the inner group's sounds too, and stopping the
    // outer group stops them.
    void setParent(uint64_t group, uint64_t parent);
    // Nesting deeper than this is not followed (it also ends a cycle).
    static constexpr int kMaxNesting = 64;

    void setTransform(uint64_t group, const SoundTransform& transform);
    SoundTransform transform(uint64_t group) const;

    // Writes the next frames of the mix (out holds two values per frame).
    void mix(std::span<int16_t> out);
    // Voices that ran to their end since the last call, in the order they ended.
    std::vector<uint64_t> takeFinished();
    // True while anything can still be heard.
    bool audible() const;
    // True while a stream has sound queued.
    bool streamSounding() const;

  private:
    struct Voice {
        uint64_t id = 0;
        uint16_t soundId = 0;
        uint64_t group = 0;
        SampleBuffer samples;
        size_t begin = 0, end = 0; // frames of the buffer played
        uint32_t loopsLeft = 1;
        size_t cursor = 0;   // next frame of the buffer
        uint64_t played = 0; // frames played since the start, loops included
        std::vector<SoundEnvelopePoint> envelope;
    };
    struct Stream {
        uint64_t group = 0;
        std::vector<int16_t> queued;
        size_t read = 0; // values of queued already played
    };
    struct Gains {
        float ll, lr, rr, rl;
    };
    Gains gainsFor(uint64_t group) const;
    // True when group is outer or lies inside it.
    bool within(uint64_t group, uint64_t outer) const;
    void envelopeAt(const Voice& v, float& left, float& right) const;

    int m_rate;
    uint64_t m_nextVoice = 1;
    std::vector<Voice> m_voices;
    std::map<uint64_t, Stream> m_streams;
    std::map<uint64_t, SoundTransform> m_transforms;
    std::map<uint64_t, uint64_t> m_parents;
    std::vector<uint64_t> m_finished;
    std::vector<int32_t> m_accumulator;
};

} // namespace swf::media
