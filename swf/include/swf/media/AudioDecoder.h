#pragma once

#include <cstdint>
#include <memory>
#include <span>
#include <vector>

#include <swf/media/SoundFormat.h>

namespace swf::media {

// One sound's codec through libavcodec, resampled by libswresample to
// interleaved 16-bit stereo at the mixer's rate. Damaged data is skipped
// packet by packet; a codec the library lacks decodes to nothing.
class AudioDecoder {
  public:
    // How data arrives: stream blocks each hold whole codec frames and must
    // play as soon as they arrive; a sound's data may come in pieces cut
    // anywhere (MP3 is then split into frames by the library's parser, which
    // holds the last frame back until finish()).
    enum class Pieces { WholeFrames, CutAnywhere };

    AudioDecoder(SoundFormat format, int outputRate, Pieces pieces = Pieces::WholeFrames);
    ~AudioDecoder();
    AudioDecoder(const AudioDecoder&) = delete;
    AudioDecoder& operator=(const AudioDecoder&) = delete;

    // False when the codec is unknown or the library cannot open it.
    bool usable() const;
    // Decodes a piece of codec data, appending stereo frames (two values each) to out.
    void decode(std::span<const uint8_t> data, std::vector<int16_t>& out);
    // Drains what the decoder and the resampler still hold (the end of a sound).
    void finish(std::vector<int16_t>& out);
    // Forgets all state, as before the first decode (a stream after a seek).
    void reset();

    struct Codec; // the library's state, kept out of this header

  private:
    std::unique_ptr<Codec> m_codec;
    SoundFormat m_format;
    int m_outputRate;
    Pieces m_pieces;
};

} // namespace swf::media
