#pragma once

#include <cstdint>
#include <deque>
#include <memory>
#include <span>
#include <string>
#include <variant>
#include <vector>

#include <swf/Clock.h>
#include <swf/InputEvent.h>
#include <swf/Player.h>
#include <swf/Result.h>
#include <swf/media/AudioSink.h>

namespace swf {

// A playback session: one Player driven by a clock. The owner (the program's
// playback object, a test, the command line) injects the clock and calls
// advance() from its own loop; views and menus only queue commands, which
// take effect at the next advance(), never halfway through a UI handler.
// The queries answer as the movie will stand once the queued commands apply.
class Session {
  public:
    // A timer that fires late gets at most this many frames at once, so a
    // stalled machine does not fast-forward the movie.
    static constexpr int kMaxCatchUpFrames = 4;
    // A rate of 0 in a header means "as fast as possible"; a rate is also held
    // to what a display can show, so the frame clock never spins.
    static constexpr double kFallbackFrameRate = 60.0;
    static constexpr double kMaxFrameRate = 120.0;
    // Input beyond this many queued events is dropped: a flood must not grow
    // memory while nothing advances.
    static constexpr size_t kMaxQueuedCommands = 4096;
    // While a stream sound plays, the animation drops frames to keep up with
    // the sound instead: late frames all run (drawn once), up to this much
    // movie time at once so that one advance still ends.
    static constexpr double kMaxStreamCatchUpMs = 1000;

    explicit Session(Clock& clock);
    ~Session();
    Session(const Session&) = delete;
    Session& operator=(const Session&) = delete;

    // The clock can change while playing; the movie's time carries on from
    // where it was.
    void setClock(Clock& clock);
    Clock& clock() const { return *m_clock; }

    // Where the movie's sound goes; null or a sink of rate 0 plays silently.
    // Each advance writes the mix up to the movie's time; transport commands
    // drop what the sink still queues.
    void setAudioSink(media::AudioSink* sink);

    // Loading replaces the movie at once (a fresh start, not a command) and
    // drops commands queued for the old one.
    Result<void> load(std::span<const uint8_t> fileBytes);
    Result<void> load(std::span<const uint8_t> fileBytes, size_t maxUncompressed);
    Result<void> loadFile(const std::string& path);
    // Bytes read from the file at moviePath (see Player::loadFromFile).
    Result<void> loadFromFile(std::span<const uint8_t> fileBytes, const std::string& moviePath);
    void unload();
    bool hasMovie() const { return m_player.hasMovie(); }

    // Commands, applied in order at the next advance().
    void play();
    void stop();
    void rewind();
    void gotoFrame(int frame);
    void input(const InputEvent& event);
    // A view's new size in pixels (see Player::setViewSize).
    void setViewSize(int width, int height);
    // A setting rather than a command: it runs no script, so it applies at
    // once and holds across loads.
    void setLoop(bool loop) { m_player.setLoop(loop); }

    // Applies the queued commands, then runs the frames that fell due since
    // the last advance at the movie's rate (at most kMaxCatchUpFrames), and
    // moves the movie's clock (getTimer, intervals) to now.
    void advance();
    // Milliseconds between frames at the rate the session runs the movie.
    double frameInterval() const;
    // Milliseconds from the last advance until the next frame is due, so an
    // owner's timer can wake up just in time; 0 when commands are waiting.
    double timeToNextFrame() const;
    // The movie's time: milliseconds since it was loaded (what getTimer says).
    double movieTime() const;

    bool playing() const;
    bool loop() const { return m_player.loop(); }
    int currentFrame() const;
    int totalFrames() const { return m_player.totalFrames(); }
    Cursor cursor() const { return m_player.cursor(); }
    bool wantsKeyboard() const { return m_player.wantsKeyboard(); }
    // Grows whenever the picture may have changed; views redraw when it moved.
    uint64_t changeCount() const { return m_player.changeCount(); }
    size_t queuedCommands() const { return m_queue.size(); }

    // The engine, for drawing and for what the commands above do not cover.
    const Player& player() const { return m_player; }
    Player& player() { return m_player; }

  private:
    struct Play {};
    struct Stop {};
    struct Rewind {};
    struct Goto {
        int frame;
    };
    struct ViewSize {
        int width;
        int height;
    };
    using Command = std::variant<Play, Stop, Rewind, Goto, InputEvent, ViewSize>;

    void enqueue(Command command);
    void apply(const Command& command);
    void startClock();
    void mixUntil(double movieTimeMs);

    Player m_player;
    Clock* m_clock;
    std::deque<Command> m_queue;
    double m_lastNow = 0;     // the clock's reading at the last advance
    double m_movieTime = 0;   // ms since load
    double m_nextFrameAt = 0; // movie time at which the next frame is due
    media::AudioSink* m_audio = nullptr;
    uint64_t m_mixedFrames = 0; // sound frames mixed since load
    std::vector<int16_t> m_mixBuffer;
};

} // namespace swf
