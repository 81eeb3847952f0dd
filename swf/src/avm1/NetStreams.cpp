#include "NetStreams.h"

#include <algorithm>

#include "../media/MovieAudio.h"
#include "Interpreter.h"
#include "SolFormat.h"

namespace swf::avm1 {
namespace {

// Mixer streams of NetStreams are numbered far above any clip's serial,
// which numbers the timelines' streams.
constexpr uint64_t kAudioKeyBase = uint64_t{0xF} << 60;

} // namespace

NetStreams::NetStreams(Interpreter& in)
    : m_in(in), m_loader(loading::Loader::folderOf(in.clips().stage().moviePath)) {}

NetStreams::~NetStreams() = default;

void NetStreams::play(Object* stream, NetStreamData& data, const std::string& url) {
    close(stream, data);
    if (m_streams.size() >= kMaxStreams) {
        m_in.warn("not playing \"" + url + "\": too many streams play at once");
        queueStatus(stream, "NetStream.Play.StreamNotFound", true);
        return;
    }
    std::string refusal;
    data.ticket = m_loader.request(url, &refusal);
    if (!refusal.empty())
        m_in.warn("not playing \"" + url + "\": " + refusal);
    if (data.ticket == 0) {
        queueStatus(stream, "NetStream.Play.StreamNotFound", true);
        return;
    }
    data.waiting = true;
    data.paused = false;
    m_streams.push_back(stream);
}

void NetStreams::close(Object* stream, NetStreamData& data) {
    if (data.waiting)
        m_loader.cancel(data.ticket);
    data.waiting = false;
    data.playback.reset(); // its sound stops with it
    std::erase(m_streams, stream);
}

void NetStreams::queueStatus(Object* target, const std::string& code, bool error) {
    m_statuses.push_back({target, code, error});
}

void NetStreams::open(Object* stream, NetStreamData& data, const loading::Loader::Finished& file) {
    data.waiting = false;
    if (!file.ok) {
        std::erase(m_streams, stream);
        queueStatus(stream, "NetStream.Play.StreamNotFound", true);
        return;
    }
    // FIXME: the whole file is read before it plays, so a file above the
    // loader's size cap does not play at all.
    data.playback = std::make_unique<media::FlvPlayback>(file.bytes, data.feed);
    data.playback->setBufferTime(data.bufferTime);
    data.playback->setPaused(data.paused);
    media::MovieAudio* audio = m_in.sounds().audio();
    data.audioKey = kAudioKeyBase + ++m_nextAudioKey;
    data.playback->setAudio(audio ? audio->mixer() : nullptr, data.audioKey);
}

void NetStreams::advance(double ms) {
    // Files asked for arrive; a stream whose file just came starts where it is.
    std::vector<Object*> opened;
    if (m_loader.waiting()) {
        for (const auto& file : m_loader.finishAll()) {
            for (Object* stream : std::vector<Object*>(m_streams)) {
                NetStreamData* data = NetStreamData::of(stream);
                if (data && data->waiting && data->ticket == file.ticket) {
                    open(stream, *data, file);
                    opened.push_back(stream);
                }
            }
        }
    }
    struct Due {
        Object* stream;
        const media::FlvPlayback* from;
        media::FlvPlayback::Event event;
    };
    std::vector<Due> events;
    for (Object* stream : m_streams) {
        NetStreamData* data = NetStreamData::of(stream);
        if (!data || !data->playback)
            continue;
        bool justOpened = std::find(opened.begin(), opened.end(), stream) != opened.end();
        const uint64_t pictures = data->feed->version;
        data->playback->advance(justOpened ? 0 : ms);
        if (data->feed->version != pictures)
            ++m_changes;
        for (auto& event : data->playback->takeEvents())
            events.push_back({stream, data->playback.get(), std::move(event)});
    }
    // The handlers run last: they may play, seek or close any stream.
    for (const Status& status : std::exchange(m_statuses, {}))
        deliverStatus(status);
    for (const Due& due : events) {
        // A stream closed or given another file by an earlier handler says
        // nothing more of the old one.
        NetStreamData* data = NetStreamData::of(due.stream);
        if (!data || data->playback.get() != due.from)
            continue;
        if (due.event.code.empty())
            deliverData(due.stream, due.event.data);
        else
            deliverStatus({due.stream, due.event.code, due.event.error});
    }
}

void NetStreams::deliverStatus(const Status& status) {
    Object* info = m_in.makeObject();
    // Scripts list members newest first: level, then code.
    m_in.set(info, "code", status.code);
    m_in.set(info, "level", status.error ? "error" : "status");
    if (m_in.has(status.target, "onStatus")) {
        m_in.callMethod(status.target, "onStatus", {info});
    } else if (status.error) {
        // An error nobody listens for goes to System.onStatus.
        Object* system = m_in.get(m_in.global(), "System").objectOrNull();
        if (system && m_in.has(system, "onStatus"))
            m_in.callMethod(system, "onStatus", {info});
    }
    m_in.runQueued();
}

void NetStreams::deliverData(Object* stream, std::span<const uint8_t> message) {
    std::vector<Value> values = decodeAmf0Values(m_in, message);
    if (values.empty() || !values[0].isString())
        return;
    std::string handler = values[0].asString();
    if (!m_in.has(stream, handler))
        return;
    values.erase(values.begin());
    m_in.callMethod(stream, handler, std::move(values));
    m_in.runQueued();
}

void NetStreams::mark() const {
    for (Object* stream : m_streams)
        Heap::mark(stream);
    for (const Status& status : m_statuses)
        Heap::mark(status.target);
}

} // namespace swf::avm1
