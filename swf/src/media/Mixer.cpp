/*
 * Mixes interleaved 16-bit stereo from two kinds of source: voices, which walk a shared sample
 * buffer with loops and an envelope, and streams, which drain queues filled by streamAppend. Every
 * mix call sums both into a 32-bit accumulator and clips only the total. Gains are worked out
 * afresh per call from the transforms and parent links stored by group, so a changed level is
 * heard in the next buffer. Voices that run out are dropped during mixing, and their ids wait in a
 * list until takeFinished collects them.
 */
#include <swf/media/Mixer.h>

#include <algorithm>
#include <cmath>

namespace swf::media {
namespace {

// In and out points and envelope positions count samples at this rate,
// whatever the mixer runs at.
constexpr double kInfoRate = 44100.0;
// The loudest a gain may be: (two channels x 32768 x 8) x kMaxVoices fits in 32 bits.
constexpr double kMaxGain = 8.0;

} // namespace

// Reads the pan back from whichever side setPan lowered: a pan of 30 stores ll = 70 and rr = 100,
// giving 100 - 70 = 30. If both sides are below 100, rr alone decides.
double SoundTransform::pan() const {
    if (rr < 100)
        return rr - 100;
    return 100 - ll;
}

// Replaces the whole matrix, cross terms included, but leaves the volume alone.
void SoundTransform::setPan(double pan) {
    pan = std::clamp(pan, -100.0, 100.0);
    ll = pan > 0 ? 100 - pan : 100;
    rr = pan < 0 ? 100 + pan : 100;
    lr = 0;
    rl = 0;
}

// The rate is kept above zero because envelopeAt divides by it.
Mixer::Mixer(int rate) : m_rate(rate > 0 ? rate : 44100) {}

// Returns the new voice's id, or 0 when nothing starts: no samples, a sound barred from
// overlapping itself, an empty range, or an offset past the last loop.
uint64_t Mixer::play(SampleBuffer samples, const Start& start) {
    if (!samples)
        return 0;
    size_t frames = samples->size() / 2;
    if (start.info.noMultiple && start.soundId != 0 && isPlaying(start.soundId))
        return 0;
    // Points are given at 44100 and samples are held at the mixer's rate: at 22050 the scale is
    // 0.5, so an in point of 1000 becomes frame 500.
    double scale = m_rate / kInfoRate;
    Voice v;
    v.soundId = start.soundId;
    v.group = start.group;
    v.samples = std::move(samples);
    v.begin =
        start.info.inPoint ? std::min<size_t>(frames, static_cast<size_t>(*start.info.inPoint * scale)) : 0;
    v.end = start.info.outPoint ? std::min<size_t>(frames, static_cast<size_t>(*start.info.outPoint * scale))
                                : frames;
    // Also keeps the loop length below from being zero, which the division and remainder rely on.
    if (v.end <= v.begin)
        return 0;
    v.loopsLeft = std::max<uint32_t>(1, start.info.loops);
    // An offset past the end of the sound wraps into later loops, as a long
    // start offset with loops does.
    uint64_t length = v.end - v.begin;
    // With a length of 1000, three loops and an offset of 2500, two loops are skipped, one is left
    // and the cursor starts 500 frames into it.
    uint64_t loopsSkipped = start.offsetFrames / length;
    if (loopsSkipped >= v.loopsLeft)
        return 0;
    v.loopsLeft -= static_cast<uint32_t>(loopsSkipped);
    v.cursor = v.begin + static_cast<size_t>(start.offsetFrames % length);
    // Takes the full offset, not the wrapped one, because envelope positions run on across loops.
    v.played = start.offsetFrames;
    v.envelope = start.info.envelope;
    v.id = m_nextVoice++;
    // New voices go on the back, so the front one is the oldest; it gives way without being listed
    // as finished.
    if (m_voices.size() >= kMaxVoices)
        m_voices.erase(m_voices.begin());
    m_voices.push_back(std::move(v));
    return m_voices.back().id;
}

bool Mixer::isPlaying(uint16_t soundId) const {
    return std::any_of(m_voices.begin(), m_voices.end(),
                       [&](const Voice& v) { return v.soundId == soundId; });
}

bool Mixer::voiceActive(uint64_t voice) const {
    return std::any_of(m_voices.begin(), m_voices.end(), [&](const Voice& v) { return v.id == voice; });
}

// Frames into the current loop, at the mixer's rate. An unknown or ended voice also gives 0, so
// voiceActive is needed to tell that from the start of a sound.
uint64_t Mixer::voicePosition(uint64_t voice) const {
    for (const auto& v : m_voices)
        if (v.id == voice)
            return v.cursor - v.begin;
    return 0;
}

// Passing the global group as the limit stops the sound everywhere; otherwise only voices in that
// group or nested inside it stop. Streams are not touched.
void Mixer::stopSound(uint16_t soundId, uint64_t within) {
    std::erase_if(m_voices, [&](const Voice& v) {
        return v.soundId == soundId && (within == kGlobalGroup || this->within(v.group, within));
    });
}

void Mixer::setParent(uint64_t group, uint64_t parent) {
    if (group != parent && group != kGlobalGroup)
        m_parents[group] = parent;
}

// Climbs the parent links from the inner group outwards; a group counts as within itself. The
// depth limit ends the walk if the links form a ring, since setParent refuses only a group that is
// its own parent.
bool Mixer::within(uint64_t group, uint64_t outer) const {
    for (int depth = 0; depth <= kMaxNesting; ++depth) {
        if (group == outer)
            return true;
        auto it = m_parents.find(group);
        if (it == m_parents.end())
            return false;
        group = it->second;
    }
    return false;
}

void Mixer::stopVoice(uint64_t voice) {
    std::erase_if(m_voices, [&](const Voice& v) { return v.id == voice; });
}

void Mixer::stopGroup(uint64_t group) {
    std::erase_if(m_voices, [&](const Voice& v) { return within(v.group, group); });
    std::erase_if(m_streams, [&](const auto& s) { return within(s.second.group, group); });
}

void Mixer::stopAll() {
    m_voices.clear();
    m_streams.clear();
}

void Mixer::streamAppend(uint64_t key, uint64_t group, std::span<const int16_t> frames) {
    Stream& s = m_streams[key];
    s.group = group;
    // Played samples are cut away only once they fill at least half the queue, so a cut never
    // moves more than it removes: with 1000 queued and 600 read, 400 move.
    if (s.read > 0 && s.read * 2 >= s.queued.size()) {
        s.queued.erase(s.queued.begin(), s.queued.begin() + static_cast<std::ptrdiff_t>(s.read));
        s.read = 0;
    }
    // An odd last sample is left out, or every later left and right sample would swap places.
    s.queued.insert(s.queued.end(), frames.begin(), frames.end() - (frames.size() & 1));
}

void Mixer::streamStop(uint64_t key) {
    m_streams.erase(key);
}

size_t Mixer::streamQueuedFrames(uint64_t key) const {
    auto it = m_streams.find(key);
    return it == m_streams.end() ? 0 : (it->second.queued.size() - it->second.read) / 2;
}

void Mixer::setTransform(uint64_t group, const SoundTransform& transform) {
    m_transforms[group] = transform;
}

SoundTransform Mixer::transform(uint64_t group) const {
    auto it = m_transforms.find(group);
    return it == m_transforms.end() ? SoundTransform{} : it->second;
}

Mixer::Gains Mixer::gainsFor(uint64_t group) const {
    // The group's matrix, then the global one; volumes multiply.
    // Scripts may set any 32-bit percentage; far past full scale a sound is
    // only clipping, and held to kMaxGain every voice's sum stays inside 32 bits.
    auto gain = [](double percent) { return std::clamp(percent / 100.0, -kMaxGain, kMaxGain); };
    // Each matrix entry is scaled by the volume: volume 50 with ll 80 gives 0.5 * 0.8 = 0.4.
    auto toGains = [&](const SoundTransform& t) {
        double v = gain(t.volume);
        auto g = [&](double percent) {
            return static_cast<float>(std::clamp(gain(percent) * v, -kMaxGain, kMaxGain));
        };
        return Gains{g(t.ll), g(t.lr), g(t.rr), g(t.rl)};
    };
    Gains g = toGains(transform(kGlobalGroup));
    if (group == kGlobalGroup)
        return g;
    // The group and the groups it lies in, innermost first; only those a
    // script set change anything.
    std::vector<const SoundTransform*> chain;
    for (int depth = 0; depth <= kMaxNesting; ++depth) {
        if (auto t = m_transforms.find(group); t != m_transforms.end())
            chain.push_back(&t->second);
        auto parent = m_parents.find(group);
        if (parent == m_parents.end())
            break;
        group = parent->second;
    }
    // out = G * (P * (O * in)): left = g.ll*oL + g.rl*oR, with oL = own.ll*L + own.rl*R.
    auto held = [](float x) { return std::clamp(x, float(-kMaxGain), float(kMaxGain)); };
    // Walks from the outermost group in to the sound's own. All four products read the old g, as
    // the new Gains is complete before it is assigned.
    for (auto it = chain.rbegin(); it != chain.rend(); ++it) {
        Gains own = toGains(**it);
        g = Gains{held(g.ll * own.ll + g.rl * own.lr), held(g.lr * own.ll + g.rr * own.lr),
                  held(g.rr * own.rr + g.lr * own.rl), held(g.ll * own.rl + g.rl * own.rr)};
    }
    return g;
}

void Mixer::envelopeAt(const Voice& v, float& left, float& right) const {
    left = right = 1.0f;
    if (v.envelope.empty())
        return;
    // Frames played are turned into envelope units: at a rate of 22050, 100 frames are position
    // 200.
    double pos = v.played * (kInfoRate / m_rate);
    const auto& e = v.envelope;
    auto level = [](uint16_t x) { return std::min(1.0f, x / 32768.0f); };
    if (pos <= e.front().position) {
        left = level(e.front().left);
        right = level(e.front().right);
        return;
    }
    // Finds the first point past pos. The one before it is at or before pos, so the two positions
    // differ and the division is sound. Between level 0 at 0 and full level at 44100, position
    // 11025 gives 0.25.
    for (size_t i = 1; i < e.size(); ++i) {
        if (pos < e[i].position) {
            const auto& a = e[i - 1];
            const auto& b = e[i];
            float t = static_cast<float>((pos - a.position) / double(b.position - a.position));
            left = level(a.left) + (level(b.left) - level(a.left)) * t;
            right = level(a.right) + (level(b.right) - level(a.right)) * t;
            return;
        }
    }
    left = level(e.back().left);
    right = level(e.back().right);
}

void Mixer::mix(std::span<int16_t> out) {
    size_t frames = out.size() / 2;
    m_accumulator.assign(frames * 2, 0);
    int32_t* acc = m_accumulator.data();
    for (auto it = m_voices.begin(); it != m_voices.end();) {
        Voice& v = *it;
        Gains g = gainsFor(v.group);
        const int16_t* src = v.samples->data();
        bool ended = false;
        float el = 1.0f, er = 1.0f;
        for (size_t f = 0; f < frames; ++f) {
            // The end is tested before a sample is read, so a voice that ends exactly with the
            // buffer stays listed until the next mix call asks it for a frame.
            if (v.cursor >= v.end) {
                if (--v.loopsLeft == 0) {
                    ended = true;
                    break;
                }
                v.cursor = v.begin;
            }
            // The envelope changes slowly; once every 64 frames is plenty.
            if (!v.envelope.empty() && f % 64 == 0)
                envelopeAt(v, el, er);
            float l = src[v.cursor * 2] * el;
            float r = src[v.cursor * 2 + 1] * er;
            acc[f * 2] += static_cast<int32_t>(l * g.ll + r * g.rl);
            acc[f * 2 + 1] += static_cast<int32_t>(r * g.rr + l * g.lr);
            ++v.cursor;
            ++v.played;
        }
        if (ended) {
            m_finished.push_back(v.id);
            it = m_voices.erase(it);
        } else {
            ++it;
        }
    }
    // A stream with too little queued adds what it has and is silent for the rest. It stays in the
    // map when dry, so a later append simply carries on.
    for (auto it = m_streams.begin(); it != m_streams.end(); ++it) {
        Stream& s = it->second;
        Gains g = gainsFor(s.group);
        size_t available = (s.queued.size() - s.read) / 2;
        size_t n = std::min(frames, available);
        const int16_t* src = s.queued.data() + s.read;
        for (size_t f = 0; f < n; ++f) {
            float l = src[f * 2], r = src[f * 2 + 1];
            acc[f * 2] += static_cast<int32_t>(l * g.ll + r * g.rl);
            acc[f * 2 + 1] += static_cast<int32_t>(r * g.rr + l * g.lr);
        }
        s.read += n * 2;
    }
    // Clipping waits until everything is summed, so loud sources of opposite sign can still cancel
    // out.
    for (size_t i = 0; i < frames * 2; ++i)
        out[i] = static_cast<int16_t>(std::clamp<int32_t>(acc[i], -32768, 32767));
    if (out.size() & 1)
        out.back() = 0;
}

bool Mixer::audible() const {
    return !m_voices.empty() || streamSounding();
}

// A stream that is known but fully read does not count as sounding.
bool Mixer::streamSounding() const {
    return std::any_of(m_streams.begin(), m_streams.end(),
                       [](const auto& s) { return s.second.read < s.second.queued.size(); });
}

// The swap empties the list, so each id is handed out once.
std::vector<uint64_t> Mixer::takeFinished() {
    std::vector<uint64_t> done;
    done.swap(m_finished);
    return done;
}

} // namespace swf::media
