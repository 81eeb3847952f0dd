#pragma once

#include "RecordingHost.h"
#include "SliderPicControl.h"
#include "TestPictures.h"

#include <gtest/gtest.h>

namespace glidebar::testing {

inline constexpr Colour kSeekMask = 0x00C00000; // the main program's seek bar mask colour

// Records every PositionChanged and can rewrite newPosition.
class RecordingEvents : public SliderEvents {
  public:
    struct Call {
        std::int32_t oldPosition;
        std::int32_t newPosition;
        std::int32_t curPositionDuring;
    };
    void PositionChanged(std::int32_t& oldPosition, std::int32_t& newPosition) override {
        calls.push_back({oldPosition, newPosition, control ? control->CurPosition() : 0});
        if (rewrite)
            rewrite(oldPosition, newPosition);
    }
    std::vector<Call> calls;
    const SliderPic* control = nullptr;
    std::function<void(std::int32_t&, std::int32_t&)> rewrite;
};

// A fresh control with defaults, a recording host and event sink.
class SliderFixture : public ::testing::Test {
  protected:
    SliderFixture() {
        control.setHost(&host);
        control.setEventSink(&events);
        events.control = &control;
        control.ApplyDefaults();
    }

    // The main program's seek bar: slider 320 x 18 at x 15, pointer 30 x 18,
    // transparent with mask colour 0x00C00000.
    void makeSeekBar(std::int32_t max) {
        slider = solidPicture(320, 18, 0x00404040);
        pointer = solidPicture(30, 18, 0x00F0F0F0);
        ASSERT_TRUE(control.setImageSlider(slider).ok());
        ASSERT_TRUE(control.setImageLeft(slider).ok());
        ASSERT_TRUE(control.setImagePointer(pointer).ok());
        ASSERT_TRUE(control.setBackStyle(gbTransparent).ok());
        ASSERT_TRUE(control.setMaskColor(kSeekMask).ok());
        ASSERT_TRUE(control.setMax(max).ok());
        ASSERT_TRUE(control.Relayout().ok());
        host.changed.clear();
        host.showCount = 0;
    }

    const SliderState& state() const { return control.state(); }

    RecordingHost host;
    RecordingEvents events;
    detail::SliderPicControl control;
    PictureRef slider;
    PictureRef pointer;
};

} // namespace glidebar::testing
