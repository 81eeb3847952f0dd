#include <swf/media/AudioDecoder.h>

#include <algorithm>

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavutil/channel_layout.h>
#include <libavutil/opt.h>
#include <libswresample/swresample.h>
}

namespace swf::media {
namespace {

AVCodecID codecId(const SoundFormat& f) {
    switch (f.codec) {
    case SoundCodec::PcmNative:
    case SoundCodec::PcmLittleEndian:
        return f.sixteenBit ? AV_CODEC_ID_PCM_S16LE : AV_CODEC_ID_PCM_U8;
    case SoundCodec::Adpcm:
        return AV_CODEC_ID_ADPCM_SWF;
    case SoundCodec::Mp3:
        return AV_CODEC_ID_MP3;
    case SoundCodec::Nellymoser16k:
    case SoundCodec::Nellymoser8k:
    case SoundCodec::Nellymoser:
        return AV_CODEC_ID_NELLYMOSER;
    case SoundCodec::G711ALaw:
        return AV_CODEC_ID_PCM_ALAW;
    case SoundCodec::G711MuLaw:
        return AV_CODEC_ID_PCM_MULAW;
    case SoundCodec::Speex:
        return AV_CODEC_ID_SPEEX;
    }
    return AV_CODEC_ID_NONE;
}

// Packets handed to the decoder at once for codecs whose data splits anywhere
// on a block boundary; keeps each decoded frame small.
size_t chunkSize(const SoundFormat& f) {
    switch (f.codec) {
    case SoundCodec::PcmNative:
    case SoundCodec::PcmLittleEndian:
    case SoundCodec::G711ALaw:
    case SoundCodec::G711MuLaw:
        return 16384; // a multiple of every sample size
    case SoundCodec::Nellymoser16k:
    case SoundCodec::Nellymoser8k:
    case SoundCodec::Nellymoser:
        return 64 * 64; // whole 64-byte blocks
    default:
        // ADPCM is one bitstream; MP3 blocks hold whole frames, which the
        // decoder takes one at a time from a packet of many.
        return 0;
    }
}

} // namespace

struct AudioDecoder::Codec {
    const AVCodec* codec = nullptr;
    AVCodecContext* context = nullptr;
    AVCodecParserContext* parser = nullptr;
    SwrContext* resampler = nullptr;
    AVFrame* frame = nullptr;
    AVPacket* packet = nullptr;
    // What the resampler was made for, so a change of input rebuilds it.
    int inRate = 0;
    int inFormat = -1;
    int inChannels = 0;

