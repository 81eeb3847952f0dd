#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include <swf/FrameLabel.h>
#include <swf/InputEvent.h>
#include <swf/Result.h>
#include <swf/Types.h>

namespace swf {

class Movie;
class DisplayList;
class Dictionary;
namespace geometry {
class GeometryCache;
}

// The headless player: one loaded movie, its root timeline and display list,
// and the frame clock's state. Shared by the program's movie widget, the
// command-line tool and the tests. Frames are numbered from 1 (frame 1 is the
// first frame shown). Members that need a movie return harmless defaults when
// none is loaded; hasMovie() tells which.
class Player {
  public:
    // Highest SWF version whose movies this engine plays. Movies with a higher
    // version byte still load: later versions only add tags and actions, which
    // the engine skips like any tag it does not know.
    static constexpr int kHighestSwfVersion = 10;
    // Files are refused above this size, compressed or not.
    static constexpr size_t kMaxFileSize = size_t{256} * 1024 * 1024;

    Player();
    ~Player();
    Player(const Player&) = delete;
    Player& operator=(const Player&) = delete;

    // Loads a movie from its file bytes, shows its first frame and starts
    // playing (the loop setting stays as it was). On failure the player holds
    // no movie and the error says why in one line.
    Result<void> load(std::span<const uint8_t> fileBytes);
    // The same with a lower cap on the uncompressed size (fuzzing, previews).
    Result<void> load(std::span<const uint8_t> fileBytes, size_t maxUncompressed);
    Result<void> loadFile(const std::string& path);
    // Bytes already read from the file at moviePath: the movie's own loads
    // (data files, shared objects) are then found beside that file. Bytes of
    // no file (a download, a test) load with load() and may read nothing.
    Result<void> loadFromFile(std::span<const uint8_t> fileBytes, const std::string& moviePath);
    void unload();
    bool hasMovie() const;
    const Movie* movie() const;

    // Timeline control of the root movie.
    void play();
    void stop();
    void rewind();             // to frame 1, keeps playing state
    void gotoFrame(int frame); // clamped to 1..totalFrames
    bool playing() const;
    void setLoop(bool loop);
    bool loop() const;
    int currentFrame() const; // 0 without a movie
    int totalFrames() const;  // 0 without a movie

    // One tick of the frame clock: when playing, shows the next frame (or
    // stops or wraps at the end); sprites advance on every tick either way.
    // The movie's clock (getTimer, intervals) then moves one frame interval,
    // or to clockMs (milliseconds since load) where the caller keeps time.
    void tick();
    void tick(double clockMs);
    // Moves the movie's clock to clockMs without a frame; intervals due fire.
    void advanceClock(double clockMs);
    // Where Date() reads the time of day (ms since 1970 UTC); the system's
    // clock when unset. Holds across loads.
    void setDateSource(std::function<double()> source);

    // The one entry for user input. Also remembers where the pointer is.
    void handleInput(const InputEvent& event);
    int32_t pointerX() const; // twips on the stage
    int32_t pointerY() const;
    // True while the movie has a use for keys the program would otherwise
    // take for itself (Space, Left, Right).
    bool wantsKeyboard() const;
    // The pointer the movie asks its views to show.
    Cursor cursor() const;
    // The box (stage twips) around the object whose keyboard focus the views
    // highlight, when one shows.
    std::optional<Rect> focusHighlight() const;
    // Text the movie copied or cut for the clipboard since the last call; a
    // view puts it there. Pastes come in as ClipboardText events before them.
    std::optional<std::string> takeClipboardText();

    // The size in pixels of the view that shows the movie, which scripts read
    // as the stage's size when they ask not to scale (Stage.onResize tells
    // them it changed). Holds across loads; 0 x 0 until a view says.
    void setViewSize(int width, int height);

    double frameRate() const; // frames per second; 0 without a movie
    Rect stageRect() const;   // in twips
    Rgba backgroundColor() const;
    const DisplayList& displayList() const;
    // Movies loaded into levels above the main one (level 0): one clip per
    // level, the level number as its depth, drawn over level 0 in order.
    const DisplayList& levelList() const;
    const Dictionary& dictionary() const;
    // The characters of a movie scripts loaded (DisplayObject::movie); the
    // main movie's for 0 or an unknown number.
    const Dictionary& dictionary(uint16_t movie) const;
    // The loaded movie's character geometry (swf/geometry), parsed on first
    // use and kept until the movie goes: what hit tests, bounds and the
    // renderer share. A cache is a memo, so a const player hands it out.
    geometry::GeometryCache& geometry() const;

    // Grows whenever what tick(), gotoFrame() or load() did changes the picture,
    // so a view redraws only when this moved.
    uint64_t changeCount() const;

    // The root timeline's frame labels, in frame order; empty without a movie.
    const std::vector<FrameLabel>& frameLabels() const;
    // The 1-based frame of a label (exact match), or 0 when there is none.
    int frameOfLabel(const std::string& name) const;
    // Display objects on every timeline together.
    size_t displayObjectCount() const;

    // Scripts: every trace() line goes to the trace handler; a script stopped
    // at a cap (it ran too long, recursed too deep, built too much) says so
    // once through the warning handler. Both hold across loads.
    void setTraceHandler(std::function<void(const std::string&)> handler);
    void setWarningHandler(std::function<void(const std::string&)> handler);
    // Sound. Nothing is decoded or mixed until a host sets the rate of its
    // output (render and trace stay silent and cheap); 0 switches sound off.
    // The rate holds across loads. Stop and rewind silence the movie, and a
    // goto while stopped starts no sound.
    void setAudioRate(int rate);
    int audioRate() const;
    // The next frames of the mix, two values (left, right) per frame; silence
    // without a movie or with sound off.
    void mixAudio(std::span<int16_t> out);
    // True while a sound or a stream can still be heard.
    bool audible() const;
    // True while a timeline's stream sound has sound queued: the frames then
    // keep pace with it.
    bool streamSounding() const;

    // Seeds random() and RandomNumber, so runs repeat; the default seed is fixed.
    void setRandomSeed(uint32_t seed);

  private:
    struct State;
    std::unique_ptr<State> m_state;
};

} // namespace swf
