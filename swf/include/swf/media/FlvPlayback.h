#pragma once

#include <cstdint>
#include <deque>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <swf/media/FlvFile.h>
#include <swf/media/VideoFeed.h>

namespace swf::media {

class AudioDecoder;
class Mixer;
class VideoDecoder;

// One FLV file played on the player's clock, as a NetStream plays a local
// file: the whole file is at hand, so it reads ahead by its buffer time and
// reports the buffer and play states scripts follow. Video tags decode into a
// shared feed, audio tags go to a stream of the mixer, script tags become
// data messages.
class FlvPlayback {
  public:
    // What happened, in order: a status code ("NetStream.Play.Start") or a
    // script tag's data message (AMF0: the handler's name, such as
    // onMetaData, then its arguments).
    struct Event {
        std::string code; // empty for a data message
        bool error = false;
        std::vector<uint8_t> data;
    };

    static constexpr double kDefaultBufferSeconds = 0.1;

    // Takes the file's bytes; Play.Start when they hold an FLV file, else a
    // failure code and nothing plays.
    FlvPlayback(std::vector<uint8_t> bytes, std::shared_ptr<VideoFeed> feed);
    ~FlvPlayback();
    FlvPlayback(const FlvPlayback&) = delete;
    FlvPlayback& operator=(const FlvPlayback&) = delete;

    bool playable() const { return m_file.has_value(); }
    // Sound goes to the mixer's stream `key`; null: none is decoded.
    void setAudio(Mixer* mixer, uint64_t key);

    // Moves on by ms of the player's clock (none while paused) and handles
    // the tags that came due.
    void advance(double ms);
    void setPaused(bool paused);
    bool paused() const { return m_paused; }
    // Goes to the last key frame at or before the time (seconds).
    void seek(double seconds);
    void setBufferTime(double seconds);
    // Sound stops at once (the stream is closed).
    void silence();

    double time() const { return m_position / 1000.0; } // seconds
    double bufferLength() const;                        // seconds
    double durationMs() const { return m_end; }
    size_t byteCount() const { return m_bytes.size(); }
    double currentFps() const;
    std::vector<Event> takeEvents();

  private:
    void status(const char* code, bool error = false);
    void handleDueTags();
    void showPicture(std::span<const uint8_t> body);
    void playSound(std::span<const uint8_t> body);
    void updateStates();

    std::vector<uint8_t> m_bytes;
    std::optional<FlvFile> m_file;
    std::shared_ptr<VideoFeed> m_feed;
    size_t m_next = 0;     // the first tag not yet handled
    double m_position = 0; // ms into the file
    double m_end = 0;      // the last tag's time
    double m_bufferMs = kDefaultBufferSeconds * 1000;
    bool m_paused = false;
    bool m_full = false;
    bool m_flushed = false;
    bool m_stopped = false;
    std::vector<Event> m_events;
    std::unique_ptr<VideoDecoder> m_video;
    uint8_t m_videoCodec = 0;
    std::deque<double> m_pictureTimes; // of the last second's pictures, for the frame rate
    Mixer* m_mixer = nullptr;
    uint64_t m_audioKey = 0;
    std::unique_ptr<AudioDecoder> m_audio;
    uint8_t m_audioFormat = 0;
};

} // namespace swf::media
