#pragma once

#include <cstddef>
#include <span>
#include <vector>

#include <swf/FrameLabel.h>
#include <swf/Tag.h>

namespace swf::detail {

// A timeline's tags split into frames at each ShowFrame. The root timeline
// keeps its definition tags too (they take effect when their frame runs); a
// sprite's timeline holds only what a sprite may contain.
struct Timeline {
    std::vector<Tag> tags;           // ShowFrame tags left out
    std::vector<size_t> frameStarts; // index of each frame's first tag
    int totalFrames = 1;
    int wholeFrames = 0; // frames ended by a ShowFrame
    std::vector<FrameLabel> labels;
    // The tags ended with an End tag. A sprite whose tags break off is still
    // loading as far as a player knows: it waits on its last frame rather
    // than going round again.
    bool ended = true;

    // The header (or DefineSprite) frame count is the timeline's length; 0 means
    // "as many as there are". Frames past the tags are empty. Tags past the
    // length are never reached, except that a movie's main timeline
    // (longAsTags) plays every frame its tags hold, whatever the header says.
    static Timeline build(std::span<const Tag> tags, int declaredFrames, bool longAsTags = false);

    // The tags of a 1-based frame; empty past the tags.
    std::span<const Tag> frame(int number) const;
};

} // namespace swf::detail
