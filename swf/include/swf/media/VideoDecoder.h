#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <vector>

namespace swf::media {

// The codec numbers of DefineVideoStream.
enum class VideoCodec : uint8_t {
    SorensonH263 = 2,
    ScreenVideo = 3,
    Vp6 = 4,
    Vp6Alpha = 5,
    ScreenVideo2 = 6,
};

// A DefineVideoStream: the size the video is drawn at (whatever size its
// frames decode to), how many frames it declares and its two drawing flags.
struct VideoStreamDef {
    uint16_t id = 0;
    uint16_t frameCount = 0;
    uint16_t width = 0;
    uint16_t height = 0;
    // 0 as each frame says, 1 off, 2..7 stronger levels.
    uint8_t deblocking = 0;
    bool smoothing = false;
    uint8_t codec = 0;

    static std::optional<VideoStreamDef> parse(std::span<const uint8_t> body);
};

// One decoded picture as plain pixels: premultiplied 0xAARRGGBB, row by row.
struct VideoImage {
    int width = 0;
    int height = 0;
    std::vector<uint32_t> pixels;
};

// Whether a frame's packet starts a picture on its own (an intra frame), read
// from the codec's picture header; false when it depends on an earlier frame
// or the header cannot tell.
bool isKeyFrame(uint8_t codec, std::span<const uint8_t> packet);

// One video stream's codec through libavcodec. Frames are decoded in stream
// order; a broken packet leaves the last picture in place.
class VideoDecoder {
  public:
    // A frame larger than this is refused: no movie carries more, and a damaged
    // header must not make the library allocate gigabytes.
    static constexpr int kMaxSide = 4096;

    VideoDecoder(uint8_t codec, bool deblockingOff);
    ~VideoDecoder();
    VideoDecoder(const VideoDecoder&) = delete;
    VideoDecoder& operator=(const VideoDecoder&) = delete;

    // False for a codec number the library lacks or does not know.
    bool usable() const;
    // Decodes one frame's packet into image; false when it made no picture.
    bool decode(std::span<const uint8_t> packet, VideoImage& image);
    // Forgets the reference pictures (before decoding from a key frame).
    void reset();

    struct Codec; // the library's state, kept out of this header

  private:
    std::unique_ptr<Codec> m_codec;
    uint8_t m_codecNumber;
    bool m_deblockingOff;
};

} // namespace swf::media
