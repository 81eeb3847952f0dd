#include "SoundScripts.h"

#include <swf/media/Mp3File.h>

#include <algorithm>
#include <filesystem>

#include "../media/MovieAudio.h"
#include "Interpreter.h"

namespace swf::avm1 {
namespace {

SoundData* soundData(Object* o) {
    return o ? dynamic_cast<SoundData*>(o->host.get()) : nullptr;
}

} // namespace

// The movie's path is read once, on the first request, and the folder then stays the same.
loading::Loader& SoundScripts::loader() {
    if (!m_loader)
        m_loader =
            std::make_unique<loading::Loader>(loading::Loader::folderOf(m_in.clips().stage().moviePath));
    return *m_loader;
}

std::optional<uint64_t> SoundScripts::groupOf(const SoundData& data) {
    if (data.global())
        return media::Mixer::kGlobalGroup;
    // The target is the path the clip had when the object was made, or the
    // path it was given, from the clip of the script that asks: the clip
    // found there now, none while nothing answers there (renamed).
    Object* clip = m_in.resolveTargetPath(m_in.runningTarget(), data.targetPath);
    ClipRef ref;
    if (!clip || !m_in.clips().resolve(clip, ref))
        return std::nullopt;
    return ref.serial;
}

uint16_t SoundScripts::movieOf(const SoundData& data) {
    // A sound for the whole movie takes its sounds from the script's own movie.
    Object* clip =
        data.global() ? m_in.runningTarget() : m_in.resolveTargetPath(m_in.runningTarget(), data.targetPath);
    ClipRef ref;
    return clip && m_in.clips().resolve(clip, ref) ? ref.movie : 0;
}

// Keyed by voice and not by object, so a sound started twice has two entries and each end is
// reported.
void SoundScripts::watchVoice(uint64_t voice, Object* sound) {
    m_voices[voice] = sound;
}

void SoundScripts::queueLoad(Object* sound, std::string url, bool streaming) {
    // A second request for the same object replaces the first, as a new file replaces the old.
    std::erase_if(m_loads, [&](const PendingLoad& l) {
        if (l.sound == sound && l.ticket)
            loader().cancel(l.ticket);
        return l.sound == sound;
    });
    std::string refusal;
    uint64_t ticket = loader().request(url, &refusal);
    if (!refusal.empty())
        m_in.warn("not loading \"" + url + "\": " + refusal);
    // A refused request is queued too, with ticket 0, so the script hears onLoad(false) from
    // update() and not in the middle of its own call.
    m_loads.push_back({ticket, sound, streaming});
}

void SoundScripts::update() {
    std::vector<PendingLoad> loads;
    // Handlers run below can ask for further files. These land in the emptied m_loads and wait for
    // the next update, leaving the list being walked untouched.
    loads.swap(m_loads);
    auto files = loads.empty() ? std::vector<loading::Loader::Finished>{} : loader().finishAll();
    for (const auto& load : loads) {
        // Fresh for each load: a refused one matches no file and reaches finishLoad with this
        // default.
        loading::Loader::Finished file;
        for (auto& f : files)
            if (load.ticket != 0 && f.ticket == load.ticket)
                file = std::move(f);
        finishLoad(load, file);
    }

    media::Mixer* mixer = m_audio ? m_audio->mixer() : nullptr;
    if (!mixer) {
        m_voices.clear();
        return;
    }
    for (uint64_t voice : mixer->takeFinished()) {
        auto it = m_voices.find(voice);
        if (it == m_voices.end())
            continue;
        Object* sound = it->second;
        // Removed before the handler runs, because the handler may start the sound again and add
        // to the map.
        m_voices.erase(it);
        SoundData* data = soundData(sound);
        // Only the object's latest voice moves its position. If voices 4 and 5 overlap and 4 ends,
        // the position keeps following 5, yet onSoundComplete is still called for 4.
        if (data && data->voice == voice)
            data->positionMs = data->durationMs;
        m_in.callMethod(sound, "onSoundComplete", {});
    }
    // Voices stopped by scripts or by the timeline end without a call.
    std::erase_if(m_voices, [&](const auto& entry) { return !mixer->voiceActive(entry.first); });
}

void SoundScripts::finishLoad(const PendingLoad& load, const loading::Loader::Finished& arrived) {
    SoundData* data = soundData(load.sound);
    if (!data)
        return;
    data->loading = false;
    if (!arrived.ok || !m_audio) {
        // A failed load keeps a duration already known, but turns the -1 of an object that never
        // had a sound into 0.
        data->durationMs = data->durationMs > 0 ? data->durationMs : 0;
        m_in.callMethod(load.sound, "onLoad", {false});
        return;
    }
    data->bytesLoaded = data->bytesTotal = static_cast<double>(arrived.bytes.size());
    data->durationMs = 0; // arrived, not yet decoded
    auto file = media::Mp3File::read(arrived.bytes);
    if (file.hasTags) {
        Object* id3 = m_in.makeObject();
        for (const auto& [name, text] : file.tags)
            m_in.set(id3, name, text);
        // Set before the call so that onID3 can read the tags.
        m_in.set(load.sound, "id3", id3);
        m_in.callMethod(load.sound, "onID3", {});
    }
    media::SoundFormat format;
    format.codec = media::SoundCodec::Mp3;
    format.sampleRate = 44100;
    format.sixteenBit = true;
    format.stereo = true;
    // FIXME: the whole file is decoded in the frame it arrives, so a long
    // file holds that frame up; a streaming sound does not start playing
    // before all of it has arrived.
    auto samples = m_audio->decodeFile(format, file.frames);
    int rate = m_audio->enabled() ? m_audio->rate() : media::MovieAudio::kFileRateWithoutMixer;
    bool ok = samples && !samples->empty();
    if (ok) {
        // play() prefers an exported sound over loaded samples, so the id must be cleared for the
        // new file to be heard.
        data->soundId = 0;
        data->loaded = samples;
        // Left and right samples alternate in the buffer, so half its size is the number of
        // frames: 88200 samples at a rate of 44100 last 1000 ms.
        data->durationMs = static_cast<double>(samples->size() / 2) * 1000.0 / rate;
        data->positionMs = 0;
        // Started before onLoad is called, so the handler finds a streaming sound already playing.
        if (load.streaming)
            play(load.sound, *data, 0, 1);
    }
    m_in.callMethod(load.sound, "onLoad", {ok});
}

uint64_t SoundScripts::play(Object* sound, SoundData& data, double offsetSeconds, int loops) {
    media::Mixer* mixer = m_audio ? m_audio->mixer() : nullptr;
    if (!mixer)
        return 0;
    media::SampleBuffer samples = data.soundId ? m_audio->sound(data.soundId, data.soundMovie) : data.loaded;
    auto group = groupOf(data);
    if (!samples || samples->empty() || !group)
        return 0;
    m_audio->noteGroup(*group);
    media::Mixer::Start start;
    start.soundId = data.soundId;
    start.group = *group;
    start.info.loops = static_cast<uint16_t>(std::clamp(loops, 1, 65535));
    double offsetFrames = std::clamp(offsetSeconds, 0.0, 86400.0) * mixer->rate();
    start.offsetFrames = static_cast<uint64_t>(offsetFrames);
    uint64_t voice = mixer->play(std::move(samples), start);
    if (voice) {
        data.voice = voice;
        data.positionMs = positionOf(data);
        watchVoice(voice, sound);
    }
    return voice;
}

// Stores what it finds while the voice plays, so after a stop the last position asked for is
// returned; update() sets it to the full duration at a natural end. Frame 22050 at a rate of 44100
// is 500 ms, and the -1 of a sound never played is returned as 0.
double SoundScripts::positionOf(SoundData& data) {
    media::Mixer* mixer = m_audio ? m_audio->mixer() : nullptr;
    if (mixer && data.voice && mixer->voiceActive(data.voice))
        data.positionMs = static_cast<double>(mixer->voicePosition(data.voice)) * 1000.0 / mixer->rate();
    return std::max(data.positionMs, 0.0);
}

void SoundScripts::mark() const {
    for (const auto& [voice, sound] : m_voices)
        Heap::mark(sound);
    for (const auto& load : m_loads)
        Heap::mark(load.sound);
    if (m_timingsHome)
        Heap::mark(m_timingsHome);
}

} // namespace swf::avm1
