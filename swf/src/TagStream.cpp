#include <swf/Reader.h>
#include <swf/TagStream.h>

namespace swf {

TagStream TagStream::parse(std::span<const uint8_t> bytes, size_t baseOffset) {
    TagStream stream;
    Reader reader(bytes);
    while (!reader.atEnd()) {
        if (stream.tags.size() >= kMaxTags) {
            stream.tooManyTags = true;
            break;
        }
        size_t start = reader.position();
        uint16_t codeAndLength = reader.u16();
        uint32_t length = codeAndLength & 0x3f;
        if (length == 0x3f)
            length = reader.u32();
        if (reader.failed()) {
            stream.truncated = true;
            break;
        }
        uint16_t code = codeAndLength >> 6;
        if (code == TagCode::End) {
            stream.hasEnd = true;
            break;
        }
        if (length > reader.remaining()) {
            // The tag claims more bytes than the file has: nothing after it can be
            // trusted, so the stream ends with the last whole tag.
            stream.truncated = true;
            break;
        }
        stream.tags.push_back(Tag{code, reader.take(length), baseOffset + start});
    }
    return stream;
}

} // namespace swf
