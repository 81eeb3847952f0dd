/*
 * Makes sound test input and measures what came out of playing it. sineTone's samples go into
 * encodeTone, and its Encoded result is either flattened into one run of bytes by the join
 * functions or spread over the frames of a movie by mp3StreamMovie. If the encoder is absent or
 * does not open, Encoded comes back with available false and no packets. The Mix members read
 * loudness, start and pitch from interleaved stereo values.
 */
#include "ToneEncoder.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include <swf/Tag.h>
#include <swf/testing/BitWriter.h>
#include <swf/testing/Sounds.h>
#include <swf/testing/SwfWriter.h>

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavutil/channel_layout.h>
}

namespace swf::testing {

// Amplitude is a fraction of full scale: at 0.5 the peaks are 16383.5, rounded to 16384. Above 1
// the result would no longer fit in 16 bits. At 1000 Hz and rate 8000, sample 2 is the first peak.
std::vector<int16_t> sineTone(double frequency, int rate, size_t samples, double amplitude) {
    std::vector<int16_t> out(samples);
    for (size_t i = 0; i < samples; ++i)
        out[i] =
            static_cast<int16_t>(std::lround(amplitude * 32767 * std::sin(2 * M_PI * frequency * i / rate)));
    return out;
}

Encoded encodeTone(ToneCodec codec, const std::vector<int16_t>& samples, int rate) {
    Encoded result;
    const char* name = codec == ToneCodec::Adpcm ? "adpcm_swf"
                       : codec == ToneCodec::Mp3 ? "libmp3lame"
                                                 : "nellymoser";
    const AVCodec* encoder = avcodec_find_encoder_by_name(name);
    if (!encoder)
        return result;
    AVCodecContext* ctx = avcodec_alloc_context3(encoder);
    ctx->sample_rate = rate;
    av_channel_layout_default(&ctx->ch_layout, 1);
    // Takes the first format the encoder lists, so the loop below must be able to fill float,
    // 32-bit and 16-bit frames.
    ctx->sample_fmt = encoder->sample_fmts ? encoder->sample_fmts[0] : AV_SAMPLE_FMT_S16;
    if (codec == ToneCodec::Mp3)
        ctx->bit_rate = 64000;
    if (avcodec_open2(ctx, encoder, nullptr) < 0) {
        avcodec_free_context(&ctx);
        return result;
    }
    result.available = true;
    // Read after the open, because the encoder sets its padding there.
    result.delay = ctx->initial_padding;
    int frameSize = ctx->frame_size > 0 ? ctx->frame_size : 1024;
    AVFrame* frame = av_frame_alloc();
    AVPacket* packet = av_packet_alloc();
    // One frame sent may yield no packet or several, so this reads until the encoder has no more.
    // The bytes are copied before the unref gives them back.
    auto drain = [&] {
        while (avcodec_receive_packet(ctx, packet) == 0) {
            result.packets.emplace_back(packet->data, packet->data + packet->size);
            result.packetSamples.push_back(static_cast<int>(packet->duration));
            av_packet_unref(packet);
        }
    };
    // With a frame size of 1152, 2500 samples make three frames. The last has n = 196 real samples
    // and 956 zeros.
    for (size_t at = 0; at < samples.size(); at += static_cast<size_t>(frameSize)) {
        int n = static_cast<int>(std::min<size_t>(frameSize, samples.size() - at));
        frame->nb_samples = frameSize; // encoders want whole frames; the rest is silence
        frame->format = ctx->sample_fmt;
        av_channel_layout_copy(&frame->ch_layout, &ctx->ch_layout);
        frame->sample_rate = rate;
        // The buffer is sized from the sample count, format and layout set above, and must be
        // requested anew each round because av_frame_unref clears the frame.
        av_frame_get_buffer(frame, 0);
        // With one channel, planar and interleaved layouts are the same, so data[0] holds every
        // sample in either case.
        if (ctx->sample_fmt == AV_SAMPLE_FMT_FLTP || ctx->sample_fmt == AV_SAMPLE_FMT_FLT) {
            auto* dst = reinterpret_cast<float*>(frame->data[0]);
            for (int i = 0; i < frameSize; ++i)
                dst[i] = i < n ? samples[at + i] / 32768.0f : 0.0f;
        } else if (ctx->sample_fmt == AV_SAMPLE_FMT_S32P || ctx->sample_fmt == AV_SAMPLE_FMT_S32) {
            auto* dst = reinterpret_cast<int32_t*>(frame->data[0]);
            for (int i = 0; i < frameSize; ++i)
                dst[i] = i < n ? samples[at + i] * 65536 : 0;
        } else {
            auto* dst = reinterpret_cast<int16_t*>(frame->data[0]);
            for (int i = 0; i < frameSize; ++i)
                dst[i] = i < n ? samples[at + i] : 0;
        }
        avcodec_send_frame(ctx, frame);
        av_frame_unref(frame);
        drain();
    }
    // A null frame tells the encoder that the input has ended. Without it, packets still held back
    // would be lost.
    avcodec_send_frame(ctx, nullptr);
    drain();
    av_frame_free(&frame);
    av_packet_free(&packet);
    avcodec_free_context(&ctx);
    return result;
}

std::vector<uint8_t> joinAdpcm(const Encoded& encoded) {
    // A mono block of 4096 samples at 4 bits: a 22-bit header and 4095 codes.
    constexpr size_t kBlockBits = 22 + 4095 * 4;
    BitWriter w;
    // Code size 2 stands for 4-bit codes, which kBlockBits relies on.
    w.ub(2, 2);
    // Starting at bit 2 skips the packet's own code size, and stopping after 16402 bits drops the
    // padding of its last byte, so the next block header follows the last code directly. A shorter
    // packet ends the copy early.
    for (const auto& p : encoded.packets)
        for (size_t bit = 2; bit < 2 + kBlockBits && bit / 8 < p.size(); ++bit)
            w.ub((p[bit / 8] >> (7 - bit % 8)) & 1, 1);
    return w.data();
}

std::vector<uint8_t> joinPackets(const Encoded& encoded) {
    std::vector<uint8_t> out;
    for (const auto& p : encoded.packets)
        out.insert(out.end(), p.begin(), p.end());
    return out;
}

std::vector<uint8_t> mp3StreamMovie(const Encoded& encoded, int rate, int frames, double fps) {
    SwfWriter w(10, {0, 2000, 0, 2000}, fps);
    SoundFormatSpec format{2, static_cast<uint8_t>(rate >= 44100 ? 3 : rate >= 22050 ? 2 : 1), true, false};
    // The head carries the average samples per movie frame, cut to a whole number: 1837 for 44100
    // at 24 fps.
    w.tag(TagCode::SoundStreamHead2, streamHeadBody(format, static_cast<uint16_t>(rate / fps)));
    size_t packet = 0;
    long encodedSamples = 0;
    for (int f = 1; f <= frames; ++f) {
        std::vector<uint8_t> data;
        int seek = f == 1 ? encoded.delay : 0;
        // The target counts from the start of the movie, so rounding does not add up and surplus
        // from one block shortens the next. At 44100, 24 fps, delay 1105 and packets of 1152,
        // frame 1 aims at 2942 and takes three packets (3456), frame 2 aims at 4780 and takes two
        // (5760). Once packets run out, the remaining blocks are written with count 0.
        long until = static_cast<long>(f * rate / fps) + encoded.delay;
        int count = 0;
        while (packet < encoded.packets.size() && encodedSamples < until) {
            data.insert(data.end(), encoded.packets[packet].begin(), encoded.packets[packet].end());
            encodedSamples += encoded.packetSamples[packet];
            count += encoded.packetSamples[packet];
            ++packet;
        }
        w.tag(TagCode::SoundStreamBlock,
              streamBlockBody(data, true, static_cast<uint16_t>(count), static_cast<int16_t>(seek)));
        w.showFrame();
    }
    return w.build();
}

// Values are widened to int before abs, so -32768 gives 32768. An empty range gives 0.
int Mix::peak(size_t from, size_t to, int channel) const {
    int best = 0;
    for (size_t f = from; f < std::min(to, frames()); ++f)
        best = std::max(best, std::abs(int(values[f * 2 + channel])));
    return best;
}

size_t Mix::onset(size_t from, int threshold) const {
    for (size_t f = from; f < frames(); ++f)
        if (std::abs(int(left(f))) > threshold)
            return f;
    return frames();
}

// One crossing is worth rate / (to - from) Hz, so 4410 frames at 44100 resolve steps of 10 Hz. The
// to > from test avoids a division by zero and an unsigned wrap.
double Mix::frequency(size_t from, size_t to, int rate) const {
    to = std::min(to, frames());
    int crossings = 0;
    for (size_t f = from + 1; f < to; ++f)
        if (left(f - 1) < 0 && left(f) >= 0)
            ++crossings;
    return to > from ? crossings * double(rate) / double(to - from) : 0;
}

} // namespace swf::testing
