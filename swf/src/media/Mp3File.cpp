/*
 * Splits an MP3 file into its tag fields and the audio data between the tags. An ID3v2 tag at the
 * front is preferred; a 128-byte tag at the end supplies fields only when the first was not read,
 * but is cut off either way. Known fields are stored twice, under the name scripts use and under
 * the frame id. The audio is a view into the caller's bytes, which must outlive the result.
 */
#include <swf/Reader.h>
#include <swf/media/Mp3File.h>

#include "../avm1/Text.h"

#include <algorithm>
#include <array>

namespace swf::media {
namespace {

// A tag's text frames are short; longer ones (pictures, lyrics) are skipped,
// and at most this many frames are kept, so a hostile tag cannot fill memory.
constexpr uint32_t kMaxTextFrameBytes = 4096;
constexpr size_t kMaxTagFields = 64;

// The names scripts read beside the frame ids.
const char* friendlyName(const std::string& id) {
    static constexpr std::array<std::pair<const char*, const char*>, 8> kNames{{
        {"TIT2", "songname"},
        {"TPE1", "artist"},
        {"TALB", "album"},
        {"TYER", "year"},
        {"TDRC", "year"},
        {"COMM", "comment"},
        {"TCON", "genre"},
        {"TRCK", "track"},
    }};
    for (const auto& [frame, name] : kNames)
        if (id == frame)
            return name;
    return nullptr;
}

// Text in one of the tag's encodings (0 Latin-1, 1 UTF-16 with a byte order
// mark, 2 UTF-16 big endian, 3 UTF-8), up to the first terminator.
std::string decodeText(uint8_t encoding, std::span<const uint8_t> bytes) {
    std::string out;
    if (encoding == 1 || encoding == 2) {
        // UTF-16 without a byte order mark is read as big endian. With one, FF FE 41 00 is the
        // single unit 0x0041, and an odd last byte is ignored.
        bool little = false;
        size_t i = 0;
        if (encoding == 1 && bytes.size() >= 2 && bytes[0] == 0xFF && bytes[1] == 0xFE) {
            little = true;
            i = 2;
        } else if (encoding == 1 && bytes.size() >= 2 && bytes[0] == 0xFE && bytes[1] == 0xFF) {
            i = 2;
        }
        for (; i + 1 < bytes.size(); i += 2) {
            uint32_t unit = little ? bytes[i] | (bytes[i + 1] << 8) : (bytes[i] << 8) | bytes[i + 1];
            if (unit == 0)
                break;
            // Surrogates stand for themselves' replacement: tags are display text.
            avm1::appendUtf8(out, unit >= 0xD800 && unit < 0xE000 ? 0xFFFD : unit);
        }
        return out;
    }
    for (uint8_t b : bytes) {
        if (b == 0)
            break;
        // UTF-8 bytes are copied as they are. A Latin-1 byte is itself a code point, so 0xE9 grows
        // to the two bytes C3 A9.
        if (encoding == 3)
            out += static_cast<char>(b);
        else
            avm1::appendUtf8(out, b);
    }
    return out;
}

// Seven bits count in each byte, so 00 00 02 01 is 2 * 128 + 1 = 257. The caller must pass at
// least four bytes.
uint32_t syncsafe(std::span<const uint8_t> b) {
    return (uint32_t(b[0] & 0x7F) << 21) | (uint32_t(b[1] & 0x7F) << 14) | (uint32_t(b[2] & 0x7F) << 7) |
           (b[3] & 0x7F);
}

void addField(Mp3File& file, const std::string& id, std::string text) {
    if (file.tags.size() >= kMaxTagFields)
        return;
    if (const char* name = friendlyName(id))
        file.tags.emplace_back(name, text);
    file.tags.emplace_back(id, std::move(text));
}

// The frames of an ID3 version 2.3 or 2.4 tag body.
void readVersion2(Mp3File& file, std::span<const uint8_t> body, int major) {
    Reader r(body);
    while (r.remaining() >= 10) {
        auto header = r.take(10);
        if (header[0] == 0)
            break; // padding
        std::string id(reinterpret_cast<const char*>(header.data()), 4);
        // The same four bytes mean different sizes by version: 00 00 02 01 is 257 in version 4 but
        // 513 in version 3.
        uint32_t size = major >= 4
                            ? syncsafe(header.subspan(4, 4))
                            : (uint32_t(header[4]) << 24) | (header[5] << 16) | (header[6] << 8) | header[7];
        // A size past the end leaves no way to find the next frame, so reading stops and earlier
        // fields are kept.
        if (size > r.remaining())
            break;
        auto content = r.take(size);
        // The content has already been taken, so skipping leaves the reader at the next frame.
        // Ruling out size 0 also makes content[0] below valid.
        if (size == 0 || size > kMaxTextFrameBytes)
            continue;
        if (id[0] == 'T' && id != "TXXX") {
            addField(file, id, decodeText(content[0], content.subspan(1)));
        } else if (id == "COMM" && content.size() > 4) {
            // Encoding, language (3), a short description ended by a terminator, the text.
            uint8_t encoding = content[0];
            auto rest = content.subspan(4);
            // UTF-16 is searched in whole units, so the zeros inside 41 00 00 42 are not mistaken
            // for a terminator. If none is found, end reaches the end of the data and the comment
            // is empty.
            size_t step = encoding == 1 || encoding == 2 ? 2 : 1;
            size_t end = 0;
            while (end + step <= rest.size() && !(rest[end] == 0 && (step == 1 || rest[end + 1] == 0)))
                end += step;
            end = std::min(rest.size(), end + step);
            addField(file, id, decodeText(encoding, rest.subspan(end)));
        }
    }
}

// Fixed-width fields may be padded with zeros or spaces; decodeText stops at a zero and the loop
// trims the spaces.
std::string latin1Field(std::span<const uint8_t> bytes) {
    std::string text = decodeText(0, bytes);
    while (!text.empty() && text.back() == ' ')
        text.pop_back();
    return text;
}

} // namespace

Mp3File Mp3File::read(std::span<const uint8_t> bytes) {
    Mp3File file;
    file.frames = bytes;
    if (bytes.size() >= 10 && bytes[0] == 'I' && bytes[1] == 'D' && bytes[2] == '3') {
        int major = bytes[3];
        bool footer = (bytes[5] & 0x10) != 0;
        // The stored size leaves out the 10-byte header and the optional footer: 257 with a footer
        // spans 277 bytes. The next line holds it to the file's length in case the file is cut
        // short.
        size_t size = size_t{10} + syncsafe(bytes.subspan(6, 4)) + (footer ? 10 : 0);
        size = std::min(size, bytes.size());
        // Unsynchronised and extended-header tags (rare) are cut off unread.
        if ((major == 3 || major == 4) && (bytes[5] & 0xC0) == 0) {
            file.hasTags = true;
            // The footer is kept out of the body, so it is not read as a frame.
            size_t bodyEnd = size - (footer && size >= 20 ? 10 : 0);
            readVersion2(file, bytes.subspan(10, bodyEnd - 10), major);
        }
        file.frames = bytes.subspan(size);
    }
    // A reference, so shortening rest at the end also shortens the audio view.
    auto& rest = file.frames;
    if (rest.size() >= 128 && rest[rest.size() - 128] == 'T' && rest[rest.size() - 127] == 'A' &&
        rest[rest.size() - 126] == 'G') {
        auto tag = rest.subspan(rest.size() - 128);
        if (!file.hasTags) {
            file.hasTags = true;
            addField(file, "TIT2", latin1Field(tag.subspan(3, 30)));
            addField(file, "TPE1", latin1Field(tag.subspan(33, 30)));
            addField(file, "TALB", latin1Field(tag.subspan(63, 30)));
            addField(file, "TYER", latin1Field(tag.subspan(93, 4)));
            addField(file, "COMM", latin1Field(tag.subspan(97, 30)));
        }
        rest = rest.first(rest.size() - 128);
    }
    return file;
}

} // namespace swf::media
