#pragma once

#include <swf/Clock.h>
#include <swf/InputScript.h>
#include <swf/Session.h>

namespace swf {

// A session run headless on a stepped clock, the way tests and the command
// line run movies: frame 1 is shown on load; every further frame is one
// frame interval on the clock; the scripted input for a frame is delivered
// right after that frame is shown.
class SteppedRun {
  public:
    explicit SteppedRun(double wallStartMs = systemTimeMs()) : m_clock(wallStartMs), m_session(m_clock) {}
    SteppedRun(const SteppedRun&) = delete;
    SteppedRun& operator=(const SteppedRun&) = delete;

    Session& session() { return m_session; }
    Player& player() { return m_session.player(); }
    void setInput(InputScript script) { m_script = std::move(script); }

    // After a load: delivers the input that follows frame 1.
    void start() {
        m_frame = 1;
        deliver();
    }
    // Shows the next frame, then delivers the input that follows it.
    void nextFrame() {
        m_clock.step(m_session.frameInterval());
        m_session.advance();
        ++m_frame;
        deliver();
    }
    // The last frame stays shown for its interval: what the clock runs in
    // that time (intervals, loads) happens, short of showing the next frame.
    void finish() {
        m_clock.step(m_session.frameInterval() * kShownPart);
        m_session.advance();
    }
    int frame() const { return m_frame; }

  private:
    static constexpr double kShownPart = 0.999;
    void deliver() {
        const auto& events = m_script.after(m_frame);
        if (events.empty())
            return;
        for (const auto& event : events) {
            // A long script goes in batches the session's queue can hold.
            if (m_session.queuedCommands() >= Session::kMaxQueuedCommands)
                m_session.advance();
            m_session.input(event);
        }
        m_session.advance(); // no time passes: the events only
    }

    SteppedClock m_clock;
    Session m_session;
    InputScript m_script;
    int m_frame = 0;
};

} // namespace swf
