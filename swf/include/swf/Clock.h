#pragma once

namespace swf {

// Where a playback session takes its time from. The owner injects one: a real
// monotonic clock in the program, a stepped clock in tests and the command
// line, later a clock that follows an audio device while sound plays.
class Clock {
  public:
    virtual ~Clock() = default;
    // Milliseconds on a clock that never goes back; only differences count.
    virtual double nowMs() const = 0;
    // Milliseconds since 1970-01-01 UTC, for the movie's Date.
    virtual double wallClockMs() const = 0;
};

// The machine's clocks: steady time for frames, system time for dates.
class MonotonicClock : public Clock {
  public:
    double nowMs() const override;
    double wallClockMs() const override;
};

// Time that moves only when told, so tests and headless runs repeat. The wall
// clock starts where the constructor says and moves with the steps.
class SteppedClock : public Clock {
  public:
    explicit SteppedClock(double wallStartMs = 0) : m_wallStart(wallStartMs) {}
    void step(double milliseconds) {
        if (milliseconds > 0)
            m_now += milliseconds;
    }
    double nowMs() const override { return m_now; }
    double wallClockMs() const override { return m_wallStart + m_now; }

  private:
    double m_wallStart;
    double m_now = 0;
};

// The system's time now, in milliseconds since 1970-01-01 UTC.
double systemTimeMs();

} // namespace swf
