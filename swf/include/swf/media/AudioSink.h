#pragma once

#include <cstdint>
#include <span>

namespace swf::media {

// Where a playing movie's sound leaves: an audio device in the program. The
// session writes each frame's share of the mix as it runs the frame; the
// device's position lets a clock follow the sound (see AudioClock).
class AudioSink {
  public:
    virtual ~AudioSink() = default;
    // Frames per second the device plays; 0 when there is no device (then
    // nothing is mixed and the movie plays silently at its own rate).
    virtual int rate() const = 0;
    // Queues interleaved 16-bit stereo frames.
    virtual void write(std::span<const int16_t> frames) = 0;
    // Drops what is queued and not yet played (stop, rewind, a seek).
    virtual void flush() = 0;
    // Milliseconds of written sound the device has played, growing smoothly.
    virtual double playedMs() const = 0;
    // Milliseconds written and not yet played.
    virtual double queuedMs() const = 0;
};

} // namespace swf::media
