#include <swf/media/FlvPlayback.h>

#include <algorithm>
#include <cmath>

#include <swf/media/AudioDecoder.h>
#include <swf/media/Mixer.h>
#include <swf/media/VideoDecoder.h>

namespace swf::media {
namespace {

// FLV's codec number for AVC, which this player does not decode.
constexpr uint8_t kAvcCodec = 7;
// FLV's sound format number for AAC, which needs a configuration the
// movie's own sound formats never carry.
constexpr uint8_t kAacFormat = 10;
// Sound older than this when it comes due (the clock jumped) is dropped
// rather than queued late.
constexpr double kStaleSoundMs = 1000;
// A stream's queue is held to this much sound when nobody mixes it.
constexpr double kMaxQueuedSeconds = 10;

// VP6 codes whole blocks; FLV says how much of the right and bottom edges
// lies outside the picture.
void crop(VideoImage& image, int right, int bottom) {
    int width = image.width - right;
    int height = image.height - bottom;
    if ((right == 0 && bottom == 0) || width <= 0 || height <= 0)
        return;
    for (int y = 0; y < height; ++y)
        std::copy_n(image.pixels.begin() + ptrdiff_t(y) * image.width, width,
                    image.pixels.begin() + ptrdiff_t(y) * width);
    image.pixels.resize(size_t(width) * size_t(height));
    image.width = width;
    image.height = height;
}

} // namespace

FlvPlayback::FlvPlayback(std::vector<uint8_t> bytes, std::shared_ptr<VideoFeed> feed)
    : m_bytes(std::move(bytes)), m_feed(std::move(feed)) {
    auto file = FlvFile::parse(m_bytes);
    if (!file.ok()) {
        status("NetStream.Play.FileStructureInvalid", true);
        return;
    }
    m_file = std::move(file.value());
    if (!m_file->tags.empty())
        m_end = m_file->tags.back().timeMs;
    status("NetStream.Play.Start");
}

FlvPlayback::~FlvPlayback() {
    silence();
}

void FlvPlayback::setAudio(Mixer* mixer, uint64_t key) {
    silence();
    m_mixer = mixer;
    m_audioKey = key;
    m_audio.reset();
}

void FlvPlayback::status(const char* code, bool error) {
    m_events.push_back({code, error, {}});
}

std::vector<FlvPlayback::Event> FlvPlayback::takeEvents() {
    return std::exchange(m_events, {});
}

void FlvPlayback::advance(double ms) {
    if (!m_file)
        return;
    if (!m_paused && !m_stopped && ms > 0)
        m_position = std::min(m_position + ms, m_end);
    // The whole file is at hand: the buffer fills at once.
    if (!m_full) {
        m_full = true;
        status("NetStream.Buffer.Full");
    }
    handleDueTags();
    updateStates();
}

void FlvPlayback::updateStates() {
    // Reading ahead by the buffer time reaches the end of the file before
    // playback does.
    if (!m_flushed && m_position + m_bufferMs >= m_end) {
        m_flushed = true;
        status("NetStream.Buffer.Flush");
    }
    if (!m_stopped && m_next >= m_file->tags.size() && m_position >= m_end) {
        m_stopped = true;
        silence();
        status("NetStream.Play.Stop");
        status("NetStream.Buffer.Empty");
    }
}

void FlvPlayback::handleDueTags() {
    const auto& tags = m_file->tags;
    size_t due = m_next;
    while (due < tags.size() && tags[due].timeMs <= m_position)
        ++due;
    // Pictures before the last key frame that came due are never seen: the
    // decoder starts there instead.
    size_t firstPicture = m_next;
    for (size_t i = due; i > m_next; --i) {
        const auto& tag = tags[i - 1];
        if (tag.type == FlvFile::TagType::Video && FlvVideoPacket::parse(tag.body).key) {
            firstPicture = i - 1;
            break;
        }
    }
    for (; m_next < due; ++m_next) {
        const auto& tag = tags[m_next];
        switch (tag.type) {
        case FlvFile::TagType::Video:
            if (m_next >= firstPicture)
                showPicture(tag.body);
            break;
        case FlvFile::TagType::Audio:
            if (tag.timeMs + kStaleSoundMs >= m_position)
                playSound(tag.body);
            break;
        case FlvFile::TagType::Script:
            m_events.push_back({{}, false, {tag.body.begin(), tag.body.end()}});
            break;
        }
    }
}

void FlvPlayback::showPicture(std::span<const uint8_t> body) {
    FlvVideoPacket packet = FlvVideoPacket::parse(body);
    // FIXME: AVC (H.264) video in FLV files is not decoded; such streams play their sound and data only.
    if (!packet.picture || packet.codec == kAvcCodec)
        return;
    if (!m_video || packet.codec != m_videoCodec) {
        m_video = std::make_unique<VideoDecoder>(packet.codec, false);
        m_videoCodec = packet.codec;
    }
    VideoImage image;
    if (!m_video->decode(packet.data, image))
        return;
    crop(image, packet.cropRight, packet.cropBottom);
    if (m_feed) {
        m_feed->image = std::move(image);
        m_feed->hasImage = true;
        ++m_feed->version;
    }
    m_pictureTimes.push_back(m_position);
    while (!m_pictureTimes.empty() && m_pictureTimes.front() <= m_position - 1000)
        m_pictureTimes.pop_front();
}

void FlvPlayback::playSound(std::span<const uint8_t> body) {
    if (!m_mixer || body.size() < 2)
        return;
    const uint8_t formatByte = body[0];
    // FIXME: AAC sound in FLV files is not decoded.
    if (formatByte >> 4 == kAacFormat)
        return;
    if (!m_audio || formatByte != m_audioFormat) {
        m_audio = std::make_unique<AudioDecoder>(SoundFormat::fromByte(formatByte), m_mixer->rate());
        m_audioFormat = formatByte;
    }
    if (m_mixer->streamQueuedFrames(m_audioKey) > kMaxQueuedSeconds * m_mixer->rate())
        return;
    std::vector<int16_t> frames;
    m_audio->decode(body.subspan(1), frames);
    if (!frames.empty())
        m_mixer->streamAppend(m_audioKey, Mixer::kGlobalGroup, frames);
}

void FlvPlayback::setPaused(bool paused) {
    if (paused && !m_paused)
        silence();
    m_paused = paused;
}

void FlvPlayback::seek(double seconds) {
    if (!m_file)
        return;
    const auto& tags = m_file->tags;
    const double target = std::clamp(std::isnan(seconds) ? 0.0 : seconds * 1000.0, 0.0, m_end);
    // A picture can only start at a key frame: the last one at or before the
    // target. Without video, the first tag at the target.
    std::optional<size_t> start;
    for (size_t i = 0; i < tags.size() && tags[i].timeMs <= target; ++i)
        if (tags[i].type == FlvFile::TagType::Video && FlvVideoPacket::parse(tags[i].body).key)
            start = i;
    if (!start) {
        size_t i = 0;
        while (i < tags.size() && tags[i].timeMs < target)
            ++i;
        start = i;
    }
    m_next = *start;
    m_position = m_next < tags.size() ? tags[m_next].timeMs : m_end;
    m_stopped = false;
    m_flushed = m_flushed && m_position + m_bufferMs >= m_end;
    m_pictureTimes.clear();
    if (m_video)
        m_video->reset();
    silence();
    if (m_audio)
        m_audio->reset();
    status("NetStream.Seek.Notify");
}

void FlvPlayback::setBufferTime(double seconds) {
    m_bufferMs = std::isnan(seconds) ? 0.0 : std::clamp(seconds, 0.0, 3600.0) * 1000.0;
}

void FlvPlayback::silence() {
    if (m_mixer)
        m_mixer->streamStop(m_audioKey);
}

double FlvPlayback::bufferLength() const {
    if (!m_file || m_stopped)
        return 0;
    return std::min(m_bufferMs, m_end - m_position) / 1000.0;
}

double FlvPlayback::currentFps() const {
    return m_paused || m_stopped ? 0.0 : static_cast<double>(m_pictureTimes.size());
}

} // namespace swf::media
