#include <swf/media/FlvFile.h>

#include <algorithm>

#include "BigEndian.h"

namespace swf::media {

bool FlvFile::sniff(std::span<const uint8_t> bytes) {
    return bytes.size() >= 9 && bytes[0] == 'F' && bytes[1] == 'L' && bytes[2] == 'V';
}

Result<FlvFile> FlvFile::parse(std::span<const uint8_t> bytes) {
    if (!sniff(bytes))
        return Error{"not an FLV file"};
    Reader r(bytes);
    r.skip(4); // signature and version
    FlvFile file;
    uint8_t flags = r.u8();
    file.hasAudio = (flags & 0x04) != 0;
    file.hasVideo = (flags & 0x01) != 0;
    uint32_t headerSize = readBigEndian(r, 4);
    if (headerSize < 9 || headerSize > bytes.size())
        return Error{"the FLV header gives a wrong size"};
    // Each tag follows the size of the one before it (4 bytes).
    r.seek(headerSize);
    r.skip(4);
    uint32_t lastTime = 0;
    while (!r.failed() && !r.atEnd() && file.tags.size() < kMaxTags) {
        uint8_t type = r.u8();
        uint32_t size = readBigEndian(r, 3);
        uint32_t time = readBigEndian(r, 3);
        time |= uint32_t{r.u8()} << 24;
        r.skip(3); // stream id, always 0
        if (r.failed() || r.remaining() < size) {
            file.truncated = true;
            break;
        }
        std::span<const uint8_t> body = r.take(size);
        // A last tag without its trailing size still counts.
        r.skip(std::min<size_t>(4, r.remaining()));
        // Timestamps that go back are taken as the one before: playback only
        // goes forward through a file.
        lastTime = std::max(lastTime, time);
        // Bit 5 marks an encrypted tag, which nothing here can read.
        if (type & 0x20)
            continue;
        auto kind = static_cast<TagType>(type & 0x1F);
        if (kind != TagType::Audio && kind != TagType::Video && kind != TagType::Script)
            continue;
        file.tags.push_back({kind, lastTime, body});
    }
    return file;
}

FlvVideoPacket FlvVideoPacket::parse(std::span<const uint8_t> body) {
    FlvVideoPacket p;
    if (body.empty())
        return p;
    const uint8_t frameType = body[0] >> 4;
    p.codec = body[0] & 0x0F;
    // 1 a key frame, 4 a key frame the server made; 5 carries no picture.
    p.key = frameType == 1 || frameType == 4;
    p.picture = frameType >= 1 && frameType <= 4;
    std::span<const uint8_t> rest = body.subspan(1);
    if (p.codec == 4 || p.codec == 5) {
        // VP6 in FLV leads with how far the coded size overshoots the picture.
        if (rest.empty()) {
            p.picture = false;
            return p;
        }
        p.cropRight = rest[0] >> 4;
        p.cropBottom = rest[0] & 0x0F;
        rest = rest.subspan(1);
    }
    p.data = rest;
    p.picture = p.picture && !rest.empty();
    return p;
}

} // namespace swf::media
