/*
 * Turns a list of colours into compressed pictures and wraps such packets in a movie.
 * encodeSolidFrames feeds one picture per colour to the encoder and collects the packets in order;
 * videoMovie gives each packet a movie frame of its own. The two share no state, so the codec
 * number passed to videoMovie has to match the encoder that made the packets.
 */
#include "VideoEncoder.h"

#include <swf/Tag.h>
#include <swf/testing/BitWriter.h>
#include <swf/testing/SwfWriter.h>

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavutil/opt.h>
}

namespace swf::testing {

// keyEvery must be at least 1, since the frame number is divided by it. An encoder that is missing
// or does not open gives an empty list.
std::vector<std::vector<uint8_t>> encodeSolidFrames(VideoCodecUnderTest codec,
                                                    const std::vector<Rgba>& colors, int width, int height,
                                                    int keyEvery) {
    std::vector<std::vector<uint8_t>> packets;
    const bool screen = codec != VideoCodecUnderTest::SorensonH263;
    const AVCodec* encoder =
        avcodec_find_encoder(codec == VideoCodecUnderTest::ScreenVideo2 ? AV_CODEC_ID_FLASHSV2
                             : screen                                   ? AV_CODEC_ID_FLASHSV
                                                                        : AV_CODEC_ID_FLV1);
    if (!encoder)
        return packets;
    AVCodecContext* ctx = avcodec_alloc_context3(encoder);
    ctx->width = width;
    ctx->height = height;
    ctx->time_base = {1, 24};
    // The screen encoders take packed BGR, the H.263 one planar YUV with halved chroma.
    ctx->pix_fmt = screen ? AV_PIX_FMT_BGR24 : AV_PIX_FMT_YUV420P;
    ctx->gop_size = keyEvery;
    // Without B-frames, packets come out in display order, so a packet's index can serve as its
    // frame number.
    ctx->max_b_frames = 0;
    ctx->bit_rate = 400000;
    // Each frame is a new colour: without this every frame would be taken
    // for a scene change and made a key frame.
    if (!screen)
        av_opt_set_int(ctx->priv_data, "sc_threshold", 1000000000, 0);
    if (avcodec_open2(ctx, encoder, nullptr) < 0) {
        avcodec_free_context(&ctx);
        return packets;
    }
    AVFrame* frame = av_frame_alloc();
    AVPacket* packet = av_packet_alloc();
    auto drain = [&] {
        while (avcodec_receive_packet(ctx, packet) == 0) {
            packets.emplace_back(packet->data, packet->data + packet->size);
            av_packet_unref(packet);
        }
    };
    int64_t pts = 0;
    for (const Rgba& c : colors) {
        frame->format = ctx->pix_fmt;
        frame->width = width;
        frame->height = height;
        av_frame_get_buffer(frame, 0);
        if (screen) {
            for (int y = 0; y < height; ++y)
                for (int x = 0; x < width; ++x) {
                    // Rows are linesize bytes apart, which may be more than width * 3 because of
                    // alignment.
                    uint8_t* p = frame->data[0] + y * frame->linesize[0] + x * 3;
                    p[0] = c.b, p[1] = c.g, p[2] = c.r;
                }
        } else {
            // Studio-range BT.601, as the players' decoders expect.
            int yv = ((66 * c.r + 129 * c.g + 25 * c.b + 128) >> 8) + 16;
            // The inner 128 rounds before the division by 256; the outer one centres the chroma,
            // so a grey gives 128 in both planes. For (200, 30, 30), yv is 86, uv is -25 + 128 =
            // 103 and vv is 74 + 128 = 202.
            int uv = ((-38 * c.r - 74 * c.g + 112 * c.b + 128) >> 8) + 128;
            int vv = ((112 * c.r - 94 * c.g - 18 * c.b + 128) >> 8) + 128;
            for (int y = 0; y < height; ++y)
                for (int x = 0; x < width; ++x)
                    frame->data[0][y * frame->linesize[0] + x] = static_cast<uint8_t>(yv);
            // One chroma sample covers 2x2 pixels: a 64 x 48 picture has 32 x 24 chroma planes.
            for (int y = 0; y < height / 2; ++y)
                for (int x = 0; x < width / 2; ++x) {
                    frame->data[1][y * frame->linesize[1] + x] = static_cast<uint8_t>(uv);
                    frame->data[2][y * frame->linesize[2] + x] = static_cast<uint8_t>(vv);
                }
        }
        frame->pts = pts;
        // Forces the key frames instead of leaving them to the encoder: with keyEvery 4, pictures
        // 0 and 4 of eight. NONE lets the encoder choose the type.
        frame->pict_type = pts % keyEvery == 0 ? AV_PICTURE_TYPE_I : AV_PICTURE_TYPE_NONE;
        ++pts;
        avcodec_send_frame(ctx, frame);
        av_frame_unref(frame);
        drain();
    }
    // Ends the input so that the last drain also gets packets the encoder still holds.
    avcodec_send_frame(ctx, nullptr);
    drain();
    av_packet_free(&packet);
    av_frame_free(&frame);
    avcodec_free_context(&ctx);
    return packets;
}

std::vector<uint8_t> videoMovie(uint8_t codec, const std::vector<std::vector<uint8_t>>& packets, int width,
                                int height, const Matrix& matrix, uint8_t flags) {
    SwfWriter w(8, {0, 200 * 20, 0, 150 * 20}, 24);
    w.setBackgroundColor({255, 255, 255});
    BitWriter def;
    // Id 1 here is the one each VideoFrame tag and the first placement refer to.
    def.u16(1).u16(static_cast<uint16_t>(packets.size())).u16(static_cast<uint16_t>(width));
    def.u16(static_cast<uint16_t>(height)).u8(flags).u8(codec);
    w.tag(TagCode::DefineVideoStream, def.data());
    for (size_t f = 0; f < packets.size(); ++f) {
        BitWriter frame;
        frame.u16(1).u16(static_cast<uint16_t>(f));
        std::vector<uint8_t> body = frame.data();
        body.insert(body.end(), packets[f].begin(), packets[f].end());
        w.tag(TagCode::VideoFrame, body);
        // The ratio selects the picture whose VideoFrame number is the same. That tag is written
        // first, so the picture is there when the frame is shown.
        Place place{.depth = 1, .ratio = static_cast<uint16_t>(f)};
        if (f == 0) {
            place.characterId = 1;
            place.matrix = matrix;
        } else {
            // Later frames change the object already at depth 1. Character and matrix are left
            // unset and so stay as frame 0 placed them.
            place.move = true;
        }
        w.placeObject(place);
        w.showFrame();
    }
    return w.build();
}

} // namespace swf::testing
