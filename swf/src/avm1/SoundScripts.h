#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include <swf/loading/Loader.h>
#include <swf/media/Mixer.h>

#include "Object.h"

namespace swf::media {
class MovieAudio;
}

namespace swf::avm1 {

class Interpreter;

// What a Sound object keeps: the clip whose sounds it controls, the sound it
// plays (an exported definition or a loaded file) and its last voice.
struct SoundData : HostData {
    Object* target = nullptr; // the clip given, or found at the path given
    std::string targetPath; // the path the clip is found by; empty (and no target): every sound of the movie
    uint16_t soundId = 0;
    uint16_t soundMovie = 0;    // whose definitions soundId names (0: the main movie)
    media::SampleBuffer loaded; // a loaded file's samples
    double durationMs = -1;     // -1: nothing attached or loaded yet
    uint64_t voice = 0;
    double positionMs = -1; // where the last voice was when last asked or when it ended; -1: none yet
    bool loading = false;
    double bytesLoaded = -1; // -1: no file asked for
    double bytesTotal = -1;

    bool global() const { return !target && targetPath.empty(); }
    void visitReferences(const std::function<void(Object*)>& visit) const override { visit(target); }
};

// The Sound objects of one movie together: the movie's sound they act on,
// the folder their files load from, the voices they started (whose end calls
// onSoundComplete) and the files they asked for (read from the movie's
// folder between frames, as a file arrives after the script that asked).
class SoundScripts {
  public:
    explicit SoundScripts(Interpreter& in) : m_in(in) {}

    void setAudio(media::MovieAudio* audio) { m_audio = audio; }
    media::MovieAudio* audio() const { return m_audio; }
    // The mixer group of a Sound object's target; none while no clip
    // answers at the target's path.
    std::optional<uint64_t> groupOf(const SoundData& data);
    // The movie whose exported sounds the object's clip attaches.
    uint16_t movieOf(const SoundData& data);
    void watchVoice(uint64_t voice, Object* sound);
    // Starts the object's sound (offset in seconds); the voice, or 0 when
    // nothing plays (sound is off, nothing attached).
    uint64_t play(Object* sound, SoundData& data, double offsetSeconds, int loops);
    // Milliseconds into the object's sound, following its voice while it plays.
    double positionOf(SoundData& data);
    void queueLoad(Object* sound, std::string url, bool streaming);
    // The prototype that gains the duration and position readings when a
    // sound is first attached or loaded; handed out once.
    void setTimingsHome(Object* prototype) { m_timingsHome = prototype; }
    Object* takeTimingsHome() { return std::exchange(m_timingsHome, nullptr); }

    // Between frames: files asked for load (onID3, onLoad), voices that ended
    // call onSoundComplete.
    void update();
    // The objects waiting for a load or a voice stay alive.
    void mark() const;

  private:
    struct PendingLoad {
        uint64_t ticket = 0; // 0: refused before it was queued
        Object* sound = nullptr;
        bool streaming = false;
    };
    loading::Loader& loader();
    void finishLoad(const PendingLoad& load, const loading::Loader::Finished& file);

    Interpreter& m_in;
    media::MovieAudio* m_audio = nullptr;
    std::unique_ptr<loading::Loader> m_loader; // made on first use, for the movie's folder
    std::map<uint64_t, Object*> m_voices;
    std::vector<PendingLoad> m_loads;
    Object* m_timingsHome = nullptr;
};

} // namespace swf::avm1
