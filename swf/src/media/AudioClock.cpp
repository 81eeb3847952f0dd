#include <swf/media/AudioClock.h>

#include <algorithm>

namespace swf::media {

AudioClock::AudioClock(const Clock& fallback, const AudioSink& sink, double leadMs)
    : m_fallback(fallback), m_sink(sink), m_leadMs(leadMs) {}

double AudioClock::nowMs() const {
    double fallback = m_fallback.nowMs();
    double played = m_sink.playedMs();
    if (!m_started) {
        m_started = true;
        m_anchorNow = fallback;
        m_anchorSource = fallback;
        m_last = fallback;
        m_lastPlayed = played;
        m_playedMovedAt = fallback;
    }
    if (played != m_lastPlayed) {
        m_lastPlayed = played;
        m_playedMovedAt = fallback;
    }
    bool stalled = fallback - m_playedMovedAt > kStallMs;
    bool follow = m_sink.rate() > 0 && m_sink.queuedMs() > 0 && !stalled;
    if (follow != m_following) {
        // Re-anchor on the new source at the time last given. Following
        // starts lead ahead, which runs the frames that fill the device.
        m_following = follow;
        m_anchorNow = m_last + (follow ? m_leadMs : 0);
        m_anchorSource = follow ? played : fallback;
    }
    double now = m_anchorNow + ((m_following ? played : fallback) - m_anchorSource);
    m_last = std::max(m_last, now);
    return m_last;
}

} // namespace swf::media
