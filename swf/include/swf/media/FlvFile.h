#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include <swf/Result.h>

namespace swf::media {

// An FLV file split into its tags. The bytes stay with the caller; every
// span points into them.
struct FlvFile {
    // Tags past this many are not read: a million covers hours of video with
    // its sound, and each tag costs memory in the index.
    static constexpr size_t kMaxTags = size_t{1} << 20;

    enum class TagType : uint8_t { Audio = 8, Video = 9, Script = 18 };

    struct Tag {
        TagType type = TagType::Script;
        uint32_t timeMs = 0; // never before the tag ahead of it
        std::span<const uint8_t> body;
    };

    bool hasAudio = false; // what the header announces
    bool hasVideo = false;
    std::vector<Tag> tags;  // in file order; unknown and encrypted tags left out
    bool truncated = false; // the last tag ran past the end and was dropped

    // Cheap check of the signature, before a full read.
    static bool sniff(std::span<const uint8_t> bytes);
    // Fails only on a header that is not an FLV one; a damaged tail keeps the
    // tags before it, as a partly written file plays as far as it goes.
    static Result<FlvFile> parse(std::span<const uint8_t> bytes);
};

// What a video tag carries: the codec (DefineVideoStream's numbers, 7 for
// AVC), whether it starts a picture on its own, the codec packet, and for VP6
// the pixels to cut off the right and bottom edges.
struct FlvVideoPacket {
    uint8_t codec = 0;
    bool key = false;
    bool picture = false; // false for command frames, which carry none
    std::span<const uint8_t> data;
    uint8_t cropRight = 0;
    uint8_t cropBottom = 0;

    static FlvVideoPacket parse(std::span<const uint8_t> body);
};

} // namespace swf::media
