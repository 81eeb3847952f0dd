#pragma once

#include <swf/Clock.h>
#include <swf/media/AudioSink.h>

namespace swf::media {

// A session clock that follows an audio device while sound plays, so the
// picture keeps step with what is heard, and the fallback clock otherwise.
// Switching between the two keeps time continuous, and it never goes back.
// The device is followed a little ahead (lead), the sound the device needs
// queued so that it never runs dry. A device that stops taking sound for
// longer than kStallMs loses the lead to the fallback clock, so a stuck
// device cannot stop the movie.
class AudioClock : public Clock {
  public:
    static constexpr double kDefaultLeadMs = 60;
    static constexpr double kStallMs = 250;

    AudioClock(const Clock& fallback, const AudioSink& sink, double leadMs = kDefaultLeadMs);

    double nowMs() const override;
    double wallClockMs() const override { return m_fallback.wallClockMs(); }
    // True while the last reading came from the device.
    bool following() const { return m_following; }

  private:
    const Clock& m_fallback;
    const AudioSink& m_sink;
    double m_leadMs;
    // Readings are anchored where the source last changed; the clock's state
    // changes on reading, as a clock's does.
    mutable bool m_following = false;
    mutable double m_anchorNow = 0;     // this clock's time at the switch
    mutable double m_anchorSource = 0;  // the source's reading at the switch
    mutable double m_last = 0;          // last time given
    mutable double m_lastPlayed = -1;   // device position at the last reading
    mutable double m_playedMovedAt = 0; // fallback time the device position last moved
    mutable bool m_started = false;
};

} // namespace swf::media
