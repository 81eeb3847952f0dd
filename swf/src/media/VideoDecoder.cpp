#include <swf/media/VideoDecoder.h>

#include <algorithm>

#include <swf/Reader.h>

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavutil/pixdesc.h>
}

namespace swf::media {

std::optional<VideoStreamDef> VideoStreamDef::parse(std::span<const uint8_t> body) {
    Reader r(body);
    VideoStreamDef def;
    def.id = r.u16();
    def.frameCount = r.u16();
    def.width = r.u16();
    def.height = r.u16();
    uint8_t flags = r.u8();
    def.codec = r.u8();
    if (r.failed())
        return std::nullopt;
    def.deblocking = (flags >> 1) & 0x07;
    def.smoothing = (flags & 0x01) != 0;
    return def;
}

namespace {

AVCodecID codecId(uint8_t codec) {
    switch (static_cast<VideoCodec>(codec)) {
    case VideoCodec::SorensonH263:
        return AV_CODEC_ID_FLV1;
    case VideoCodec::ScreenVideo:
        return AV_CODEC_ID_FLASHSV;
    case VideoCodec::Vp6:
        return AV_CODEC_ID_VP6F;
    case VideoCodec::Vp6Alpha:
        return AV_CODEC_ID_VP6A;
    case VideoCodec::ScreenVideo2:
        return AV_CODEC_ID_FLASHSV2;
    }
    return AV_CODEC_ID_NONE;
}

// Sorenson's picture header: a 17-bit start code, version, temporal
// reference, a size code (two sizes follow for codes 0 and 1), then the type.
bool h263KeyFrame(std::span<const uint8_t> packet) {
    Reader r(packet);
    if (r.ub(17) != 1)
        return false;
    r.ub(5);
    r.ub(8);
    uint32_t size = r.ub(3);
    if (size == 0)
        r.ub(16);
    else if (size == 1)
        r.ub(32);
    uint32_t type = r.ub(2);
    return !r.failed() && type == 0;
}

// A screen video key frame carries every block; an inter frame leaves
// unchanged blocks empty. The second version adds a byte of frame flags after
// the sizes and a byte of block flags at the start of each block: a key frame
// also has no block that only patches the previous picture or whose
// compression is primed with it.
bool screenKeyFrame(std::span<const uint8_t> packet, bool secondVersion) {
    Reader r(packet);
    uint32_t blockWidth = (r.ub(4) + 1) * 16;
    uint32_t width = r.ub(12);
    uint32_t blockHeight = (r.ub(4) + 1) * 16;
    uint32_t height = r.ub(12);
    if (r.failed() || width == 0 || height == 0)
        return false;
    if (secondVersion) {
        uint8_t flags = r.u8(); // reserved (6 bits), an I-frame image, a palette
        // A palette's layout is not read here: such a frame is not taken for a key frame.
        if (flags & 0x01)
            return false;
    }
    uint32_t blocks = ((width + blockWidth - 1) / blockWidth) * ((height + blockHeight - 1) / blockHeight);
    for (uint32_t i = 0; i < blocks; ++i) {
        uint32_t size = r.ub(16); // big-endian, unlike the movie's own numbers
        if (r.failed() || size == 0)
            return false;
        if (secondVersion) {
            // Reserved (3 bits), colour depth (2), changed rows only, primed
            // by this picture, primed by the previous picture.
            uint8_t blockFlags = r.u8();
            if (blockFlags & 0x05)
                return false;
            --size;
        }
        r.skip(size);
    }
    return !r.failed();
}

uint8_t clampByte(int v) {
    return static_cast<uint8_t>(std::clamp(v, 0, 255));
}

uint32_t premultiplied(int a, int r, int g, int b) {
    if (a < 255) {
        r = (r * a + 127) / 255;
        g = (g * a + 127) / 255;
        b = (b * a + 127) / 255;
    }
    return uint32_t(a) << 24 | uint32_t(r) << 16 | uint32_t(g) << 8 | uint32_t(b);
}

// Studio-range BT.601, the colours these codecs are encoded in.
void fromYuv(const AVFrame& f, VideoImage& image) {
    const bool alpha = f.format == AV_PIX_FMT_YUVA420P;
    for (int y = 0; y < f.height; ++y) {
        const uint8_t* ys = f.data[0] + ptrdiff_t(y) * f.linesize[0];
        const uint8_t* us = f.data[1] + ptrdiff_t(y / 2) * f.linesize[1];
        const uint8_t* vs = f.data[2] + ptrdiff_t(y / 2) * f.linesize[2];
        const uint8_t* as = alpha ? f.data[3] + ptrdiff_t(y) * f.linesize[3] : nullptr;
        uint32_t* out = image.pixels.data() + size_t(y) * size_t(f.width);
        for (int x = 0; x < f.width; ++x) {
            // 16.16 fixed point: the coefficients to five places, rounded
            // once at the end (coarser steps are off by one in many greys).
            int c = 76309 * (ys[x] - 16) + 32768;
            int d = us[x / 2] - 128;
            int e = vs[x / 2] - 128;
            uint8_t r = clampByte((c + 104597 * e) >> 16);
            uint8_t g = clampByte((c - 25675 * d - 53279 * e) >> 16);
            uint8_t b = clampByte((c + 132201 * d) >> 16);
            out[x] = premultiplied(as ? as[x] : 255, r, g, b);
        }
    }
}

void fromBgr(const AVFrame& f, VideoImage& image) {
    for (int y = 0; y < f.height; ++y) {
        const uint8_t* in = f.data[0] + ptrdiff_t(y) * f.linesize[0];
        uint32_t* out = image.pixels.data() + size_t(y) * size_t(f.width);
        for (int x = 0; x < f.width; ++x, in += 3)
            out[x] = premultiplied(255, in[2], in[1], in[0]);
    }
}

} // namespace

bool isKeyFrame(uint8_t codec, std::span<const uint8_t> packet) {
    switch (static_cast<VideoCodec>(codec)) {
    case VideoCodec::SorensonH263:
        return h263KeyFrame(packet);
    case VideoCodec::ScreenVideo:
        return screenKeyFrame(packet, false);
    case VideoCodec::Vp6:
        // The first bit of the frame header is 0 for an intra frame.
        return !packet.empty() && (packet[0] & 0x80) == 0;
    case VideoCodec::Vp6Alpha:
        // The colour picture follows a 24-bit offset to the alpha picture.
        return packet.size() > 3 && (packet[3] & 0x80) == 0;
    case VideoCodec::ScreenVideo2:
        return screenKeyFrame(packet, true);
    }
    return false;
}

struct VideoDecoder::Codec {
    AVCodecContext* context = nullptr;
    AVFrame* frame = nullptr;
    AVPacket* packet = nullptr;

