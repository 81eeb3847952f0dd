/*
 * Builds the bodies of sound definition, start and streaming tags, and a complete test movie out
 * of them. The format byte is shared by definitions and stream heads, and codec 2 adds a seek
 * field to both. Bodies carry no tag header; the caller passes them to a writer's tag().
 */
#include <swf/Tag.h>
#include <swf/testing/BitWriter.h>
#include <swf/testing/Sounds.h>
#include <swf/testing/SwfWriter.h>

namespace swf::testing {

uint8_t SoundFormatSpec::byte() const {
    // The codec fills the high four bits; the defaults give 0x30 | 0x0c | 2 = 0x3e.
    return static_cast<uint8_t>(codec << 4 | (rateIndex & 3) << 2 | (sixteenBit ? 2 : 0) | (stereo ? 1 : 0));
}

std::vector<uint8_t> SoundInfoSpec::bytes() const {
    BitWriter w;
    // The flags test whether an optional is set, not its value, so a loop count of 0 is still
    // written. The fields follow from the lowest flag bit up.
    uint8_t flags = (stop ? 0x20 : 0) | (noMultiple ? 0x10 : 0) | (envelope.empty() ? 0 : 0x08) |
                    (loops ? 0x04 : 0) | (outPoint ? 0x02 : 0) | (inPoint ? 0x01 : 0);
    w.u8(flags);
    if (inPoint)
        w.u32(*inPoint);
    if (outPoint)
        w.u32(*outPoint);
    if (loops)
        w.u16(*loops);
    if (!envelope.empty()) {
        // The count is a single byte, so at most 255 points fit.
        w.u8(static_cast<uint8_t>(envelope.size()));
        for (const auto& p : envelope)
            w.u32(p.position).u16(p.left).u16(p.right);
    }
    return w.data();
}

std::vector<uint8_t> defineSoundBody(uint16_t id, SoundFormatSpec format, uint32_t sampleCount,
                                     std::span<const uint8_t> data, int16_t mp3SeekSamples) {
    BitWriter w;
    w.u16(id).u8(format.byte()).u32(sampleCount);
    if (format.codec == 2)
        w.s16(mp3SeekSamples);
    w.bytes(data);
    return w.data();
}

std::vector<uint8_t> startSoundBody(uint16_t id, const SoundInfoSpec& info) {
    BitWriter w;
    w.u16(id).bytes(info.bytes());
    return w.data();
}

std::vector<uint8_t> streamHeadBody(SoundFormatSpec format, uint16_t samplesPerBlock, int16_t latencySeek) {
    BitWriter w;
    // The first byte keeps only the rate, size and channel bits, without the codec: 0x0e, then
    // 0x3e for the default format.
    w.u8(format.byte() & 0x0f).u8(format.byte()).u16(samplesPerBlock);
    if (format.codec == 2)
        w.s16(latencySeek);
    return w.data();
}

std::vector<uint8_t> streamBlockBody(std::span<const uint8_t> data, bool mp3, uint16_t sampleCount,
                                     int16_t seekSamples) {
    BitWriter w;
    if (mp3)
        w.u16(sampleCount).s16(seekSamples);
    w.bytes(data);
    return w.data();
}

std::vector<uint8_t> pcm16Bytes(const std::vector<int16_t>& samples) {
    std::vector<uint8_t> out;
    for (int16_t s : samples) {
        out.push_back(static_cast<uint8_t>(s));
        // -2 is stored as fe ff.
        out.push_back(static_cast<uint8_t>(static_cast<uint16_t>(s) >> 8));
    }
    return out;
}

std::vector<uint8_t> levelStreamMovie(int frames) {
    constexpr double kFrame = 44100 / 24.0;
    SwfWriter w(10, {0, 2000, 0, 2000}, 24);
    // 1837 or 1838 samples a block, as tools spread them.
    w.tag(TagCode::SoundStreamHead2, streamHeadBody({3, 3, true, false}, 1838));
    for (int f = 1; f <= frames; ++f) {
        // Both ends come from the frame number, so rounding never accumulates: at 1837.5 samples a
        // frame, frame 1 covers 0..1837 and frame 2 covers 1837..3675.
        auto begin = static_cast<size_t>((f - 1) * kFrame), end = static_cast<size_t>(f * kFrame);
        // The level fits 16 bits up to frame 327.
        std::vector<int16_t> block(end - begin, static_cast<int16_t>(f * 100));
        // The block has to precede its ShowFrame to belong to that frame.
        w.tag(TagCode::SoundStreamBlock, streamBlockBody(pcm16Bytes(block)));
        w.showFrame();
    }
    return w.build();
}

} // namespace swf::testing
