// Sound codec data straight into the decoders and the mixer: a format byte,
// a mode byte, then codec data. Mode 0 decodes it whole as an event sound;
// mode 1 feeds it as stream blocks whose sizes the next bytes give, with a
// seek in the middle; mode 2 plays it through the mixer with a sound info
// and script levels far out of range; mode 3 reads it as an MP3 file a
// script loads (ID3 tags, then frames cut anywhere). With bit 0x40 of the
// mode byte set, the rest is video instead: the first byte picks the codec
// (and deblocking), then packets each led by a 16-bit little-endian length
// become a stream's frames, shown in order and then sought back and forth.
// Input that starts with the FLV signature is played as an FLV file instead:
// on a clock, paused, sought and played to its end, with its sound mixed.
#include <swf/media/AudioDecoder.h>
#include <swf/media/FlvFile.h>
#include <swf/media/FlvPlayback.h>
#include <swf/media/Mixer.h>
#include <swf/media/Mp3File.h>
#include <swf/media/SoundFormat.h>
#include <swf/media/VideoPlayback.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>
#include <vector>

namespace {

// Enough output to cover the codecs' state machines without slow inputs.
constexpr size_t kMaxValues = 1 << 20;
// Frames of one fuzzed video: enough for key frames, inter frames and seeks.
constexpr uint16_t kMaxVideoFrames = 48;

void fuzzVideo(uint8_t pick, std::span<const uint8_t> rest) {
    swf::media::VideoStreamDef def;
    def.codec = static_cast<uint8_t>(2 + pick % 5);
    def.deblocking = (pick & 0x80) ? 1 : 0;
    def.width = 64;
    def.height = 48;
    swf::media::VideoPlayback::Frames frames;
    size_t at = 0;
    uint16_t count = 0;
    while (at + 2 <= rest.size() && count < kMaxVideoFrames) {
        size_t length = std::min<size_t>(rest[at] | size_t{rest[at + 1]} << 8, rest.size() - at - 2);
        frames.emplace(count++, rest.subspan(at + 2, length));
        at += 2 + length;
    }
    if (frames.empty())
        return;
    swf::media::VideoPlayback playback(def);
    for (uint16_t f = 0; f < count; ++f)
        playback.show(f, frames);
    playback.show(count / 2, frames);
    playback.show(count + 5, frames);
    playback.show(0, frames);
}

void fuzzFlv(std::span<const uint8_t> bytes) {
    swf::media::Mixer mixer(22050);
    auto feed = std::make_shared<swf::media::VideoFeed>();
    swf::media::FlvPlayback playback({bytes.begin(), bytes.end()}, feed);
    playback.setAudio(&mixer, 1);
    std::vector<int16_t> mix(2048);
    const double steps[] = {0, 40, 500, 3000};
    for (double ms : steps) {
        playback.advance(ms);
        mixer.mix(mix);
    }
    playback.seek(playback.durationMs() / 2000);
    playback.setPaused(true);
    playback.advance(100);
    playback.setPaused(false);
    playback.setBufferTime(0);
    playback.seek(0);
    playback.advance(playback.durationMs() + 1);
    mixer.mix(mix);
    playback.takeEvents();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 2)
        return 0;
    if (swf::media::FlvFile::sniff({data, size})) {
        fuzzFlv({data, size});
        return 0;
    }
    if (data[1] & 0x40) {
        fuzzVideo(data[0], std::span<const uint8_t>(data + 2, size - 2));
        return 0;
    }
    auto format = swf::media::SoundFormat::fromByte(data[0]);
    int mode = data[1] % 4;
    std::span<const uint8_t> rest(data + 2, size - 2);
    int rate = (data[1] & 0x80) ? 22050 : 44100;
    std::vector<int16_t> out;
    if (mode == 3) {
        auto file = swf::media::Mp3File::read(rest);
        swf::media::SoundFormat mp3{swf::media::SoundCodec::Mp3, 44100, true, true};
        swf::media::AudioDecoder whole(mp3, rate, swf::media::AudioDecoder::Pieces::CutAnywhere);
        whole.decode(file.frames, out);
        whole.finish(out);
        return 0;
    }
    swf::media::AudioDecoder decoder(format, rate);
    if (mode == 0 || mode == 2) {
        decoder.decode(rest, out);
        decoder.finish(out);
    } else {
        size_t at = 0;
        int blocks = 0;
        while (at < rest.size() && out.size() < kMaxValues) {
            size_t length = std::min<size_t>(rest[at] * 4 + 1, rest.size() - at - 1);
            decoder.decode(rest.subspan(at + 1, length), out);
            at += 1 + length;
            if (++blocks == 3)
                decoder.reset();
        }
    }
    if (mode == 2 && !out.empty()) {
        swf::media::Mixer mixer(rate);
        // Scripts may set any 32-bit level; the mix must stay defined.
        swf::media::SoundTransform levels;
        levels.volume = (data[0] & 1) ? 2147483647.0 : -2147483648.0;
        levels.ll = (data[0] & 2) ? -1294967296.0 : 999.0;
        mixer.setTransform(1, levels);
        mixer.setTransform(swf::media::Mixer::kGlobalGroup, levels);
        auto info = swf::media::SoundInfo::parse(rest.first(std::min<size_t>(rest.size(), 40)));
        swf::media::Mixer::Start start;
        start.soundId = 1;
        start.group = 1;
        if (info.ok())
            start.info = *info;
        start.info.loops = std::min<uint16_t>(start.info.loops, 3);
        auto samples = std::make_shared<std::vector<int16_t>>(std::move(out));
        mixer.play(samples, start);
        mixer.streamAppend(1, 1, *samples);
        std::vector<int16_t> mix(4096);
        for (int i = 0; i < 8 && mixer.audible(); ++i)
            mixer.mix(mix);
    }
    return 0;
}
