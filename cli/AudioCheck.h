#pragma once

#include <optional>
#include <string>
#include <vector>

#include <swf/media/AudioSink.h>

namespace cli {

class Toml;

// One of a corpus test's sound checks: over the given frames (1-based), the
// loudest sample (0..1) must reach minPeak, or stay at or under maxPeak.
struct AudioAssertion {
    std::string name;
    std::vector<int> frames;
    std::optional<double> minPeak;
    std::optional<double> maxPeak;
};

// The [audio_assertions.<name>] tables of a test.toml.
std::vector<AudioAssertion> readAudioAssertions(const Toml& toml);

// The first assertion that fails over the frames' peaks (peaks[k-1] is frame
// k's), as a reason; empty when all hold.
std::string checkAudio(const std::vector<AudioAssertion>& assertions, const std::vector<double>& peaks);

// An audio device for a headless run: it plays nothing and keeps the loudest
// sample of each movie frame's share of the mix.
class PeakRecorder : public swf::media::AudioSink {
  public:
    static constexpr int kRate = 44100;

    int rate() const override { return kRate; }
    void write(std::span<const int16_t> frames) override;
    void flush() override {}
    double playedMs() const override { return m_written * 1000.0 / kRate; }
    double queuedMs() const override { return 0; }

    // Closes the frame whose sound was written since the last call.
    void endFrame();
    const std::vector<double>& peaks() const { return m_peaks; }

  private:
    double m_peak = 0;
    double m_written = 0; // stereo frames
    std::vector<double> m_peaks;
};

} // namespace cli
