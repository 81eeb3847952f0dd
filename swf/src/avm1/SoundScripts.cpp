#include "SoundScripts.h"

#include <swf/FileBytes.h>
#include <swf/media/Mp3File.h>

#include <algorithm>
#include <cctype>
#include <filesystem>

#include "../media/MovieAudio.h"
#include "Interpreter.h"

namespace swf::avm1 {
namespace {

SoundData* soundData(Object* o) {
    return o ? dynamic_cast<SoundData*>(o->host.get()) : nullptr;
}

// "name:" before any slash: an address with a scheme (http:, a drive letter).
bool hasScheme(const std::string& url) {
    size_t colon = url.find(':');
    if (colon == std::string::npos || colon == 0)
        return false;
    return std::all_of(url.begin(), url.begin() + static_cast<std::ptrdiff_t>(colon), [](char c) {
        return std::isalnum(static_cast<unsigned char>(c)) || c == '+' || c == '-' || c == '.';
    });
}

} // namespace

std::string localFileInside(const std::string& folder, const std::string& url) {
    namespace fs = std::filesystem;
    if (folder.empty() || url.empty())
        return {};
    std::string path = url;
    std::replace(path.begin(), path.end(), '\\', '/');
    if (path.rfind("file://", 0) == 0)
        path = path.substr(7);
    else if (hasScheme(path))
        return {};
    std::error_code error;
    fs::path base = fs::weakly_canonical(fs::path(folder), error);
    if (error)
        return {};
    fs::path file = fs::weakly_canonical(base / fs::path(path), error);
    if (error)
        return {};
    // Inside means below the folder once links and ".." are resolved.
    fs::path relative = file.lexically_relative(base);
    if (relative.empty() || *relative.begin() == ".." || relative == ".")
        return {};
    return file.string();
}

std::optional<uint64_t> SoundScripts::groupOf(const SoundData& data) {
    if (!data.target)
        return media::Mixer::kGlobalGroup;
    // The target is the path the clip had when the object was made: the
    // clip found there now, none while nothing answers there (renamed).
    Object* clip = m_in.resolveTargetPath(m_in.rootClip(), data.targetPath);
    ClipRef ref;
    if (!clip || !m_in.clips().resolve(clip, ref))
        return std::nullopt;
    return ref.serial;
}

void SoundScripts::watchVoice(uint64_t voice, Object* sound) {
    m_voices[voice] = sound;
}

void SoundScripts::queueLoad(Object* sound, std::string url, bool streaming) {
    // A second request for the same object replaces the first, as a new file replaces the old.
    std::erase_if(m_loads, [&](const PendingLoad& l) { return l.sound == sound; });
    m_loads.push_back({sound, std::move(url), streaming});
}

void SoundScripts::update() {
    std::vector<PendingLoad> loads;
    loads.swap(m_loads);
    for (const auto& load : loads)
        finishLoad(load);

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
        m_voices.erase(it);
        SoundData* data = soundData(sound);
        if (data && data->voice == voice)
            data->positionMs = data->durationMs;
        m_in.callMethod(sound, "onSoundComplete", {});
    }
    // Voices stopped by scripts or by the timeline end without a call.
    std::erase_if(m_voices, [&](const auto& entry) { return !mixer->voiceActive(entry.first); });
}

void SoundScripts::finishLoad(const PendingLoad& load) {
    SoundData* data = soundData(load.sound);
    if (!data)
        return;
    data->loading = false;
    std::string path = localFileInside(m_folder, load.url);
    auto bytes = path.empty() ? Result<std::vector<uint8_t>>(Error{"not a file beside the movie"})
                              : readFileBytes(path, kMaxFileBytes);
    if (!bytes.ok() || !m_audio) {
        data->durationMs = data->durationMs > 0 ? data->durationMs : 0;
        m_in.callMethod(load.sound, "onLoad", {false});
        return;
    }
    data->bytesLoaded = data->bytesTotal = static_cast<double>(bytes->size());
    data->durationMs = 0; // arrived, not yet decoded
    auto file = media::Mp3File::read(*bytes);
    if (file.hasTags) {
        Object* id3 = m_in.makeObject();
        for (const auto& [name, text] : file.tags)
            m_in.set(id3, name, text);
        m_in.set(load.sound, "id3", id3);
        m_in.callMethod(load.sound, "onID3", {});
    }
    media::SoundFormat format;
    format.codec = media::SoundCodec::Mp3;
    format.sampleRate = 44100;
    format.sixteenBit = true;
    format.stereo = true;
    auto samples = m_audio->decodeFile(format, file.frames);
    int rate = m_audio->enabled() ? m_audio->rate() : media::MovieAudio::kFileRateWithoutMixer;
    bool ok = samples && !samples->empty();
    if (ok) {
        data->soundId = 0;
        data->loaded = samples;
        data->durationMs = static_cast<double>(samples->size() / 2) * 1000.0 / rate;
        data->positionMs = 0;
        if (load.streaming)
            play(load.sound, *data, 0, 1);
    }
    m_in.callMethod(load.sound, "onLoad", {ok});
}

uint64_t SoundScripts::play(Object* sound, SoundData& data, double offsetSeconds, int loops) {
    media::Mixer* mixer = m_audio ? m_audio->mixer() : nullptr;
    if (!mixer)
        return 0;
    media::SampleBuffer samples = data.soundId ? m_audio->sound(data.soundId) : data.loaded;
    auto group = groupOf(data);
    if (!samples || samples->empty() || !group)
        return 0;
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
}

} // namespace swf::avm1
