/*
 * Works out a bitmap's pixel size from its tag body without decoding the picture. readBitmapSize
 * skips the character id, then either reads the size fields of a lossless tag or hands the
 * embedded image bytes to encodedSize, which reads a PNG or GIF header or scans a JPEG for its
 * frame header. Each route that finds a size ends in checked, so a returned size has no zero side.
 * Failures come back as an Error result.
 */
#include <swf/geometry/BitmapSize.h>

#include <algorithm>

#include <swf/Reader.h>
#include <swf/Tag.h>

namespace swf::geometry {

namespace {

Result<BitmapSize> checked(uint32_t width, uint32_t height) {
    if (width == 0 || height == 0)
        return Error{"bitmap: no pixels"};
    return BitmapSize{static_cast<int>(width), static_cast<int>(height)};
}

bool isStartOfFrame(uint8_t marker) {
    // SOF0..SOF15 except DHT (C4), JPG (C8) and DAC (CC), which share the range.
    return marker >= 0xc0 && marker <= 0xcf && marker != 0xc4 && marker != 0xc8 && marker != 0xcc;
}

// The frame header's size of a JPEG stream; tables, a doubled SOI/EOI pair
// and anything else before the frame are stepped over segment by segment.
Result<BitmapSize> jpegSize(std::span<const uint8_t> data) {
    Reader reader(data);
    while (!reader.failed()) {
        if (reader.u8() != 0xff)
            continue; // stray bytes between segments
        uint8_t marker = reader.u8();
        // Any number of 0xff fill bytes may stand before a marker code; the failed() test ends the
        // loop when the data runs out among them.
        while (marker == 0xff && !reader.failed())
            marker = reader.u8();
        if (marker == 0xd8 || marker == 0xd9 || marker == 0x01 || (marker >= 0xd0 && marker <= 0xd7))
            continue; // markers without a length
        const size_t at = reader.position();
        const uint16_t length = static_cast<uint16_t>(reader.u8() << 8 | reader.u8());
        // The length counts its own two bytes, so a value below 2 is malformed and the scan gives
        // up.
        if (reader.failed() || length < 2)
            break;
        if (isStartOfFrame(marker)) {
            reader.u8(); // sample precision
            const uint16_t height = static_cast<uint16_t>(reader.u8() << 8 | reader.u8());
            const uint16_t width = static_cast<uint16_t>(reader.u8() << 8 | reader.u8());
            if (reader.failed())
                break;
            return checked(width, height);
        }
        // Counted from the length field itself: with the field at 4 and a length of 16, the next
        // marker is looked for at 20.
        reader.seek(at + length);
    }
    return Error{"bitmap: no JPEG frame header"};
}

uint32_t bigEndian32(std::span<const uint8_t> d, size_t at) {
    return static_cast<uint32_t>(d[at]) << 24 | static_cast<uint32_t>(d[at + 1]) << 16 |
           static_cast<uint32_t>(d[at + 2]) << 8 | d[at + 3];
}

// JPEG, PNG or GIF data, told apart by their signatures.
Result<BitmapSize> encodedSize(std::span<const uint8_t> data) {
    static constexpr uint8_t kPng[] = {0x89, 'P', 'N', 'G', 0x0d, 0x0a, 0x1a, 0x0a};
    // Eight signature bytes, four of chunk length and four of chunk type put the width at 16 and
    // the height at 20, so 24 bytes are enough.
    if (data.size() >= 24 && std::equal(std::begin(kPng), std::end(kPng), data.begin()))
        return checked(bigEndian32(data, 16), bigEndian32(data, 20)); // IHDR follows the signature
    // Six bytes of signature and version come first, then width and height with the low byte
    // first: 0x40 0x01 is 320.
    if (data.size() >= 10 && data[0] == 'G' && data[1] == 'I' && data[2] == 'F')
        return checked(data[6] | data[7] << 8, data[8] | data[9] << 8);
    return jpegSize(data);
}

} // namespace

// Keep these codes in step with the switch in readBitmapSize, which answers a code it does not
// list with an error.
bool isBitmapTag(uint16_t tagCode) {
    switch (tagCode) {
    case TagCode::DefineBits:
    case TagCode::DefineBitsJpeg2:
    case TagCode::DefineBitsJpeg3:
    case TagCode::DefineBitsJpeg4:
    case TagCode::DefineBitsLossless:
    case TagCode::DefineBitsLossless2:
        return true;
    default:
        return false;
    }
}

Result<BitmapSize> readBitmapSize(uint16_t tagCode, std::span<const uint8_t> body) {
    Reader reader(body);
    reader.u16(); // character id
    if (reader.failed())
        return Error{"bitmap: empty tag"};
    switch (tagCode) {
    case TagCode::DefineBits:
    case TagCode::DefineBitsJpeg2:
        return encodedSize(reader.take(reader.remaining()));
    case TagCode::DefineBitsJpeg3:
    case TagCode::DefineBitsJpeg4: {
        const uint32_t alphaOffset = reader.u32();
        if (tagCode == TagCode::DefineBitsJpeg4)
            reader.u16(); // deblocking
        // The offset is the length of the image data, with the alpha data behind it. It is
        // compared after the deblocking field is read, because it counts from the image's first
        // byte.
        if (reader.failed() || alphaOffset > reader.remaining())
            return Error{"bitmap: alpha offset past the end"};
        return encodedSize(reader.take(alphaOffset));
    }
    case TagCode::DefineBitsLossless:
    case TagCode::DefineBitsLossless2: {
        reader.u8(); // format
        const uint16_t width = reader.u16();
        const uint16_t height = reader.u16();
        if (reader.failed())
            return Error{"bitmap: header cut short"};
        return checked(width, height);
    }
    default:
        return Error{"bitmap: not a bitmap tag"};
    }
}

} // namespace swf::geometry
