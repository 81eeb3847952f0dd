#pragma once

#include <cstdint>
#include <memory>

#include <swf/media/VideoDecoder.h>

namespace swf::media {

// The pictures of a stream a script plays (NetStream), as they are decoded;
// shared with every video the stream is attached to.
struct VideoFeed {
    VideoImage image;
    bool hasImage = false;
    uint64_t version = 0; // grows with each new picture
};

// What scripts made of a video placed on stage (the Video object): the
// stream it shows instead of its timeline's frames, its drawing flags, and
// the picture clear() took away.
struct VideoScreen {
    std::shared_ptr<const VideoFeed> feed; // null: the frames of its own timeline
    bool smoothing = false;
    uint8_t deblocking = 0;
    // clear(): the feed version or timeline frame whose picture is hidden; a
    // later picture shows again. -1: nothing hidden.
    int64_t clearedAt = -1;
};

} // namespace swf::media
