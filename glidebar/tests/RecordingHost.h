/*
 * Stands in for the real slider host in tests. List-like requests are appended in call order,
 * pictures and yields are counted, and a test then reads the public fields directly. Resize and
 * yield callbacks run after the recording, so a callback already finds its own request in the
 * fields.
 */
#pragma once

#include <glidebar/SliderHost.h>

#include <functional>
#include <string>
#include <vector>

namespace glidebar::testing {

// A host that records what the control asks of it.
class RecordingHost : public SliderHost {
  public:
    // The view is copied into a string, so the record stays valid after the caller's text is gone.
    void propertyChanged(std::string_view name) override { changed.emplace_back(name); }
    void setMouseInput(bool on) override { mouseInput.push_back(on); }
    void setBackStyle(std::int32_t value) override { backStyles.push_back(value); }
    void setMaskColor(Colour value) override { maskColors.push_back(value); }
    void setOwnSize(std::int32_t width, std::int32_t height) override {
        sizes.emplace_back(width, height);
        if (onResize)
            onResize(width, height);
    }
    void showPicture(const Picture& picture, const Picture& mask) override {
        shown = picture;
        // Addresses are compared, not pixels: an equal copy passed as mask gives false.
        maskIsPicture = &picture == &mask;
        ++showCount;
    }
    void processPendingEvents() override {
        ++yields;
        if (onYield)
            onYield();
    }

    std::vector<std::string> changed;
    std::vector<bool> mouseInput;
    std::vector<std::int32_t> backStyles;
    std::vector<Colour> maskColors;
    std::vector<std::pair<std::int32_t, std::int32_t>> sizes;
    Picture shown;
    bool maskIsPicture = false;
    int showCount = 0;
    int yields = 0;
    std::function<void(std::int32_t, std::int32_t)> onResize;
    std::function<void()> onYield;
};

} // namespace glidebar::testing
