// Sound codec data straight into the decoders and the mixer: a format byte,
// a mode byte, then codec data. Mode 0 decodes it whole as an event sound;
// mode 1 feeds it as stream blocks whose sizes the next bytes give, with a
// seek in the middle; mode 2 plays it through the mixer with a sound info
// and script levels far out of range; mode 3 reads it as an MP3 file a
// script loads (ID3 tags, then frames cut anywhere).
#include <swf/media/AudioDecoder.h>
#include <swf/media/Mixer.h>
#include <swf/media/Mp3File.h>
#include <swf/media/SoundFormat.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>
#include <vector>

namespace {

// Enough output to cover the codecs' state machines without slow inputs.
constexpr size_t kMaxValues = 1 << 20;

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 2)
        return 0;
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
