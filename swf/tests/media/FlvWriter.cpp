/*
 * Serialises FLV bytes in memory, along with the AMF0 values that script tags carry. The
 * constructor lays down the file header, and each tag call then appends one complete tag to the
 * same vector, so calls must come in file order. The AMF functions return separate byte runs,
 * which joined() strings together into a body for tag().
 */
#include "FlvWriter.h"

#include <bit>

namespace swf::testing {
namespace {

// Emits the lowest `bytes` bytes of value, highest first; anything above them is dropped. For
// example, 0x0102 written in 3 bytes gives 00 01 02.
void bigEndian(std::vector<uint8_t>& out, uint64_t value, int bytes) {
    for (int i = bytes - 1; i >= 0; --i)
        out.push_back(static_cast<uint8_t>(value >> (8 * i)));
}

// The length prefix has two bytes, so text must stay within 65535 bytes for the count to match
// what follows.
void name(std::vector<uint8_t>& out, const std::string& text) {
    bigEndian(out, text.size(), 2);
    out.insert(out.end(), text.begin(), text.end());
}

} // namespace

FlvWriter::FlvWriter(bool audio, bool video) {
    m_bytes = {'F', 'L', 'V', 1, static_cast<uint8_t>((audio ? 4 : 0) | (video ? 1 : 0))};
    // The header's own length: five bytes above plus these four.
    bigEndian(m_bytes, 9, 4);
    bigEndian(m_bytes, 0, 4); // no tag before the first
}

FlvWriter& FlvWriter::tag(uint8_t type, uint32_t timeMs, const std::vector<uint8_t>& body) {
    m_bytes.push_back(type);
    bigEndian(m_bytes, body.size(), 3);
    // The time is split: the low 24 bits come first and the top 8 follow in a byte of their own.
    // 0x01020304 is stored as 02 03 04 01.
    bigEndian(m_bytes, timeMs & 0xFFFFFF, 3);
    m_bytes.push_back(static_cast<uint8_t>(timeMs >> 24));
    bigEndian(m_bytes, 0, 3);
    m_bytes.insert(m_bytes.end(), body.begin(), body.end());
    // The trailing size covers the tag's header too: 1 + 3 + 3 + 1 + 3 = 11 bytes before the body.
    bigEndian(m_bytes, body.size() + 11, 4);
    return *this;
}

FlvWriter& FlvWriter::video(uint32_t timeMs, bool key, uint8_t codec, const std::vector<uint8_t>& packet) {
    std::vector<uint8_t> body{static_cast<uint8_t>((key ? 0x10 : 0x20) | codec)};
    body.insert(body.end(), packet.begin(), packet.end());
    return tag(9, timeMs, body);
}

std::vector<uint8_t> amfString(const std::string& text) {
    std::vector<uint8_t> out{2};
    name(out, text);
    return out;
}

std::vector<uint8_t> amfNumber(double value) {
    std::vector<uint8_t> out{0};
    bigEndian(out, std::bit_cast<uint64_t>(value), 8);
    return out;
}

std::vector<uint8_t> amfBoolean(bool value) {
    return {1, static_cast<uint8_t>(value)};
}

std::vector<uint8_t> amfNumberArray(const std::vector<std::pair<std::string, double>>& members) {
    std::vector<uint8_t> out{8};
    bigEndian(out, members.size(), 4);
    for (const auto& [key, value] : members) {
        name(out, key);
        auto number = amfNumber(value);
        out.insert(out.end(), number.begin(), number.end());
    }
    // An empty name (length 0) followed by the end marker 9 closes the array, whatever count was
    // written above.
    out.insert(out.end(), {0, 0, 9});
    return out;
}

std::vector<uint8_t> joined(const std::vector<std::vector<uint8_t>>& parts) {
    std::vector<uint8_t> out;
    for (const auto& p : parts)
        out.insert(out.end(), p.begin(), p.end());
    return out;
}

} // namespace swf::testing
