/*
 * Decodes little-endian integers, floats, strings and bit-packed records from a byte span through
 * one cursor, m_pos. Failure is sticky: once m_failed is set, later reads return zero or empty
 * values and the cursor stays put, so a caller can read a whole record and test for failure once
 * at the end. Bit reads keep the unread part of the current byte in m_bitBuffer and m_bitCount,
 * and a byte-level read drops those leftover bits and starts at the next whole byte.
 */
#include <swf/Reader.h>

#include <bit>
#include <cstring>

namespace swf {

bool Reader::need(size_t count) {
    m_bitCount = 0;
    // m_pos never exceeds the size, so the subtraction cannot wrap, whereas m_pos + count could
    // overflow for a huge count.
    if (m_failed || count > m_bytes.size() - m_pos) {
        m_failed = true;
        return false;
    }
    return true;
}

void Reader::seek(size_t offset) {
    m_bitCount = 0;
    if (m_failed || offset > m_bytes.size()) {
        m_failed = true;
        return;
    }
    m_pos = offset;
}

void Reader::skip(size_t count) {
    if (need(count))
        m_pos += count;
}

uint8_t Reader::u8() {
    if (!need(1))
        return 0;
    return m_bytes[m_pos++];
}

uint16_t Reader::u16() {
    if (!need(2))
        return 0;
    uint16_t v = static_cast<uint16_t>(m_bytes[m_pos] | (m_bytes[m_pos + 1] << 8));
    m_pos += 2;
    return v;
}

uint32_t Reader::u32() {
    if (!need(4))
        return 0;
    uint32_t v = static_cast<uint32_t>(m_bytes[m_pos]) | (static_cast<uint32_t>(m_bytes[m_pos + 1]) << 8) |
                 (static_cast<uint32_t>(m_bytes[m_pos + 2]) << 16) |
                 (static_cast<uint32_t>(m_bytes[m_pos + 3]) << 24);
    m_pos += 4;
    return v;
}

float Reader::f32() {
    return std::bit_cast<float>(u32());
}

double Reader::f64() {
    // The high word comes first, though each word is itself little-endian. The two reads must stay
    // separate statements to keep that order.
    uint64_t high = u32();
    uint64_t low = u32();
    return std::bit_cast<double>((high << 32) | low);
}

double Reader::fixed8() {
    return s16() / 256.0;
}
double Reader::fixed16() {
    return s32() / 65536.0;
}

uint32_t Reader::encodedU32() {
    uint32_t value = 0;
    // Seven bits per byte, lowest group first, with the top bit meaning another byte follows: 0xAC
    // 0x02 gives 44 + (2 << 7) = 300. Five bytes are the limit, and only the low four bits of the
    // fifth fit.
    for (int i = 0; i < 5; ++i) {
        uint8_t byte = u8();
        value |= static_cast<uint32_t>(byte & 0x7f) << (7 * i);
        if (!(byte & 0x80))
            break;
    }
    return value;
}

std::span<const uint8_t> Reader::take(size_t count) {
    if (!need(count))
        return {};
    auto slice = m_bytes.subspan(m_pos, count);
    m_pos += count;
    return slice;
}

std::string Reader::cString() {
    m_bitCount = 0;
    if (m_failed)
        return {};
    const uint8_t* start = m_bytes.data() + m_pos;
    // The search is bounded by the remaining bytes, so an unterminated string fails instead of
    // running past the end.
    const void* nul = std::memchr(start, 0, m_bytes.size() - m_pos);
    if (!nul) {
        m_failed = true;
        return {};
    }
    size_t length = static_cast<const uint8_t*>(nul) - start;
    std::string s(reinterpret_cast<const char*>(start), length);
    // The terminator is consumed too, but is not part of the result.
    m_pos += length + 1;
    return s;
}

std::string Reader::fixedString(size_t length) {
    auto slice = take(length);
    return std::string(reinterpret_cast<const char*>(slice.data()), slice.size());
}

uint32_t Reader::ub(unsigned bits) {
    if (bits > 32) {
        m_failed = true;
        return 0;
    }
    uint32_t value = 0;
    for (unsigned i = 0; i < bits; ++i) {
        // Bits are taken from the top of each byte down: with 0xB0 (10110000), ub(3) returns 5 and
        // leaves five bits for the next call.
        if (m_bitCount == 0) {
            if (m_failed || m_pos >= m_bytes.size()) {
                m_failed = true;
                return 0;
            }
            m_bitBuffer = m_bytes[m_pos++];
            m_bitCount = 8;
        }
        --m_bitCount;
        value = (value << 1) | ((m_bitBuffer >> m_bitCount) & 1u);
    }
    return value;
}

int32_t Reader::sb(unsigned bits) {
    uint32_t value = ub(bits);
    if (bits == 0 || bits > 32)
        return 0;
    // Sign extension: five bits 11110 read as 30, and setting every bit from 5 up makes that -2. A
    // full 32-bit value needs none, and shifting by 32 would be undefined.
    if (bits < 32 && (value & (1u << (bits - 1))))
        value |= ~0u << bits;
    return static_cast<int32_t>(value);
}

double Reader::fb(unsigned bits) {
    return sb(bits) / 65536.0;
}

Rect Reader::rect() {
    m_bitCount = 0;
    // A five-bit width is at most 31, so it stays within the limit of ub().
    unsigned bits = ub(5);
    Rect r;
    r.xMin = sb(bits);
    r.xMax = sb(bits);
    r.yMin = sb(bits);
    r.yMax = sb(bits);
    m_bitCount = 0;
    return r;
}

Matrix Reader::matrix() {
    m_bitCount = 0;
    Matrix m;
    // Each optional pair has its own width; when its flag is clear, the Matrix defaults remain.
    if (ub(1)) {
        unsigned bits = ub(5);
        m.a = fb(bits);
        m.d = fb(bits);
    }
    if (ub(1)) {
        unsigned bits = ub(5);
        m.b = fb(bits);
        m.c = fb(bits);
    }
    unsigned bits = ub(5);
    m.tx = sb(bits);
    m.ty = sb(bits);
    m_bitCount = 0;
    return m;
}

Rgba Reader::rgb() {
    Rgba c;
    c.r = u8();
    c.g = u8();
    c.b = u8();
    return c;
}

Rgba Reader::rgba() {
    Rgba c = rgb();
    c.a = u8();
    return c;
}

Rgba Reader::argb() {
    Rgba c;
    c.a = u8();
    c.r = u8();
    c.g = u8();
    c.b = u8();
    return c;
}

ColorTransform Reader::colorTransform(bool withAlpha) {
    m_bitCount = 0;
    ColorTransform t;
    bool hasAdd = ub(1);
    bool hasMult = ub(1);
    unsigned bits = ub(4);
    // The add flag is read first, yet the multipliers precede the add terms in the data.
    if (hasMult) {
        t.rMult = static_cast<int16_t>(sb(bits));
        t.gMult = static_cast<int16_t>(sb(bits));
        t.bMult = static_cast<int16_t>(sb(bits));
        if (withAlpha)
            t.aMult = static_cast<int16_t>(sb(bits));
    }
    if (hasAdd) {
        t.rAdd = static_cast<int16_t>(sb(bits));
        t.gAdd = static_cast<int16_t>(sb(bits));
        t.bAdd = static_cast<int16_t>(sb(bits));
        if (withAlpha)
            t.aAdd = static_cast<int16_t>(sb(bits));
    }
    m_bitCount = 0;
    return t;
}

} // namespace swf
