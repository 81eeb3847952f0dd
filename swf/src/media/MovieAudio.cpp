/*
 * Turns a movie's sound tags, button transitions and script requests into sample buffers and
 * stream data for one Mixer, which exists only while a positive rate is set. Event sounds go
 * through play, which fetches a cached buffer from sound and links the clip to its parents in the
 * mixer before starting it. Streamed sound needs streamHead first, since streamBlock takes its
 * format from the state kept there per clip. Sample buffers hold two int16 values per frame, so
 * frame counts are doubled wherever they meet a buffer size.
 */
#include "MovieAudio.h"

#include <algorithm>

namespace swf::media {
namespace {

// ADPCM data is one bitstream handed to the decoder at once; past this it is
// cut (over twenty minutes at the densest rate), so one definition cannot ask
// for gigabytes of output.
constexpr size_t kMaxAdpcmBytes = size_t{16} * 1024 * 1024;

size_t framesAt(uint64_t frames, int fromRate, int toRate) {
    // A codec rate of zero gives 0 frames, which callers read as nothing to skip or no declared
    // length.
    if (fromRate <= 0)
        return 0;
    // The product is formed in double, so large counts cannot overflow, and the fraction is
    // dropped: 1001 frames from 44100 to 22050 give 500.
    return static_cast<size_t>(frames * static_cast<double>(toRate) / fromRate);
}

} // namespace

MovieAudio::MovieAudio(const Dictionary& dictionary, std::function<uint16_t(const std::string&)> exported)
    : m_dictionary(dictionary), m_exported(std::move(exported)) {}

void MovieAudio::setRate(int rate) {
    if (rate == this->rate())
        return;
    // Cached samples and stream decoders were made for the old rate and would play at the wrong
    // speed through the new mixer.
    m_decoded.clear();
    m_streams.clear();
    m_mixer = rate > 0 ? std::make_unique<Mixer>(rate) : nullptr;
    // A new mixer knows no transforms, so those kept here are replayed into it.
    if (m_mixer)
        for (const auto& [group, transform] : m_transforms)
            m_mixer->setTransform(group, transform);
}

SampleBuffer MovieAudio::decodeFile(const SoundFormat& format, std::span<const uint8_t> data,
                                    int skipFrames) {
    // Without a mixer a file is still decoded (at the usual rate) when a
    // script loads it: its length is what the script asks for next.
    int out = m_mixer ? m_mixer->rate() : kFileRateWithoutMixer;
    if (format.codec == SoundCodec::Adpcm && data.size() > kMaxAdpcmBytes)
        data = data.first(kMaxAdpcmBytes);
    AudioDecoder decoder(format, out, AudioDecoder::Pieces::CutAnywhere);
    auto samples = std::make_shared<std::vector<int16_t>>();
    // Counted in int16 values, not frames: 600 s at 44100 Hz is 52,920,000.
    size_t cap = static_cast<size_t>(kMaxSoundSeconds * out) * 2;
    // Fed in pieces so that the cap holds while decoding, not only after.
    constexpr size_t kPiece = 64 * 1024;
    if (format.codec == SoundCodec::Adpcm) {
        // The output cap cannot interrupt this single call, so the cut of the input above is what
        // bounds it.
        decoder.decode(data, *samples);
    } else {
        for (size_t at = 0; at < data.size() && samples->size() < cap; at += kPiece)
            decoder.decode(data.subspan(at, std::min(kPiece, data.size() - at)), *samples);
    }
    // Comes before the skip and the final cut, so that samples added here are subject to both.
    decoder.finish(*samples);
    // The skip is given at the codec's rate: 1152 frames at 22050 Hz become 2304 at 44100, or 4608
    // values. A negative count skips nothing, and one past the end empties the buffer.
    size_t skip = std::min(samples->size(), framesAt(std::max(skipFrames, 0), format.codecRate(), out) * 2);
    samples->erase(samples->begin(), samples->begin() + static_cast<std::ptrdiff_t>(skip));
    // The loop tests the cap only before each piece, so the last piece can overshoot it.
    if (samples->size() > cap)
        samples->resize(cap);
    return samples;
}

const Dictionary* MovieAudio::dictionaryOf(uint16_t movie) const {
    if (movie == 0)
        return &m_dictionary;
    return m_dictionaries ? m_dictionaries(movie) : nullptr;
}

SampleBuffer MovieAudio::sound(uint16_t id, uint16_t movie) {
    if (!m_mixer)
        return nullptr;
    // Movie in the high half, id in the low: movie 2, sound 5 is 0x00020005, so equal ids in
    // different movies stay apart.
    const uint32_t key = (uint32_t{movie} << 16) | id;
    if (auto it = m_decoded.find(key); it != m_decoded.end())
        return it->second;
    const Dictionary* dictionary = dictionaryOf(movie);
    const CharacterDef* def = dictionary ? dictionary->find(id) : nullptr;
    // This miss is not cached, so a later call looks the id up again.
    if (!def || def->tagCode != TagCode::DefineSound)
        return nullptr;
    auto parsed = SoundDefinition::parse(def->body);
    SampleBuffer samples;
    if (parsed.ok()) {
        const SoundDefinition& d = *parsed;
        auto decoded = decodeFile(d.format, d.data, d.mp3SeekSamples);
        // The declared count drops the codec's padding at the end, so loops join cleanly.
        size_t declared = framesAt(d.sampleCount, d.format.codecRate(), m_mixer->rate()) * 2;
        // The leading skip is already gone, so the count runs from the first audible frame. A
        // declared 0 sets no limit, and shorter output is not padded.
        if (decoded && declared > 0 && decoded->size() > declared) {
            auto trimmed = std::make_shared<std::vector<int16_t>>(*decoded);
            trimmed->resize(declared);
            decoded = trimmed;
        }
        samples = decoded;
    }
    // A definition that fails to parse is cached as an empty buffer, not null, so it is not parsed
    // again; play starts nothing for it.
    if (!samples)
        samples = std::make_shared<std::vector<int16_t>>();
    m_decoded.emplace(key, samples);
    return samples;
}

void MovieAudio::play(uint64_t clip, uint16_t id, const SoundInfo& info) {
    if (!m_mixer)
        return;
    // Handled before the silenced test, so stop requests still work while silenced.
    if (info.stop) {
        m_mixer->stopSound(id);
        return;
    }
    if (m_silenced)
        return;
    auto samples = sound(id);
    if (!samples || samples->empty())
        return;
    noteGroup(clip);
    Mixer::Start start;
    start.soundId = id;
    start.group = clip;
    start.info = info;
    m_mixer->play(std::move(samples), start);
}

void MovieAudio::noteGroup(uint64_t group) {
    if (!m_mixer || !m_ancestry || group == Mixer::kGlobalGroup)
        return;
    // The loop below tests parents only, so the group itself is tested here.
    if (m_isMovieRoot && m_isMovieRoot(group))
        m_soundingRoots.insert(group);
    // Links the chain one step at a time: for clip 9 with parents 7, 3, 0 it sets 9 under 7, 7
    // under 3 and 3 under 0.
    for (uint64_t parent : m_ancestry(group)) {
        m_mixer->setParent(group, parent);
        if (m_isMovieRoot && m_isMovieRoot(parent))
            m_soundingRoots.insert(parent);
        group = parent;
    }
}

void MovieAudio::stopUnloaded() {
    if (!m_onStage)
        return;
    for (auto it = m_soundingRoots.begin(); it != m_soundingRoots.end();) {
        if (m_onStage(*it)) {
            ++it;
            continue;
        }
        if (m_mixer)
            m_mixer->stopGroup(*it);
        // Erasing yields the next iterator, so the loop must not advance as well. A root is
        // forgotten once stopped, until noteGroup meets it again.
        it = m_soundingRoots.erase(it);
    }
}

void MovieAudio::startSound(uint64_t clip, const Tag& tag) {
    if (!m_mixer)
        return;
    auto record = StartSoundRecord::parse(tag.code, tag.body);
    if (!record.ok())
        return;
    uint16_t id = record->soundId;
    // Tags other than StartSound name their sound by class, which the export lookup turns into an
    // id; 0 means none.
    if (tag.code != TagCode::StartSound)
        id = m_exported ? m_exported(record->className) : 0;
    if (id != 0)
        play(clip, id, record->info);
}

void MovieAudio::buttonSound(uint16_t buttonId, int transition) {
    const CharacterDef* def = m_dictionary.findAttachment(buttonId, TagCode::DefineButtonSound);
    if (!def || !m_mixer || transition < 0 || transition > 3)
        return;
    auto sounds = ButtonSounds::parse(def->body);
    if (!sounds.ok())
        return;
    // The order must match the transition numbers, and the range check above keeps the index
    // within these four.
    const ButtonSounds::Entry* entries[] = {&sounds->overUpToIdle, &sounds->idleToOverUp,
                                            &sounds->overUpToOverDown, &sounds->overDownToOverUp};
    const auto& entry = *entries[transition];
    if (entry.soundId != 0)
        play(Mixer::kGlobalGroup, entry.soundId, entry.info);
}

void MovieAudio::streamHead(uint64_t clip, const Tag& tag) {
    auto head = SoundStreamHead::parse(tag.body);
    if (!head.ok())
        return;
    auto& s = m_streams[clip];
    s.head = *head;
    // Without a decoder the next block cannot count as a continuation, so it builds one from the
    // new head.
    s.decoder.reset();
    s.lastFrame = -1;
    if (m_mixer)
        m_mixer->streamStop(clip);
}

void MovieAudio::streamBlock(uint64_t clip, int frame, const Tag& tag) {
    if (!m_mixer)
        return;
    auto it = m_streams.find(clip);
    if (it == m_streams.end())
        return; // a block without a head has no format
    StreamState& s = it->second;
    if (m_silenced) {
        s.lastFrame = -1;
        m_mixer->streamStop(clip);
        return;
    }
    auto block = SoundStreamBlock::parse(s.head.stream.codec, tag.body);
    if (!block.ok())
        return;
    int rate = m_mixer->rate();
    // Frame 12 after 11 keeps the decoder and its state; 12 again, or 14, starts over. A block
    // that failed to parse left lastFrame alone, so the one after it also counts as a jump.
    bool continues = s.decoder && frame == s.lastFrame + 1;
    size_t skip = 0;
    if (!continues) {
        // A jump (a goto, a loop back, the first block): the stream starts
        // afresh at this block, minus the samples the block says precede its frame.
        m_mixer->streamStop(clip);
        noteGroup(clip);
        s.decoder = std::make_unique<AudioDecoder>(s.head.stream, rate);
        skip = framesAt(std::max(block->seekSamples, 0), s.head.stream.codecRate(), rate) * 2;
    }
    s.lastFrame = frame;
    m_scratch.clear();
    s.decoder->decode(block->data, m_scratch);
    // Keeps the span within the buffer when the block decodes to less than the skip.
    skip = std::min(skip, m_scratch.size());
    std::span<const int16_t> frames(m_scratch.data() + skip, m_scratch.size() - skip);
    // Nobody mixing (no device read for a while): the oldest sound gives way.
    size_t cap = static_cast<size_t>(kMaxStreamQueueSeconds * rate);
    // Measured in frames, 441,000 at 44100 Hz, and before the append, so the queue can pass the
    // cap by one block.
    if (m_mixer->streamQueuedFrames(clip) > cap)
        m_mixer->streamStop(clip);
    m_mixer->streamAppend(clip, clip, frames);
}

void MovieAudio::stopStream(uint64_t clip) {
    auto it = m_streams.find(clip);
    if (it != m_streams.end())
        it->second.lastFrame = -1;
    if (m_mixer)
        m_mixer->streamStop(clip);
}

void MovieAudio::mix(std::span<int16_t> out) {
    // With sound off the caller still gets a fully written buffer of silence.
    if (m_mixer)
        m_mixer->mix(out);
    else
        std::fill(out.begin(), out.end(), int16_t{0});
}

uint16_t MovieAudio::exportedSound(const std::string& name, uint16_t movie) const {
    uint16_t id = 0;
    if (movie == 0)
        id = m_exported ? m_exported(name) : 0;
    else
        id = m_movieExports ? m_movieExports(name, movie) : 0;
    const Dictionary* dictionary = dictionaryOf(movie);
    const CharacterDef* def = id && dictionary ? dictionary->find(id) : nullptr;
    // An export name can belong to another kind of character, so the id counts only if the same
    // movie defines it as a sound.
    return def && def->tagCode == TagCode::DefineSound ? id : 0;
}

double MovieAudio::durationMs(uint16_t id, uint16_t movie) const {
    const Dictionary* dictionary = dictionaryOf(movie);
    const CharacterDef* def = dictionary ? dictionary->find(id) : nullptr;
    if (!def || def->tagCode != TagCode::DefineSound)
        return -1;
    auto parsed = SoundDefinition::parse(def->body);
    if (!parsed.ok() || parsed->format.codecRate() <= 0)
        return -1;
    // Works with sound off, as it needs no mixer: 33075 samples at 22050 Hz give 1500 ms.
    return parsed->sampleCount * 1000.0 / parsed->format.codecRate();
}

void MovieAudio::setTransform(uint64_t group, const SoundTransform& transform) {
    m_transforms[group] = transform;
    if (m_mixer)
        m_mixer->setTransform(group, transform);
}

SoundTransform MovieAudio::transform(uint64_t group) const {
    auto it = m_transforms.find(group);
    return it == m_transforms.end() ? SoundTransform{} : it->second;
}

void MovieAudio::stopAll() {
    // The heads are kept, so later blocks still find their format.
    for (auto& [clip, s] : m_streams)
        s.lastFrame = -1;
    if (m_mixer)
        m_mixer->stopAll();
}

} // namespace swf::media
