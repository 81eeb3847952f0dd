#pragma once

#include <string>

namespace swf {

// A FrameLabel tag: a name for a 1-based frame of a timeline.
struct FrameLabel {
    int frame = 0;
    std::string name;

    friend bool operator==(const FrameLabel&, const FrameLabel&) = default;
};

} // namespace swf
