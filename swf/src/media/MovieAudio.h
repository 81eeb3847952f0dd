#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <set>
#include <span>
#include <string>
#include <unordered_map>

#include <swf/Dictionary.h>
#include <swf/Tag.h>
#include <swf/media/AudioDecoder.h>
#include <swf/media/Mixer.h>

#include "../TimelineRunner.h"

namespace swf::media {

// The sounds of one loaded movie: plays what its timelines' sound tags ask
// for through the movie's one mixer, decoding each DefineSound once. Clips are
// known by their display objects' serials (0 for the root), which also name
// their streams and their sound groups.
class MovieAudio : public detail::SoundSink {
  public:
    // A decoded sound longer than this is cut: ten minutes covers any
    // soundtrack and keeps one damaged definition from filling memory.
    static constexpr double kMaxSoundSeconds = 600;
    // A stream's queue is held to this much sound when nobody mixes it.
    static constexpr double kMaxStreamQueueSeconds = 10;
    static constexpr int kFileRateWithoutMixer = 44100;

    MovieAudio(const Dictionary& dictionary, std::function<uint16_t(const std::string&)> exported);

    // Nothing is decoded or queued until a rate is set; 0 switches sound off.
    void setRate(int rate);
    int rate() const { return m_mixer ? m_mixer->rate() : 0; }
    bool enabled() const { return m_mixer != nullptr; }
    Mixer* mixer() { return m_mixer.get(); }

    // While silenced (a host's goto while paused) tags start nothing.
    void setSilenced(bool silenced) { m_silenced = silenced; }

    // The timeline tags, as the frames that carry them are shown.
    void startSound(uint64_t clip, const Tag& tag) override;
    void streamHead(uint64_t clip, const Tag& tag) override;
    void streamBlock(uint64_t clip, int frame, const Tag& tag) override;
    // The timeline stopped or went away: its stream falls silent at once.
    void stopStream(uint64_t clip);

    // A button's sound for a transition (0 idle from over, 1 over from idle,
    // 2 down, 3 up), from its DefineButtonSound.
    void buttonSound(uint16_t buttonId, int transition);

    // The decoded samples of a DefineSound character, decoding it on first use;
    // null when the id is not a sound or sound is off.
    SampleBuffer sound(uint16_t id) { return sound(id, 0); }
    // The same for a sound of a movie scripts loaded (0: the main movie).
    SampleBuffer sound(uint16_t id, uint16_t movie);
    // The whole of a sound file's codec data decoded (a loaded file).
    SampleBuffer decodeFile(const SoundFormat& format, std::span<const uint8_t> data, int skipFrames = 0);

    void mix(std::span<int16_t> out);
    void stopAll();

    // The DefineSound exported under a linkage name, 0 when there is none.
    uint16_t exportedSound(const std::string& name) const { return exportedSound(name, 0); }
    uint16_t exportedSound(const std::string& name, uint16_t movie) const;
    // A DefineSound's length in milliseconds from its header (no decoding),
    // or -1 when the id is not a sound.
    double durationMs(uint16_t id, uint16_t movie = 0) const;

    // The definitions and exports of the movies scripts load beside the main
    // one, whose scripts attach their own sounds; null: no such movie.
    using Dictionaries = std::function<const Dictionary*(uint16_t movie)>;
    using Exports = std::function<uint16_t(const std::string&, uint16_t movie)>;
    void setLibraries(Dictionaries dictionaries, Exports exports) {
        m_dictionaries = std::move(dictionaries);
        m_movieExports = std::move(exports);
    }

    // Where a clip sits: its parents' serials, nearest first (the root, 0,
    // last). The mixer learns a group's parents as its sounds start, so a
    // clip's levels and stops reach the sounds of the clips inside it.
    using Ancestry = std::function<std::vector<uint64_t>(uint64_t)>;
    void setAncestry(Ancestry ancestry) { m_ancestry = std::move(ancestry); }
    void noteGroup(uint64_t group);

    // Which clips (by serial) show a loaded movie's root, and which are still
    // on the stage: the sounds played inside such a clip stop once it leaves
    // the stage, as its movie is unloaded with it, while clips inside it
    // that are replaced or removed keep theirs.
    using SerialTest = std::function<bool(uint64_t)>;
    void setMovieRoots(SerialTest isMovieRoot, SerialTest onStage) {
        m_isMovieRoot = std::move(isMovieRoot);
        m_onStage = std::move(onStage);
    }
    // Between frames: stops the sounds of the movies unloaded since the last call.
    void stopUnloaded();

    // A group's transform as scripts set it; kept while sound is off, so that
    // scripts read back what they set and the mix hears it once sound is on.
    void setTransform(uint64_t group, const SoundTransform& transform);
    SoundTransform transform(uint64_t group) const;

  private:
    struct StreamState {
        SoundStreamHead head;
        std::unique_ptr<AudioDecoder> decoder;
        int lastFrame = -1;
    };
    void play(uint64_t clip, uint16_t id, const SoundInfo& info);

    const Dictionary& m_dictionary;
    std::function<uint16_t(const std::string&)> m_exported;
    std::unique_ptr<Mixer> m_mixer;
    const Dictionary* dictionaryOf(uint16_t movie) const;

    std::unordered_map<uint32_t, SampleBuffer> m_decoded; // by movie and id
    Dictionaries m_dictionaries;
    Exports m_movieExports;
    std::map<uint64_t, StreamState> m_streams;
    std::vector<int16_t> m_scratch;
    std::map<uint64_t, SoundTransform> m_transforms;
    bool m_silenced = false;
    Ancestry m_ancestry;
    SerialTest m_isMovieRoot;
    SerialTest m_onStage;
    std::set<uint64_t> m_soundingRoots; // movie roots that sounds were started inside
};

} // namespace swf::media
