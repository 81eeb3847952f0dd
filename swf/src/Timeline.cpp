#include "Timeline.h"

#include <algorithm>

#include <swf/Reader.h>

namespace swf::detail {

Timeline Timeline::build(std::span<const Tag> tags, int declaredFrames, bool longAsTags) {
    Timeline t;
    t.frameStarts.push_back(0);
    for (const Tag& tag : tags) {
        if (tag.code == TagCode::ShowFrame) {
            t.frameStarts.push_back(t.tags.size());
            ++t.wholeFrames;
            continue;
        }
        // FIXME: labels of DefineSceneAndFrameLabelData are not read; FrameLabel
        // tags name the frames of the movies this engine plays.
        if (tag.code == TagCode::FrameLabel) {
            Reader r(tag.body);
            std::string name = r.cString();
            if (!r.failed() && !name.empty())
                t.labels.push_back({static_cast<int>(t.frameStarts.size()), std::move(name)});
        }
        t.tags.push_back(tag);
    }
    // The last start marks the tags after the last ShowFrame: a frame of its own
    // only if there are any.
    int framesFound =
        static_cast<int>(t.frameStarts.size()) - (t.frameStarts.back() == t.tags.size() ? 1 : 0);
    t.totalFrames = declaredFrames > 0 ? declaredFrames : std::max(1, framesFound);
    if (longAsTags)
        t.totalFrames = std::max(t.totalFrames, framesFound);
    std::erase_if(t.labels, [&](const FrameLabel& l) { return l.frame > t.totalFrames; });
    return t;
}

std::span<const Tag> Timeline::frame(int number) const {
    if (number < 1 || static_cast<size_t>(number) > frameStarts.size())
        return {};
    size_t begin = frameStarts[number - 1];
    size_t end = static_cast<size_t>(number) < frameStarts.size() ? frameStarts[number] : tags.size();
    return std::span<const Tag>(tags).subspan(begin, end - begin);
}

} // namespace swf::detail
