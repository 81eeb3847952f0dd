#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

#include <swf/Tag.h>

namespace swf {

// The tags of one stream (the file after its header, or a sprite's body), up to
// and without the End tag. A stream that breaks off keeps every whole tag
// before the break; the flags say what was wrong.
struct TagStream {
    // Far above any real movie; keeps a stream of empty tags from taking
    // gigabytes of index.
    static constexpr size_t kMaxTags = size_t{1} << 20;

    std::vector<Tag> tags;
    bool hasEnd = false;      // the stream ended with an End tag
    bool truncated = false;   // a tag header or body ran past the end of the bytes
    bool tooManyTags = false; // stopped at kMaxTags

    // baseOffset is the offset of bytes[0] in the file, for Tag::offset.
    static TagStream parse(std::span<const uint8_t> bytes, size_t baseOffset);
};

} // namespace swf
