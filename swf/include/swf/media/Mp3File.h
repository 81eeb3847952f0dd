#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <utility>
#include <vector>

namespace swf::media {

// An MP3 file as scripts load it: the codec frames between its tags, and the
// text of its ID3 tags (version 2 at the front, version 1 at the end).
struct Mp3File {
    // Tag fields in the order found: the frame ids of version 2 ("TIT2") and
    // the names scripts read ("songname"); text is UTF-8.
    std::vector<std::pair<std::string, std::string>> tags;
    bool hasTags = false;
    std::span<const uint8_t> frames; // the codec data, tags cut off

    // Never fails: damaged tags are skipped and the rest is taken as frames.
    static Mp3File read(std::span<const uint8_t> bytes);
};

} // namespace swf::media
