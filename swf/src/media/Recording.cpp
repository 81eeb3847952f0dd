/*
 * Renders a movie's sound and stores it as a file. recordAudio steps the player frame by frame,
 * mixing each frame's stretch of stereo samples onto one growing buffer and noting where it ends;
 * writeWav stores 16-bit stereo PCM. Frame ends count left-right pairs, while the buffer holds two
 * values per pair.
 */
#include <swf/media/Recording.h>

#include <cmath>
#include <fstream>

namespace swf::media {

AudioRun recordAudio(Player& player, long frames, const std::function<void(long)>& beforeFrame) {
    AudioRun run;
    double rate = player.frameRate() > 0 ? player.frameRate() : 1.0;
    for (long frame = 1; frame <= frames; ++frame) {
        // Frame 1 is mixed from the state the player arrives in, so n frames take n - 1 ticks.
        if (frame > 1) {
            if (beforeFrame)
                beforeFrame(frame);
            player.tick();
        }
        // Frame boundaries are rounded from the start, so long runs do not drift.
        auto end = static_cast<size_t>(std::llround(frame * kRecordingRate / rate));
        size_t begin = run.frameEnds.empty() ? 0 : run.frameEnds.back();
        size_t count = end > begin ? end - begin : 0;
        size_t at = run.samples.size();
        run.samples.resize(at + count * 2);
        player.mixAudio(std::span<int16_t>(run.samples.data() + at, count * 2));
        run.frameEnds.push_back(begin + count);
    }
    return run;
}

bool writeWav(const std::string& path, const std::vector<int16_t>& samples, int rate) {
    std::ofstream out(path, std::ios::binary);
    if (!out)
        return false;
    auto u32 = [&](uint32_t v) {
        char b[4] = {char(v), char(v >> 8), char(v >> 16), char(v >> 24)};
        out.write(b, 4);
    };
    auto u16 = [&](uint16_t v) {
        char b[2] = {char(v), char(v >> 8)};
        out.write(b, 2);
    };
    uint32_t dataBytes = static_cast<uint32_t>(samples.size() * 2);
    out.write("RIFF", 4);
    // The size leaves out the first 8 bytes: 36 is 4 for WAVE, 24 for the format chunk and 8 for
    // the data chunk's header.
    u32(36 + dataBytes);
    out.write("WAVEfmt ", 8);
    u32(16);
    u16(1); // PCM
    u16(2);
    u32(static_cast<uint32_t>(rate));
    u32(static_cast<uint32_t>(rate) * 4);
    u16(4);
    u16(16);
    out.write("data", 4);
    u32(dataBytes);
    for (int16_t s : samples)
        u16(static_cast<uint16_t>(s));
    return static_cast<bool>(out.flush());
}

} // namespace swf::media
