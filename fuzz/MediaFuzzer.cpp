// Sound codec data straight into the decoders and the mixer: a format byte,
// a mode byte, then codec data. Mode 0 decodes it whole as an event sound;
// mode 1 feeds it as stream blocks whose sizes the next bytes give, with a
// seek in the middle; mode 2 plays it through the mixer with a sound info.
#include <swf/media/AudioDecoder.h>
#include <swf/media/Mixer.h>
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
    int mode = data[1] % 3;
    std::span<const uint8_t> rest(data + 2, size - 2);
    int rate = (data[1] & 0x80) ? 22050 : 44100;
    swf::media::AudioDecoder decoder(format, rate);
    std::vector<int16_t> out;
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
        auto info = swf::media::SoundInfo::parse(rest.first(std::min<size_t>(rest.size(), 40)));
        swf::media::Mixer::Start start;
        start.soundId = 1;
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
