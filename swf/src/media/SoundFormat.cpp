/*
 * Reads the sound records found in a movie's tags: definitions, start requests, stream heads and
 * blocks, and button sounds. The parsers walk their bytes with a Reader and return an Error when a
 * record is cut short. SoundInfo::parse serves both start requests and button sounds, and fromByte
 * unpacks the format byte for definitions and stream heads.
 */
#include <swf/Reader.h>
#include <swf/Tag.h>
#include <swf/media/SoundFormat.h>

namespace swf::media {
namespace {

constexpr int kRates[4] = {5512, 11025, 22050, 44100};
// An envelope longer than this is a damaged record: authoring tools write a
// handful of points.
constexpr unsigned kMaxEnvelopePoints = 255;

} // namespace

// From the top: four bits of codec, two of rate index, one for 16-bit, one for stereo. 0x2F gives
// codec 2, kRates[3] = 44100, 16-bit, stereo.
SoundFormat SoundFormat::fromByte(uint8_t byte) {
    SoundFormat f;
    f.codec = static_cast<SoundCodec>(byte >> 4);
    f.sampleRate = kRates[(byte >> 2) & 3];
    f.sixteenBit = (byte & 2) != 0;
    f.stereo = (byte & 1) != 0;
    return f;
}

// The codecs listed here run at a fixed rate whatever the rate bits say; for the others sampleRate
// stands.
int SoundFormat::codecRate() const {
    switch (codec) {
    case SoundCodec::Nellymoser16k:
    case SoundCodec::Speex:
        return 16000;
    case SoundCodec::Nellymoser8k:
    case SoundCodec::G711ALaw:
    case SoundCodec::G711MuLaw:
        return 8000;
    default:
        return sampleRate;
    }
}

Result<SoundDefinition> SoundDefinition::parse(std::span<const uint8_t> body) {
    Reader r(body);
    SoundDefinition d;
    d.id = r.u16();
    d.format = SoundFormat::fromByte(r.u8());
    d.sampleCount = r.u32();
    if (d.format.codec == SoundCodec::Mp3)
        d.mp3SeekSamples = r.s16();
    if (r.failed())
        return Error{"DefineSound is cut short"};
    d.data = body.subspan(r.position());
    return d;
}

Result<SoundInfo> SoundInfo::parse(std::span<const uint8_t> bytes, size_t* used) {
    Reader r(bytes);
    SoundInfo info;
    uint8_t flags = r.u8();
    info.stop = (flags & 0x20) != 0;
    info.noMultiple = (flags & 0x10) != 0;
    if (flags & 0x01)
        info.inPoint = r.u32();
    if (flags & 0x02)
        info.outPoint = r.u32();
    if (flags & 0x04)
        info.loops = r.u16();
    if (flags & 0x08) {
        unsigned count = r.u8();
        for (unsigned i = 0; i < count && i < kMaxEnvelopePoints && !r.failed(); ++i) {
            SoundEnvelopePoint p;
            p.position = r.u32();
            p.left = r.u16();
            p.right = r.u16();
            info.envelope.push_back(p);
        }
    }
    if (r.failed())
        return Error{"sound info is cut short"};
    // Tells a caller with more records behind this one how far to move; left untouched on failure.
    if (used)
        *used = r.position();
    return info;
}

Result<StartSoundRecord> StartSoundRecord::parse(uint16_t tagCode, std::span<const uint8_t> body) {
    Reader r(body);
    StartSoundRecord s;
    // The tag code alone decides whether the sound is given by number or by class name.
    if (tagCode == TagCode::StartSound)
        s.soundId = r.u16();
    else
        s.className = r.cString();
    if (r.failed())
        return Error{"StartSound is cut short"};
    s.info = SWF_TRY(SoundInfo::parse(body.subspan(r.position())));
    return s;
}

Result<SoundStreamHead> SoundStreamHead::parse(std::span<const uint8_t> body) {
    Reader r(body);
    SoundStreamHead h;
    // Only the low four bits count here, so the playback codec is always 0.
    h.playback = SoundFormat::fromByte(r.u8() & 0x0f);
    h.stream = SoundFormat::fromByte(r.u8());
    h.samplesPerBlock = r.u16();
    if (r.failed())
        return Error{"SoundStreamHead is cut short"};
    // With fewer than two bytes left, latencySeek keeps its default and the head is still
    // accepted.
    if (h.stream.codec == SoundCodec::Mp3 && r.remaining() >= 2)
        h.latencySeek = r.s16();
    return h;
}

Result<SoundStreamBlock> SoundStreamBlock::parse(SoundCodec codec, std::span<const uint8_t> body) {
    Reader r(body);
    SoundStreamBlock b;
    // Only MP3 blocks open with these two fields; for other codecs the data starts at byte 0.
    if (codec == SoundCodec::Mp3) {
        b.sampleCount = r.u16();
        b.seekSamples = r.s16();
        if (r.failed())
            return Error{"SoundStreamBlock is cut short"};
    }
    b.data = body.subspan(r.position());
    return b;
}

Result<ButtonSounds> ButtonSounds::parse(std::span<const uint8_t> body) {
    Reader r(body);
    ButtonSounds s;
    s.buttonId = r.u16();
    if (r.failed())
        return Error{"DefineButtonSound is cut short"};
    for (Entry* e : {&s.overUpToIdle, &s.idleToOverUp, &s.overUpToOverDown, &s.overDownToOverUp}) {
        e->soundId = r.u16();
        if (r.failed())
            return Error{"DefineButtonSound is cut short"};
        // Id 0 means no sound for this transition, and no sound info follows it, so the next id
        // comes at once.
        if (e->soundId == 0)
            continue;
        size_t used = 0;
        e->info = SWF_TRY(SoundInfo::parse(body.subspan(r.position()), &used));
        r.skip(used);
    }
    return s;
}

} // namespace swf::media