    ~Codec() { close(); }
    void close() {
        if (resampler)
            swr_free(&resampler);
        if (parser)
            av_parser_close(parser);
        parser = nullptr;
        if (context)
            avcodec_free_context(&context);
        if (frame)
            av_frame_free(&frame);
        if (packet)
            av_packet_free(&packet);
        inRate = 0;
        inFormat = -1;
        inChannels = 0;
    }
};

AudioDecoder::AudioDecoder(SoundFormat format, int outputRate, Pieces pieces)
    : m_codec(std::make_unique<Codec>()), m_format(format), m_outputRate(outputRate), m_pieces(pieces) {
    reset();
}

AudioDecoder::~AudioDecoder() = default;

bool AudioDecoder::usable() const {
    return m_codec->context != nullptr;
}

void AudioDecoder::reset() {
    Codec& c = *m_codec;
    c.close();
    AVCodecID id = codecId(m_format);
    c.codec = id == AV_CODEC_ID_NONE ? nullptr : avcodec_find_decoder(id);
    if (!c.codec)
        return;
    c.context = avcodec_alloc_context3(c.codec);
    c.frame = av_frame_alloc();
    c.packet = av_packet_alloc();
    if (!c.context || !c.frame || !c.packet) {
        c.close();
        return;
    }
    c.context->sample_rate = m_format.codecRate();
    // Nellymoser, Speex and G.711 are mono whatever the type bit says.
    bool monoCodec = id == AV_CODEC_ID_NELLYMOSER || id == AV_CODEC_ID_SPEEX || id == AV_CODEC_ID_PCM_ALAW ||
                     id == AV_CODEC_ID_PCM_MULAW;
    av_channel_layout_default(&c.context->ch_layout, monoCodec ? 1 : m_format.channels());
    av_log_set_level(AV_LOG_QUIET);
    if (avcodec_open2(c.context, c.codec, nullptr) < 0) {
        c.close();
        return;
    }
    if (id == AV_CODEC_ID_MP3 && m_pieces == Pieces::CutAnywhere)
        c.parser = av_parser_init(id);
}

namespace {

// The resampler's output: whatever the decoder gives becomes stereo s16 at
// the mixer's rate.
// The resampler's output: the decoder's channels as 16-bit at the mixer's
// rate. Mono stays mono here and is doubled after, since the library's own
// mono to stereo mix lowers the level by 3 dB and movies expect it unchanged.
bool ensureResampler(AudioDecoder::Codec& c, const AVFrame* frame, int outputRate) {
    int channels = frame->ch_layout.nb_channels;
    if (c.resampler && c.inRate == frame->sample_rate && c.inFormat == frame->format &&
        c.inChannels == channels)
        return true;
    if (c.resampler)
        swr_free(&c.resampler);
    if (frame->sample_rate <= 0 || channels <= 0)
        return false;
    AVChannelLayout output =
        channels == 1 ? AVChannelLayout(AV_CHANNEL_LAYOUT_MONO) : AVChannelLayout(AV_CHANNEL_LAYOUT_STEREO);
    AVChannelLayout input = frame->ch_layout; // this library version takes it unqualified
    if (swr_alloc_set_opts2(&c.resampler, &output, AV_SAMPLE_FMT_S16, outputRate, &input,
                            static_cast<AVSampleFormat>(frame->format), frame->sample_rate, 0, nullptr) < 0 ||
        swr_init(c.resampler) < 0) {
        swr_free(&c.resampler);
        return false;
    }
    c.inRate = frame->sample_rate;
    c.inFormat = frame->format;
    c.inChannels = channels;
    return true;
}

void convert(AudioDecoder::Codec& c, const uint8_t** input, int inSamples, std::vector<int16_t>& out) {
    if (!c.resampler)
        return;
    int room = swr_get_out_samples(c.resampler, inSamples);
    if (room <= 0)
        return;
    size_t start = out.size();
    out.resize(start + static_cast<size_t>(room) * 2);
    uint8_t* dst = reinterpret_cast<uint8_t*>(out.data() + start);
    int made = std::max(swr_convert(c.resampler, &dst, room, input, inSamples), 0);
    if (c.inChannels == 1) {
        // Mono samples fill the front half; spread them to both sides, last first.
        int16_t* p = out.data() + start;
        for (int i = made - 1; i >= 0; --i)
            p[2 * i] = p[2 * i + 1] = p[i];
    }
    out.resize(start + static_cast<size_t>(made) * 2);
}

void receiveAll(AudioDecoder::Codec& c, int outputRate, std::vector<int16_t>& out) {
    while (avcodec_receive_frame(c.context, c.frame) == 0) {
        if (ensureResampler(c, c.frame, outputRate))
            convert(c, const_cast<const uint8_t**>(c.frame->extended_data), c.frame->nb_samples, out);
        av_frame_unref(c.frame);
    }
}

void sendPacket(AudioDecoder::Codec& c, const uint8_t* data, size_t size, int outputRate,
                std::vector<int16_t>& out) {
    // The packet is copied into padded memory: decoders may read a little past the end.
    if (av_new_packet(c.packet, static_cast<int>(size)) < 0)
        return;
    std::copy(data, data + size, c.packet->data);
    if (avcodec_send_packet(c.context, c.packet) == AVERROR(EAGAIN)) {
        receiveAll(c, outputRate, out);
        avcodec_send_packet(c.context, c.packet);
    }
    av_packet_unref(c.packet);
    receiveAll(c, outputRate, out);
}

} // namespace

void AudioDecoder::decode(std::span<const uint8_t> data, std::vector<int16_t>& out) {
    Codec& c = *m_codec;
    if (!c.context || data.empty())
        return;
    // Packets are capped so a size always fits the library's int.
    constexpr size_t kMaxPacket = size_t{1} << 30;
    if (c.parser) {
        const uint8_t* p = data.data();
        size_t left = std::min(data.size(), kMaxPacket);
        while (left > 0) {
            uint8_t* frame = nullptr;
            int frameSize = 0;
            int used = av_parser_parse2(c.parser, c.context, &frame, &frameSize, p, static_cast<int>(left),
                                        AV_NOPTS_VALUE, AV_NOPTS_VALUE, 0);
            if (used < 0 || (used == 0 && frameSize == 0))
                break;
            p += used;
            left -= static_cast<size_t>(used);
            if (frameSize > 0)
                sendPacket(c, frame, static_cast<size_t>(frameSize), m_outputRate, out);
        }
        return;
    }
    size_t chunk = chunkSize(m_format);
    if (chunk == 0)
        chunk = kMaxPacket;
    for (size_t at = 0; at < data.size(); at += chunk)
        sendPacket(c, data.data() + at, std::min(chunk, data.size() - at), m_outputRate, out);
}

void AudioDecoder::finish(std::vector<int16_t>& out) {
    Codec& c = *m_codec;
    if (!c.context)
        return;
    if (c.parser) {
        // The parser still holds the last frame.
        uint8_t* frame = nullptr;
        int frameSize = 0;
        av_parser_parse2(c.parser, c.context, &frame, &frameSize, nullptr, 0, AV_NOPTS_VALUE, AV_NOPTS_VALUE,
                         0);
        if (frameSize > 0)
            sendPacket(c, frame, static_cast<size_t>(frameSize), m_outputRate, out);
    }
    avcodec_send_packet(c.context, nullptr);
    receiveAll(c, m_outputRate, out);
    if (c.resampler)
        convert(c, nullptr, 0, out);
}

} // namespace swf::media