    ~Codec() { close(); }
    void close() {
        if (context)
            avcodec_free_context(&context);
        if (frame)
            av_frame_free(&frame);
        if (packet)
            av_packet_free(&packet);
    }
};

VideoDecoder::VideoDecoder(uint8_t codec, bool deblockingOff)
    : m_codec(std::make_unique<Codec>()), m_codecNumber(codec), m_deblockingOff(deblockingOff) {
    reset();
}

VideoDecoder::~VideoDecoder() = default;

bool VideoDecoder::usable() const {
    return m_codec->context != nullptr;
}

void VideoDecoder::reset() {
    Codec& c = *m_codec;
    c.close();
    AVCodecID id = codecId(m_codecNumber);
    const AVCodec* codec = id == AV_CODEC_ID_NONE ? nullptr : avcodec_find_decoder(id);
    if (!codec)
        return;
    c.context = avcodec_alloc_context3(codec);
    c.frame = av_frame_alloc();
    c.packet = av_packet_alloc();
    if (!c.context || !c.frame || !c.packet) {
        c.close();
        return;
    }
    // One thread: frames come out as they go in, with no delay to drain.
    c.context->thread_count = 1;
    c.context->max_pixels = int64_t{kMaxSide} * kMaxSide;
    // The floating-point inverse transform gives the same pixels movies were
    // made to show; the library's integer ones differ by a step in places.
    c.context->idct_algo = FF_IDCT_FAAN;
    if (m_deblockingOff)
        c.context->skip_loop_filter = AVDISCARD_ALL;
    av_log_set_level(AV_LOG_QUIET);
    if (avcodec_open2(c.context, codec, nullptr) < 0)
        c.close();
}

bool VideoDecoder::decode(std::span<const uint8_t> packet, VideoImage& image) {
    Codec& c = *m_codec;
    // Packets are capped so a size always fits the library's int.
    constexpr size_t kMaxPacket = size_t{1} << 30;
    if (!c.context || packet.empty() || packet.size() > kMaxPacket)
        return false;
    // Copied into padded memory: decoders may read a little past the end.
    if (av_new_packet(c.packet, static_cast<int>(packet.size())) < 0)
        return false;
    std::copy(packet.begin(), packet.end(), c.packet->data);
    int sent = avcodec_send_packet(c.context, c.packet);
    av_packet_unref(c.packet);
    if (sent < 0)
        return false;
    bool made = false;
    while (avcodec_receive_frame(c.context, c.frame) == 0) {
        const AVFrame& f = *c.frame;
        bool yuv = f.format == AV_PIX_FMT_YUV420P || f.format == AV_PIX_FMT_YUVJ420P ||
                   f.format == AV_PIX_FMT_YUVA420P;
        bool bgr = f.format == AV_PIX_FMT_BGR24;
        if ((yuv || bgr) && f.width > 0 && f.height > 0 && f.width <= kMaxSide && f.height <= kMaxSide) {
            image.width = f.width;
            image.height = f.height;
            image.pixels.assign(size_t(f.width) * size_t(f.height), 0);
            if (yuv)
                fromYuv(f, image);
            else
                fromBgr(f, image);
            made = true;
        }
        av_frame_unref(c.frame);
    }
    return made;
}

} // namespace swf::media
