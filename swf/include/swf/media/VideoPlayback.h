#pragma once

#include <cstdint>
#include <map>
#include <span>

#include <swf/media/VideoDecoder.h>

namespace swf::media {

// One placed video's pictures: shows any frame of its stream, decoding
// forward from the last frame shown, or from the nearest key frame before the
// one asked for when that is closer or the request goes back.
class VideoPlayback {
  public:
    using Frames = std::map<uint16_t, std::span<const uint8_t>>;

    explicit VideoPlayback(const VideoStreamDef& def);

    const VideoStreamDef& definition() const { return m_def; }
    // The picture of frame `number` (or of the last frame before it that has
    // arrived); null when no frame up to it decodes.
    const VideoImage* show(int number, const Frames& frames);
    // The frame number whose picture is shown, -1 before any.
    int shownFrame() const { return m_shown; }
    // How many packets went through the decoder so far.
    uint64_t decodedCount() const { return m_decoded; }

  private:
    VideoStreamDef m_def;
    VideoDecoder m_decoder;
    VideoImage m_image;
    bool m_hasImage = false;
    int m_shown = -1;
    uint64_t m_decoded = 0;
};

} // namespace swf::media
