#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include <swf/loading/Loader.h>
#include <swf/media/FlvPlayback.h>
#include <swf/media/VideoFeed.h>

#include "Object.h"

namespace swf::avm1 {

class Interpreter;

// What a NetConnection keeps: only local playback exists, so a connection is
// either made to nothing (connect(null)) or not made at all.
struct NetConnectionData : HostData {
    static NetConnectionData* of(Object* o) {
        return o ? dynamic_cast<NetConnectionData*>(o->host.get()) : nullptr;
    }

    bool connected = false;
};

// What a NetStream keeps: its connection, the file it plays (or the one on
// its way) and the pictures the videos attached to it show.
struct NetStreamData : HostData {
    static NetStreamData* of(Object* o) { return o ? dynamic_cast<NetStreamData*>(o->host.get()) : nullptr; }

    Object* connection = nullptr;
    std::shared_ptr<media::VideoFeed> feed = std::make_shared<media::VideoFeed>();
    std::unique_ptr<media::FlvPlayback> playback;
    uint64_t ticket = 0; // a file asked for and not yet read
    bool waiting = false;
    double bufferTime = media::FlvPlayback::kDefaultBufferSeconds;
    bool paused = false;
    uint64_t audioKey = 0;

    void visitReferences(const std::function<void(Object*)>& visit) const override { visit(connection); }
    bool backsNatively() const override { return false; }
};

// The NetStreams of one movie together: the files they asked for (read from
// the movie's folder after the frame, like every load), their playback on
// the player's clock, and the status and data events that reach scripts
// (onStatus, onMetaData, ...), each after the script that caused it.
class NetStreams {
  public:
    // Streams playing at once past this many are refused: each holds its
    // whole file and a decoder.
    static constexpr size_t kMaxStreams = 32;

    explicit NetStreams(Interpreter& in);
    ~NetStreams();

    void play(Object* stream, NetStreamData& data, const std::string& url);
    void close(Object* stream, NetStreamData& data);
    // A status for an object's onStatus, delivered with the next events.
    void queueStatus(Object* target, const std::string& code, bool error);

    // The player's clock moved: files arrive, streams play on, and their
    // events reach the scripts.
    void advance(double ms);
    void mark() const;
    // Grows whenever a stream shows a new picture, so views redraw.
    uint64_t changeCount() const { return m_changes; }

  private:
    struct Status {
        Object* target;
        std::string code;
        bool error;
    };
    void open(Object* stream, NetStreamData& data, const loading::Loader::Finished& file);
    void deliverStatus(const Status& status);
    void deliverData(Object* stream, std::span<const uint8_t> message);

    Interpreter& m_in;
    loading::Loader m_loader;       // for the movie's folder
    std::vector<Object*> m_streams; // with a file playing or on its way
    std::vector<Status> m_statuses;
    uint64_t m_nextAudioKey = 0;
    uint64_t m_changes = 0;
};

} // namespace swf::avm1
