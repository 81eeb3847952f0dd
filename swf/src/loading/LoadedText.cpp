/*
 * Converts the bytes of a loaded text file to UTF-8. A byte order mark settles the encoding first;
 * without a UTF-16 mark, bytes that pass the UTF-8 check are kept as they are, and otherwise each
 * byte is taken as one code point.
 */
#include <swf/loading/LoadedText.h>

#include "../avm1/Text.h"

namespace swf::loading {
namespace {

bool validUtf8(std::span<const uint8_t> bytes) {
    size_t i = 0;
    while (i < bytes.size()) {
        uint8_t c = bytes[i];
        size_t extra = c < 0x80             ? 0
                       : (c & 0xE0) == 0xC0 ? 1
                       : (c & 0xF0) == 0xE0 ? 2
                       : (c & 0xF8) == 0xF0 ? 3
                                            : 9;
        // 9 stands for a byte that cannot start a sequence. 0xC0 and 0xC1 could only encode ASCII
        // in overlong form, and a sequence cut off by the end fails before its bytes are read.
        if (extra == 9 || (extra == 1 && c < 0xC2) || (extra > 0 && i + extra >= bytes.size()))
            return false;
        for (size_t k = 1; k <= extra; ++k)
            if ((bytes[i + k] & 0xC0) != 0x80)
                return false;
        i += extra + 1;
    }
    return true;
}

std::string fromUtf16(std::span<const uint8_t> bytes, bool bigEndian) {
    std::string out;
    // An odd byte at the end is dropped.
    for (size_t i = 0; i + 1 < bytes.size(); i += 2) {
        uint32_t unit = bigEndian ? (bytes[i] << 8 | bytes[i + 1]) : (bytes[i + 1] << 8 | bytes[i]);
        if (unit >= 0xD800 && unit < 0xDC00 && i + 3 < bytes.size()) {
            uint32_t low =
                bigEndian ? (bytes[i + 2] << 8 | bytes[i + 3]) : (bytes[i + 3] << 8 | bytes[i + 2]);
            if (low >= 0xDC00 && low < 0xE000) {
                // The pair D83D DE00 gives 0x10000 + 0xF400 + 0x200 = 0x1F600. A surrogate without
                // its partner is passed on unchanged.
                unit = 0x10000 + ((unit - 0xD800) << 10) + (low - 0xDC00);
                i += 2;
            }
        }
        avm1::appendUtf8(out, unit);
    }
    return out;
}

} // namespace

std::string decodeLoadedText(std::span<const uint8_t> bytes) {
    if (bytes.size() >= 3 && bytes[0] == 0xEF && bytes[1] == 0xBB && bytes[2] == 0xBF)
        bytes = bytes.subspan(3);
    else if (bytes.size() >= 2 && bytes[0] == 0xFF && bytes[1] == 0xFE)
        return fromUtf16(bytes.subspan(2), false);
    else if (bytes.size() >= 2 && bytes[0] == 0xFE && bytes[1] == 0xFF)
        return fromUtf16(bytes.subspan(2), true);
    if (validUtf8(bytes))
        return std::string(bytes.begin(), bytes.end());
    std::string out;
    for (uint8_t c : bytes)
        avm1::appendUtf8(out, c);
    return out;
}

} // namespace swf::loading
