#include <swf/Movie.h>
#include <swf/Session.h>

#include <algorithm>
#include <cmath>

namespace swf {

namespace {
// Clock readings this close to a frame's time count as reaching it: stepping
// by a frame interval many times adds rounding errors.
constexpr double kFrameTimeSlack = 1e-6;
} // namespace

Session::Session(Clock& clock) : m_clock(&clock) {
    // Date reads the session's clock, so a stepped clock gives repeatable dates.
    m_player.setDateSource([this] { return m_clock->wallClockMs(); });
    startClock();
}

Session::~Session() = default;

void Session::setClock(Clock& clock) {
    m_clock = &clock;
    m_lastNow = clock.nowMs();
}

void Session::startClock() {
    m_lastNow = m_clock->nowMs();
    m_movieTime = 0;
    m_nextFrameAt = frameInterval();
    m_mixedFrames = 0;
    if (m_audio)
        m_audio->flush();
}

void Session::setAudioSink(media::AudioSink* sink) {
    m_audio = sink;
    int rate = sink ? sink->rate() : 0;
    m_player.setAudioRate(rate);
    // Sound starts from the movie's time now, not from its load.
    m_mixedFrames = rate > 0 ? static_cast<uint64_t>(std::llround(m_movieTime * rate / 1000.0)) : 0;
}

void Session::mixUntil(double movieTimeMs) {
    int rate = m_audio ? m_player.audioRate() : 0;
    if (rate <= 0)
        return;
    auto target = static_cast<uint64_t>(std::llround(movieTimeMs * rate / 1000.0));
    if (target <= m_mixedFrames)
        return;
    uint64_t count = target - m_mixedFrames;
    m_mixedFrames = target;
    // Silence is not written: the device runs dry and the clock goes back to
    // its own time until the movie sounds again.
    if (!m_player.audible())
        return;
    m_mixBuffer.resize(static_cast<size_t>(count) * 2);
    m_player.mixAudio(m_mixBuffer);
    m_audio->write(m_mixBuffer);
}

Result<void> Session::load(std::span<const uint8_t> fileBytes) {
    return load(fileBytes, Movie::kMaxUncompressedSize);
}

Result<void> Session::load(std::span<const uint8_t> fileBytes, size_t maxUncompressed) {
    m_queue.clear();
    auto loaded = m_player.load(fileBytes, maxUncompressed);
    startClock();
    return loaded;
}

Result<void> Session::loadFile(const std::string& path) {
    m_queue.clear();
    auto loaded = m_player.loadFile(path);
    startClock();
    return loaded;
}

Result<void> Session::loadFromFile(std::span<const uint8_t> fileBytes, const std::string& moviePath) {
    m_queue.clear();
    auto loaded = m_player.loadFromFile(fileBytes, moviePath);
    startClock();
    return loaded;
}

void Session::unload() {
    m_queue.clear();
    m_player.unload();
    startClock();
}

void Session::play() {
    enqueue(Play{});
}
void Session::stop() {
    enqueue(Stop{});
}
void Session::rewind() {
    enqueue(Rewind{});
}
void Session::gotoFrame(int frame) {
    enqueue(Goto{frame});
}
void Session::input(const InputEvent& event) {
    enqueue(event);
}

void Session::setViewSize(int width, int height) {
    // A window dragged larger reports many sizes before the next frame; only
    // the last one counts.
    if (!m_queue.empty() && std::holds_alternative<ViewSize>(m_queue.back())) {
        m_queue.back() = ViewSize{width, height};
        return;
    }
    enqueue(ViewSize{width, height});
}

void Session::enqueue(Command command) {
    // Transport commands are always kept (a few per user action); input is
    // what can flood.
    if (std::holds_alternative<InputEvent>(command) && m_queue.size() >= kMaxQueuedCommands)
        return;
    m_queue.push_back(std::move(command));
}

void Session::apply(const Command& command) {
    if (std::holds_alternative<Play>(command))
        m_player.play();
    else if (std::holds_alternative<Stop>(command))
        m_player.stop();
    else if (std::holds_alternative<Rewind>(command))
        m_player.rewind();
    else if (auto* go = std::get_if<Goto>(&command))
        m_player.gotoFrame(go->frame);
    else if (auto* event = std::get_if<InputEvent>(&command))
        m_player.handleInput(*event);
    else if (auto* size = std::get_if<ViewSize>(&command))
        m_player.setViewSize(size->width, size->height);
    // What the device still queues belongs to where the movie was.
    bool moves = std::holds_alternative<Stop>(command) || std::holds_alternative<Rewind>(command) ||
                 std::holds_alternative<Goto>(command);
    if (m_audio && moves)
        m_audio->flush();
}

void Session::advance() {
    // Commands may queue more commands through the movie's scripts; those
    // wait for the next advance, so one advance always ends.
    std::deque<Command> due;
    due.swap(m_queue);
    for (const auto& command : due)
        apply(command);

    const double now = m_clock->nowMs();
    m_movieTime += std::max(0.0, now - m_lastNow);
    m_lastNow = now;
    if (!m_player.hasMovie())
        return;

    // Sprites keep animating while the root timeline is stopped, so frames
    // run whenever a movie is loaded.
    const double interval = frameInterval();
    int frames = 0;
    const double catchUpStart = m_nextFrameAt;
    auto mayCatchUp = [&] {
        return frames < kMaxCatchUpFrames ||
               (m_player.streamSounding() && m_nextFrameAt - catchUpStart < kMaxStreamCatchUpMs);
    };
    while (m_movieTime + kFrameTimeSlack >= m_nextFrameAt && mayCatchUp()) {
        // The sound up to this frame's time is the shown frame's.
        mixUntil(m_nextFrameAt);
        m_player.tick(m_nextFrameAt);
        m_nextFrameAt += interval;
        ++frames;
    }
    // Time the catch-up could not run is let go: the next frame comes one
    // interval from now rather than in a burst.
    if (m_movieTime + kFrameTimeSlack >= m_nextFrameAt) {
        m_nextFrameAt = m_movieTime + interval;
        // The skipped time has no sound either.
        auto skipped = static_cast<uint64_t>(std::llround(m_movieTime * m_player.audioRate() / 1000.0));
        m_mixedFrames = std::max(m_mixedFrames, skipped);
    }
    mixUntil(m_movieTime);
    m_player.advanceClock(m_movieTime);
}

double Session::frameInterval() const {
    double rate = m_player.frameRate();
    if (!(rate > 0))
        rate = kFallbackFrameRate;
    return 1000.0 / std::min(rate, kMaxFrameRate);
}

double Session::timeToNextFrame() const {
    if (!m_queue.empty())
        return 0;
    return std::max(0.0, m_nextFrameAt - m_movieTime);
}

double Session::movieTime() const {
    return m_movieTime;
}

bool Session::playing() const {
    if (!m_player.hasMovie())
        return false;
    bool playing = m_player.playing();
    for (const auto& command : m_queue) {
        if (std::holds_alternative<Play>(command))
            playing = true;
        else if (std::holds_alternative<Stop>(command))
            playing = false;
    }
    return playing;
}

int Session::currentFrame() const {
    if (!m_player.hasMovie())
        return 0;
    int frame = m_player.currentFrame();
    for (const auto& command : m_queue) {
        if (auto* go = std::get_if<Goto>(&command))
            frame = std::clamp(go->frame, 1, std::max(1, m_player.totalFrames()));
        else if (std::holds_alternative<Rewind>(command))
            frame = 1;
    }
    return frame;
}

} // namespace swf
