/*
 * Turns a test's audio tables into frame lists with peak bounds, then holds those bounds against
 * one peak per frame. Samples passed to write raise a running peak, and endFrame moves it into the
 * list and starts again from zero. Frames must therefore be closed in playing order before
 * checkAudio indexes the list.
 */
#include "AudioCheck.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <sstream>

#include "Toml.h"

namespace cli {
namespace {

// Far beyond any test's length; a range past it is cut there.
constexpr long kMaxFrame = 100000;

std::optional<double> number(const Toml& toml, const Toml::Path& path) {
    auto text = toml.value(path);
    if (!text)
        return std::nullopt;
    char* end = nullptr;
    double v = std::strtod(text->c_str(), &end);
    // strtod leaves end at the start when it reads no number, so such text counts as an absent
    // bound and not as a bound of 0.
    if (end == text->c_str())
        return std::nullopt;
    return v;
}

// "[3, 4]" as the raw text of an array.
std::vector<int> framesOfList(const std::string& text) {
    std::vector<int> frames;
    // Blanking everything but digits lets the stream split the list: "[3, 4]" becomes " 3  4 " and
    // reads as 3, then 4.
    std::string digits = text;
    std::replace_if(
        digits.begin(), digits.end(), [](char c) { return !std::isdigit(static_cast<unsigned char>(c)); },
        ' ');
    std::istringstream in(digits);
    long frame = 0;
    while (in >> frame)
        if (frame >= 1 && frame <= kMaxFrame)
            frames.push_back(static_cast<int>(frame));
    return frames;
}

} // namespace

std::vector<AudioAssertion> readAudioAssertions(const Toml& toml) {
    std::vector<AudioAssertion> assertions;
    for (const auto& name : toml.children({"audio_assertions"})) {
        AudioAssertion a;
        a.name = name;
        auto from = toml.integer({"audio_assertions", name, "frames", "from"});
        auto to = toml.integer({"audio_assertions", name, "frames", "to"});
        if (from && to) {
            // Both ends are included and the start is raised to 1, so from = 0 and to = 3 give
            // frames 1, 2 and 3.
            for (long f = std::max(1L, *from); f <= std::min(*to, kMaxFrame); ++f)
                a.frames.push_back(static_cast<int>(f));
        } else if (auto list = toml.value({"audio_assertions", name, "frames"})) {
            a.frames = framesOfList(*list);
        }
        a.minPeak = number(toml, {"audio_assertions", name, "min_max_amplitude"});
        a.maxPeak = number(toml, {"audio_assertions", name, "max_amplitude"});
        assertions.push_back(std::move(a));
    }
    return assertions;
}

std::string checkAudio(const std::vector<AudioAssertion>& assertions, const std::vector<double>& peaks) {
    for (const auto& a : assertions) {
        // With no frames listed the peak stays 0, which fails a minPeak above 0 and meets a
        // maxPeak of 0 or more.
        double peak = 0;
        for (int frame : a.frames) {
            // Guards the index below: with 5 peaks, frame 5 reads peaks[4] and frame 6 is
            // reported.
            if (frame > static_cast<int>(peaks.size()))
                return "sound " + a.name + ": frame " + std::to_string(frame) + " was never reached";
            peak = std::max(peak, peaks[static_cast<size_t>(frame) - 1]);
        }
        std::ostringstream why;
        why.precision(3);
        if (a.minPeak && peak < *a.minPeak)
            why << "sound " << a.name << ": peak " << peak << ", expected at least " << *a.minPeak;
        else if (a.maxPeak && peak > *a.maxPeak)
            why << "sound " << a.name << ": peak " << peak << ", expected at most " << *a.maxPeak;
        if (!why.str().empty())
            return why.str();
    }
    return {};
}

void PeakRecorder::write(std::span<const int16_t> frames) {
    // As an int, -32768 has a positive counterpart, so the loudest sample gives exactly 1.0; 16384
    // gives 0.5.
    for (int16_t v : frames)
        m_peak = std::max(m_peak, std::abs(static_cast<int>(v)) / 32768.0);
    // Left and right samples alternate, so 882 values are 441 stereo frames, or 10 ms at 44100.
    m_written += static_cast<double>(frames.size() / 2);
}

void PeakRecorder::endFrame() {
    m_peaks.push_back(m_peak);
    m_peak = 0;
}

} // namespace cli
